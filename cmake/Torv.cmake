# Shared build settings and the helpers every folder uses.

add_library(torv_warnings INTERFACE)
target_compile_options(torv_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

add_library(torv_options INTERFACE)
target_include_directories(torv_options INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(torv_options INTERFACE torv_warnings)

# Every sanitizer report ends the program, so no finding passes a test or a
# fuzz run unseen. GCC's "undefined" leaves out float-to-integer overflow;
# clang's includes it. The fuzz targets need clang; built next to the tests
# (the asan preset) they share the game's objects with them.
if(TORV_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TORV_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
endif()
# The dynamic-type check (vptr) is left out: it cost two fifths of the
# game's compile time and its checks on every member call, while a wrong
# downcast that reaches memory beyond its object is still AddressSanitizer's.
if(TORV_SANITIZE OR TORV_FUZZ)
  set(_torv_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=vptr
                -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_torv_san})
  add_link_options(${_torv_san})
endif()
if(TORV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# LLVM's linker, where installed, links the executables four to five times
# faster than the GNU linker: linking took a third of a fresh test build.
find_program(TORV_LLD ld.lld)
if(TORV_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A sanitizer report needs files and lines, not variables: line tables alone
# build and link several times faster than full debug information.
if(TORV_SANITIZE OR TORV_TSAN OR TORV_FUZZ)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# torv_fuzz_coverage(TARGET): with TORV_FUZZ the game's own code carries the
# coverage libFuzzer steers by; test code needs none. Without libFuzzer the
# sanitizer runtime takes the coverage calls, so tests link the same objects.
# Next to the tests the coverage is the edge counters alone: tracing every
# comparison as well made the game's code run nearly twice as slowly in every
# test, for the few seconds each target fuzzes there. TORV_FUZZ_CMP (the fuzz
# preset, for long runs) traces the comparisons too, so that the fuzzer finds
# the magic values and lengths the formats check.
option(TORV_FUZZ_CMP "Fuzz coverage traces comparisons too (slower code)" OFF)
function(torv_fuzz_coverage target)
  if(TORV_FUZZ AND TORV_FUZZ_CMP)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  elseif(TORV_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table)
  endif()
endfunction()

# torv_unity(TARGET): the game's libraries compile as unity builds too, for
# the same reason as the tests below: each library's sources share most of
# their headers. The same rule on file-local names holds within a library.
function(torv_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${TORV_UNITY} UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# torv_library(NAME DIR [DEPS...]): a static library of every source under DIR.
function(torv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${_srcs})
  target_link_libraries(${name} PUBLIC torv_options ${ARG_DEPS})
  torv_fuzz_coverage(${name})
  torv_unity(${name})
endfunction()

# torv_test_code(TARGET): test code is built for a quick build rather than a
# quick run: optimising the large functions the GoogleTest macros make, and
# tracking their variables for the debugger, took most of the sanitizer
# build's time; even -Og compiled them three to four times slower than no
# optimisation, for tests that spend their time in the game's optimised
# code anyway. Even line tables for them cost a fifth of what is left: a
# report names the test's functions, and the game's code it stands in keeps
# its lines and the build type's optimisation; a failed check names its own
# file and line.
#
# Test code also compiles as a unity build: batches of sources, one
# translation unit a batch, so GoogleTest's and the game's headers are read
# once a batch rather than once a file. Names a test source keeps to itself
# (helpers, fixtures, constants in its anonymous namespace, what a file-wide
# "using namespace" brings in) are therefore unique within its folder: a
# clash is fixed by a more precise name, or by moving a helper two files
# share into their common header; a source that cannot share a unit at all
# is marked SKIP_UNITY_BUILD_INCLUSION. TORV_UNITY=OFF builds file by file.
function(torv_test_code target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>
                                           $<$<CONFIG:RelWithDebInfo>:-g0>)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${TORV_UNITY} UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# torv_test_optimised(SOURCE...): the exception to the rule above, for a
# test whose own loops are its running time (long model checks after every
# step): it compiles on its own, optimised, since unoptimised it ran several
# times slower than it took to compile.
function(torv_test_optimised)
  set_source_files_properties(${ARGN} PROPERTIES
    COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O1>
    SKIP_UNITY_BUILD_INCLUSION ON)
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

# torv_thread_sources(OUT SOURCE...): under ThreadSanitizer an executable is
# built from the sources that hold a thread suite and those that hold no test
# at all (the helpers its tests share): its other tests never run there, and
# compiling them took most of that build. OUT is left as it is when no source
# holds a thread suite.
function(torv_thread_sources out)
  set(_threads "")
  set(_helpers "")
  foreach(_src ${ARGN})
    file(STRINGS ${_src} _suite REGEX "TEST[A-Z_]*\\( *[A-Za-z0-9_]*Threads *," LIMIT_COUNT 1)
    file(STRINGS ${_src} _test REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P) *\\(" LIMIT_COUNT 1)
    if(_suite)
      list(APPEND _threads ${_src})
    elseif(NOT _test)
      list(APPEND _helpers ${_src})
    endif()
  endforeach()
  if(_threads)
    set(${out} ${_threads} ${_helpers} PARENT_SCOPE)
  endif()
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
  if(TORV_TSAN)
    torv_thread_sources(_srcs ${_srcs})
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest torv_test_main)
  torv_test_code(${name})
  # Under CTest its tests copy the demo installation torv-mkdemo writes: a
  # test built anew finds it written by the same demo code.
  add_dependencies(${name} torv-mkdemo)
  torv_thread_suites(${name} ${_srcs})
  torv_test_suites(${name})
endfunction()
