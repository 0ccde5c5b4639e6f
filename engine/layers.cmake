# The engine's libraries, bottom first, each with the libraries it builds on directly (and so on
# everything below those). A library named as a folder is that folder; a backend shares the
# folder of the library it implements and owns the files of it named in its _files (stems,
# with * for any name), which the folder's own library leaves to it. engine/CMakeLists.txt makes
# tb_<name> of each, linking exactly these; the include check of tests/layers lets an engine
# source include its own library's headers and those of the libraries below it, and no other.
# A library may build only on libraries listed before it, so the graph has no cycle.
set(tb_engine_libraries core assets platform physics input render audio ui ads
    platform_sdl input_sdl render_gl audio_sdl)
set(tb_engine_core_builds_on "")
set(tb_engine_assets_builds_on core)
# The bottom of the engine above core: lifecycle events, data paths, the store, signals.
set(tb_engine_platform_builds_on core)
set(tb_engine_physics_builds_on core assets)
set(tb_engine_input_builds_on core platform)
set(tb_engine_render_builds_on core assets)
set(tb_engine_audio_builds_on core assets)
set(tb_engine_ui_builds_on core render input assets)
# The local ads service draws its test ad with the UI.
set(tb_engine_ads_builds_on core assets ui platform)

# The backends. SDL's start-up and shutdown, the window and the GL context on it:
set(tb_engine_platform_sdl_folder platform)
set(tb_engine_platform_sdl_files "sdl_*")
set(tb_engine_platform_sdl_builds_on platform)
set(tb_engine_input_sdl_folder input)
set(tb_engine_input_sdl_files "sdl_*")
set(tb_engine_input_sdl_builds_on input)
# The GL renderer draws on the platform layer's GL context.
set(tb_engine_render_gl_folder render)
set(tb_engine_render_gl_files "gl/*" gl_renderer)
set(tb_engine_render_gl_builds_on render platform_sdl)
set(tb_engine_audio_sdl_folder audio)
set(tb_engine_audio_sdl_files "sdl_*" open_audio)
set(tb_engine_audio_sdl_builds_on audio platform_sdl)

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/LayerGraph.cmake")
tb_layer_graph(tb_engine_libraries tb_engine tb_ engine/layers.cmake)

# Each library's folder, each folder's backends, and a backend's files as a regular expression
# of their paths in the folder (tb_engine_<backend>_files_regex, unanchored).
foreach(library IN LISTS tb_engine_libraries)
    if(NOT DEFINED tb_engine_${library}_folder)
        set(tb_engine_${library}_folder ${library})
        continue()
    endif()
    set(stems ${tb_engine_${library}_files})
    list(TRANSFORM stems REPLACE "\\." "\\\\.")
    list(TRANSFORM stems REPLACE "\\*" "[^/]*")
    list(JOIN stems "|" stems)
    set(tb_engine_${library}_files_regex "(${stems})\\.[a-z]+")
    list(APPEND tb_engine_${tb_engine_${library}_folder}_backends ${library})
endforeach()

# Sets <out> to the library that owns <path>, a file below engine/ ("render/gl/gl_api.hpp"): the
# backend whose files it is among, else its folder's own library; "" when it is in no
# library's folder.
function(tb_engine_owner out path)
    set(owner "")
    set(folder "")
    if(path MATCHES "^([^/]+)/(.+)$")
        set(folder "${CMAKE_MATCH_1}")
        set(file "${CMAKE_MATCH_2}")
    endif()
    if(folder AND "${tb_engine_${folder}_folder}" STREQUAL folder)
        set(owner ${folder})
        foreach(backend IN LISTS tb_engine_${owner}_backends)
            if(file MATCHES "^${tb_engine_${backend}_files_regex}$")
                set(owner ${backend})
                break()
            endif()
        endforeach()
    endif()
    set(${out} "${owner}" PARENT_SCOPE)
endfunction()
