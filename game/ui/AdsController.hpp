#pragma once
// Starts the ads service, loads the rewarded ad, remembers which reward the player asked for,
// and pays it into the profile when a rewarded ad was watched to the end. A flag stays set
// until a completed rewarded ad pays it, so skipping then watching pays every reward asked.
#include <string>

#include "engine/core/reflection.hpp"

namespace game {

class AdsManager;
class userdata;

class AdsController : public tb::ComponentOf<AdsController> {
public:
    tb::Ref<AdsManager> adsManager;
    bool moneyBool = false;
    bool bombBool = false;
    int RewardMoney = 0;
    int RewardBomb = 0;
    tb::Ref<userdata> data;

    static constexpr float firstLoadDelay = 5.0f;

    static void describe(tb::ClassBuilder<AdsController>& b);

    void Awake() override;
    void Start() override;

    void OnLevelStartLoad();
    void OnLevelStartShow();
    void CallMoneyReward();
    void CallBombReward();
    void OnLevelShowReward(std::string id, std::string TYPE);
};

}  // namespace game
