# Runs examples/Makefile with make as a firmware build would, in scratch
# directories: a good build and its rebuild, a bad join and a broken image
# stopped by their gates, and a step cut off by a file-size limit, whose
# leftover the next make must rebuild instead of taking as up to date.
#   cmake -DMAKE=make -DSOURCE_DIR=top -DBIN=dir/ -DWORK=dir -P example_makefile_test.cmake
# BIN is the directory of the built programs, with its trailing slash.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../kit/script_checks.cmake)
set(examples ${SOURCE_DIR}/examples)
file(REMOVE_RECURSE ${WORK})

# Runs make in ${WORK}/${dir} with the given arguments (after an optional
# "LIMITED", under a file-size limit of 512 bytes); sets status, out, err.
function(run_make dir)
  file(MAKE_DIRECTORY ${WORK}/${dir})
  set(command ${MAKE} -f ${examples}/Makefile BIN=${BIN})
  if(ARGC GREATER 1 AND ARGV1 STREQUAL "LIMITED")
    list(SUBLIST ARGN 1 -1 arguments)
    set(command sh -c "ulimit -f 1 && exec \"$@\"" sh ${command})
  else()
    set(arguments ${ARGN})
  endif()
  execute_process(COMMAND ${command} ${arguments} WORKING_DIRECTORY ${WORK}/${dir}
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(status ${code} PARENT_SCOPE)
  set(out "${output}" PARENT_SCOPE)
  set(err "${errors}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(FATAL_ERROR "${what}\nexit status: ${status}\nstdout:\n${out}\nstderr:\n${err}")
endfunction()

# A good build, then make -q: up to date.
run_make(good)
if(NOT status EQUAL 0)
  fail("make on the examples failed")
endif()
# The gates are quiet on a good build: the log holds make's commands alone.
if(out MATCHES "start-address|image:|problems:")
  fail("the gates of a good build print more than the commands")
endif()
expect_same(${WORK}/good/flash.srec ${SOURCE_DIR}/tests/data/flash.srec)
expect_same(${WORK}/good/boot-le.hex ${SOURCE_DIR}/tests/data/boot-le.hex)
run_make(good -q)
if(NOT status EQUAL 0)
  fail("make -q after a good build: not up to date")
endif()

# A bootloader that ends in S9 stops the build at spliceinfo, before
# splicer writes the join.
run_make(s9 BOOTLOADER=${examples}/bootloader-s1.srec)
if(status EQUAL 0 OR NOT out MATCHES "bootloader-s1.srec:4: termination-inside" OR EXISTS ${WORK}/s9/flash.srec)
  fail("make with an S1/S9 bootloader: the gate did not stop it")
endif()

# A broken table stops the build at tableinfo, twice, and leaves no
# converted image.
foreach(run IN ITEMS first second)
  run_make(broken IMAGE=${examples}/truncated.hex)
  if(status EQUAL 0 OR NOT out MATCHES "broken: section 3 at byte 48" OR EXISTS ${WORK}/broken/boot-le.hex)
    fail("${run} make on truncated.hex: the gate did not stop it")
  endif()
endforeach()

# An image whose converted text (some 3 KB) passes the 512-byte limit:
# lead word, one section of 1000 zero bytes (no tail word, so tailswap -le
# gives the same text back), count word 0.
string(REPEAT " 00" 23 zeros)
set(full "00${zeros}\n")
string(REPEAT "${full}" 41 body)
string(ASCII 2 stx)
string(ASCII 3 etx)
file(WRITE ${WORK}/big.hex
  "${stx}\n$A000000\n00 00 00 00 00 00 03 E8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
  "${body}00 00 00 00 00 00 00 00 \n${etx}")

# Cut off by the limit, tailswap fails and make deletes what it wrote; the
# next make is not up to date, and rebuilds.
run_make(limited LIMITED IMAGE=${WORK}/big.hex boot-le.hex)
if(status EQUAL 0 OR NOT err MATCHES "tailswap: File error: failed to write output")
  fail("tailswap under a file-size limit did not fail")
endif()
if(EXISTS ${WORK}/limited/boot-le.hex)
  file(SIZE ${WORK}/limited/boot-le.hex size)
  fail("make left boot-le.hex of ${size} bytes after a failed tailswap")
endif()
run_make(limited -q IMAGE=${WORK}/big.hex boot-le.hex)
if(status EQUAL 0)
  fail("make -q after a failed tailswap says up to date")
endif()
run_make(limited IMAGE=${WORK}/big.hex boot-le.hex)
if(NOT status EQUAL 0)
  fail("make after a failed tailswap did not rebuild")
endif()
expect_same(${WORK}/limited/boot-le.hex ${WORK}/big.hex)
message(STATUS "examples/Makefile: good build up to date, gate stops a broken image, a cut-off step rebuilt")
