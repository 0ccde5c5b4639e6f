#pragma once
// What ended the last level visit, as the return to the garage tells the player: which of the
// three roads back it took and, for a cleared map, what was won.
namespace game {

enum class ReturnCause { Back, Destroyed, Cleared };

struct ReturnReport {
    ReturnCause cause = ReturnCause::Back;
    int towersDestroyed = 0;  // of the cleared map
    int totalTowers = 0;
    int balance = 0;  // the money the finish left the player with
};

}  // namespace game
