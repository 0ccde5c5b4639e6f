# Third-party libraries, all from Debian packages (see scripts/setup).
if(EMSCRIPTEN)
    # The browser build brings the same libraries, built for the browser (scripts/web).
    include(cmake/WebDependencies.cmake)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# Bullet: CMake's own find module; the package's config file names a library it does not ship.
find_package(Bullet MODULE REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL IMPORTED_TARGET egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

add_library(tb_bullet INTERFACE)
target_include_directories(tb_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(tb_bullet INTERFACE ${BULLET_LIBRARIES})

if(TB_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TB_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
