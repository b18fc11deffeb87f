# Every third-party library the project links, found once here.
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)

# Recast builds the navigation mesh, Detour searches it. They ship no CMake config file: one imported
# target, its headers SYSTEM so that our warning flags stay off them. DetourCrowd is not linked: agents
# follow their paths with our own steering, which measured some twenty times cheaper per frame than a
# crowd of the same agents (71 to 2000 of them).
find_path(RECAST_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(RecastNavigation::RecastNavigation INTERFACE IMPORTED)
target_include_directories(RecastNavigation::RecastNavigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(RecastNavigation::RecastNavigation INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# Module mode on purpose: the config file that libbullet-dev ships names libraries and folders that do not exist.
# The module finds the single-precision libraries, the ones whose ABI the headers describe without extra defines.
find_package(Bullet MODULE REQUIRED)

# Web GETs (libcurl's multi interface), pictures (stb_image, whose implementation is inside the library) and the
# test server (cpp-httplib).
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Drawing (dropzone play): OpenGL through libepoxy, offscreen through EGL. Optional, so that a machine without
# them still builds and tests the headless game.
pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
set(DZ_RENDER_DEFAULT OFF)
if(EPOXY_FOUND)
    set(DZ_RENDER_DEFAULT ON)
endif()
option(DZ_BUILD_RENDER "Build the renderer of dropzone play (needs libepoxy)" ${DZ_RENDER_DEFAULT})
if(DZ_BUILD_RENDER AND NOT EPOXY_FOUND)
    message(FATAL_ERROR "DZ_BUILD_RENDER needs libepoxy (libepoxy-dev)")
endif()
# The window itself (SDL2): optional on top of the renderer.
if(DZ_BUILD_RENDER)
    find_package(SDL2 CONFIG QUIET)
endif()

# Sound (dropzone play's speakers): SDL2_mixer over SDL2. Optional and apart from the renderer; the headless
# commands never open it.
find_package(SDL2 CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)
set(DZ_SOUND_DEFAULT OFF)
if(TARGET SDL2::SDL2 AND TARGET SDL2_mixer::SDL2_mixer)
    set(DZ_SOUND_DEFAULT ON)
endif()
option(DZ_BUILD_SOUND "Build the sound output of dropzone play (needs SDL2 and SDL2_mixer)" ${DZ_SOUND_DEFAULT})
if(DZ_BUILD_SOUND AND NOT (TARGET SDL2::SDL2 AND TARGET SDL2_mixer::SDL2_mixer))
    message(FATAL_ERROR "DZ_BUILD_SOUND needs SDL2 and SDL2_mixer (libsdl2-dev libsdl2-mixer-dev)")
endif()
