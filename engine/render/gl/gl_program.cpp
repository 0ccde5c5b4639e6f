#include "engine/render/gl/gl_program.hpp"

#include <algorithm>
#include <vector>

namespace tb::gl {

std::string sourceForContext(std::string_view esSource, bool gles) {
    if (gles) return std::string(esSource);
    const std::size_t lineEnd = esSource.find('\n');
    const std::string_view rest =
        lineEnd == std::string_view::npos ? std::string_view{} : esSource.substr(lineEnd);
    return "#version 330 core" + std::string(rest);
}

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

Result<GLuint> compile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        return fail(std::move(log));
    }
    return shader;
}

}  // namespace

Result<Program> Program::build(std::string_view name, std::string_view vertexEs,
                               std::string_view fragmentEs, bool gles) {
    const Result<GLuint> vertex = compile(GL_VERTEX_SHADER, sourceForContext(vertexEs, gles));
    if (!vertex) return fail("shader '" + std::string(name) + "' vertex stage: " + vertex.error());
    const GLuint vs = *vertex;
    const Result<GLuint> fragment = compile(GL_FRAGMENT_SHADER, sourceForContext(fragmentEs, gles));
    if (!fragment) {
        glDeleteShader(vs);
        return fail("shader '" + std::string(name) + "' fragment stage: " + fragment.error());
    }
    const GLuint fs = *fragment;
    Program p;
    p.name_ = ProgramName::create();
    glAttachShader(p.name_.id(), vs);
    glAttachShader(p.name_.id(), fs);
    glLinkProgram(p.name_.id());
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p.name_.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        return fail("shader '" + std::string(name) + "' link: " + infoLog(p.name_.id(), true));
    }
    return p;
}

GLint Program::uniform(const char* uniformName) const {
    auto it = uniforms_.find(uniformName);
    if (it == uniforms_.end()) {
        it = uniforms_.emplace(uniformName, glGetUniformLocation(name_.id(), uniformName)).first;
    }
    return it->second;
}

}  // namespace tb::gl
