# Runs tableinfo on the example boot image and on a copy of it cut off in
# mid-transfer, showing each listing and exit status.
#   cmake -DPROGRAM=tableinfo -DEXAMPLES=examples -DWORK=dir -P demo_tableinfo.cmake
foreach(pair IN ITEMS "boot.hex;0" "truncated.hex;1")
  list(GET pair 0 image)
  list(GET pair 1 expected)
  execute_process(COMMAND ${PROGRAM} ${image} WORKING_DIRECTORY ${EXAMPLES}
    RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  message("tableinfo ${image}")
  message("${listing}exit status ${status}\n")
  if(NOT status EQUAL expected OR NOT errors STREQUAL "")
    message(FATAL_ERROR "tableinfo ${image}: exit ${status}, expected ${expected}\n${errors}")
  endif()
endforeach()
