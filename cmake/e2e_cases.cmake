# Read by ctest when it starts (a TEST_INCLUDE_FILES script): lists the cases
# of one end-to-end runner and adds each as a test of its own, so that a case
# the runner skips shows as skipped in ctest's summary, beside the cases that
# ran, with its reason in the log. Given:
#   PROGRAM    the program's name, the prefix of its tests' names
#   RUNNER     the runner's path
#   ARGUMENTS  the program under test and any launcher words
#   ENVIRONMENT, FIXTURE  what a launched test needs (Wine), or empty
#   LABEL      the tests' label, and a part of their names, or empty
set(prefix ${PROGRAM}_e2e)
if(LABEL)
  set(prefix ${PROGRAM}_e2e_${LABEL})
endif()
execute_process(COMMAND ${RUNNER} --gtest_list_tests ${ARGUMENTS}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  # A runner that cannot list its cases is a failing test, not no test.
  add_test(${prefix} ${RUNNER} --gtest_list_tests ${ARGUMENTS})
  return()
endif()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)")
    set(name "${prefix}/${suite}${CMAKE_MATCH_1}")
    add_test("${name}" ${RUNNER} "--gtest_filter=${suite}${CMAKE_MATCH_1}" ${ARGUMENTS})
    # The runner exits 77 when its case was skipped.
    set_tests_properties("${name}" PROPERTIES SKIP_RETURN_CODE 77)
    if(LABEL)
      set_tests_properties("${name}" PROPERTIES LABELS "${LABEL}")
    endif()
    if(ENVIRONMENT)
      set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${ENVIRONMENT}")
    endif()
    if(FIXTURE)
      set_tests_properties("${name}" PROPERTIES FIXTURES_REQUIRED "${FIXTURE}")
    endif()
  endif()
endforeach()
