/*
 * Moves the game between the garage and a level with two timed sequences that switch lists of
 * scene objects off and on while a loading panel shows. SetupGame starts the way in and
 * BackMenuVoid the way back; LevelFinish first settles the balance, the report and the map copy,
 * then goes through BackMenuVoid. The flag sequenceRunning_ keeps the two sequences apart: the
 * starter sets it and the routine clears it near its end. The way back stores the tank's position,
 * the level and reSet, from which the next entry decides whether to resume.
 */
#include "game/flow/StartControllerScript.hpp"

#include "engine/core/scene.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "game/vehicles/TankScript.hpp"

namespace game {

namespace {

void setActive(const tb::Ref<tb::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

void setInteractable(const tb::Ref<tb::UiButton>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

// A copy handed to destroy can still be referenced for a while, so a set reference alone does not
// prove that the map can be used.
bool isLive(const tb::Ref<tb::SceneObject>& copy) {
    return copy && !copy->removalPending();
}

}  // namespace

void StartControllerScript::describe(tb::ClassBuilder<StartControllerScript>& b) {
    b.field("StartSceneObjects", &StartControllerScript::StartSceneObjects)
        .field("GameSceneObjects", &StartControllerScript::GameSceneObjects)
        .field("StartPanel", &StartControllerScript::StartPanel)
        .field("GamePanel", &StartControllerScript::GamePanel)
        .field("SetupPanel", &StartControllerScript::SetupPanel)
        .field("SelectPanel", &StartControllerScript::SelectPanel)
        .field("SetupLoadingText", &StartControllerScript::SetupLoadingText)
        .field("data", &StartControllerScript::data)
        .field("Levels", &StartControllerScript::Levels)
        .field("CamScript", &StartControllerScript::CamScript)
        .field("ErrorText", &StartControllerScript::ErrorText)
        .field("GameCam", &StartControllerScript::GameCam)
        .field("MenuCam", &StartControllerScript::MenuCam)
        .field("GameLight", &StartControllerScript::GameLight)
        .field("BackMenuButton", &StartControllerScript::BackMenuButton)
        .field("StartMoneyPanel", &StartControllerScript::StartMoneyPanel)
        .field("reSet", &StartControllerScript::reSet)
        .field("decalObject", &StartControllerScript::decalObject)
        .field("ButtonPanel", &StartControllerScript::ButtonPanel)
        .field("MoveButtonPanel", &StartControllerScript::MoveButtonPanel)
        .field("BombButtonPanel", &StartControllerScript::BombButtonPanel)
        .method("SetupGame", &StartControllerScript::SetupGame)
        .method("LevelFinish", &StartControllerScript::LevelFinish)
        .method("BackMenuVoid", &StartControllerScript::BackMenuVoid)
        .check(&StartControllerScript::check);
}

std::vector<std::string> StartControllerScript::check() const {
    std::vector<std::string> problems;
    // BackMenuVoid switches entries 0 and 1 by index, and BackMenuRoutine takes the entries from 2
    // on as the garage side.
    if (StartSceneObjects.size() < 2) {
        problems.push_back("StartControllerScript: StartSceneObjects has " +
                           std::to_string(StartSceneObjects.size()) +
                           " entries; entries 0 and 1 are needed");
    }
    if (!data) problems.push_back("StartControllerScript: data (the profile) is not set");
    if (object().name() != "StartController") {
        problems.push_back("StartControllerScript is on '" + object().name() +
                           "'; the last gates look for an object named \"StartController\"");
    }
    return problems;
}

void StartControllerScript::Start() {
    // The last three entries belong to the garage side and wait for the first return.
    const int shownAtStart = static_cast<int>(StartSceneObjects.size()) - 3;
    // The count is signed so that a short list gives a negative bound and no pass: 5 entries show
    // 0 and 1, while 2 entries give -1 and show none.
    for (int i = 0; i < shownAtStart; ++i)
        setActive(StartSceneObjects[i], true);
}

void StartControllerScript::OnDisable() {
    // The running sequence ended with the object; a later Play or back must not be locked out.
    sequenceRunning_ = false;
}

// Null stands both for a number outside the list and for an empty entry, so callers test the
// result instead of the number.
LevelData* StartControllerScript::levelAt(int level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= Levels.size()) return nullptr;
    return Levels[level].get();
}

void StartControllerScript::setLoadingText(const char* text) {
    if (SetupLoadingText) SetupLoadingText->text = text;
}

void StartControllerScript::SetupGame() {
    // Both refusals come before anything is switched, so a refused press leaves the panels and the
    // flag as they were.
    if (sequenceRunning_ || !data) return;
    sequenceRunning_ = true;
    setLoadingText("Loading");
    setActive(SetupPanel, true);
    setActive(StartPanel, false);
    setInteractable(BackMenuButton, false);
    // The tank and map chosen when Play was pressed, whatever the garage shows meanwhile.
    startRoutine(SetupContinue(data->tankLevel, data->level));
}

// Leaving level 1 by the back control sets reSet and BackLevel 1: Play on level 1 then resumes its
// copy, while Play on level 2 starts fresh. After a finish reSet is false, so no level resumes.
bool StartControllerScript::canResume(int level) const {
    const LevelData* entered = levelAt(level);
    return reSet && BackLevel == level && entered && isLive(entered->CloneMap);
}

// Copies already waiting for removal are skipped, so none is destroyed twice. The kept level's
// copy survives even when it cannot be resumed; LevelSetup then replaces it.
void StartControllerScript::discardCopiesOtherThan(const LevelData* keep) {
    for (const tb::Ref<LevelData>& level : Levels) {
        if (level && level.get() != keep && isLive(level->CloneMap))
            scene().destroy(*level->CloneMap);
    }
}

tb::TimedRoutine StartControllerScript::SetupContinue(int tank, int level) {
    co_await tb::WaitSeconds{1.0f};
    setLoadingText("Loading.");
    // Writes the choice back before the tank is reloaded, since the profile may have changed
    // during the wait.
    if (data) {
        data->tankLevel = tank;
        data->level = level;
        data->TankRealoaded();
    }
    co_await tb::NextFrame{};
    if (LevelData* entered = levelAt(level)) {
        const bool resume = canResume(level);
        // Only one map copy is ever in the scene, the one this entry plays: the others could
        // never be resumed, since the saved position belongs to this level.
        discardCopiesOtherThan(entered);
        // BackMenuVoid takes the played level from here, because by then LevelFinish may have put
        // the next level into data->level.
        enteredLevel_ = level;
        // The zero vector is never used as a position: without a resume LevelSetup places the tank
        // at the level's own start position.
        entered->LevelSetup(resume, resume ? BackVectorTankPosition : tb::Vec3(0.0f));
    }
    co_await tb::WaitSeconds{1.0f};
    setLoadingText("Loading..");
    co_await tb::WaitSeconds{1.0f};
    setLoadingText("Loading...");
    co_await tb::WaitSeconds{1.0f};
    // The garage list goes off before the game list comes on, so an object in both lists ends up
    // switched on.
    for (const tb::Ref<tb::SceneObject>& o : StartSceneObjects)
        setActive(o, false);
    for (const tb::Ref<tb::SceneObject>& o : GameSceneObjects)
        setActive(o, true);
    setInteractable(BackMenuButton, true);
    setActive(GameLight, true);
    setActive(GameCam, true);
    setActive(MenuCam, false);
    if (CamScript) CamScript->SetReloaded();
    setActive(GamePanel, true);
    setActive(SetupPanel, false);
    sequenceRunning_ = false;
}

// The level played is looked up through data->level before datalevel replaces it; reversing the
// two would pay out and destroy for the wrong level.
void StartControllerScript::LevelFinish(int datalevel) {
    if (sequenceRunning_ || !data) return;
    ReturnReport won{ReturnCause::Cleared};
    if (LevelData* finished = levelAt(data->level)) {
        // The balance is replaced, not added to: 300 held with a BonusMoney of 500 leaves 500, not
        // 800.
        data->money = finished->BonusMoney;
        // The tower counts are read before the copy is given up for removal just below.
        if (const MapScript* map = isLive(finished->CloneMap)
                                       ? finished->CloneMap->getComponent<MapScript>()
                                       : nullptr) {
            won.towersDestroyed = map->deathTower;
            won.totalTowers = map->totalTower;
        }
        if (isLive(finished->CloneMap)) scene().destroy(*finished->CloneMap);
    }
    won.balance = data->money;
    data->level = datalevel;
    if (datalevel == 3) data->lockMaps = true;
    lastReturn_ = won;
    // Raised just around the call, so that BackMenuVoid keeps the Cleared report instead of
    // writing its own cause over it.
    finishing_ = true;
    BackMenuVoid();
    finishing_ = false;
    // Has to follow BackMenuVoid, which sets reSet to true; the finished level must start fresh
    // next time.
    reSet = false;
}

// Runs a tank's waiting death return at once and cancels the scheduled one, so it cannot go off
// later in the garage or in another level. The caller must have set sequenceRunning_ first, or the
// call back into BackMenuVoid would start a second return.
void StartControllerScript::settlePendingDeathReturns() {
    if (!data) return;
    for (const tb::Ref<tb::SceneObject>& tank : data->Tanks) {
        TankScript* script = tank ? tank->getComponent<TankScript>() : nullptr;
        if (!script || !script->isScheduled(kDeathReturn)) continue;
        script->cancelScheduled(kDeathReturn);
        // Its own end of the death (alive layer, death flag off) still has to happen; its call
        // back into BackMenuVoid is ignored because this return is already running.
        script->TankDeathReturnMenu();
    }
}

void StartControllerScript::tankLost() {
    if (MoveButtonPanel) MoveButtonPanel->setActive(false);
    if (BombButtonPanel) BombButtonPanel->setActive(false);
    if (ButtonPanel) ButtonPanel->setActive(false);
    if (BackMenuButton) BackMenuButton->interactable = false;
}

void StartControllerScript::BackMenuVoid() {
    if (sequenceRunning_) return;
    sequenceRunning_ = true;
    // A tank that comes back with no health left was destroyed, whether its own death return
    // or the back control brought it.
    const TankScript* driven =
        data && data->activeTank ? data->activeTank->getComponent<TankScript>() : nullptr;
    // Decided before the pending death returns run, so the cause rests on the health the tank came
    // back with: 0 or -5 gives Destroyed, 40 gives Back, and so does having no tank.
    if (!finishing_) {
        lastReturn_ = ReturnReport{driven && driven->TankHealth <= 0 ? ReturnCause::Destroyed
                                                                     : ReturnCause::Back};
    }
    settlePendingDeathReturns();
    for (const tb::Ref<LevelData>& level : Levels) {
        if (level) setActive(level->LevelMap, false);
    }
    if (!StartSceneObjects.empty()) setActive(StartSceneObjects[0], false);
    if (StartSceneObjects.size() > 1) setActive(StartSceneObjects[1], false);
    tb::SceneObject* tank = data ? data->activeTank.get() : nullptr;
    if (tank) tank->setActive(false);
    reSet = true;
    setLoadingText("Loading");
    for (const tb::Ref<tb::SceneObject>& o : GameSceneObjects)
        setActive(o, false);
    // Taken and given back in world space, so any parent of the tank is harmless.
    if (tank) BackVectorTankPosition = tank->transform().position();
    // The stored position only makes sense on the map it was taken from, so its level is kept
    // beside it for canResume to compare.
    BackLevel = enteredLevel_;
    setActive(SetupPanel, true);
    // Entry 1 shows only during the wait; BackMenuRoutine switches it off once the entries from 2
    // on are shown.
    if (StartSceneObjects.size() > 1) setActive(StartSceneObjects[1], true);
    setInteractable(BackMenuButton, false);
    startRoutine(BackMenuRoutine());
}

tb::TimedRoutine StartControllerScript::BackMenuRoutine() {
    co_await tb::WaitSeconds{1.0f};
    setLoadingText("Loading.");
    co_await tb::WaitSeconds{1.0f};
    setLoadingText("Loading..");
    co_await tb::WaitSeconds{1.0f};
    setLoadingText("Loading...");
    co_await tb::WaitSeconds{1.0f};
    // With 5 entries this shows 2, 3 and 4, the same three that Start held back.
    for (std::size_t i = 2; i < StartSceneObjects.size(); ++i)
        setActive(StartSceneObjects[i], true);
    if (StartSceneObjects.size() > 1) setActive(StartSceneObjects[1], false);
    setActive(StartMoneyPanel, true);
    setActive(SelectPanel, true);
    setActive(StartPanel, false);
    setActive(GameCam, false);
    setActive(MenuCam, true);
    setActive(GamePanel, false);
    setActive(SetupPanel, false);
    // Cleared after the last switch, so neither Play nor back can start while the panels are half
    // changed.
    sequenceRunning_ = false;
    // After the garage has taken the selection and, after the last map, reset the map.
    if (data) data->SaveProgress();
}

}  // namespace game
