# Our own targets build with every common warning; third-party code is left alone.
# Warnings are errors where we develop and in CI, so that none slips in; a release that a user
# or a packager builds, perhaps with a newer compiler that warns of more, must not stop on one.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  set(QUORVANE_WARNINGS_AS_ERRORS_DEFAULT OFF)
else()
  set(QUORVANE_WARNINGS_AS_ERRORS_DEFAULT ON)
endif()
option(QUORVANE_WARNINGS_AS_ERRORS
  "Treat warnings in our own code as errors (default: ON, OFF for Release and MinSizeRel)"
  ${QUORVANE_WARNINGS_AS_ERRORS_DEFAULT})

function(quorvane_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8 $<$<BOOL:${QUORVANE_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
      $<$<BOOL:${QUORVANE_WARNINGS_AS_ERRORS}>:-Werror>)
  endif()
endfunction()
