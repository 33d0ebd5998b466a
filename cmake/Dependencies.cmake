# Third-party libraries from Debian 12. Each is wrapped in an imported target named ql::<name> so that
# only the platform backend that owns it links it.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# The test and benchmark libraries only when those are built: a player's build needs neither.
if(QL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(QL_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(QL_EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(QL_BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(QL_OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(QL_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(QL_STB REQUIRED IMPORTED_TARGET stb)
find_package(nlohmann_json 3 REQUIRED)

# SDL's headers only: the library itself is loaded when the game first opens a window
# (src/platform/sdl), so that a headless run never maps it and the fifty-odd libraries it needs.
add_library(ql_dep_sdl2 INTERFACE)
target_include_directories(ql_dep_sdl2 SYSTEM INTERFACE ${QL_SDL2_INCLUDE_DIRS})
target_compile_options(ql_dep_sdl2 INTERFACE ${QL_SDL2_CFLAGS_OTHER})
target_link_libraries(ql_dep_sdl2 INTERFACE ${CMAKE_DL_LIBS})
add_library(ql_dep_epoxy INTERFACE)
target_link_libraries(ql_dep_epoxy INTERFACE PkgConfig::QL_EPOXY)
add_library(ql_dep_bullet INTERFACE)
# Bullet's headers are not warning-clean; treat them as system headers.
target_include_directories(ql_dep_bullet SYSTEM INTERFACE ${QL_BULLET_INCLUDE_DIRS})
target_link_libraries(ql_dep_bullet INTERFACE ${QL_BULLET_LIBRARIES})
# Recast/Detour ship no pkg-config file in Debian 12: find the header folder and the libraries.
find_path(QL_RECAST_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(ql_dep_recast INTERFACE)
target_include_directories(ql_dep_recast SYSTEM INTERFACE ${QL_RECAST_INCLUDE_DIR})
foreach(lib DetourCrowd Detour Recast)
  find_library(QL_LIB_${lib} ${lib} REQUIRED)
  target_link_libraries(ql_dep_recast INTERFACE ${QL_LIB_${lib}})
endforeach()
# OpenAL's headers only: the sound backend loads the library when it opens a device
# (src/platform/audio/OpenAlOnDemand.cpp).
add_library(ql_dep_openal INTERFACE)
target_include_directories(ql_dep_openal SYSTEM INTERFACE ${QL_OPENAL_INCLUDE_DIRS})
target_compile_options(ql_dep_openal INTERFACE ${QL_OPENAL_CFLAGS_OTHER})
target_link_libraries(ql_dep_openal INTERFACE ${CMAKE_DL_LIBS})
add_library(ql_dep_sqlite INTERFACE)
target_link_libraries(ql_dep_sqlite INTERFACE PkgConfig::QL_SQLITE)
add_library(ql_dep_stb INTERFACE)
find_path(QL_STB_INCLUDE_DIR stb_image.h HINTS ${QL_STB_INCLUDE_DIRS} PATH_SUFFIXES stb REQUIRED)
target_include_directories(ql_dep_stb SYSTEM INTERFACE ${QL_STB_INCLUDE_DIR})
target_link_libraries(ql_dep_stb INTERFACE PkgConfig::QL_STB)
add_library(ql_dep_json INTERFACE)
target_link_libraries(ql_dep_json INTERFACE nlohmann_json::nlohmann_json)
