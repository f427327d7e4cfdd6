# ost_library(NAME [RECURSE] [DISPLAY] DEPS ...): one static library from the sources of one
# folder. Sources are globbed so that adding a file needs no edit of a shared list. Every library
# but those that need a display (DISPLAY) joins the global list OST_LIBRARIES, which the
# benchmarks and fuzz targets link.
function(ost_library name)
  cmake_parse_arguments(ARG "RECURSE;DISPLAY" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(NOT ARG_DISPLAY)
    set_property(GLOBAL APPEND PROPERTY OST_LIBRARIES ${name})
  endif()
endfunction()

# ost_test(NAME [WHOLE] DEPS ...): one GoogleTest executable from the sources of a tests/ folder.
# Each test runs as a CTest test of its own; with WHOLE the executable runs once as one CTest
# test (for tests that share a costly judge started once per program).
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
  # The test sources themselves need no speed, and their many expanded assertions made them two
  # thirds of the whole build at -O2 with full debug information: they build at -O1 (the code
  # under test keeps its own flags) with line tables only, which still name the failing line in
  # a backtrace or a sanitizer report.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1> -g1)
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "OST_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "OST_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
