# Copies the built page into PAGE and writes the Brotli and gzip forms beside each file.
file(MAKE_DIRECTORY ${PAGE})
file(COPY ${SHELL} ${BUILT}/arena.js ${BUILT}/arena.wasm ${BUILT}/arena.data DESTINATION ${PAGE})
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)
foreach(name index.html arena.js arena.wasm arena.data)
  execute_process(COMMAND ${BROTLI} -f -q 11 -o ${PAGE}/${name}.br ${PAGE}/${name} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${GZIP} -f -k -9 ${PAGE}/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
