# Helpers shared by every folder of the tree.
#
# tax_library(NAME [DEPS lib...] [SOURCES extra...] [EXCLUDE file...])
#   A static library made of every .cpp in the calling folder (not recursive), but the
#   files named in EXCLUDE (a program's main, say).
#   Headers are included from the repository root: #include "kernel/kfile.h".
function(tax_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT srcs AND NOT ARG_SOURCES)
    # Nothing built here yet: an interface target keeps the dependency graph whole.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tax_tests(SUBSYSTEM [DEPS lib...])
#   One GoogleTest binary test_<subsystem> from every .cpp in the calling folder,
#   each test registered with CTest under the label <subsystem>.
#   Tests run in their own build folder; fixtures go into per-test temporary dirs.
function(tax_tests sub)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${sub} ${srcs})
  target_link_libraries(test_${sub} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_include_directories(test_${sub} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${sub} PRIVATE
    TAX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TAX_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TAX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(test_${sub}
    PROPERTIES LABELS ${sub}
    DISCOVERY_TIMEOUT 60)
endfunction()

# tax_tool(NAME [DEPS lib...])
#   A command-line tool from every .cpp in the calling folder.
function(tax_tool name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(ARG_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  endif()
endfunction()

# Adds every direct subfolder of the calling folder that holds a CMakeLists.txt.
function(tax_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
