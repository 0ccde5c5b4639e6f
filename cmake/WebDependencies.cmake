# The browser build's libraries, under the names the desktop's find modules give them, so the
# engine's CMake files stay the same. SDL2, SDL2_mixer, Bullet and SQLite are built for the
# browser by web/build-deps.sh into TB_WEB_DEPS; glm, nlohmann-json and stb are header-only and
# come from the Debian packages through a folder of their own (the host's /usr/include would bring
# the host's C library headers with it).
if(NOT TB_WEB_DEPS OR NOT EXISTS "${TB_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "TB_WEB_DEPS must name the prefix web/build-deps.sh built (run scripts/web)")
endif()

set(tb_web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${tb_web_headers}")
foreach(dir glm nlohmann stb)
    if(NOT EXISTS "/usr/include/${dir}")
        message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
    endif()
    file(CREATE_LINK "/usr/include/${dir}" "${tb_web_headers}/${dir}" SYMBOLIC)
endforeach()

function(tb_web_library name)
    cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS;LINK" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    target_compile_options(${name} INTERFACE ${ARG_OPTIONS})
    target_link_options(${name} INTERFACE ${ARG_LINK})
endfunction()

tb_web_library(glm::glm INCLUDES "${tb_web_headers}")
tb_web_library(nlohmann_json::nlohmann_json INCLUDES "${tb_web_headers}")
# The desktop links Debian's precompiled libstb; here the implementations are compiled in once.
add_library(tb_stb_implementation STATIC "${CMAKE_SOURCE_DIR}/web/stb_implementation.cpp")
target_include_directories(tb_stb_implementation SYSTEM PRIVATE "${tb_web_headers}")
tb_web_library(PkgConfig::STB INCLUDES "${tb_web_headers}" LIBS tb_stb_implementation)

# SDL's browser audio calls these JavaScript helpers, which the linker does not see it needs.
# Their names start with '$', which no shell quoting carries through every generator: a file does.
set(tb_sdl_js_helpers "${CMAKE_BINARY_DIR}/sdl-js-helpers.txt")
file(WRITE "${tb_sdl_js_helpers}" "$autoResumeAudioContext\n$dynCall\n")
tb_web_library(PkgConfig::SDL2 INCLUDES "${TB_WEB_DEPS}/include" "${TB_WEB_DEPS}/include/SDL2"
    LIBS "${TB_WEB_DEPS}/lib/libSDL2.a"
    LINK "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${tb_sdl_js_helpers}")
tb_web_library(PkgConfig::SDL2_MIXER INCLUDES "${TB_WEB_DEPS}/include/SDL2"
    LIBS "${TB_WEB_DEPS}/lib/libSDL2_mixer.a" PkgConfig::SDL2)
# WebGL2 through emscripten's own GLES 3 headers (engine/render/gl/gl_api.hpp picks them).
tb_web_library(PkgConfig::EPOXY LINK "SHELL:-sMAX_WEBGL_VERSION=2" "SHELL:-sMIN_WEBGL_VERSION=2")
tb_web_library(tb_bullet INCLUDES "${TB_WEB_DEPS}/include/bullet"
    LIBS "${TB_WEB_DEPS}/lib/libBulletDynamics.a" "${TB_WEB_DEPS}/lib/libBulletCollision.a"
         "${TB_WEB_DEPS}/lib/libLinearMath.a")
tb_web_library(SQLite::SQLite3 INCLUDES "${TB_WEB_DEPS}/include"
    LIBS "${TB_WEB_DEPS}/lib/libsqlite3.a")

# The page packs the assets into the virtual file system at this path.
set(TB_ASSET_DIR "/assets")

# The engine reports bad files by exception, so the browser build catches them too, with
# WebAssembly's own exceptions: the older JavaScript ones route every call that may throw past a
# destructor through a JavaScript trampoline, which made a frame's logic and physics many times
# slower than natively. clang 14 warns that its coroutines read std::experimental;
# engine/core/coroutine.hpp picks that on purpose.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# No WebAssembly SIMD (nor threads): older phone browsers have neither, and the game must run
# there. Link-time optimisation instead: the engine's, the game's and the physics library's code
# (web/build-deps.sh builds it as bitcode) inline into each other across their boundaries.
add_compile_options(-flto)
add_link_options(-flto)
