# Runs lintian on the .deb that the package_deb test made; any line it
# prints (an error or a warning) fails the test.
#   cmake -DLINTIAN=lintian -DWORK=dir -P lintian_test.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB packages ${WORK}/package/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "no single .deb in ${WORK}/package: ${packages}")
endif()
execute_process(COMMAND ${LINTIAN} ${packages}
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE errors)
# As root lintian says so on standard error; that is no finding.
string(REGEX REPLACE "running with root privileges is not recommended!\n?" "" errors "${errors}")
if(NOT status EQUAL 0 OR NOT said STREQUAL "" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "lintian ${packages} (${status}):\n${said}${errors}")
endif()
message(STATUS "lintian finds nothing in ${packages}")
