# One line per test program:
#
#   ww_add_test(<name> SOURCES <files...> [LIBS <libraries...>] [OWN_MAIN] [OFFSCREEN]
#               [PROPERTIES <test properties...>])
#
# The program links GoogleTest and GoogleMock, with GoogleTest's main unless it brings its own
# (OWN_MAIN). CTest lists its cases when the tests run, so a test program that cannot start
# shows as a failed test instead of a failed build. OFFSCREEN runs Qt without a display.
function(ww_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_MAIN;OFFSCREEN" "" "SOURCES;LIBS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ww_add_test(${name}): unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gmock GTest::gtest)
  if(NOT arg_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(properties ${arg_PROPERTIES})
  if(arg_OFFSCREEN)
    list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  if(properties)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
