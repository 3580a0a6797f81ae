# Two builds of this tree in two directories of different names make the
# same packages, byte for byte.
#   cmake -DSOURCE_DIR=top -DWORK=dir -DFIRST=dir -P reproducible_test.cmake
# builds the Debian packages in WORK and compares them with those that
# dpkg-buildpackage made in FIRST (the package_deb test), with diffoscope's
# report where it is installed: the second build with nocheck, so the
# packages are also the same whether the build ran the tests or not;
#   cmake -DSOURCE_DIR=top -DWORK=dir -DGENERATOR=Ninja -DTOOLCHAIN=file -P reproducible_test.cmake
# builds the Windows build twice and compares its ZIPs.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/deb_build.cmake)
unset(ENV{SOURCE_DATE_EPOCH})
file(REMOVE_RECURSE ${WORK})

set(pairs "")
if(FIRST)
  set(ENV{DEB_BUILD_OPTIONS} nocheck)
  deb_build(${WORK}/second-build)
  file(GLOB made RELATIVE ${FIRST} ${FIRST}/*.deb ${FIRST}/*.dsc ${FIRST}/*.tar.xz)
  foreach(file IN LISTS made)
    list(APPEND pairs ${FIRST}/${file} ${WORK}/second-build/${file})
  endforeach()
else()
  foreach(build first second-build)
    set(dir ${WORK}/${build})
    foreach(command IN ITEMS "-S;${SOURCE_DIR};-B;${dir};-G;${GENERATOR};-DCMAKE_BUILD_TYPE=Release;-DBUILD_TESTING=OFF;-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}"
        "--build;${dir}" "-E;chdir;${dir};${CMAKE_CPACK_COMMAND};-B;${dir}/package")
      execute_process(COMMAND ${CMAKE_COMMAND} ${command} RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "cmake ${command} failed (${status}):\n${log}")
      endif()
    endforeach()
    file(GLOB zip ${dir}/package/*.zip)
    list(APPEND pairs ${zip})
  endforeach()
endif()
list(LENGTH pairs count)
if(count LESS 2)
  message(FATAL_ERROR "no packages to compare: ${pairs}")
endif()

find_program(DIFFOSCOPE diffoscope)
while(pairs)
  list(POP_FRONT pairs one other)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${one} ${other} RESULT_VARIABLE differs)
  if(differs)
    set(report "")
    if(DIFFOSCOPE)
      execute_process(COMMAND ${DIFFOSCOPE} ${one} ${other} OUTPUT_VARIABLE report ERROR_VARIABLE report)
    endif()
    message(FATAL_ERROR "two builds of one tree differ:\n  ${one}\n  ${other}\n${report}")
  endif()
  file(SHA256 ${one} hash)
  message(STATUS "both builds give ${one} (sha256 ${hash})")
endwhile()
