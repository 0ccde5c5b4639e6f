#include "engine/render/gl/gl_meshes.hpp"

#include <cstddef>

namespace tb::gl {
namespace {

static_assert(sizeof(Vertex) == 48, "vertices go up as they are laid out in memory");
static_assert(sizeof(InstanceData) == sizeof(float) * 25, "instances are 25 tightly packed floats");

}  // namespace

namespace {

// Attribute `location` reads `floats` floats `offset` bytes into each vertex.
void vertexAttribute(GLuint location, GLint floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offset));
}

}  // namespace

void MeshStore::upload(MeshHandle handle, const MeshData& mesh) {
    GpuMesh g;
    g.vertices = Buffer::create();
    g.indices = Buffer::create();
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    for (GpuMesh::Arrays& arrays : g.arrays) {
        arrays.vertexArray = VertexArray::create();
        glBindVertexArray(arrays.vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id());
        vertexAttribute(0, 3, offsetof(Vertex, position));
        vertexAttribute(1, 3, offsetof(Vertex, normal));
        vertexAttribute(2, 2, offsetof(Vertex, uv));
        vertexAttribute(3, 4, offsetof(Vertex, colour));
        for (GLuint location = 4; location <= 10; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
    }
    // Into the index buffer both vertex arrays name (the element binding is theirs).
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    meshes_[handle.id] = std::move(g);
}

void MeshStore::release(MeshHandle handle) {
    meshes_.erase(handle.id);
}

GpuMesh* MeshStore::find(MeshHandle handle) {
    auto it = meshes_.find(handle.id);
    return it == meshes_.end() ? nullptr : &it->second;
}

void MeshStore::uploadInstances(std::span<const InstanceData> instances) {
    if (!instances_) instances_ = Buffer::create();
    streamBuffer(GL_ARRAY_BUFFER, instances_, instances);
}

void MeshStore::bindForBatch(GpuMesh& mesh, MeshPassKind pass, int firstInstance,
                             StateCache& state) {
    GpuMesh::Arrays& arrays = mesh.arrays[static_cast<std::size_t>(pass)];
    state.bindVertexArray(arrays.vertexArray.id());
    // The instance buffer keeps its name when its storage is replaced each frame, so attributes
    // that point into it at the same place still read this frame's instances there.
    if (arrays.instancesFrom == firstInstance) return;
    arrays.instancesFrom = firstInstance;
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(InstanceData);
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

}  // namespace tb::gl
