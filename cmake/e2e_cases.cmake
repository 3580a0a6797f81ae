# Read by ctest when it starts (a TEST_INCLUDE_FILES script): lists the cases
# of one end-to-end runner and adds each as a test of its own, so that a case
# the runner skips (exit status 77) shows as skipped in ctest's summary,
# beside the cases that ran, with its reason in the log. Given PREFIX (of the
# tests' names), RUNNER, ARGUMENTS (the program under test and any launcher
# words), and the tests' ENVIRONMENT, FIXTURE and LABEL, each maybe empty.
execute_process(COMMAND ${RUNNER} --gtest_list_tests ${ARGUMENTS}
  OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  # A runner that cannot list its cases is a failing test, not no test.
  add_test(${PREFIX} ${RUNNER} --gtest_list_tests ${ARGUMENTS})
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)")
    set(name "${PREFIX}/${suite}${CMAKE_MATCH_1}")
    add_test("${name}" ${RUNNER} "--gtest_filter=${suite}${CMAKE_MATCH_1}" ${ARGUMENTS})
    set_tests_properties("${name}" PROPERTIES SKIP_RETURN_CODE 77 LABELS "${LABEL}"
      ENVIRONMENT "${ENVIRONMENT}" FIXTURES_REQUIRED "${FIXTURE}")
  endif()
endforeach()
