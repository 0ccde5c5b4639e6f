#pragma once
// Meshes on the GPU and the per-frame instance stream.
//
// Attribute locations every mesh shader shares: 0 position, 1 normal, 2 uv, 3 colour,
// 4..7 model matrix and 8..10 normal matrix of the instance.
//
// WebGL draws instances from the start of where their attributes point, so each batch points
// them at its own first instance. A mesh keeps one vertex array for the shadow pass and one for
// the lit passes, each remembering where its instance attributes point: a batch that starts
// where the same pass's batch of the mesh did last time binds the vertex array and nothing else.
#include <array>
#include <cstddef>
#include <span>
#include <unordered_map>

#include "engine/assets/generated/mesh_data.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_objects.hpp"
#include "engine/render/gl/gl_state.hpp"

namespace tb::gl {

// A byte offset into the bound buffer, as GL's attribute and draw calls take it.
inline const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Which of a mesh's vertex arrays a batch draws with.
enum class MeshPassKind { Shadow, Lit };

struct GpuMesh {
    struct Arrays {
        VertexArray vertexArray;
        int instancesFrom = -1;  // the first instance its attributes point at; -1: none yet
    };
    std::array<Arrays, 2> arrays;  // by MeshPassKind
    Buffer vertices;
    Buffer indices;
    GLsizei indexCount = 0;
};

class MeshStore {
public:
    void upload(MeshHandle handle, const MeshData& mesh);
    void release(MeshHandle handle);
    GpuMesh* find(MeshHandle handle);

    // The instances of this frame, shared by every batch.
    void uploadInstances(std::span<const InstanceData> instances);
    // Binds the mesh's vertex array for `pass` with its instance attributes at `firstInstance`.
    void bindForBatch(GpuMesh& mesh, MeshPassKind pass, int firstInstance, StateCache& state);

private:
    std::unordered_map<std::uint32_t, GpuMesh> meshes_;
    Buffer instances_;
};

// Streams a vector into a buffer each frame, orphaning the old storage so the GPU never waits.
template <class T>
void streamBuffer(GLenum target, const Buffer& buffer, std::span<const T> data) {
    glBindBuffer(target, buffer.id());
    glBufferData(target, static_cast<GLsizeiptr>(data.size_bytes()),
                 data.empty() ? nullptr : data.data(), GL_STREAM_DRAW);
}

}  // namespace tb::gl
