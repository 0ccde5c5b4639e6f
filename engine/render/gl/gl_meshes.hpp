#pragma once
// Meshes on the GPU and the per-frame instance stream.
//
// Attribute locations every mesh shader shares: 0 position, 1 normal, 2 uv, 3 colour,
// 4..7 model matrix and 8..10 normal matrix of the instance.
//
// WebGL draws instances from the start of where their attributes point, so each batch has its
// instances where a vertex array of its own points. The instance buffer keeps places from frame
// to frame: the k-th batch of a mesh in a pass list gets the same place (and vertex array) as
// last frame while its instances fit there, so a frame binds vertex arrays and points none,
// whatever the batches before it grew or shrank to. A place that is outgrown moves to the end
// of the buffer; once the places take much more room than the frame's instances, they are laid
// out afresh.
#include <array>
#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/assets/generated/mesh_data.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/gl/gl_objects.hpp"
#include "engine/render/gl/gl_state.hpp"

namespace tb::gl {

// A byte offset into the bound buffer, as GL's attribute and draw calls take it.
inline const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// The plan's lists of mesh batches, as the passes draw them.
enum class BatchList { Shadow, Opaque, Transparent };

struct GpuMesh {
    // A vertex array of the mesh whose instance attributes point at `capacity` instances from
    // `from` in the instance buffer.
    struct Place {
        VertexArray vertexArray;
        int from = 0;
        int capacity = 0;
    };
    // By list; in each, by the batch's rank among this mesh's batches of the list.
    std::array<std::vector<Place>, 3> places;
    std::array<std::size_t, 3> ranked{};  // this frame's batches of the mesh so far, by list
    Buffer vertices;
    Buffer indices;
    GLsizei indexCount = 0;
};

class MeshStore {
public:
    void upload(MeshHandle handle, const MeshData& mesh);
    void release(MeshHandle handle);
    GpuMesh* find(MeshHandle handle);

    // Puts this frame's instances of every batch of the plan in its place and uploads them.
    void uploadInstances(const FramePlan& plan, StateCache& state);
    // Binds the vertex array that draws batch `index` of `list`; false when its mesh is gone.
    bool bindForBatch(BatchList list, std::size_t index, StateCache& state) const;

private:
    // The place of the `rank`-th batch of `mesh` in `list`, moved to the end when it is too
    // small for `count` instances.
    GpuMesh::Place& placeFor(GpuMesh& mesh, BatchList list, std::size_t rank, int count,
                             StateCache& state);
    void layOut(const FramePlan& plan, StateCache& state);

    std::unordered_map<std::uint32_t, GpuMesh> meshes_;
    Buffer instances_;
    std::vector<InstanceData> staged_;  // the buffer's contents, places and the gaps between
    int end_ = 0;                       // instances the places take
    // This frame's vertex array of each batch, by list (0: its mesh is not uploaded).
    std::array<std::vector<GLuint>, 3> bound_;
};

// Streams a vector into a buffer each frame, orphaning the old storage so the GPU never waits.
template <class T>
void streamBuffer(GLenum target, const Buffer& buffer, std::span<const T> data) {
    glBindBuffer(target, buffer.id());
    glBufferData(target, static_cast<GLsizeiptr>(data.size_bytes()),
                 data.empty() ? nullptr : data.data(), GL_STREAM_DRAW);
}

}  // namespace tb::gl
