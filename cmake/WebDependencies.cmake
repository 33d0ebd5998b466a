# The browser build's libraries: SDL2, Bullet, Recast/Detour and SQLite built for WebAssembly from
# Debian's source packages (scripts/web/build-deps.sh puts them under QL_WEB_DEPS); OpenGL ES 3.0
# (WebGL2) and OpenAL (Web Audio) come with Emscripten; the header-only and system-shipped pieces
# (nlohmann-json, stb) are used from Debian's packages as on the desktop.
set(QL_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${QL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${QL_WEB_DEPS}: run scripts/web/build-deps.sh (./qline web does)")
endif()

# Only the json and stb folders of /usr/include: the rest would shadow Emscripten's own C library.
set(QL_WEB_SYSTEM_HEADERS "${PROJECT_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${QL_WEB_SYSTEM_HEADERS}")
if(NOT EXISTS "${QL_WEB_SYSTEM_HEADERS}/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${QL_WEB_SYSTEM_HEADERS}/nlohmann" SYMBOLIC)
endif()

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(ql_dep_sdl2 INTERFACE)
# Plain -I: Emscripten puts its own SDL 1 headers on the system path, and ours must come first.
target_include_directories(ql_dep_sdl2 INTERFACE ${QL_WEB_DEPS}/include/SDL2 ${QL_WEB_DEPS}/include)
target_link_libraries(ql_dep_sdl2 INTERFACE ${QL_WEB_DEPS}/lib/libSDL2.a)
add_library(ql_dep_epoxy INTERFACE)
target_link_options(ql_dep_epoxy INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(ql_dep_bullet INTERFACE)
target_include_directories(ql_dep_bullet SYSTEM INTERFACE ${QL_WEB_DEPS}/include/bullet)
target_link_libraries(ql_dep_bullet INTERFACE ${QL_WEB_DEPS}/lib/libBulletDynamics.a
                      ${QL_WEB_DEPS}/lib/libBulletCollision.a ${QL_WEB_DEPS}/lib/libLinearMath.a)
add_library(ql_dep_recast INTERFACE)
target_include_directories(ql_dep_recast SYSTEM INTERFACE ${QL_WEB_DEPS}/include/recastnavigation)
target_link_libraries(ql_dep_recast INTERFACE ${QL_WEB_DEPS}/lib/libDetourCrowd.a ${QL_WEB_DEPS}/lib/libDetour.a
                      ${QL_WEB_DEPS}/lib/libRecast.a)
add_library(ql_dep_openal INTERFACE)
target_link_options(ql_dep_openal INTERFACE -lopenal)
add_library(ql_dep_sqlite INTERFACE)
target_include_directories(ql_dep_sqlite SYSTEM INTERFACE ${QL_WEB_DEPS}/include)
target_link_libraries(ql_dep_sqlite INTERFACE ${QL_WEB_DEPS}/lib/libsqlite3.a)
# Debian ships stb's code compiled in libstb; the browser compiles it here, once.
add_library(ql_stb_code STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbCode.cpp)
target_include_directories(ql_stb_code SYSTEM PRIVATE /usr/include/stb)
target_compile_options(ql_stb_code PRIVATE -w)
add_library(ql_dep_stb INTERFACE)
target_include_directories(ql_dep_stb SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(ql_dep_stb INTERFACE ql_stb_code)
add_library(ql_dep_json INTERFACE)
target_include_directories(ql_dep_json SYSTEM INTERFACE ${QL_WEB_SYSTEM_HEADERS})
