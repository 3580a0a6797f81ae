# A cross build: unit tests run whole under the emulator; the runner is built natively as a project of its own, and
# runs each program through the emulator (Wine for the Windows build, qemu-user for Linux targets).
include(ExternalProject)
set(E2E_BIN ${CMAKE_CURRENT_BINARY_DIR}/e2e_native)
ExternalProject_Add(e2e_native
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e_native
  BINARY_DIR ${E2E_BIN}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

add_test(NAME tailswap_e2e
  COMMAND ${E2E_BIN}/tailswap_e2e $<TARGET_FILE:tailswap> ${CMAKE_CROSSCOMPILING_EMULATOR} ${CROSS_EMULATOR_NAME_WORDS})
add_test(NAME splicer_e2e
  COMMAND ${E2E_BIN}/splicer_e2e $<TARGET_FILE:splicer> ${CMAKE_CROSSCOMPILING_EMULATOR} ${CROSS_EMULATOR_NAME_WORDS})
add_test(NAME tableinfo_e2e
  COMMAND ${E2E_BIN}/tableinfo_e2e $<TARGET_FILE:tableinfo> ${CMAKE_CROSSCOMPILING_EMULATOR} ${CROSS_EMULATOR_NAME_WORDS})
add_test(NAME tailswap_unit COMMAND tailswap_unit)

# Wine runs every test in a prefix of the build tree. The first run creates
# it, which takes a while; the tests wait for it. One wine server stays up
# from the first test to the last: left to itself it exits a few seconds
# after its last program, and a program started in that moment fails with
# "recvmsg: Connection reset by peer" (seen in 2 of 7 runs from fresh clones).
# A server left from an earlier run of this prefix is stopped first; the
# new one, and the services wineboot starts, which now live as long as it,
# must not hold the test's output open, or the test never ends.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(WINE_ENV WINEPREFIX=${WINE_PREFIX} WINEDEBUG=-all)
  add_test(NAME wine_prefix
    COMMAND sh -c "mkdir -p \"$WINEPREFIX\" && { wineserver -k 2>/dev/null; wineserver -p </dev/null >/dev/null 2>&1; } && wineboot -i </dev/null >/dev/null 2>&1")
  set_tests_properties(wine_prefix PROPERTIES ENVIRONMENT "${WINE_ENV}" FIXTURES_SETUP wine)
  add_test(NAME wine_server_stop COMMAND sh -c "wineserver -k || true")
  set_tests_properties(wine_server_stop PROPERTIES ENVIRONMENT "${WINE_ENV}" FIXTURES_CLEANUP wine)
  # Closed standard streams in the Windows form: the programs started
  # without standard handles (a Unix descriptor closed in front of Wine is
  # taken by Wine's own files before the program starts).
  add_executable(standard_handles_test standard_handles_test.cpp)
  target_link_libraries(standard_handles_test PRIVATE test_kit GTest::gtest)
  add_test(NAME standard_handles
    COMMAND standard_handles_test $<TARGET_FILE:splicer> $<TARGET_FILE:tailswap> $<TARGET_FILE:tableinfo>)
  set_tests_properties(tailswap_e2e splicer_e2e tableinfo_e2e tailswap_unit standard_handles PROPERTIES
    ENVIRONMENT "${WINE_ENV}" FIXTURES_REQUIRED wine)
endif()
