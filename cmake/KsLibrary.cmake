# One library per folder, tests beside the code (*_test.cpp), one test binary per folder.
# Sources are found by glob so that adding a unit needs no edit here.

# ks_folder_sources(<out-var> <dir>): the folder's sources, tests excluded.
function(ks_folder_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# ks_library(<target> [DIR <dir>] [OBJECT] [DEPS <targets...>])
function(ks_library target)
  cmake_parse_arguments(A "OBJECT" "DIR" "DEPS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  ks_folder_sources(srcs ${A_DIR})
  if(NOT srcs)
    return()  # a folder whose units have not arrived yet
  endif()
  if(A_OBJECT)
    add_library(${target} OBJECT ${srcs})
  else()
    add_library(${target} STATIC ${srcs})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  if(A_DEPS)
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  endif()
endfunction()

# ks_tests(<name> [DIR <dir>] [LIBS <targets...>] [ENV <k=v...>] [MAIN <file>]): a gtest
# binary from the folder's *_test.cpp files, labelled <name> in CTest. MAIN replaces the
# common entry point (Qt tests create their application there).
function(ks_tests name)
  cmake_parse_arguments(A "" "DIR;MAIN" "LIBS;ENV" ${ARGN})
  if(NOT KS_BUILD_TESTS)
    return()
  endif()
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${A_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  set(exe ${name}_test)
  if(A_MAIN)
    add_executable(${exe} ${tests} ${A_MAIN})
    target_link_libraries(${exe} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  else()
    add_executable(${exe} ${tests})
    target_link_libraries(${exe} PRIVATE ${A_LIBS} ks_test_main GTest::gtest GTest::gmock)
  endif()
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${A_DIR})
  target_compile_definitions(${exe} PRIVATE KS_TEST_DATA_DIR="${A_DIR}/testdata")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${name} ENVIRONMENT "${A_ENV}")
endfunction()
