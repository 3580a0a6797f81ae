# Runs spliceinfo on two joins before splicer makes them: the example
# bootloader and application, which join cleanly, and the same programs as
# S1 files that end in S9, the application over the bootloader's last
# 16 bytes. Shows each report and exit status.
#   cmake -DPROGRAM=spliceinfo -DEXAMPLES=examples -P demo_spliceinfo.cmake
foreach(join IN ITEMS "0;bootloader.srec;application.srec" "1;bootloader-s1.srec;application-low.srec")
  list(POP_FRONT join expected)
  execute_process(COMMAND ${PROGRAM} ${join} WORKING_DIRECTORY ${EXAMPLES}
    RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  string(REPLACE ";" " " shown "${join}")
  message("spliceinfo ${shown}")
  message("${listing}exit status ${status}\n")
  if(NOT status EQUAL expected OR NOT errors STREQUAL "")
    message(FATAL_ERROR "spliceinfo ${shown}: exit ${status}, expected ${expected}\n${errors}")
  endif()
endforeach()
