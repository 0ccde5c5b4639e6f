/*
 * Splices shared GLSL into a shader's source, below the version line and any precision lines that
 * directly follow it.
 */
#include "engine/render/gl/scene_uniforms.hpp"

#include <string>

namespace tb::gl {

std::string withSnippet(const char* source, const char* snippet) {
    std::string s(source);
    std::size_t at = s.find('\n') + 1;  // after the version line
    while (s.compare(at, 9, "precision") == 0)
        at = s.find('\n', at) + 1;
    s.insert(at, snippet);
    return s;
}

}  // namespace tb::gl
