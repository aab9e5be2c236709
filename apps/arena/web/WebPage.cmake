# The game as a page: arena.js and arena.wasm from web/WebMain.cpp, the assets and the cut font
# in one package (arena.data) that the page downloads with a progress bar, and index.html.
# Everything the page serves is gathered in ${CMAKE_BINARY_DIR}/page, each file beside its
# Brotli and gzip forms for a server that hands those to clients that take them.
add_executable(arena web/WebMain.cpp)
arena_link_engine(arena GAME)
target_include_directories(arena PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(arena PROPERTIES SUFFIX ".js")

set(page ${CMAKE_BINARY_DIR}/page)
set(font ${CMAKE_CURRENT_BINARY_DIR}/arena-cjk.ttf)
set(ARENA_FULL_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "The full CJK font the web font is cut from")
file(GLOB_RECURSE font_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/assets/*.txt
     ${CMAKE_SOURCE_DIR}/server/*.json ${CMAKE_SOURCE_DIR}/server/*.txt ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_custom_command(OUTPUT ${font}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/fontcut/cut-font.py ${ARENA_FULL_FONT} ${font}
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/server ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/engine
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/fontcut/cut-font.py ${font_texts}
  COMMENT "Cutting the CJK font to the characters the game shows")
add_custom_target(arena_font DEPENDS ${font})
add_dependencies(arena arena_font)

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
find_program(ARENA_PNGQUANT pngquant REQUIRED)
set(staged ${CMAKE_CURRENT_BINARY_DIR}/assets)
add_custom_command(OUTPUT ${staged}.stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/assets -DDST=${staged} -DPNGQUANT=${ARENA_PNGQUANT}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/web/StageAssets.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${staged}.stamp
  DEPENDS ${asset_files} ${CMAKE_CURRENT_SOURCE_DIR}/web/StageAssets.cmake
  COMMENT "Staging the page's assets with their pictures cut to palettes")
add_custom_target(arena_page_assets DEPENDS ${staged}.stamp)
add_dependencies(arena arena_page_assets)
set(module_from_host ${CMAKE_CURRENT_SOURCE_DIR}/web/module-from-host.js)
set_property(TARGET arena APPEND PROPERTY LINK_DEPENDS ${staged}.stamp ${font} ${module_from_host})
target_link_options(arena PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  -sEXIT_RUNTIME=0
  "SHELL:--preload-file ${staged}@/assets"
  "SHELL:--preload-file ${font}@/fonts/arena-cjk.ttf"
  "SHELL:--extern-pre-js ${module_from_host}"
  $<$<CONFIG:Release>:-O3>)

set(shell ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html)
add_custom_command(OUTPUT ${page}/.gathered
  COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DBUILT=${CMAKE_CURRENT_BINARY_DIR} -DSHELL=${shell}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/web/GatherPage.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${page}/.gathered
  DEPENDS arena ${shell} ${CMAKE_CURRENT_SOURCE_DIR}/web/GatherPage.cmake
  COMMENT "Gathering the page in ${page}")
add_custom_target(arena_page ALL DEPENDS ${page}/.gathered)
