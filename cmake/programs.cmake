# One function wires a program into the build, the tests and the packages,
# by convention from the files its folder and the tests provide:
#   <program>/CMakeLists.txt    builds the executable <program>, and
#                               <program>_core for unit tests and fuzzing
#   <program>/<program>.1.in    its manual page: installed, packaged, checked
#   tests/unit/<program>/*.cpp  unit tests against <program>_core
#   tests/e2e/<program>_e2e.cpp end-to-end table, run natively and through
#                               the build's launcher (Wine, qemu-user)
#   examples/demo_<program>.cmake  its part of the demo
#   fuzz/<program>_fuzz.cpp     a libFuzzer harness against <program>_core
# The executable's properties say what is not in a file name:
#   FWIMAGE_MESSAGES     "<source>;<regex>[;<source>;<regex>...]": the
#                        messages its page and the README must hold
#   FWIMAGE_FUZZ_SEEDS   the fuzz/seeds/ directory its harness starts from

include(GoogleTest)

# Unit tests of one library: every .cpp in <dir>, one test program <name>.
function(fwimage_unit_tests name dir library)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${library} test_kit GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    fwimage_launched_test(${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# A test whose program runs through the build's launcher: under Wine it
# needs the test prefix and its server.
function(fwimage_launched_test name)
  get_property(environment GLOBAL PROPERTY FWIMAGE_TEST_ENVIRONMENT)
  get_property(fixture GLOBAL PROPERTY FWIMAGE_TEST_FIXTURE)
  if(environment)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
  if(fixture)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${fixture})
  endif()
endfunction()

function(fwimage_program program)
  # The executable at the top of the build directory (build/default/splicer),
  # its folder's other files under programs/.
  add_subdirectory(${PROJECT_SOURCE_DIR}/${program} ${PROJECT_BINARY_DIR}/programs/${program})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  fwimage_man_page(${program})

  set(demo ${PROJECT_SOURCE_DIR}/examples/demo_${program}.cmake)
  if(EXISTS ${demo})
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/examples)
    set(command ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
      -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples -DWORK=${PROJECT_BINARY_DIR}/examples
      -P ${demo})
    add_test(NAME demo_${program} COMMAND ${command})
    set_tests_properties(demo_${program} PROPERTIES LABELS demo)
    set_property(GLOBAL APPEND PROPERTY FWIMAGE_DEMO_COMMANDS COMMAND ${command})
  endif()

  if(BUILD_TESTING)
    fwimage_man_page_test(${program})
    fwimage_unit_tests(${program}_unit ${PROJECT_SOURCE_DIR}/tests/unit/${program} ${program}_core)
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/e2e/${program}_e2e.cpp)
      get_property(runners GLOBAL PROPERTY FWIMAGE_E2E_RUNNERS)
      if(runners)
        set(runner ${runners}/${program}_e2e)
      else()
        set(runner $<TARGET_FILE:${program}_e2e>)
      endif()
      # Each case of the table is a test of its own, listed from the runner
      # when ctest starts (cmake/e2e_cases.cmake).
      set(arguments $<TARGET_FILE:${program}> ${CMAKE_CROSSCOMPILING_EMULATOR} ${CROSS_EMULATOR_NAME_WORDS})
      get_property(environment GLOBAL PROPERTY FWIMAGE_TEST_ENVIRONMENT)
      get_property(fixture GLOBAL PROPERTY FWIMAGE_TEST_FIXTURE)
      fwimage_e2e_cases(${program} ${runner} "${arguments}" "${environment}" "${fixture}" "")
      # The same cases under valgrind's memcheck, where the build has it
      # (label memcheck).
      get_property(memcheck GLOBAL PROPERTY FWIMAGE_MEMCHECK)
      if(memcheck)
        fwimage_e2e_cases(${program} ${runner} "$<TARGET_FILE:${program}>;${memcheck}" "" "" memcheck)
      endif()
    endif()
  endif()

  if(FWIMAGE_FUZZ AND EXISTS ${PROJECT_SOURCE_DIR}/fuzz/${program}_fuzz.cpp)
    get_target_property(seeds ${program} FWIMAGE_FUZZ_SEEDS)
    fwimage_fuzz_harness(${program} ${program}_core ${seeds})
  endif()
endfunction()

# Has ctest list the cases of one end-to-end runner when it starts, each a
# test of its own (cmake/e2e_cases.cmake), with the label in their names.
function(fwimage_e2e_cases program runner arguments environment fixture label)
  set(name ${program}_e2e)
  if(label)
    string(APPEND name _${label})
  endif()
  set(cases ${PROJECT_BINARY_DIR}/tests/${name}_cases.cmake)
  file(GENERATE OUTPUT ${cases} CONTENT "set(PROGRAM [==[${program}]==])
set(RUNNER [==[${runner}]==])
set(ARGUMENTS [==[${arguments}]==])
set(ENVIRONMENT [==[${environment}]==])
set(FIXTURE [==[${fixture}]==])
set(LABEL [==[${label}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/e2e_cases.cmake]==])
")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${cases})
endfunction()

# After the last program: the targets that gather what each one added.
function(fwimage_programs_done)
  get_property(commands GLOBAL PROPERTY FWIMAGE_DEMO_COMMANDS)
  add_custom_target(demo ${commands} COMMENT "The demo: the tools on the examples" VERBATIM)
  # The demo needs the programs only.
  add_dependencies(demo ${FWIMAGE_PROGRAMS})

  if(FWIMAGE_FUZZ)
    # fuzz/run-smoke reads the harnesses and their seed directories here.
    get_property(harnesses GLOBAL PROPERTY FWIMAGE_FUZZ_HARNESSES)
    list(JOIN harnesses "\n" lines)
    file(WRITE ${PROJECT_BINARY_DIR}/fuzz/harnesses.txt "${lines}\n")
  endif()
endfunction()
