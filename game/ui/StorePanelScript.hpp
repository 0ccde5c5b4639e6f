#pragma once
// Opens and closes the store panel through its animator's "Open" flag; the panel's buttons
// call storePanelOpen.
#include "engine/core/reflection.hpp"

namespace game {

class StorePanelScript : public tb::ComponentOf<StorePanelScript> {
public:
    static void describe(tb::ClassBuilder<StorePanelScript>& b);

    void storePanelOpen(bool open);
};

}  // namespace game
