#include "engine/render/gl/gl_meshes.hpp"

#include <cstddef>

namespace tb::gl {
namespace {

static_assert(sizeof(Vertex) == 48, "vertices go up as they are laid out in memory");
static_assert(sizeof(InstanceData) == sizeof(float) * 25, "instances are 25 tightly packed floats");

}  // namespace

void MeshStore::upload(MeshHandle handle, const MeshData& mesh) {
    GpuMesh g;
    g.vertexArray = VertexArray::create();
    g.vertices = Buffer::create();
    g.indices = Buffer::create();
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());

    glBindVertexArray(g.vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          byteOffset(offsetof(Vertex, colour)));
    for (GLuint location = 4; location <= 10; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    meshes_[handle.id] = std::move(g);
}

void MeshStore::release(MeshHandle handle) {
    meshes_.erase(handle.id);
}

const GpuMesh* MeshStore::find(MeshHandle handle) const {
    auto it = meshes_.find(handle.id);
    return it == meshes_.end() ? nullptr : &it->second;
}

void MeshStore::uploadInstances(std::span<const InstanceData> instances) {
    if (!instances_) instances_ = Buffer::create();
    streamBuffer(GL_ARRAY_BUFFER, instances_, instances);
}

void MeshStore::bindForBatch(const GpuMesh& mesh, int firstInstance) {
    glBindVertexArray(mesh.vertexArray.id());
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
