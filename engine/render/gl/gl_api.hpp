#pragma once
// The one place that picks the OpenGL headers: libepoxy loads desktop GL or GLES on the desktop;
// the browser has WebGL2, whose functions emscripten declares in its GLES 3 headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace tb::gl {

// Whether the current context is desktop OpenGL rather than OpenGL ES (or WebGL).
inline bool contextIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The current context's version as major*10+minor; WebGL2 is OpenGL ES 3.0.
inline int contextVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace tb::gl
