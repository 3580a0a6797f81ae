# The programs named load the same shared libraries: the C library alone
# in a plain build (the C++ runtime is never needed). Reads the dynamic
# section (ELF) or the import table (PE) with objdump. A sanitizer's
# runtime brings the C++ runtime into every program alike:
# CXX_RUNTIME_ALLOWED=ON then.
#   cmake -DOBJDUMP=objdump "-DPROGRAMS=a;b;c" [-DCXX_RUNTIME_ALLOWED=ON]
#         -P linked_libraries_test.cmake
cmake_minimum_required(VERSION 3.25)
set(reference "")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${program} failed")
  endif()
  string(REGEX MATCHALL "(NEEDED +[^\n]+|DLL Name: [^\n]+)" needed "${dump}")
  list(SORT needed)
  message("${program}: ${needed}")
  if(NOT CXX_RUNTIME_ALLOWED AND needed MATCHES "stdc\\+\\+|gcc_s")
    message(FATAL_ERROR "${program} loads the C++ runtime: ${needed}")
  endif()
  if(reference STREQUAL "")
    set(reference "${needed}")
  elseif(NOT needed STREQUAL reference)
    message(FATAL_ERROR "${program} loads ${needed}, the others ${reference}")
  endif()
endforeach()
