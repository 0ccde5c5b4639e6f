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

# The folders below each folder, as tb_game_<folder>_below; a folder listed as building on one
# not before it stops the configure.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/LayerGraph.cmake")
tb_layer_graph(tb_game_folders tb_game game/ game/layers.cmake)
