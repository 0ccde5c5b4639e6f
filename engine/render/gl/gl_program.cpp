/*
 * Compiles and links shader programs in batches, so that the driver can work on many at once.
 * Starting a program issues its compiles and link without asking how they went, done polls where
 * the driver allows it, and finish collects the results and reports the first failure. Uniform
 * locations are looked up later, on first use.
 */
#include "engine/render/gl/gl_program.hpp"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace tb::gl {

// Swaps the first line for the desktop version and keeps the newline, so line numbers in compile
// logs still match. The #version must therefore be the very first line of the source; text with no
// newline is reduced to the version line alone.
std::string sourceForContext(std::string_view esSource, bool gles) {
    if (gles) return std::string(esSource);
    const std::size_t lineEnd = esSource.find('\n');
    const std::string_view rest =
        lineEnd == std::string_view::npos ? std::string_view{} : esSource.substr(lineEnd);
    return "#version 330 core" + std::string(rest);
}

namespace {

// KHR_parallel_shader_compile's (and ARB's) query: has the driver finished with the object?
constexpr GLenum kCompletionStatus = 0x91B1;

bool driverCompilesInBackground() {
#ifdef __EMSCRIPTEN__
    return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                             "KHR_parallel_shader_compile") == EM_TRUE;
#else
    return epoxy_has_gl_extension("GL_KHR_parallel_shader_compile") ||
           epoxy_has_gl_extension("GL_ARB_parallel_shader_compile");
#endif
}

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zeroed character, so an empty log reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint startCompile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

bool compiled(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE;
}

}  // namespace

ProgramBatch::ProgramBatch(bool gles)
    : gles_(gles), backgroundCompile_(driverCompilesInBackground()) {}

// Frees the shaders of a batch dropped before finish; after finish the list is empty and nothing
// is deleted twice.
ProgramBatch::~ProgramBatch() {
    for (Pending& pending : pending_)
        release(pending);
}

// The returned Program owns the GL name while the batch keeps just its number, so it must stay
// alive until finish has run. Errors do not show here.
Program ProgramBatch::start(std::string_view name, std::string_view vertexEs,
                            std::string_view fragmentEs) {
    Pending pending{
        .name = std::string(name),
        .vertex = startCompile(GL_VERTEX_SHADER, sourceForContext(vertexEs, gles_)),
        .fragment = startCompile(GL_FRAGMENT_SHADER, sourceForContext(fragmentEs, gles_))};
    Program program;
    program.name_ = ProgramName::create();
    pending.program = program.name_.id();
    glAttachShader(pending.program, pending.vertex);
    glAttachShader(pending.program, pending.fragment);
    glLinkProgram(pending.program);
    pending_.push_back(std::move(pending));
    return program;
}

bool ProgramBatch::done() const {
    // Without the extension there is no way to ask without waiting, so this says true and finish
    // does the waiting.
    if (!backgroundCompile_) return true;
    return std::all_of(pending_.begin(), pending_.end(), [](const Pending& p) {
        GLint complete = GL_FALSE;
        glGetProgramiv(p.program, kCompletionStatus, &complete);
        return complete == GL_TRUE;
    });
}

// Asking for the link status blocks until the driver is done. After the first failure the
// remaining programs are no longer queried, but their shaders are still released.
Result<void> ProgramBatch::finish() {
    Result<void> outcome;
    for (Pending& p : pending_) {
        GLint linked = GL_FALSE;
        if (outcome) glGetProgramiv(p.program, GL_LINK_STATUS, &linked);
        // A stage that did not compile says why; a link names the program as a whole. The
        // shaders are only asked about once the link failed, which costs nothing when it worked.
        if (outcome && linked != GL_TRUE) {
            const std::string prefix = "shader '" + p.name + "' ";
            if (!compiled(p.vertex))
                outcome = fail(prefix + "vertex stage: " + infoLog(p.vertex, false));
            else if (!compiled(p.fragment))
                outcome = fail(prefix + "fragment stage: " + infoLog(p.fragment, false));
            else
                outcome = fail(prefix + "link: " + infoLog(p.program, true));
        }
        release(p);
    }
    pending_.clear();
    return outcome;
}

void ProgramBatch::release(Pending& pending) {
    // Deleted only now, since a browser forgets a deleted shader's compile log; GL frees them
    // with their program.
    glDeleteShader(pending.vertex);
    glDeleteShader(pending.fragment);
}

// Call it once the program has linked. Each name is asked for once and the answer kept, including
// the -1 GL gives for a uniform the program does not use, which GL ignores when set.
GLint Program::uniform(const char* uniformName) const {
    auto it = uniforms_.find(uniformName);
    if (it == uniforms_.end()) {
        it = uniforms_.emplace(uniformName, glGetUniformLocation(name_.id(), uniformName)).first;
    }
    return it->second;
}

}  // namespace tb::gl
