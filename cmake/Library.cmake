# ost_library(NAME [RECURSE] [DISPLAY] DEPS ...): one static library from the sources of one
# folder. Sources are globbed so that adding a file needs no edit of a shared list. Every library
# but those that need a display (DISPLAY) joins the global list OST_LIBRARIES, which the
# benchmarks and fuzz targets link.
set(OST_LIBRARY_PRECOMPILED <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory>
  <span> <string> <string_view> <vector>)
function(ost_library name)
  cmake_parse_arguments(ARG "RECURSE;DISPLAY" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # The standard headers that most sources include, compiled once per library rather than once
  # per source (a third of clang's time in the sanitizer build). Each library compiles its own:
  # the libraries differ in the options and macros their dependencies bring, which a shared
  # precompiled header must match. Not with GCC 12: in a precompiled header libstdc++'s code
  # loses its system-header status, and its optimiser's false -Warray-bounds reports on
  # std::string (GCC bug 105651) then fail the build.
  list(LENGTH srcs count)
  if(count GREATER 2 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${name} PRIVATE ${OST_LIBRARY_PRECOMPILED})
  endif()
  if(NOT ARG_DISPLAY)
    set_property(GLOBAL APPEND PROPERTY OST_LIBRARIES ${name})
  endif()
endfunction()

# -pthread for all: some test programs have it through their libraries, and one shared header
# needs one set of options; a test source that could not use it says so.
# The test sources build at -O0 with line tables in every build (the code under test keeps its
# own flags): their many expanded assertions made them half of the whole build at -O1, for no
# test time worth the name, and a line table still names the failing line in a backtrace or a
# sanitizer report.
set(OST_TEST_COMPILE_OPTIONS -O0 -g1 -pthread -Winvalid-pch)

# The one precompiled header the test programs share. A shared header has to be compiled with
# the tests' own options, so it belongs to a target of its own with those options.
function(ost_test_headers)
  if(TARGET ost_test_headers)
    return()
  endif()
  set(src ${PROJECT_BINARY_DIR}/ost_test_headers.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "")
  endif()
  add_library(ost_test_headers OBJECT ${src})
  target_link_libraries(ost_test_headers PRIVATE GTest::gtest)
  target_compile_options(ost_test_headers PRIVATE ${OST_TEST_COMPILE_OPTIONS})
  target_precompile_headers(ost_test_headers PRIVATE
    <gtest/gtest.h> <algorithm> <cstring> <filesystem> <fstream> <memory> <string> <vector>)
endfunction()

# ost_test(NAME [WHOLE] DEPS ...): one GoogleTest executable from the sources of a tests/ folder.
# Each test runs as a CTest test of its own; with WHOLE the executable runs once as one CTest
# test (for tests that share a costly judge started once per program). The tests are listed when
# the executable is linked, not when CTest starts: two CTest runs of one build folder would both
# rewrite the list and one would read it half-written.
function(ost_test name)
  cmake_parse_arguments(ARG "RECURSE;WHOLE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The test sources themselves need no speed (OST_TEST_COMPILE_OPTIONS).
  target_compile_options(${name} PRIVATE ${OST_TEST_COMPILE_OPTIONS})
  # GoogleTest's header and the standard headers most tests include made about a third of each
  # test source's compile time: they are compiled once, by ost_test_headers, for every test.
  ost_test_headers()
  target_precompile_headers(${name} REUSE_FROM ost_test_headers)
  # Screen tests (those that drive the headless windows) run a second time on another date.
  set(properties ENVIRONMENT "OST_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_DEPS MATCHES "(^|;)(platform_window|test_screen_fixture|test_screen)(;|$)")
    list(APPEND properties LABELS screen)
  endif()
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE POST_BUILD DISCOVERY_TIMEOUT 120 PROPERTIES ${properties})
  endif()
  ost_test_timeouts()
endfunction()

# Every CTest test ends as a failure when it runs far past its cost, so that a hang costs minutes,
# not a stalled run. tests/test-costs.txt holds the longest tests' costs (seconds under the
# sanitizers); each of them may take five times that, at least two minutes. The rest (each under
# a second) get the test command's default, ctest --timeout. The file of timeouts is read by
# CTest after the tests of a folder are found, and names tests of every folder (a name that is
# not a folder's test is passed over).
function(ost_test_timeouts)
  set(out ${PROJECT_BINARY_DIR}/test-timeouts.cmake)
  get_property(written GLOBAL PROPERTY OST_TEST_TIMEOUTS_WRITTEN)
  if(NOT written)
    set(costs ${PROJECT_SOURCE_DIR}/tests/test-costs.txt)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${costs})
    file(STRINGS ${costs} lines)
    set(text "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^(.+) [0-9]+ ([0-9]+)(\\.[0-9]+)?$")
        math(EXPR timeout "(${CMAKE_MATCH_2} + 1) * 5")
        if(timeout LESS 120)
          set(timeout 120)
        endif()
        string(APPEND text "set_tests_properties([=[${CMAKE_MATCH_1}]=] PROPERTIES TIMEOUT ${timeout})\n")
      endif()
    endforeach()
    file(WRITE ${out}.tmp "${text}")
    file(COPY_FILE ${out}.tmp ${out} ONLY_IF_DIFFERENT)
    set_property(GLOBAL PROPERTY OST_TEST_TIMEOUTS_WRITTEN TRUE)
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${out})
endfunction()
