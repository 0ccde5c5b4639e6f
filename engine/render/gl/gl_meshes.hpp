#pragma once
// Meshes on the GPU, each with its own vertex array, and the per-frame instance stream.
//
// Attribute locations every mesh shader shares: 0 position, 1 normal, 2 uv, 3 colour,
// 4..7 model matrix and 8..10 normal matrix of the instance.
#include <cstddef>
#include <span>
#include <unordered_map>

#include "engine/assets/generated/mesh_data.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_objects.hpp"

namespace tb::gl {

// A byte offset into the bound buffer, as GL's attribute and draw calls take it.
inline const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

struct GpuMesh {
    VertexArray vertexArray;
    Buffer vertices;
    Buffer indices;
    GLsizei indexCount = 0;
};

class MeshStore {
public:
    void upload(MeshHandle handle, const MeshData& mesh);
    void release(MeshHandle handle);
    const GpuMesh* find(MeshHandle handle) const;

    // The instances of this frame, shared by every batch.
    void uploadInstances(std::span<const InstanceData> instances);
    // Binds the mesh and points its instance attributes at `firstInstance`.
    void bindForBatch(const GpuMesh& mesh, int firstInstance);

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
