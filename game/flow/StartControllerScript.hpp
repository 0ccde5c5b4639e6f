#pragma once
// The flow controller: start menu, the loading sequence into a level, play, the loading
// sequence back to the garage. Its object is named "StartController" and is the parent of the
// level objects. One sequence runs at a time; Play and back are ignored while one runs.
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/ReturnReport.hpp"
#include "game/shared/PlayFlow.hpp"

namespace game {

class userdata;
class LevelData;
class CameraScript;

class StartControllerScript : public tb::ComponentOf<StartControllerScript, PlayFlow> {
public:
    std::vector<tb::Ref<tb::SceneObject>> StartSceneObjects;
    std::vector<tb::Ref<tb::SceneObject>> GameSceneObjects;
    tb::Ref<tb::SceneObject> StartPanel;
    tb::Ref<tb::SceneObject> GamePanel;
    tb::Ref<tb::SceneObject> SetupPanel;
    tb::Ref<tb::SceneObject> SelectPanel;
    tb::Ref<tb::UiText> SetupLoadingText;
    tb::Ref<userdata> data;
    std::vector<tb::Ref<LevelData>> Levels;
    tb::Ref<CameraScript> CamScript;
    tb::Ref<tb::UiText> ErrorText;
    tb::Ref<tb::SceneObject> GameCam;
    tb::Ref<tb::SceneObject> MenuCam;
    tb::Ref<tb::SceneObject> GameLight;
    tb::Ref<tb::UiButton> BackMenuButton;
    tb::Ref<tb::SceneObject> StartMoneyPanel;
    // Written by code: the active tank's world position at the last return, and the level that
    // position belongs to (-1 before the first return).
    tb::Vec3 BackVectorTankPosition{0.0f};
    int BackLevel = -1;
    // The resume flag; authored until the first return.
    bool reSet = false;
    tb::Ref<tb::SceneObject> decalObject;
    tb::Ref<tb::SceneObject> ButtonPanel;
    tb::Ref<tb::SceneObject> MoveButtonPanel;
    tb::Ref<tb::SceneObject> BombButtonPanel;

    static void describe(tb::ClassBuilder<StartControllerScript>& b);
    // What the scene must give it, one line per problem.
    std::vector<std::string> check() const;

    void Start() override;
    void OnDisable() override;

    // The garage's Play: takes the selected tank and map now, then loads the level.
    void SetupGame();
    // The last gate of a cleared map: books the finish, sets the balance to the level's
    // BonusMoney (what the player is meant to have after that map, whatever was earned on it) and
    // returns to the garage.
    void LevelFinish(int datalevel);
    // Back control and the tank's death: returns to the garage, keeping the map copy.
    void BackMenuVoid() override;
    // The tank's death: the play controls go and the back control is locked until the return.
    void tankLost() override;
    tb::SceneObject* decalTemplate() const override { return decalObject.get(); }

    // A loading sequence (entry or return) is running; the garage takes no input meanwhile.
    bool InSequence() const { return sequenceRunning_; }
    // Why the last return to the garage began, taken when it began.
    const ReturnReport& lastReturn() const { return lastReturn_; }

private:
    static constexpr const char* kDeathReturn = "TankDeathReturnMenu";

    tb::TimedRoutine SetupContinue(int tank, int level);
    tb::TimedRoutine BackMenuRoutine();
    LevelData* levelAt(int level) const;
    // Whether an entry into `level` can resume the copy left at the last return.
    bool canResume(int level) const;
    void discardCopiesOtherThan(const LevelData* keep);
    // A return while a dead tank waits for its own return takes that return's place.
    void settlePendingDeathReturns();
    void setLoadingText(const char* text);

    bool sequenceRunning_ = false;
    bool finishing_ = false;  // LevelFinish's own return is starting
    ReturnReport lastReturn_;
    int enteredLevel_ = -1;  // the level of the entry in play
};

}  // namespace game
