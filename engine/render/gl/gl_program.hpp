#pragma once
// Shader programs. Every shader is written once in GLSL ES 3.00, which phones and browsers run;
// on desktop GL 3.3 its first line is swapped for the desktop version header.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/core/result.hpp"
#include "engine/render/gl/gl_objects.hpp"

namespace tb::gl {

// The source as the current context wants it: unchanged on GLES, "#version 330 core" in place
// of the first line on desktop.
std::string sourceForContext(std::string_view esSource, bool gles);

class Program {
public:
    // A failure carries the compiler's or linker's message, naming the program.
    static Result<Program> build(std::string_view name, std::string_view vertexEs,
                                 std::string_view fragmentEs, bool gles);

    void use() const { glUseProgram(name_.id()); }
    // -1 for a uniform the compiler optimised away, which GL ignores when set.
    GLint uniform(const char* uniformName) const;

    void set(const char* n, int v) const { glUniform1i(uniform(n), v); }
    void set(const char* n, float v) const { glUniform1f(uniform(n), v); }
    void set(const char* n, const Vec2& v) const { glUniform2f(uniform(n), v.x, v.y); }
    void set(const char* n, const Vec3& v) const { glUniform3f(uniform(n), v.x, v.y, v.z); }
    void set(const char* n, const Vec4& v) const { glUniform4f(uniform(n), v.x, v.y, v.z, v.w); }
    void set(const char* n, const Mat4& m) const {
        glUniformMatrix4fv(uniform(n), 1, GL_FALSE, &m[0][0]);
    }

private:
    ProgramName name_;
    mutable std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace tb::gl
