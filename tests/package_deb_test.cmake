# Makes the .deb, unpacks it into a scratch root as dpkg would install it,
# and runs the installed programs on the examples.
#   cmake -DCPACK=cpack -DDPKG_DEB=dpkg-deb -DCONFIG=CPackConfig.cmake -DWORK=dir
#         -DSOURCE_DIR=top -DPROGRAMS="splicer;tailswap" -P package_deb_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${WORK}/package
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB debs ${WORK}/package/*.deb)
list(LENGTH debs count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${log}")
endif()
execute_process(COMMAND ${DPKG_DEB} -x ${debs} ${WORK}/root RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${debs} failed")
endif()

function(expect_same actual expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${expected}
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${actual} differs from ${expected}")
  endif()
endfunction()

function(run_installed)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${ARGN}: exit ${status}\n${errors}")
  endif()
endfunction()

set(root ${WORK}/root/usr)
set(examples ${SOURCE_DIR}/examples)
foreach(program IN LISTS PROGRAMS)
  expect_same(${root}/share/man/man1/${program}.1 ${SOURCE_DIR}/${program}/${program}.1)
endforeach()

run_installed(${root}/bin/tailswap -le ${examples}/boot.hex ${WORK}/boot-le.hex)
expect_same(${WORK}/boot-le.hex ${SOURCE_DIR}/tests/data/boot-le.hex)
run_installed(${root}/bin/tailswap -le ${examples}/flash.hex ${WORK}/flash-le.hex)
expect_same(${WORK}/flash-le.hex ${SOURCE_DIR}/tests/data/flash-le.hex)
run_installed(${root}/bin/splicer ${examples}/bootloader.srec ${examples}/application.srec
  ${WORK}/flash.srec)
expect_same(${WORK}/flash.srec ${SOURCE_DIR}/tests/data/flash.srec)
message(STATUS "${debs}: installs and runs ${PROGRAMS}")
