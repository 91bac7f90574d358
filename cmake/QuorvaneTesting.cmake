# quorvane_gtest(NAME SOURCES ... LIBRARIES ... [QT])
# One GoogleTest program registered with ctest. With QT, the program runs with a
# QApplication on the offscreen platform, in a fixed locale that each test may change.
function(quorvane_gtest name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quorvane_warnings(${name})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE quorvane_qt_test_main Qt6::Widgets Qt6::Test ${ARG_LIBRARIES})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LIBRARIES})
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_QT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()
