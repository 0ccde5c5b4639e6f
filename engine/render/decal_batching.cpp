/*
 * Drops decals that are flat or outside the camera's frustum, groups the rest by texture id in
 * order of first use, and appends each group to the plan as one run of instances with a batch
 * describing it. The plan's camera matrices must be filled in first.
 */
#include "engine/render/decal_batching.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/frustum.hpp"

namespace tb {

Mat4 decalModel(const Decal& decal) {
    return glm::translate(Mat4(1.0f), decal.position) *
           glm::mat4_cast(glm::normalize(decal.rotation)) * glm::scale(Mat4(1.0f), decal.size);
}

void planDecals(const RenderFrame& frame, FramePlan& plan) {
    const Frustum view(plan.camera.viewProjection);
    std::vector<std::uint32_t> textures;
    std::vector<std::vector<DecalInstance>> groups;
    for (const Decal& d : frame.decals) {
        // A box without volume has no inverse model matrix; the negated test also drops NaN sizes.
        if (!(std::abs(d.size.x * d.size.y * d.size.z) > 1e-12f)) continue;
        const Mat4 model = decalModel(d);
        if (!view.intersects(transformBox(Vec3(-0.5f), Vec3(0.5f), model))) continue;
        auto it = std::find(textures.begin(), textures.end(), d.texture.id);
        if (it == textures.end()) {
            textures.push_back(d.texture.id);
            groups.emplace_back();
            it = textures.end() - 1;
        }
        groups[it - textures.begin()].push_back(
            {model, glm::inverse(model), {d.color.r, d.color.g, d.color.b, d.color.a}});
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The start is read before the group is appended: groups of 3 and 2 in an empty plan start
        // at 0 and 3.
        DecalBatch b{{TextureHandle{textures[g]}, BuiltinTexture::SoftSpot},
                     static_cast<int>(plan.decals.size()),
                     static_cast<int>(groups[g].size())};
        plan.decals.insert(plan.decals.end(), groups[g].begin(), groups[g].end());
        plan.decalBatches.push_back(b);
    }
}

}  // namespace tb
