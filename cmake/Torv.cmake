# Shared build settings and the helpers every folder uses.

add_library(torv_warnings INTERFACE)
target_compile_options(torv_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

add_library(torv_options INTERFACE)
target_include_directories(torv_options INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(torv_options INTERFACE torv_warnings)

# Every sanitizer report ends the program, so no finding passes a test or a
# fuzz run unseen. GCC's "undefined" leaves out float-to-integer overflow;
# clang's includes it.
if(TORV_SANITIZE)
  set(_torv_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                -fno-omit-frame-pointer)
  add_compile_options(${_torv_san})
  add_link_options(${_torv_san})
endif()
if(TORV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(TORV_FUZZ)
  # Every object carries coverage; the fuzz targets add the libFuzzer driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# torv_library(NAME DIR [DEPS...]): a static library of every source under DIR.
function(torv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${_srcs})
  target_link_libraries(${name} PUBLIC torv_options ${ARG_DEPS})
endfunction()

# torv_test_code(TARGET): test code is built for a quick build rather than a
# quick run: optimising the large functions the GoogleTest macros make, and
# tracking their variables for the debugger, took most of the sanitizer
# build's time. Line tables still give every report its file and line; the
# code under test keeps the build type's optimisation and debug information.
function(torv_test_code target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og>
                                           $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()

# The ThreadSanitizer build runs only the suites named *Threads; the target
# torv_thread_tests builds just the test executables whose sources hold one.
if(TORV_TESTS AND NOT TARGET torv_thread_tests)
  add_custom_target(torv_thread_tests)
endif()
function(torv_thread_suites target)
  foreach(_src ${ARGN})
    file(STRINGS ${_src} _suite REGEX "TEST[A-Z_]*\\( *[A-Za-z0-9_]*Threads *," LIMIT_COUNT 1)
    if(_suite)
      add_dependencies(torv_thread_tests ${target})
      return()
    endif()
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/TorvTestSuites.cmake)

# torv_test(NAME DEPS...): one GoogleTest executable of every source in this folder.
function(torv_test name)
  if(NOT TORV_TESTS)
    return()
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest torv_test_main)
  torv_test_code(${name})
  torv_thread_suites(${name} ${_srcs})
  torv_test_suites(${name})
endfunction()
