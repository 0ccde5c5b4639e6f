# One static library per engine or game folder. Sources are picked up from the folder, so
# adding a component is adding its two files.
#   DEPS          what the library's headers need: passed on to whatever links it
#   PRIVATE_DEPS  what only its sources use (the third-party library a backend wraps): its
#                 include folders reach no one else
#   FILES         only these globs of the folder (a backend's files), instead of all of it
#   EXCLUDE       regular expressions of sources left to another library of the same folder
function(tb_module name dir)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;FILES;EXCLUDE" ${ARGN})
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
endfunction()

# One test program per folder of tests/, registered with CTest case by case.
#   EXCLUDE  regular expressions of sources compiled elsewhere (a support library it links)
function(tb_test_suite name dir)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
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
    tb_test_precompiled_headers(${name} <gmock/gmock.h>)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen;TB_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# The headers nearly every test source starts with, and any more given, parsed once per test
# program instead of once per source. A source still includes what it uses: a build with
# -DTB_PRECOMPILED_HEADERS=OFF shows one that does not.
function(tb_test_precompiled_headers name)
    if(TB_PRECOMPILED_HEADERS)
        target_precompile_headers(${name} PRIVATE
            <gtest/gtest.h>
            <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>
            "${CMAKE_SOURCE_DIR}/engine/core/scene.hpp" ${ARGN})
    endif()
endfunction()
