#pragma once
// Shader programs. Every shader is written once in GLSL ES 3.00, which phones and browsers run;
// on desktop GL 3.3 its first line is swapped for the desktop version header.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
    // -1 for a uniform the compiler optimised away, which GL ignores when set. Values are set
    // through the frame's StateCache, which skips one a uniform already holds.
    GLint uniform(const char* uniformName) const;

private:
    ProgramName name_;
    mutable std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace tb::gl
