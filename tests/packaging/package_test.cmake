# Makes a package, unpacks it into a scratch root as a user would install
# it, checks its files and runs the installed programs on the examples.
#   cmake -DGENERATOR=DEB|ZIP -DWORK=dir -DSOURCE_DIR=top -DBINARY_DIR=build
#         -DVERSION=1.0.0 "-DPROGRAMS=a;b" [-DCPACK=cpack] [-DARCHITECTURE=arm64]
#         [-DEMULATOR=wine|qemu-...] [-DPYTHON=python3] -P package_test.cmake
# DEB: the source package and the .deb made from debian/ by
# dpkg-buildpackage (for ARCHITECTURE, a cross build, when given), unpacked
# with dpkg-deb -x. ZIP: cpack's package of the Windows build in BINARY_DIR,
# whose programs write CR LF line ends. A cross build's programs run under
# EMULATOR.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../kit/script_checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/deb_build.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root)

if(GENERATOR STREQUAL "DEB")
  # dpkg-shlibdeps finds a cross build's libraries where Debian installs
  # the target's own: libc6:<architecture>, beside the build machine's.
  if(ARCHITECTURE)
    execute_process(COMMAND dpkg -s libc6:${ARCHITECTURE} RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
    if(missing)
      string(CONCAT reason "libc6:${ARCHITECTURE} is not installed (dpkg --add-architecture ${ARCHITECTURE}; "
        "apt-get install libc6:${ARCHITECTURE}), which a cross .deb needs")
      file(WRITE ${WORK}/skipped "${reason}")
      message("skipped: ${reason}")
      return()
    endif()
  endif()
  deb_build(${WORK}/src ${ARCHITECTURE})
  file(GLOB packages ${WORK}/src/fwimage-tools_${VERSION}_*.deb)
else()
  execute_process(COMMAND ${CPACK} --config ${BINARY_DIR}/CPackConfig.cmake -B ${WORK}/package
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  file(GLOB packages ${WORK}/package/*.zip)
endif()
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "no single package made in ${WORK}: ${packages}\n${log}")
endif()

if(GENERATOR STREQUAL "DEB")
  # The target's architecture, and dependencies named as on the target:
  # no build-machine architecture qualifier, no cross library package.
  if(NOT ARCHITECTURE)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ARCHITECTURE
      OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  execute_process(COMMAND dpkg-deb -f ${packages} Architecture OUTPUT_VARIABLE architecture
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND dpkg-deb -f ${packages} Depends OUTPUT_VARIABLE depends
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT architecture STREQUAL ARCHITECTURE)
    message(FATAL_ERROR "${packages} is for '${architecture}', not ${ARCHITECTURE}")
  endif()
  if(NOT depends MATCHES "(^|, )libc6( |,|$)" OR depends MATCHES ":|-cross")
    message(FATAL_ERROR "${packages} depends on '${depends}', not on the target's libc6")
  endif()
  # Its files, and no others.
  set(expected usr/share/doc/fwimage-tools/changelog.gz usr/share/doc/fwimage-tools/copyright
    usr/share/doc/fwimage-tools/examples/make_boot_image.py)
  foreach(program IN LISTS PROGRAMS)
    list(APPEND expected usr/bin/${program} usr/share/man/man1/${program}.1.gz)
    if(EXISTS ${SOURCE_DIR}/${program}/${program}.schema.json)
      list(APPEND expected usr/share/fwimage-tools/${program}.schema.json)
    endif()
  endforeach()
  list(SORT expected)
  execute_process(COMMAND dpkg-deb -c ${packages} OUTPUT_VARIABLE listing)
  string(REGEX MATCHALL "\n-[^\n]* \\./[^\n]*" files "\n${listing}")
  list(TRANSFORM files REPLACE ".* \\./" "")
  list(SORT files)
  if(NOT files STREQUAL expected)
    message(FATAL_ERROR "${packages} holds\n  ${files}\nnot\n  ${expected}")
  endif()
  execute_process(COMMAND dpkg-deb -x ${packages} ${WORK}/root RESULT_VARIABLE status)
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

function(gunzip input output)
  find_program(GZIP gzip REQUIRED)
  execute_process(COMMAND ${GZIP} -dc ${input} OUTPUT_FILE ${output} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${packages}: ${input} is not gzip data")
  endif()
endfunction()

# The license and the history: as they stand in a ZIP; in a .deb the
# license in Debian's copyright format, holder and terms word for word as
# in LICENSE, and the history as a Debian changelog.
if(GENERATOR STREQUAL "DEB")
  set(doc ${root}/share/doc/fwimage-tools)
  file(READ ${doc}/copyright copyright)
  file(READ ${SOURCE_DIR}/LICENSE license)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)\n\n(.*)" license "${license}")
  set(holder "${CMAKE_MATCH_1}")
  string(REPLACE "\n\n" "\n.\n" terms "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "\n(.)" "\n \\1" terms " ${terms}")
  string(CONCAT expected "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: fwimage-tools\n\nFiles: *\nCopyright: ${holder}\nLicense: Expat\n${terms}")
  if(NOT copyright STREQUAL expected)
    message(FATAL_ERROR "${doc}/copyright is not the license in Debian's format:\n${copyright}")
  endif()
  gunzip(${doc}/changelog.gz ${WORK}/changelog)
  file(READ ${WORK}/changelog first)
  string(REGEX MATCH "^[^\n]*" first "${first}")
  if(NOT first STREQUAL "fwimage-tools (${VERSION}) unstable; urgency=medium")
    message(FATAL_ERROR "${doc}/changelog.gz does not open with version ${VERSION}: ${first}")
  endif()
else()
  expect_same(${root}/LICENSE ${SOURCE_DIR}/LICENSE)
  expect_same(${root}/CHANGELOG.md ${SOURCE_DIR}/CHANGELOG.md)
endif()

foreach(program IN LISTS PROGRAMS)
  if(NOT EXISTS ${root}/bin/${program}${exe})
    message(FATAL_ERROR "${packages} has no bin/${program}${exe}")
  endif()
  # The page as configured in the build, compressed in a .deb.
  if(GENERATOR STREQUAL "DEB")
    gunzip(${root}/share/man/man1/${program}.1.gz ${WORK}/${program}.1)
    expect_same(${WORK}/${program}.1 ${BINARY_DIR}/man/${program}.1)
  else()
    expect_same(${root}/share/man/man1/${program}.1 ${BINARY_DIR}/man/${program}.1)
  endif()
  # The schema of its --json output, as it stands.
  if(EXISTS ${SOURCE_DIR}/${program}/${program}.schema.json)
    expect_same(${root}/share/fwimage-tools/${program}.schema.json ${SOURCE_DIR}/${program}/${program}.schema.json)
  endif()
  if(GENERATOR STREQUAL "ZIP")
    set(text ${root}/share/doc/fwimage-tools/${program}.txt)
    if(NOT EXISTS ${text})
      message(FATAL_ERROR "${packages} has no text page ${program}.txt")
    endif()
    # file(STRINGS) and file(READ) drop every CR: the bytes are read in hex.
    file(STRINGS ${text} diagnostics REGEX "^DIAGNOSTICS$")
    file(READ ${text} bytes HEX)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
    string(REPLACE "0d 0a " "" bytes "${bytes}")
    if(NOT diagnostics OR bytes MATCHES "(^| )0a ")
      message(FATAL_ERROR "${text} is not the rendered page, with CR LF line ends")
    endif()
  endif()
endforeach()

# The installed programs on the examples and the demo, as the package's
# autopkgtest runs them (debian/tests/installed-examples).
set(ROOT ${root})
set(EXE ${exe})
set(CRLF OFF)
if(GENERATOR STREQUAL "ZIP")
  set(CRLF ON)
endif()
# make_boot_image.py: in a .deb among the documentation's examples, in a
# ZIP beside the programs.
if(GENERATOR STREQUAL "DEB")
  set(SCRIPT ${root}/share/doc/fwimage-tools/examples/make_boot_image.py)
else()
  set(SCRIPT ${root}/bin/make_boot_image.py)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/installed_examples.cmake)
message(STATUS "${packages}: unpacks, and its programs run the examples and the demo")
if(GENERATOR STREQUAL "DEB")
  message(STATUS "Architecture: ${architecture}; Depends: ${depends}")
endif()
