# What every test program runs with: leaks are not checked (Qt keeps its singletons to the end);
# ThreadSanitizer stops at its first report, and is told only of Qt's own threads' races. Tests
# start other programs (pandoc, LibreOffice) through QProcess, whose vfork ThreadSanitizer takes
# for a fork of a process with threads (the thread that answers file leases lives for the whole
# run) and would end the test program at its next thread: it goes on, as it does unsanitized.
set(QUORVANE_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
# What only Linux has (its files' kinds, X11, the tools the tests start) is tested there alone;
# each place that leaves a test to Linux says why.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(QUORVANE_LINUX ON)
endif()
if(QUORVANE_SANITIZE_THREADS)
  list(APPEND QUORVANE_TEST_ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 die_after_fork=0 suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
endif()

# quorvane_gtest(NAME SOURCES ... LIBRARIES ... [QT [X11]])
# One GoogleTest program registered with ctest. With QT, the program runs with a
# QApplication on the offscreen platform, in a fixed locale that each test may change; with
# X11 as well, on a private Xvfb server instead, for what only a real X server has.
function(quorvane_gtest name)
  cmake_parse_arguments(ARG "QT;X11" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quorvane_warnings(${name})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE quorvane_qt_test_main Qt6::Widgets Qt6::Test ${ARG_LIBRARIES})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LIBRARIES})
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  if(ARG_X11)
    quorvane_x11_test(${name} ${name})
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${QUORVANE_TEST_ENVIRONMENT}")
  if(ARG_QT)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8")
  endif()
endfunction()

# quorvane_x11_test(NAME TARGET)
# Registers a Qt test program to run on a private Xvfb server, with the key bindings and the
# clipboards that an X11 desktop has.
function(quorvane_x11_test name target)
  add_test(NAME ${name} COMMAND xvfb-run --auto-servernum --server-args=-nolisten\ tcp $<TARGET_FILE:${target}>)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "${QUORVANE_TEST_ENVIRONMENT};QT_QPA_PLATFORM=xcb;LANG=C.UTF-8;LC_ALL=C.UTF-8")
endfunction()
