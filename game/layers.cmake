# The game's folders as libraries, bottom first, each with the folders it builds on directly (and
# so on everything below those). game/CMakeLists.txt makes one library of each folder, linking
# exactly these; the include check of tests/layers refuses an include of any other game folder.
# A folder may build only on folders listed before it, so the graph has no cycle.
set(tb_game_folders shared controls enemies vehicles weapons flow ui)
set(tb_game_shared_builds_on "")
set(tb_game_controls_builds_on shared)
set(tb_game_enemies_builds_on shared)
set(tb_game_vehicles_builds_on shared)
set(tb_game_weapons_builds_on vehicles enemies)
set(tb_game_flow_builds_on weapons)
set(tb_game_ui_builds_on flow controls)

# Checks the order above: every folder builds on folders before it only. Sets `out` to the
# folders below each folder, as tb_game_<folder>_below, and fails on the first wrong entry.
function(tb_game_layers_check)
    set(defined "")
    foreach(folder IN LISTS tb_game_folders)
        set(below "")
        foreach(dep IN LISTS tb_game_${folder}_builds_on)
            list(FIND defined "${dep}" at)
            if(at EQUAL -1)
                message(FATAL_ERROR "game/${folder} builds on game/${dep}, which is not below it "
                    "in game/layers.cmake: the game's libraries would form a cycle")
            endif()
            list(APPEND below ${dep} ${tb_game_${dep}_below})
        endforeach()
        list(REMOVE_DUPLICATES below)
        set(tb_game_${folder}_below "${below}" PARENT_SCOPE)
        set(tb_game_${folder}_below "${below}")
        list(APPEND defined ${folder})
    endforeach()
endfunction()
tb_game_layers_check()
