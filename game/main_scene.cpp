/*
 * Pairs each component class name that the played scene must hold with plain words describing it,
 * and returns the list together with the scene's file name.
 */
#include "game/main_scene.hpp"

namespace game {

tb::SceneNeeds mainSceneNeeds(std::string file) {
    return {std::move(file),
            {
                {"StartControllerScript", "the flow controller"},
                {"userdata", "the player profile"},
                {"SaveController", "the progress saver"},
                {"SelectPanelScript", "the garage panel"},
                {"FireButtonScript", "the weapon panel"},
                {"Canvas", "a UI canvas"},
                {"Camera", "a camera"},
            }};
}

}  // namespace game
