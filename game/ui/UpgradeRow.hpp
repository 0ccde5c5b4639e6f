#pragma once
// One of the garage's bonus rows beside its price: the level bought out of nine ("3/9") and
// what the next level adds, from the profile's bonus tables ("+5 attack", "+0.4 km/h",
// "+10 per tower"). Rewritten every frame, so a purchase shows its new level on the frame of
// the press.
#include <optional>
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

class userdata;

class UpgradeRow : public tb::ComponentOf<UpgradeRow> {
public:
    std::string bonus;  // "attack", "defence", "speed" or "money"
    tb::Ref<tb::UiText> LevelText;
    tb::Ref<tb::UiText> NextText;

    static void describe(tb::ClassBuilder<UpgradeRow>& b);

    void Awake() override;
    void frameTick(float dt) override;

    // The row's two texts for the profile as it is; none for a level outside 0..9 or a table
    // too short, which leaves the labels as they were.
    struct Texts {
        std::string level;
        std::string next;  // empty at the last level
    };
    static std::optional<Texts> textsFor(const userdata& profile, std::string_view bonus);
};

}  // namespace game
