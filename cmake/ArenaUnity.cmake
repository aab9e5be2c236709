# Unity builds: a target's files are compiled in batches, each batch as one file, so what the
# files share (GoogleTest's and json's templates, the engine's headers, the fixtures) is
# compiled once per batch instead of once per file.
#
# A batch is one file to the compiler: two files of a batch must not both define the same
# name in an anonymous namespace or as a static function. The files that still do are kept
# out of the batches (arena_unity_exclude) until their helpers get names of their own.
option(ARENA_UNITY "Compile the engine, the game and the tests in unity batches" ON)
set(ARENA_UNITY_BATCH 8 CACHE STRING "Files per unity batch")

function(arena_unity TARGET)
  if(ARENA_UNITY)
    set_target_properties(${TARGET} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARENA_UNITY_BATCH})
  endif()
endfunction()

# arena_unity_exclude(FILE...): these files (relative to the current folder) are compiled on
# their own.
function(arena_unity_exclude)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
