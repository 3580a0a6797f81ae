# Install rules and packages: the programs in bin/, their manual pages in
# share/man/man1/, the license and the history in share/doc/fwimage-tools/;
# `cpack` makes a .deb (Linux) or a .zip (Windows build).
include(GNUInstallDirs)

if(WIN32)
  set(FWIMAGE_DEFAULT_GENERATOR ZIP)
else()
  set(FWIMAGE_DEFAULT_GENERATOR DEB)
endif()
set(CPACK_GENERATOR ${FWIMAGE_DEFAULT_GENERATOR} CACHE STRING "Package formats that cpack makes")

# Who answers for the package: whoever publishes it sets this.
set(FWIMAGE_PACKAGE_CONTACT "fwimage-tools maintainers <maintainers@fwimage-tools.invalid>"
  CACHE STRING "Maintainer of the packages, as: Name <address>")

# A .deb holds its text files compressed (gzip -9n: no name or time stamp,
# so the same input gives the same bytes).
if(CPACK_GENERATOR MATCHES "DEB")
  find_program(GZIP gzip REQUIRED)
endif()
# A file of the package made when the programs are built, by a script of
# cmake/ from one input: cmake -D<words> -P cmake/<script>.
function(fwimage_package_file output script input comment)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${PROJECT_SOURCE_DIR}/cmake/${script}
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/${script}
    COMMENT "${comment}")
  set_property(GLOBAL APPEND PROPERTY FWIMAGE_PACKAGE_FILES ${output})
endfunction()

# A program's manual page, <program>/<program>.1.in, whose @PROJECT_VERSION@
# and @FWIMAGE_RELEASE_DATE@ come from CMakeLists.txt: installed compressed
# in a .deb; in a ZIP, which goes where there is no man, as it stands and
# rendered as plain text when the programs are built.
function(fwimage_man_page program)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  configure_file(${PROJECT_SOURCE_DIR}/${program}/${program}.1.in ${page} @ONLY)
  if(CPACK_GENERATOR MATCHES "DEB")
    fwimage_package_file(${page}.gz gzip_file.cmake ${page} "Compressing ${page}.gz"
      -DGZIP=${GZIP} -DINPUT=${page} -DOUTPUT=${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  if(CPACK_GENERATOR MATCHES "ZIP")
    set(text ${PROJECT_BINARY_DIR}/man/${program}.txt)
    fwimage_package_file(${text} render_man_text.cmake ${page} "Rendering ${program}.1 as text"
      -DGROFF=${GROFF} -DPAGE=${page} -DTEXT=${text})
    install(FILES ${text} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
  # The schema of its --json output, for scripts: data, not documentation,
  # which a system may leave out.
  if(EXISTS ${PROJECT_SOURCE_DIR}/${program}/${program}.schema.json)
    install(FILES ${PROJECT_SOURCE_DIR}/${program}/${program}.schema.json DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})
  endif()
endfunction()

# make_boot_image.py writes boot images for tailswap: in a .deb among the
# examples of the documentation, in a ZIP beside the programs.
if(CPACK_GENERATOR MATCHES "DEB")
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/make_boot_image.py DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
else()
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/make_boot_image.py DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The license and the history: in a ZIP as they stand, at its top; in a
# .deb as Debian keeps them, the license in its machine-readable copyright
# format (made from LICENSE, so the text is written once).
if(CPACK_GENERATOR MATCHES "DEB")
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)\n\n(.*)" found "${license}")
  if(NOT found)
    message(FATAL_ERROR "LICENSE has no line 'Copyright (c) <year> <holder>'")
  endif()
  set(holder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  file(WRITE ${PROJECT_BINARY_DIR}/doc/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${PROJECT_NAME}\n"
    "\n"
    "Files: *\n"
    "Copyright: ${holder}\n"
    "License: Expat\n"
    " ${terms}\n")
  install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # changelog.gz is CHANGELOG.md as a Debian changelog, written by cpack.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake)
  set(CPACK_FWIMAGE_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
  set(CPACK_FWIMAGE_DOCDIR ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_FWIMAGE_GZIP ${GZIP})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION .)
endif()

if(CPACK_GENERATOR MATCHES "ZIP")
  find_program(GROFF groff REQUIRED)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The fwimage-tools authors")
set(CPACK_PACKAGE_CONTACT "${FWIMAGE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "join and check S-record files, fix and check boot images' tail words")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The Debian architecture of the package, set in this one place. A native
# build takes the build machine's own (dpkg --print-architecture); a cross
# build names its target's, here or as -DFWIMAGE_DEB_ARCHITECTURE=arm64.
set(FWIMAGE_DEB_ARCHITECTURE "" CACHE STRING "Debian architecture of the .deb (empty: the build machine's)")
if(NOT FWIMAGE_DEB_ARCHITECTURE AND NOT CMAKE_CROSSCOMPILING)
  find_program(DPKG dpkg)
  if(DPKG)
    execute_process(COMMAND ${DPKG} --print-architecture
      OUTPUT_VARIABLE FWIMAGE_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
elseif(NOT FWIMAGE_DEB_ARCHITECTURE AND FWIMAGE_DEFAULT_GENERATOR STREQUAL "DEB")
  # A cross build for another Linux: the architecture of the compiler's target.
  find_program(DPKG_ARCHITECTURE dpkg-architecture)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE target_triplet OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(DPKG_ARCHITECTURE)
    execute_process(COMMAND ${DPKG_ARCHITECTURE} -t${target_triplet} -qDEB_HOST_ARCH
      OUTPUT_VARIABLE FWIMAGE_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(FWIMAGE_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${FWIMAGE_DEB_ARCHITECTURE})
endif()

find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(CPACK_SYSTEM_NAME win32)
endif()

# A cross build for another Linux makes a .deb for the target, with its
# dependencies found by dpkg-shlibdeps for the target's architecture among
# the target's libraries when cpack runs (cmake/cross_deb_depends.cmake).
if(CMAKE_CROSSCOMPILING AND FWIMAGE_DEFAULT_GENERATOR STREQUAL "DEB")
  if(NOT FWIMAGE_DEB_ARCHITECTURE OR NOT DPKG_SHLIBDEPS)
    message(FATAL_ERROR "a .deb for ${CMAKE_SYSTEM_PROCESSOR} needs dpkg-architecture and dpkg-shlibdeps "
      "(Debian: dpkg-dev), or -DCPACK_GENERATOR=TGZ")
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  unset(CPACK_DEBIAN_PACKAGE_DEPENDS)
  set(CPACK_FWIMAGE_SHLIBDEPS ${DPKG_SHLIBDEPS})
  set(CPACK_FWIMAGE_TARGET_LIBRARIES ${CMAKE_FIND_ROOT_PATH})
  list(TRANSFORM CPACK_FWIMAGE_TARGET_LIBRARIES APPEND /lib)
  set(CPACK_FWIMAGE_WORK ${PROJECT_BINARY_DIR}/cross_deb_depends)
  set(CPACK_FWIMAGE_PROGRAM_LIST ${PROJECT_BINARY_DIR}/cross_deb_programs.txt)
  set(program_files "")
  foreach(program IN LISTS FWIMAGE_PROGRAMS)
    string(APPEND program_files "$<TARGET_FILE:${program}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CPACK_FWIMAGE_PROGRAM_LIST} CONTENT "${program_files}")
  set(CPACK_FWIMAGE_CROSS_DEPENDS ON)
endif()

# Two builds of one commit give the same packages, byte for byte: files in
# them are dated SOURCE_DATE_EPOCH, which cpack takes, when it is not set,
# from the commit's date, or outside git from the release date.
string(REPLACE "-" ";" date ${FWIMAGE_RELEASE_DATE})
list(GET date 0 year)
list(GET date 1 month)
list(GET date 2 day)
math(EXPR month "1${month} - 100")   # no leading zero
math(EXPR day "1${day} - 100")
# Days since 1970-01-01 of a Gregorian date, counting years from March.
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
  math(EXPR month "${month} + 9")
else()
  math(EXPR month "${month} - 3")
endif()
math(EXPR days "365 * ${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468")
math(EXPR CPACK_FWIMAGE_RELEASE_EPOCH "${days} * 86400")
find_package(Git QUIET)
set(CPACK_FWIMAGE_GIT "${GIT_EXECUTABLE}")
set(CPACK_FWIMAGE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake)

# include(CPack) leaves CPACK_GENERATOR holding the source package formats.
set(FWIMAGE_PACKAGE_GENERATOR ${CPACK_GENERATOR})

# After the programs: the description names each of them.
function(fwimage_package)
  get_property(descriptions GLOBAL PROPERTY FWIMAGE_DESCRIPTIONS)
  string(STRIP "${descriptions}" CPACK_PACKAGE_DESCRIPTION)
  include(CPack)
endfunction()
