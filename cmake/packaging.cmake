# Install rules: the programs in bin/ (cmake/programs.cmake), their manual
# pages in share/man/man1/ and make_boot_image.py. debian/ makes the .deb
# of them (dpkg-buildpackage); a Windows build's `cpack` makes the ZIP.
include(GNUInstallDirs)
if(WIN32)
  find_program(GROFF groff REQUIRED)
endif()

# A program's manual page, <program>/<program>.1.in, with the version and
# date of CMakeLists.txt; for Windows, where there is no man, also rendered
# as text with CR LF line ends when the programs are built.
function(fwimage_man_page program)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  configure_file(${PROJECT_SOURCE_DIR}/${program}/${program}.1.in ${page} @ONLY)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(WIN32)
    set(text ${PROJECT_BINARY_DIR}/man/${program}.txt)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${page} -DTEXT=${text} -DCRLF=ON
        -P ${PROJECT_SOURCE_DIR}/cmake/render_man_text.cmake
      DEPENDS ${page} ${PROJECT_SOURCE_DIR}/cmake/render_man_text.cmake)
    add_custom_target(${program}_text ALL DEPENDS ${text})
    install(FILES ${text} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endfunction()

if(NOT WIN32)
  install(PROGRAMS examples/make_boot_image.py DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  return()
endif()
# The ZIP: the programs and make_boot_image.py in bin/, the license and the
# history at its top, its files dated as debian/changelog's newest entry
# unless SOURCE_DATE_EPOCH says otherwise (cmake/cpack_project.cmake).
install(PROGRAMS examples/make_boot_image.py DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES LICENSE CHANGELOG.md DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win32)
set(CPACK_STRIP_FILES ON)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
set(CPACK_FWIMAGE_DATE ${DPKG_PARSECHANGELOG} -l ${PROJECT_SOURCE_DIR}/debian/changelog -STimestamp)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake)
include(CPack)
