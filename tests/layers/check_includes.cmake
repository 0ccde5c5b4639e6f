# Refuses the includes that would let a source past the layers, which the compiler cannot refuse:
# the headers of the system's default folder (SQLite, GL, epoxy, EGL, stb) compile whatever the
# target links, and so does an engine backend header that sits on one of them; a header-only use
# of a library above links whatever the graph says.
#
#   cmake -DROOT=<source folder> -P check_includes.cmake
#
# An engine source may include the headers of its own library and of the libraries it builds on
# (engine/layers.cmake, the graph of the engine's libraries, a backend's files among them) and
# nothing of game/ or app/. game/ may include no third-party backend header and no engine backend
# or detail header; app/ picks the backends, so it may include their engine headers, but no
# third-party one and no detail header. SDL and Bullet are refused there too, though their folders
# never reach those targets. A game folder may include the game folders it builds on
# (game/layers.cmake, the graph of the game's libraries) and no other. Every refused include is
# listed with its file and line.
if(NOT DEFINED ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -P check_includes.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
# The graphs are the repository's own, whichever ROOT is checked.
include("${CMAKE_CURRENT_LIST_DIR}/../../engine/layers.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../game/layers.cmake")

# Third-party headers no game or app source includes.
set(third_party "sqlite3\\.h|GL/|GLES[0-9]*/|EGL/|KHR/|epoxy/|stb/|SDL[^/]*\\.h|SDL2/|bt[A-Z][A-Za-z]*\\.h|BulletCollision/|BulletDynamics/|LinearMath/")
# The engine's backends and insides.
set(engine_detail "engine/[a-z]+/detail/")
set(engine_backends "engine/render/gl/|engine/render/gl_renderer\\.hpp|engine/input/sdl_|engine/audio/sdl_|engine/audio/open_audio\\.hpp|engine/platform/sdl_")

set(refused_game "[<\"](${third_party}|${engine_detail}|${engine_backends})")
set(refused_app "[<\"](${third_party}|${engine_detail})")
# Every include of the engine's, the game's or the app's headers in an engine source is weighed.
set(refused_engine "[<\"](engine|game|app)/")

set(problems "")
set(checked 0)
set(refused 0)
foreach(folder engine game app)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.hpp")
    foreach(source IN LISTS sources)
        math(EXPR checked "${checked} + 1")
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        set(refusing "${refused_${folder}}")
        if(shown MATCHES "^engine/(.+)$")
            tb_engine_owner(library "${CMAKE_MATCH_1}")
        elseif(shown MATCHES "^game/([^/]+)/")
            # The game folders this source may not include: every one but its own and those below.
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
        set(content "")
        foreach(line IN LISTS includes)
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"])")
                continue()
            endif()
            set(header "${CMAKE_MATCH_1}")
            if(NOT header MATCHES "${refusing}")
                continue()
            endif()
            # Why it is refused; an engine header of the source's own library or of one below it
            # passes.
            set(why "")
            if(folder STREQUAL "engine")
                set(owner "")
                if(header MATCHES "^.engine/(.+).$")
                    tb_engine_owner(owner "${CMAKE_MATCH_1}")
                    list(FIND tb_engine_${library}_below "${owner}" at)
                    if(NOT library)
                        set(why "engine/ may not include ${header} from a file in no library of engine/layers.cmake")
                    elseif(NOT owner)
                        set(why "tb_${library} may not include ${header}: it is in no library of engine/layers.cmake")
                    elseif(NOT owner STREQUAL library AND at EQUAL -1)
                        set(why "tb_${library} may not include ${header}: tb_${owner} is not below it")
                    endif()
                else()
                    set(why "engine/ may not include ${header}")
                endif()
            elseif(header MATCHES "${refused_${folder}}")
                set(why "${folder}/ may not include ${header}")
            elseif(header MATCHES "^.game/([^/]+)/")
                set(why "game/${home} may not include ${header}: game/${CMAKE_MATCH_1} is not below it")
            endif()
            if(NOT why)
                continue()
            endif()
            # The line number: the line breaks before the include, plus one.
            if(NOT content)
                file(READ "${source}" content)
            endif()
            string(FIND "${content}" "${line}" at)
            string(SUBSTRING "${content}" 0 ${at} before)
            string(REGEX MATCHALL "\n" breaks "${before}")
            list(LENGTH breaks number)
            math(EXPR number "${number} + 1")
            string(APPEND problems "${shown}:${number}: ${why}\n")
            math(EXPR refused "${refused} + 1")
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no sources under ${ROOT}/engine, ${ROOT}/game or ${ROOT}/app: is ROOT the source folder?")
endif()
if(problems)
    message(NOTICE "${problems}")
    message(FATAL_ERROR "${refused} includes past the layers")
endif()
message(STATUS "${checked} sources of engine/, game/ and app/ keep to the layers")
