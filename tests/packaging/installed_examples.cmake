# Runs the installed programs on the examples and the demo, and compares
# what they write with tests/data: the package tests include it after
# unpacking a package, and the .deb's autopkgtest runs it on the programs
# that dpkg installed.
#   cmake -DROOT=/usr -DSOURCE_DIR=top -DWORK=dir "-DPROGRAMS=a;b"
#         [-DSCRIPT=.../make_boot_image.py -DPYTHON=python3] [-DEXE=.exe]
#         [-DCRLF=ON] [-DEMULATOR=wine|qemu-...] -P installed_examples.cmake
# CRLF: the programs write CR LF line ends (Windows). ROOT holds bin/.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../kit/script_checks.cmake)
file(MAKE_DIRECTORY ${WORK})

# The Windows programs write CR LF where the expected files hold LF.
function(expected_output name var)
  set(path ${SOURCE_DIR}/tests/data/${name})
  if(CRLF)
    file(READ ${path} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    set(path ${WORK}/expected-${name})
    file(WRITE ${path} "${text}")
  endif()
  set(${var} ${path} PARENT_SCOPE)
endfunction()

function(run_installed)
  execute_process(COMMAND ${EMULATOR} ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${ARGN}: exit ${status}\n${errors}")
  endif()
endfunction()

set(examples ${SOURCE_DIR}/examples)
foreach(image boot flash)
  run_installed(${ROOT}/bin/tailswap${EXE} -le ${examples}/${image}.hex ${WORK}/${image}-le.hex)
  expected_output(${image}-le.hex expected)
  expect_same(${WORK}/${image}-le.hex ${expected})
endforeach()
# The inputs have CR LF line ends, so the joined file has them on either system.
run_installed(${ROOT}/bin/splicer${EXE} ${examples}/bootloader.srec ${examples}/application.srec
  ${WORK}/flash.srec)
expect_same(${WORK}/flash.srec ${SOURCE_DIR}/tests/data/flash.srec)
# tableinfo lists the example boot image's four sections, of 10, 7, 12 and
# 3 bytes.
execute_process(COMMAND ${EMULATOR} ${ROOT}/bin/tableinfo${EXE} ${examples}/boot.hex
  OUTPUT_FILE ${WORK}/boot-listing.txt RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "tableinfo ${examples}/boot.hex: exit ${status}\n${errors}")
endif()
expected_output(boot-listing.txt expected)
expect_same(${WORK}/boot-listing.txt ${expected})
# make_boot_image.py, where SCRIPT names it: run where python3 is, it
# writes the example image.
if(SCRIPT AND NOT EXISTS ${SCRIPT})
  message(FATAL_ERROR "${ROOT} has no ${SCRIPT}")
endif()
if(SCRIPT AND PYTHON)
  execute_process(COMMAND ${PYTHON} ${SCRIPT} --lead 424F4F54 --trailer FFFFFFFF
      20000000=10111213141516171819 20000100=A1A2A3A4B1B2B3 20000200=C0C1C2C3C4C5C6C7C8C9CACB 20000300=E1E2E3
    OUTPUT_FILE ${WORK}/boot.hex RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${SCRIPT}: exit ${status}\n${errors}")
  endif()
  expect_same(${WORK}/boot.hex ${examples}/boot.hex)
endif()
# Each program's part of the demo, run with the installed program, so that
# a program added to the list runs from the package with no line here.
foreach(program IN LISTS PROGRAMS)
  set(demo ${examples}/demo_${program}.cmake)
  if(EXISTS ${demo})
    file(MAKE_DIRECTORY ${WORK}/demo)
    execute_process(COMMAND ${CMAKE_COMMAND} "-DPROGRAM=${EMULATOR};${ROOT}/bin/${program}${EXE}"
        -DEXAMPLES=${examples} -DWORK=${WORK}/demo -P ${demo}
      RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "demo_${program}.cmake with the installed ${program}${EXE} failed:\n${log}")
    endif()
  endif()
endforeach()
message(STATUS "${ROOT}/bin: ${PROGRAMS}: the examples and the demo give what tests/data holds")
