# Refuses the includes that would let game or app code past the engine's layers, which the
# compiler cannot refuse: the headers of the system's default folder (SQLite, GL, epoxy, EGL, stb)
# compile whatever the target links, and so does an engine backend header that sits on one of
# them. SDL and Bullet are refused here too, though their folders never reach these targets.
#
#   cmake -DROOT=<source folder> -P check_includes.cmake
#
# game/ may include no third-party backend header and no engine backend or detail header; app/
# picks the backends, so it may include their engine headers, but no third-party one and no
# detail header. A game folder may include the game folders it builds on (game/layers.cmake, the
# graph of the game's libraries) and no other. Every refused include is listed with its file and
# line.
if(NOT DEFINED ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_includes.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
# The game's graph is the repository's own, whichever ROOT is checked.
include("${CMAKE_CURRENT_LIST_DIR}/../../game/layers.cmake")

# Third-party headers no game or app source includes.
set(third_party "sqlite3\\.h|GL/|GLES[0-9]*/|EGL/|KHR/|epoxy/|stb/|SDL[^/]*\\.h|SDL2/|bt[A-Z][A-Za-z]*\\.h|BulletCollision/|BulletDynamics/|LinearMath/")
# The engine's backends and insides.
set(engine_detail "engine/[a-z]+/detail/")
set(engine_backends "engine/render/gl/|engine/render/gl_renderer\\.hpp|engine/input/sdl_|engine/audio/sdl_|engine/audio/open_audio\\.hpp|engine/platform/sdl_")

set(refused_game "[<\"](${third_party}|${engine_detail}|${engine_backends})")
set(refused_app "[<\"](${third_party}|${engine_detail})")

set(problems "")
set(checked 0)
set(refused 0)
foreach(folder game app)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.hpp")
    foreach(source IN LISTS sources)
        math(EXPR checked "${checked} + 1")
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        # The game folders this source may not include: every one but its own and those below.
        set(refusing "${refused_${folder}}")
        if(shown MATCHES "^game/([^/]+)/")
            set(home "${CMAKE_MATCH_1}")
            set(above ${tb_game_folders})
            list(REMOVE_ITEM above ${home} ${tb_game_${home}_below})
            if(above)
                list(JOIN above "|" above)
                set(refusing "[<\"](${third_party}|${engine_detail}|${engine_backends}|game/(${above})/)")
            endif()
        endif()
        if(NOT includes MATCHES "${refusing}")
            continue()
        endif()
        file(READ "${source}" content)
        foreach(line IN LISTS includes)
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"])")
                continue()
            endif()
            set(header "${CMAKE_MATCH_1}")
            if(header MATCHES "${refusing}")
                # The line number: the line breaks before the include, plus one.
                string(FIND "${content}" "${line}" at)
                string(SUBSTRING "${content}" 0 ${at} before)
                string(REGEX MATCHALL "\n" breaks "${before}")
                list(LENGTH breaks number)
                math(EXPR number "${number} + 1")
                set(target_folder "")
                if(header MATCHES "^.game/([^/]+)/")
                    set(target_folder "${CMAKE_MATCH_1}")
                endif()
                if(target_folder AND NOT header MATCHES "${refused_${folder}}")
                    string(APPEND problems "${shown}:${number}: game/${home} may not include "
                        "${header}: game/${target_folder} is not below it\n")
                else()
                    string(APPEND problems "${shown}:${number}: ${folder}/ may not include ${header}\n")
                endif()
                math(EXPR refused "${refused} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no sources under ${ROOT}/game or ${ROOT}/app: is ROOT the source folder?")
endif()
if(problems)
    message(NOTICE "${problems}")
    message(FATAL_ERROR "${refused} includes past the layers")
endif()
message(STATUS "${checked} sources of game/ and app/ keep to the layers")
