# quorvane_library(NAME SOURCES ... [LINKS ...] [FUZZED])
# One static library of the program. Every library includes from the repository's root, so
# that each include names the folder its file lives in. FUZZED: built with libFuzzer's coverage
# and the sanitizers in the fuzzing configuration.
function(quorvane_library name)
  cmake_parse_arguments(ARG "FUZZED" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_compile_definitions(${name} PUBLIC QUORVANE_CHECK_INVARIANTS=$<BOOL:${QUORVANE_CHECK_INVARIANTS}>)
  quorvane_warnings(${name})
  if(QUORVANE_FUZZ AND ARG_FUZZED)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()
