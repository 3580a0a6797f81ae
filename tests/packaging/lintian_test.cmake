# Runs lintian --pedantic on the packages that the package_deb test made
# (the .changes: the source package and the .debs); any line it prints
# fails the test.
#   cmake -DLINTIAN=lintian -DWORK=dir -P lintian_test.cmake
cmake_minimum_required(VERSION 3.25)
if(EXISTS ${WORK}/skipped)
  file(READ ${WORK}/skipped reason)
  message("skipped: no packages made: ${reason}")
  return()
endif()
file(GLOB changes ${WORK}/src/*.changes)
list(LENGTH changes count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "no single .changes in ${WORK}/src: ${changes}")
endif()
execute_process(COMMAND ${LINTIAN} --pedantic ${changes}
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE errors)
# As root lintian says so on standard error; that is no finding.
string(REGEX REPLACE "running with root privileges is not recommended!\n?" "" errors "${errors}")
if(NOT status EQUAL 0 OR NOT said STREQUAL "" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "lintian --pedantic ${changes} (${status}):\n${said}${errors}")
endif()
message(STATUS "lintian --pedantic finds nothing in ${changes}")
