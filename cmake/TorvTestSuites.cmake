# How the GoogleTest executables' cases become CTest tests.
#
# Starting a sanitizer process costs far more than most single cases, so
# each suite runs as one CTest test, named "Suite.*" after its filter: a
# failing case shows by name in the test's output ("[  FAILED  ] Suite.Case")
# and `ctest -R '^Suite\.'` runs one suite. The suites are listed after each
# build, as gtest_discover_tests does, so a new test file needs no CMake edit.
#
# Suites do not share a process: some set the engine up once per process in
# their own way (the core tests' stand-in world, a torv-sim battle), so an
# executable run whole is not what they are written for.
#
# A case that needs a process of its own (state it cannot reset, the first
# choice of a process-wide setting) is named in its folder's CMakeLists.txt
# after its torv_test(), and then runs as its own CTest test "Suite.Case":
#     torv_tests_alone(TARGET Suite.Case ...)    # or Suite.* for every case
# Death tests and Run_In_Child fork their own child and need no entry.
#
# An entry whose cases all skipped exits with 77 (tests/support/test_main.cpp)
# and shows as skipped.

set(_TORV_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# Every test copies the demo installation rather than writing its own (as
# tests/support/demo_install.h has it): the test DemoInstallation writes it
# here once a run, before any other starts.
set(TORV_TEST_DEMO_DIR ${CMAKE_BINARY_DIR}/tests/demo-installation)

# torv_tests_first(TARGET): TARGET's tests start before the others. CTest
# starts the tests it knows to be long first, but a fresh build knows none:
# listed last, a few minutes-long tests would run alone at the end of the
# run while the other cores idle.
function(torv_tests_first target)
  set_property(TARGET ${target} PROPERTY TORV_TESTS_COST 1000)
endfunction()

# torv_tests_alone(TARGET CASE...): these cases of TARGET each run in their
# own process.
function(torv_tests_alone target)
  set_property(TARGET ${target} APPEND PROPERTY TORV_TESTS_ALONE ${ARGN})
endfunction()

# torv_test_suites(TARGET): registers TARGET's suites after each build.
function(torv_test_suites target)
  set(_tests ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${_tests}
    COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D "TEST_ALONE=$<JOIN:$<TARGET_PROPERTY:${target},TORV_TESTS_ALONE>,:>"
            -D TEST_ENVIRONMENT=TORV_BACKEND=headless
            -D TEST_DEMO=${TORV_TEST_DEMO_DIR}
            -D "TEST_COST=$<TARGET_PROPERTY:${target},TORV_TESTS_COST>"
            -D "TEST_THREADS_ONLY=${TORV_TSAN}"
            -D CTEST_FILE=${_tests}
            -P ${_TORV_TEST_SUITES_SCRIPT}
    VERBATIM)
  file(WRITE ${_include}
    "if(EXISTS \"${_tests}\")\n"
    "  include(\"${_tests}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# Script mode, run after a build: writes CTEST_FILE from the executable's
# list of tests.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.20)
  execute_process(
    COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
    WORKING_DIRECTORY ${TEST_WORKING_DIR}
    TIMEOUT 60
    OUTPUT_VARIABLE _listing
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${_result}):\n${_listing}")
  endif()
  string(REPLACE ":" ";" _alone "${TEST_ALONE}")

  # The listing: "Suite." lines, each followed by "  Case" lines; type and
  # value parameters follow as "  # ..." comments.
  string(REPLACE ";" "\\;" _listing "${_listing}")
  string(REPLACE "\n" ";" _lines "${_listing}")
  set(_suites "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(_suite ${CMAKE_MATCH_1})
      list(APPEND _suites ${_suite})
      set(_cases_${_suite} "")
    elseif(_line MATCHES "^  ([^ ]+)" AND DEFINED _suite)
      list(APPEND _cases_${_suite} ${CMAKE_MATCH_1})
    endif()
  endforeach()

  set(_script "")
  macro(_torv_add_test name filter)
    string(APPEND _script
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES\n"
      "  WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]\n"
      "  ENVIRONMENT [==[${TEST_ENVIRONMENT};TORV_TEST_DEMO=${TEST_DEMO}]==]\n"
      "  FIXTURES_REQUIRED torv_demo\n"
      "  SKIP_RETURN_CODE 77)\n")
    if(TEST_COST)
      string(APPEND _script "set_tests_properties([==[${name}]==] PROPERTIES COST ${TEST_COST})\n")
    endif()
    if(name MATCHES "^DISABLED_")
      string(APPEND _script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
  endmacro()

  set(_count 0)
  foreach(_suite IN LISTS _suites)
    set(_apart "")
    foreach(_case IN LISTS _cases_${_suite})
      math(EXPR _count "${_count} + 1")
      if("${_suite}.${_case}" IN_LIST _alone OR "${_suite}.*" IN_LIST _alone)
        list(APPEND _apart "${_suite}.${_case}")
        _torv_add_test("${_suite}.${_case}" "${_suite}.${_case}")
      endif()
    endforeach()
    list(LENGTH _cases_${_suite} _all)
    list(LENGTH _apart _alone_count)
    if(_alone_count EQUAL 0)
      _torv_add_test("${_suite}.*" "${_suite}.*")
    elseif(_alone_count LESS _all)
      list(JOIN _apart ":" _except)
      _torv_add_test("${_suite}.*" "${_suite}.*:-${_except}")
    endif()
  endforeach()

  # A name in the alone list that matches no case is a typo or a stale entry;
  # an executable of the thread suites alone (ThreadSanitizer) lacks the rest.
  if(TEST_THREADS_ONLY)
    set(_alone "")
  endif()
  foreach(_name IN LISTS _alone)
    string(REGEX REPLACE "\\.[^.]*$" "" _suite "${_name}")
    string(REGEX REPLACE "^.*\\." "" _case "${_name}")
    if(NOT _suite IN_LIST _suites OR (NOT _case STREQUAL "*" AND NOT _case IN_LIST _cases_${_suite}))
      message(FATAL_ERROR "torv_tests_alone: ${TEST_EXECUTABLE} has no test ${_name}")
    endif()
  endforeach()

  file(WRITE ${CTEST_FILE} "# ${_count} cases of ${TEST_EXECUTABLE}\n${_script}")
endif()
