#include "game/flow/SaveController.hpp"

#include "game/flow/userdata.hpp"

namespace game {

void SaveController::describe(tb::ClassBuilder<SaveController>& b) {
    b.field("data", &SaveController::data).method("SaveVoid", &SaveController::SaveVoid);
}

void SaveController::SaveVoid() {
    if (data) data->SaveProgress();
}

void SaveController::OnDisable() {
    SaveVoid();
}

void SaveController::OnApplicationQuit() {
    SaveVoid();
}

// A phone may end a backgrounded game without another word; focus loss arrives here too.
void SaveController::OnApplicationPause(bool paused) {
    if (paused) SaveVoid();
}

}  // namespace game
