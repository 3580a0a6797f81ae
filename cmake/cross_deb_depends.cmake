# Read by cpack in a cross build for another Linux (cmake/cpack_project.cmake):
# the .deb's dependencies, found by dpkg-shlibdeps for the target's
# architecture among the target's libraries in the cross sysroot. Debian's
# cross libraries name their packages for the build machine (libc6:arm64,
# libgcc-s1-arm64-cross); on the target they are libc6 and libgcc-s1.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(arch ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
file(STRINGS ${CPACK_FWIMAGE_PROGRAM_LIST} programs)
set(search "")
foreach(dir IN LISTS CPACK_FWIMAGE_TARGET_LIBRARIES)
  list(APPEND search -l${dir})
endforeach()

# dpkg-shlibdeps reads the package's name from debian/control.
file(REMOVE_RECURSE ${CPACK_FWIMAGE_WORK})
file(WRITE ${CPACK_FWIMAGE_WORK}/debian/control
  "Source: ${CPACK_PACKAGE_NAME}\n\nPackage: ${CPACK_PACKAGE_NAME}\nArchitecture: any\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C DEB_HOST_ARCH=${arch}
          ${CPACK_FWIMAGE_SHLIBDEPS} -O ${search} ${programs}
  WORKING_DIRECTORY ${CPACK_FWIMAGE_WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${CPACK_FWIMAGE_WORK})
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps for ${arch} failed (${status}):\n${errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=([^\n]*).*" "\\1" depends "${found}")
string(REPLACE ":${arch}" "" depends "${depends}")
string(REPLACE "-${arch}-cross" "" depends "${depends}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
