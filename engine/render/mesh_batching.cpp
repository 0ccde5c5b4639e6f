#include "engine/render/mesh_batching.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/frustum.hpp"

namespace tb {
namespace {

struct BatchKey {
    std::uint32_t mesh = 0;
    bool mirrored = false;
    const Material* material = nullptr;  // null for shadow batches, which ignore the surface

    bool operator==(const BatchKey& o) const {
        if (mesh != o.mesh || mirrored != o.mirrored) return false;
        if (!material || !o.material) return material == o.material;
        return *material == *o.material;
    }
};

void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        std::size_t h = std::hash<std::uint32_t>{}(k.mesh);
        combine(h, k.mirrored);
        if (const Material* m = k.material) {
            const std::hash<float> f;
            for (float v : {m->baseColor.r, m->baseColor.g, m->baseColor.b, m->baseColor.a,
                            m->mainTextureOffset.x, m->mainTextureOffset.y, m->mainTextureScale.x,
                            m->mainTextureScale.y}) {
                combine(h, f(v));
            }
            combine(h, m->mainTexture.id);
            combine(h,
                    (m->unlit ? 1u : 0u) | (m->transparent ? 2u : 0u) | (m->doubleSided ? 4u : 0u));
        }
        return h;
    }
};

// Draws grouped by key, groups in order of first appearance so plans are deterministic. The
// table and the groups' lists keep their storage from frame to frame: the table is one array of
// slots (open addressing), and a slot filled in an earlier frame reads as empty by its stamp, so
// a frame with no more groups than any before it allocates nothing.
class Grouper {
public:
    void reset() {
        ++stamp_;
        used_ = 0;
    }
    void add(const BatchKey& key, int draw) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        Slot& slot = find(key);
        if (slot.stamp != stamp_) {
            slot = {key, used_, stamp_};
            if (used_ == groups_.size()) groups_.emplace_back();
            groups_[used_].key = key;
            groups_[used_].draws.clear();
            ++used_;
        }
        groups_[slot.group].draws.push_back(draw);
    }
    template <class F>
    void forEach(F&& f) const {
        for (std::size_t i = 0; i < used_; ++i)
            f(groups_[i].key, groups_[i].draws);
    }

private:
    struct Group {
        BatchKey key;
        std::vector<int> draws;
    };
    struct Slot {
        BatchKey key;
        std::size_t group = 0;
        std::uint64_t stamp = 0;  // the frame it was filled in; none has stamp 0
    };

    // The slot of `key` this frame, or the empty one where it goes.
    Slot& find(const BatchKey& key) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = BatchKeyHash{}(key)&mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.stamp != stamp_ || s.key == key) return s;
        }
    }
    // Twice the slots (a power of two, at most half of them filled), with this frame's moved in.
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.stamp == stamp_) find(s.key) = s;
        }
    }

    std::vector<Slot> slots_;
    std::uint64_t stamp_ = 1;
    std::vector<Group> groups_;
    std::size_t used_ = 0;
};

struct Visible {
    int draw;
    bool mirrored;
    const MeshInfo* mesh;
};

MeshBatch makeBatch(const MeshDraw& draw, bool mirrored, const MeshInfo& mesh, int first) {
    MeshBatch b;
    b.mesh = draw.mesh;
    b.material = draw.material;
    b.mirrored = mirrored;
    b.firstInstance = first;
    b.trianglesPerInstance = mesh.triangles;
    return b;
}

struct Sorted {
    float depth;
    Visible v;
};

}  // namespace

struct MeshBatchTables {
    Grouper opaque;
    Grouper casters;
    std::vector<InstanceData> perDraw;
    std::vector<Sorted> transparent;
};

void planMeshBatches(const RenderFrame& frame, const MeshInfoTable& meshes, FramePlan& plan) {
    const Frustum view(plan.camera.viewProjection);
    const Frustum light(plan.shadow.viewProjection);

    if (!plan.batchTables) plan.batchTables = std::make_shared<MeshBatchTables>();
    MeshBatchTables& tables = *plan.batchTables;
    Grouper& opaque = tables.opaque;
    Grouper& casters = tables.casters;
    opaque.reset();
    casters.reset();
    std::vector<Sorted>& transparent = tables.transparent;
    transparent.clear();
    // Filled only for the draws that are drawn: most of a large scene lies outside the view
    // and casts no shadow into it, and its normal matrices would never be read.
    std::vector<InstanceData>& perDraw = tables.perDraw;
    perDraw.resize(frame.meshes.size());
    for (int i = 0; i < static_cast<int>(frame.meshes.size()); ++i) {
        const MeshDraw& d = frame.meshes[i];
        const auto found = meshes.find(d.mesh.id);
        if (found == meshes.end()) {
            plan.missingMeshes.push_back(d.mesh.id);
            continue;
        }
        const glm::mat3 linear(d.model);
        const float det = glm::determinant(linear);
        if (!(std::abs(det) > 1e-12f)) continue;  // squashed flat (or NaN): nothing to see
        const MeshInfo& mesh = found->second;
        const WorldBox box = transformBox(mesh.boundsMin, mesh.boundsMax, d.model);
        const bool inView = view.intersects(box);
        if (!inView) ++plan.stats.meshDrawsCulled;
        const bool casts = plan.shadow.enabled && d.castShadows && !d.material.transparent &&
                           light.intersects(box);
        if (!inView && !casts) continue;
        perDraw[i] = {d.model, glm::transpose(glm::inverse(linear))};
        const bool mirrored = det < 0.0f;
        if (casts) casters.add({d.mesh.id, false, nullptr}, i);
        if (!inView) continue;
        if (d.material.transparent) {
            const float depth =
                glm::dot((box.min + box.max) * 0.5f - plan.camera.position, plan.camera.forward);
            transparent.push_back({depth, {i, mirrored, &mesh}});
        } else {
            opaque.add({d.mesh.id, mirrored, &d.material}, i);
        }
    }

    auto emitGroup = [&](std::vector<MeshBatch>& out, const std::vector<int>& draws,
                         bool mirrored) {
        const MeshDraw& first = frame.meshes[draws.front()];
        MeshBatch b = makeBatch(first, mirrored, meshes.at(first.mesh.id),
                                static_cast<int>(plan.instances.size()));
        for (int i : draws)
            plan.instances.push_back(perDraw[i]);
        b.instanceCount = static_cast<int>(draws.size());
        out.push_back(b);
    };
    casters.forEach([&](const BatchKey&, const std::vector<int>& draws) {
        emitGroup(plan.shadowBatches, draws, false);
        plan.stats.shadowCasters += static_cast<int>(draws.size());
    });
    opaque.forEach([&](const BatchKey& key, const std::vector<int>& draws) {
        emitGroup(plan.opaqueBatches, draws, key.mirrored);
    });

    // Back to front; neighbours that share mesh and material still go in one draw.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    for (const Sorted& s : transparent) {
        const MeshDraw& d = frame.meshes[s.v.draw];
        if (!plan.transparentBatches.empty()) {
            MeshBatch& last = plan.transparentBatches.back();
            if (last.mesh == d.mesh && last.mirrored == s.v.mirrored &&
                last.material == d.material) {
                plan.instances.push_back(perDraw[s.v.draw]);
                ++last.instanceCount;
                continue;
            }
        }
        MeshBatch b =
            makeBatch(d, s.v.mirrored, *s.v.mesh, static_cast<int>(plan.instances.size()));
        plan.instances.push_back(perDraw[s.v.draw]);
        b.instanceCount = 1;
        plan.transparentBatches.push_back(b);
    }
}

}  // namespace tb
