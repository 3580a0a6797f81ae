# Makes a package, unpacks it into a scratch root as a user would install
# it, checks its files and runs the installed programs on the examples.
#   cmake -DGENERATOR=DEB|ZIP -DCPACK=cpack -DCONFIG=CPackConfig.cmake -DWORK=dir
#         -DSOURCE_DIR=top [-DDPKG_DEB=dpkg-deb] [-DEMULATOR=wine]
#         -P package_test.cmake
# DEB is unpacked with dpkg-deb -x; ZIP is the Windows build, whose programs
# run under EMULATOR and write CR LF line ends.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root)

execute_process(COMMAND ${CPACK} -G ${GENERATOR} --config ${CONFIG} -B ${WORK}/package
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB packages ${WORK}/package/*.deb ${WORK}/package/*.zip)
list(LENGTH packages count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack -G ${GENERATOR} failed (${status}):\n${log}")
endif()

if(GENERATOR STREQUAL "DEB")
  execute_process(COMMAND ${DPKG_DEB} -x ${packages} ${WORK}/root RESULT_VARIABLE status)
  set(root ${WORK}/root/usr)
  set(exe "")
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${packages}
    WORKING_DIRECTORY ${WORK}/root RESULT_VARIABLE status)
  file(GLOB root ${WORK}/root/*)
  set(exe ".exe")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${packages}")
endif()

function(expect_same actual expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${expected}
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${actual} differs from ${expected}")
  endif()
endfunction()

# The Windows programs write CR LF where the expected files hold LF.
function(expected_output name var)
  set(path ${SOURCE_DIR}/tests/data/${name})
  if(GENERATOR STREQUAL "ZIP")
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

foreach(program splicer tailswap tableinfo)
  if(NOT EXISTS ${root}/bin/${program}${exe})
    message(FATAL_ERROR "${packages} has no bin/${program}${exe}")
  endif()
  expect_same(${root}/share/man/man1/${program}.1 ${SOURCE_DIR}/${program}/${program}.1)
  if(GENERATOR STREQUAL "ZIP")
    set(text ${root}/share/doc/fwimage-tools/${program}.txt)
    if(NOT EXISTS ${text})
      message(FATAL_ERROR "${packages} has no text page ${program}.txt")
    endif()
    file(STRINGS ${text} diagnostics REGEX "^DIAGNOSTICS$")
    if(NOT diagnostics)
      message(FATAL_ERROR "${text} is not the rendered page")
    endif()
  endif()
endforeach()

set(examples ${SOURCE_DIR}/examples)
foreach(image boot flash)
  run_installed(${root}/bin/tailswap${exe} -le ${examples}/${image}.hex ${WORK}/${image}-le.hex)
  expected_output(${image}-le.hex expected)
  expect_same(${WORK}/${image}-le.hex ${expected})
endforeach()
# The inputs have CR LF line ends, so the joined file has them on either system.
run_installed(${root}/bin/splicer${exe} ${examples}/bootloader.srec ${examples}/application.srec
  ${WORK}/flash.srec)
expect_same(${WORK}/flash.srec ${SOURCE_DIR}/tests/data/flash.srec)
# tableinfo lists the example boot image's four sections, of 10, 7, 12 and
# 3 bytes.
execute_process(COMMAND ${EMULATOR} ${root}/bin/tableinfo${exe} ${examples}/boot.hex
  OUTPUT_FILE ${WORK}/boot-listing.txt RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "tableinfo ${examples}/boot.hex: exit ${status}\n${errors}")
endif()
expected_output(boot-listing.txt expected)
expect_same(${WORK}/boot-listing.txt ${expected})
message(STATUS "${packages}: unpacks, and its programs run the examples")
