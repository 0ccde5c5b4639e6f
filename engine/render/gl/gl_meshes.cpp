#include "engine/render/gl/gl_meshes.hpp"

#include <algorithm>
#include <cstddef>

namespace tb::gl {
namespace {

static_assert(sizeof(Vertex) == 48, "vertices go up as they are laid out in memory");
static_assert(sizeof(InstanceData) == sizeof(float) * 25, "instances are 25 tightly packed floats");

}  // namespace

namespace {

// Places take at least this many instances' room before they are laid out afresh.
constexpr int kLeastRoom = 64;

// Attribute `location` reads `floats` floats `offset` bytes into each vertex.
void vertexAttribute(GLuint location, GLint floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offset));
}

// Points the bound vertex array's instance attributes at instance `from` of the bound buffer.
void pointInstances(int from) {
    const std::size_t base = static_cast<std::size_t>(from) * sizeof(InstanceData);
    constexpr GLsizei stride = sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            4 + column, 4, GL_FLOAT, GL_FALSE, stride,
            byteOffset(base + offsetof(InstanceData, model) + column * sizeof(Vec4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(
            8 + column, 3, GL_FLOAT, GL_FALSE, stride,
            byteOffset(base + offsetof(InstanceData, normalMatrix) + column * sizeof(Vec3)));
    }
}

}  // namespace

void MeshStore::upload(MeshHandle handle, const MeshData& mesh) {
    GpuMesh g;
    g.vertices = Buffer::create();
    g.indices = Buffer::create();
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // The element binding belongs to the bound vertex array: none of the meshes' is touched.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    meshes_[handle.id] = std::move(g);
}

void MeshStore::release(MeshHandle handle) {
    meshes_.erase(handle.id);
}

GpuMesh* MeshStore::find(MeshHandle handle) {
    auto it = meshes_.find(handle.id);
    return it == meshes_.end() ? nullptr : &it->second;
}

void MeshStore::uploadInstances(const FramePlan& plan, StateCache& state) {
    if (!instances_) instances_ = Buffer::create();
    layOut(plan, state);
    // Places outgrown and left behind, or kept for meshes no longer drawn, take room a frame
    // uploads for nothing: afresh, the places take at most twice the frame's instances.
    if (end_ > 4 * std::max(kLeastRoom, static_cast<int>(plan.instances.size()))) {
        for (auto& [id, mesh] : meshes_) {
            for (auto& places : mesh.places)
                places.clear();
        }
        end_ = 0;
        staged_.clear();
        layOut(plan, state);
    }
    streamBuffer(GL_ARRAY_BUFFER, instances_, std::span<const InstanceData>(staged_));
}

void MeshStore::layOut(const FramePlan& plan, StateCache& state) {
    const std::array<const std::vector<MeshBatch>*, 3> lists{
        &plan.shadowBatches, &plan.opaqueBatches, &plan.transparentBatches};
    for (auto& [id, mesh] : meshes_)
        mesh.ranked = {};
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const std::vector<MeshBatch>& batches = *lists[l];
        bound_[l].assign(batches.size(), 0);
        for (std::size_t i = 0; i < batches.size(); ++i) {
            const MeshBatch& b = batches[i];
            GpuMesh* mesh = find(b.mesh);
            if (!mesh) continue;
            GpuMesh::Place& place = placeFor(*mesh, static_cast<BatchList>(l), mesh->ranked[l]++,
                                             b.instanceCount, state);
            const auto first = plan.instances.begin() + b.firstInstance;
            std::copy(first, first + b.instanceCount, staged_.begin() + place.from);
            bound_[l][i] = place.vertexArray.id();
        }
    }
}

GpuMesh::Place& MeshStore::placeFor(GpuMesh& mesh, BatchList list, std::size_t rank, int count,
                                    StateCache& state) {
    std::vector<GpuMesh::Place>& places = mesh.places[static_cast<std::size_t>(list)];
    if (places.size() <= rank) places.resize(rank + 1);
    GpuMesh::Place& place = places[rank];
    if (count <= place.capacity) return place;
    // Room to grow to twice as many before it moves again.
    place.capacity = 1;
    while (place.capacity < count)
        place.capacity *= 2;
    place.from = end_;
    end_ += place.capacity;
    staged_.resize(static_cast<std::size_t>(end_));
    if (!place.vertexArray) {
        place.vertexArray = VertexArray::create();
        state.bindVertexArray(place.vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
        vertexAttribute(0, 3, offsetof(Vertex, position));
        vertexAttribute(1, 3, offsetof(Vertex, normal));
        vertexAttribute(2, 2, offsetof(Vertex, uv));
        vertexAttribute(3, 4, offsetof(Vertex, colour));
        for (GLuint location = 4; location <= 10; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
    } else {
        state.bindVertexArray(place.vertexArray.id());
    }
    // The instance buffer keeps its name when its storage is replaced each frame, so the
    // attributes go on reading each frame's instances at the place.
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    pointInstances(place.from);
    return place;
}

bool MeshStore::bindForBatch(BatchList list, std::size_t index, StateCache& state) const {
    const GLuint vertexArray = bound_[static_cast<std::size_t>(list)][index];
    if (!vertexArray) return false;
    state.bindVertexArray(vertexArray);
    return true;
}

}  // namespace tb::gl
