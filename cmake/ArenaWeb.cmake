# The web build (the web preset, emscripten's toolchain): the same engine and game as WebAssembly
# for a page. The libraries come from the cache that tools/setup/web-libs.sh fills from Debian's
# source packages; its pkg-config files stand where the desktop's are, so every engine module
# finds its library the same way. What the browser lacks (curl, SQLite, a desktop window) is
# replaced in each module by its backend for the page, chosen in the module's CMakeLists.txt.
if(DEFINED ENV{ARENA_WEB_CACHE})
  set(ARENA_WEB_CACHE "$ENV{ARENA_WEB_CACHE}")
else()
  set(ARENA_WEB_CACHE "$ENV{HOME}/.cache/arena-web")
endif()
if(NOT EXISTS ${ARENA_WEB_CACHE}/lib/pkgconfig/lua5.4.pc)
  message(FATAL_ERROR "The web libraries are not built in ${ARENA_WEB_CACHE}: run tools/setup/web-libs.sh")
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${ARENA_WEB_CACHE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The host's linker and the desktop's split debug information are not for emcc.
set(ARENA_LINKER "" CACHE STRING "" FORCE)
set(ARENA_SPLIT_DWARF OFF CACHE BOOL "" FORCE)
set(ARENA_MIMALLOC OFF CACHE BOOL "" FORCE)
set(ARENA_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(ARENA_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Its libc++ lacks <coroutine> and the float overloads of <charconv>: the folder of small
# headers that add them comes before the standard's.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/compat/web)
# Its clang (14) says at every co_await that a later one will drop std::experimental; this
# toolchain is the one of its kind.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# WebAssembly's own exceptions: every current browser runs them, and the hook guard needs the
# type of the exception in flight, which emscripten's JavaScript exceptions do not give.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The JSON headers from the cache, as the desktop's CMake package names them.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ARENA_WEB_CACHE}/include)
