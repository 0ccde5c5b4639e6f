#pragma once
// Removes a scorch decal 20 seconds after it is laid.
#include "engine/core/reflection.hpp"

namespace game {

class decalDestroy : public tb::ComponentOf<decalDestroy> {
public:
    static constexpr float kLifetime = 20.0f;

    static void describe(tb::ClassBuilder<decalDestroy>& b);

    void OnEnable() override;
    void DestroyDecal();
};

}  // namespace game
