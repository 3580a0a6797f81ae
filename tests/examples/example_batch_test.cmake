# Runs examples/build.bat under Wine's cmd.exe, as a batch file on the
# Windows console runs: a good run must say so and exit 0; a run where
# splicer fails (exit status -1, which "if errorlevel 1" misses), or where
# spliceinfo stops a bad join or tableinfo a broken image, must say it
# failed, exit 1 and leave no output behind.
#   cmake -DWINE=wine -DSOURCE_DIR=top -DBIN=dir -DWORK=dir -P example_batch_test.cmake
# BIN is the directory of the built .exe files; WINEPREFIX comes from the
# environment.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../kit/script_checks.cmake)
set(examples ${SOURCE_DIR}/examples)
file(REMOVE_RECURSE ${WORK})

# A folder with build.bat and its inputs, bootloader.srec and boot.hex
# taken from the examples named.
function(make_sources dir bootloader image)
  file(MAKE_DIRECTORY ${WORK}/${dir})
  file(COPY ${examples}/build.bat ${examples}/application.srec DESTINATION ${WORK}/${dir})
  file(COPY_FILE ${examples}/${bootloader} ${WORK}/${dir}/bootloader.srec)
  file(COPY_FILE ${examples}/${image} ${WORK}/${dir}/boot.hex)
endfunction()

# Runs SOURCES\build.bat OUT in ${WORK}, the programs on the PATH; sets
# status and out (what the batch file and the programs printed).
function(run_batch sources outdir)
  set(ENV{WINEPATH} ${BIN})
  execute_process(COMMAND ${WINE} cmd /c "${sources}\\build.bat" ${outdir} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(status ${code} PARENT_SCOPE)
  set(out "${output}${errors}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(FATAL_ERROR "${what}\nexit status: ${status}\noutput:\n${out}")
endfunction()

make_sources(good bootloader.srec boot.hex)
make_sources(s9 bootloader-s1.srec boot.hex)
make_sources(broken bootloader.srec truncated.hex)

# A good run; the Windows programs write CR LF.
file(MAKE_DIRECTORY ${WORK}/out)
run_batch(good out)
if(NOT status EQUAL 0 OR NOT out MATCHES "build.bat: made out\\\\flash.srec and out\\\\boot-le.hex")
  fail("build.bat on the examples did not report success")
endif()
if(out MATCHES "start-address|image:|problems:")
  fail("the gates of a good run print more than build.bat's own line")
endif()
expect_same(${WORK}/out/flash.srec ${SOURCE_DIR}/tests/data/flash.srec)
file(READ ${SOURCE_DIR}/tests/data/boot-le.hex expected)
string(REPLACE "\n" "\r\n" expected "${expected}")
file(WRITE ${WORK}/boot-le-crlf.hex "${expected}")
expect_same(${WORK}/out/boot-le.hex ${WORK}/boot-le-crlf.hex)

# splicer cannot create its output in a missing folder: -1.
run_batch(good missing)
if(NOT status EQUAL 1 OR NOT out MATCHES "could not open file missing.flash.srec to write"
   OR NOT out MATCHES "build.bat: failed with exit status -1")
  fail("build.bat did not report splicer's failure")
endif()

# A bootloader that ends in S9: spliceinfo stops the run before splicer.
file(MAKE_DIRECTORY ${WORK}/out-s9)
run_batch(s9 out-s9)
if(NOT status EQUAL 1 OR NOT out MATCHES "bootloader.srec:4: termination-inside"
   OR NOT out MATCHES "build.bat: failed with exit status 1" OR EXISTS ${WORK}/out-s9/flash.srec)
  fail("build.bat did not report the bad join")
endif()

# A broken table: tableinfo stops the run before tailswap; the join made
# before it is deleted too.
file(MAKE_DIRECTORY ${WORK}/out-broken)
run_batch(broken out-broken)
if(NOT status EQUAL 1 OR NOT out MATCHES "broken: section 3 at byte 48" OR NOT out MATCHES "build.bat: failed"
   OR EXISTS ${WORK}/out-broken/boot-le.hex OR EXISTS ${WORK}/out-broken/flash.srec)
  fail("build.bat did not report the broken image")
endif()
message(STATUS "examples/build.bat: success and both failures reported under cmd.exe")
