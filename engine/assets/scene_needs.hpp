#pragma once
// What a scene must hold for its game to run it: components of classes that nothing else would
// make up for, such as the game's flow controller. A file without them loads cleanly and still
// gives nothing to play, so each class it lacks is a problem of the file, reported with the
// loader's other problems, and the scene is not activated.
#include <string>
#include <vector>

namespace tb {

struct NeededComponent {
    std::string className;  // as registered: "StartControllerScript"
    std::string role;       // what it is to the game: "the flow controller"
};

struct SceneNeeds {
    std::string file;  // below the assets folder: "scenes/main.json"
    std::vector<NeededComponent> components;
};

}  // namespace tb
