# One static library per engine or game folder. Sources are picked up from the folder, so
# adding a component is adding its two files.
#   DEPS          what the library's headers need: passed on to whatever links it
#   PRIVATE_DEPS  what only its sources use (the third-party library a backend wraps): its
#                 include folders reach no one else
#   FILES         only these globs of the folder (a backend's files), instead of all of it
#   EXCLUDE       regular expressions of sources left to another library of the same folder
#   OWN_FLAGS     its private deps add compile definitions (SDL's): it cannot share the
#                 engine's precompiled header
function(tb_module name dir)
    cmake_parse_arguments(ARG "OWN_FLAGS" "" "DEPS;PRIVATE_DEPS;FILES;EXCLUDE" ${ARGN})
    if(ARG_FILES)
        list(TRANSFORM ARG_FILES PREPEND "${dir}/")
        file(GLOB sources CONFIGURE_DEPENDS ${ARG_FILES})
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    endif()
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    if(NOT sources)
        # A folder with headers only so far.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_compile_definitions(${name} PUBLIC TB_ASSET_DIR="${TB_ASSET_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(name STREQUAL "tb_core")
        tb_precompiled_headers(${name})
    elseif(NOT ARG_OWN_FLAGS)
        tb_share_precompiled_headers(${name} tb_core)
    endif()
endfunction()

# One test program per folder of tests/, registered with CTest case by case.
#   EXCLUDE  regular expressions of sources compiled elsewhere (a support library it links)
#   OWN_FLAGS  it compiles with a third-party library's definitions (SDL's): it cannot share the
#              tests' precompiled header
function(tb_test_suite name dir)
    cmake_parse_arguments(ARG "OWN_FLAGS" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
    tb_test_program(${name})
    if(NOT ARG_OWN_FLAGS)
        tb_share_precompiled_headers(${name} tb_game_test_support)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;TB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# How the tests' own sources compile (test bodies, fixtures and harnesses; never the libraries
# they test, which build as the game ships). In a RelWithDebInfo build: -O1 with line tables
# (file, line and function of every frame in a backtrace or a profile), which takes about half
# the time of -O2 with full debug info; the Debug and sanitizer builds keep their own flags.
function(tb_test_program name)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
endfunction()

# The headers nearly every source starts with, and any more given, parsed once for all the
# libraries (tb_core's) or all the test programs (tb_game_test_support's, with GoogleTest)
# instead of once per source. A target shares one only when it compiles with the same
# definitions; GCC says so (-Winvalid-pch) when one does not. A source still includes what it
# uses: a build with -DTB_PRECOMPILED_HEADERS=OFF (the browser build's default) shows one that
# does not.
function(tb_precompiled_headers name)
    if(NOT TB_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${name} PRIVATE
        <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
        <string_view> <unordered_map> <utility> <vector>
        "${CMAKE_SOURCE_DIR}/engine/core/scene.hpp" ${ARGN})
    tb_cache_precompiled_headers(${name})
endfunction()

function(tb_share_precompiled_headers name owner)
    if(NOT TB_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${name} REUSE_FROM ${owner})
    tb_cache_precompiled_headers(${name})
endfunction()

# ccache caches a source built on a precompiled header only when told to (its "sloppiness");
# without it every such source would be compiled again on every build.
function(tb_cache_precompiled_headers name)
    get_target_property(launcher ${name} CXX_COMPILER_LAUNCHER)
    if(launcher MATCHES "ccache")
        set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
            "env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${launcher}")
    endif()
endfunction()
