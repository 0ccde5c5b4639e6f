#pragma once
// Shader programs. Every shader is written once in GLSL ES 3.00, which phones and browsers run;
// on desktop GL 3.3 its first line is swapped for the desktop version header.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/result.hpp"
#include "engine/render/gl/gl_objects.hpp"

namespace tb::gl {

// The source as the current context wants it: unchanged on GLES, "#version 330 core" in place
// of the first line on desktop.
std::string sourceForContext(std::string_view esSource, bool gles);

class Program {
public:
    void use() const { glUseProgram(name_.id()); }
    // -1 for a uniform the compiler optimised away, which GL ignores when set. Values are set
    // through the frame's StateCache, which skips one a uniform already holds.
    GLint uniform(const char* uniformName) const;

private:
    friend class ProgramBatch;
    ProgramName name_;
    mutable std::unordered_map<std::string, GLint> uniforms_;
};

// Programs compiled and linked together. Every one is handed to the driver before any is asked
// how it went, and nothing is asked until finish(): a question about a shader waits for the
// driver to get that far, which in a browser blocks the page while its GPU process compiles.
// Where the driver compiles in the background (KHR_parallel_shader_compile), done() tells,
// without waiting, when finish() would not wait either. A program started must live until
// finish(), which reads it by its GL name.
class ProgramBatch {
public:
    explicit ProgramBatch(bool gles);
    ~ProgramBatch();
    ProgramBatch(const ProgramBatch&) = delete;
    ProgramBatch& operator=(const ProgramBatch&) = delete;

    // Starts the compile and link; the program is usable once finish() succeeds.
    Program start(std::string_view name, std::string_view vertexEs, std::string_view fragmentEs);
    // True once finish() would not wait for the driver; always true where the driver cannot
    // say, since there asking is the only way to know.
    bool done() const;
    // The first program of the batch that failed, in start order, with the compiler's or
    // linker's message naming it and its stage; the batch is empty afterwards.
    Result<void> finish();

private:
    struct Pending {
        std::string name;
        GLuint program = 0;
        GLuint vertex = 0;
        GLuint fragment = 0;
    };
    void release(Pending& pending);

    bool gles_;
    bool backgroundCompile_;
    std::vector<Pending> pending_;
};

}  // namespace tb::gl
