# Read by ctest when it starts (through a TEST_INCLUDE_FILES script): lists
# the cases of one end-to-end runner and adds each as a test of its own, so
# that a case the runner skips (exit status 77) shows as skipped in ctest's
# summary, beside the cases that ran, with its reason in the log. `arguments`
# are the program under test and any launcher words; the tests' environment,
# fixture and label may be empty.
function(e2e_cases prefix runner arguments environment fixture label)
  execute_process(COMMAND ${runner} --gtest_list_tests ${arguments}
    OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    # A runner that cannot list its cases is a failing test, not no test.
    add_test(${prefix} ${runner} --gtest_list_tests ${arguments})
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+\\.)$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)")
      set(name "${prefix}/${suite}${CMAKE_MATCH_1}")
      add_test("${name}" ${runner} "--gtest_filter=${suite}${CMAKE_MATCH_1}" ${arguments})
      set_tests_properties("${name}" PROPERTIES SKIP_RETURN_CODE 77 LABELS "${label}"
        ENVIRONMENT "${environment}" FIXTURES_REQUIRED "${fixture}")
    endif()
  endforeach()
endfunction()
