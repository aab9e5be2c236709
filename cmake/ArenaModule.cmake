# arena_engine_module(NAME SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
#
# Declares the engine module engine/NAME as the object library arena_engine_NAME.
# Third-party libraries go in PRIVATE_DEPS so their headers stay inside the module;
# other engine modules go in PUBLIC_DEPS.
#
# Modules register their component types from static initialisers that nothing calls by
# name; object libraries keep every object file in the link, where a static archive would
# silently drop them. An object library's objects go only into targets that link it
# directly, so executables link every module through arena_link_engine.
set_property(GLOBAL PROPERTY ARENA_ENGINE_MODULES "")

function(arena_engine_module NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  set(target arena_engine_${NAME})
  add_library(${target} OBJECT ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  arena_unity(${target})
  set_property(GLOBAL APPEND PROPERTY ARENA_ENGINE_MODULES ${target})
endfunction()

# Links the whole engine (and the game, when GAME is given) into TARGET.
function(arena_link_engine TARGET)
  cmake_parse_arguments(ARG "GAME" "" "" ${ARGN})
  get_property(modules GLOBAL PROPERTY ARENA_ENGINE_MODULES)
  if(ARG_GAME)
    target_link_libraries(${TARGET} PRIVATE arena_game)
  endif()
  target_link_libraries(${TARGET} PRIVATE ${modules} arena_engine_json)
  if(ARENA_MIMALLOC)
    target_link_libraries(${TARGET} PRIVATE mimalloc)
  endif()
endfunction()
