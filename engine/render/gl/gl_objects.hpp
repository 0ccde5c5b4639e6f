/*
 * One move-only template holds an object's name, and small kind types tell it how to make and
 * delete each sort, so a buffer cannot be passed where a texture is expected. Name 0 means empty
 * throughout: default-constructed and moved-from objects hold it, and destroying them makes no GL
 * call.
 */
#pragma once
// Owning wrappers for OpenGL object names: deleted with their owner, moved, never copied.
// They must die while their context is current, which the renderer's member order ensures.
#include <utility>

#include "engine/render/gl/gl_api.hpp"

namespace tb::gl {

template <class Kind>
class Object {
public:
    Object() = default;
    // Default construction touches no GL, so members can exist before a context does; only this
    // call needs one.
    static Object create() {
        Object o;
        o.id_ = Kind::create();
        return o;
    }
    // The source is left with 0, so its destructor cannot delete the name that now belongs here.
    Object(Object&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Object& operator=(Object&& other) noexcept {
        // Without this test, moving an object onto itself would delete its name.
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() { reset(); }

    // Lends the name only; the object still deletes it, so a copy kept elsewhere must not outlive
    // it.
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Kind::destroy(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

struct BufferKind {
    static GLuint create() {
        GLuint id = 0;
        glGenBuffers(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArrayKind {
    static GLuint create() {
        GLuint id = 0;
        glGenVertexArrays(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct TextureKind {
    static GLuint create() {
        GLuint id = 0;
        glGenTextures(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteTextures(1, &id); }
};
struct FramebufferKind {
    static GLuint create() {
        GLuint id = 0;
        glGenFramebuffers(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct RenderbufferKind {
    static GLuint create() {
        GLuint id = 0;
        glGenRenderbuffers(1, &id);
        return id;
    }
    static void destroy(GLuint id) { glDeleteRenderbuffers(1, &id); }
};
struct ProgramKind {
    static GLuint create() { return glCreateProgram(); }
    static void destroy(GLuint id) { glDeleteProgram(id); }
};

using Buffer = Object<BufferKind>;
using VertexArray = Object<VertexArrayKind>;
using Texture = Object<TextureKind>;
using Framebuffer = Object<FramebufferKind>;
using Renderbuffer = Object<RenderbufferKind>;
using ProgramName = Object<ProgramKind>;

// Counts what the backend actually issues, for the frame's figures.
struct DrawCounter {
    int drawCalls = 0;
    long long triangles = 0;
    // Called once per draw: draws of 12 and 30 triangles leave drawCalls at 2 and triangles at 42.
    void add(long long tris) {
        ++drawCalls;
        triangles += tris;
    }
};

}  // namespace tb::gl
