# Install rules (the programs': CMakeLists.txt): debian/ makes the
# .deb of them (with debian/copyright for LICENSE), `cpack` the ZIP of a
# Windows build.
include(GNUInstallDirs)

# A program's manual page, with the version and date of CMakeLists.txt; for
# Windows, which has no man, also as text with CR LF line ends.
function(fwimage_man_page program)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  configure_file(${PROJECT_SOURCE_DIR}/${program}/${program}.1.in ${page} @ONLY)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(WIN32)
    find_program(GROFF groff REQUIRED)
    set(render ${PROJECT_SOURCE_DIR}/cmake/render_man_text.cmake)
    set(text ${PROJECT_BINARY_DIR}/man/${program}.txt)
    add_custom_command(OUTPUT ${text} DEPENDS ${page} ${render}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${page} -DTEXT=${text} -DCRLF=ON -P ${render})
    add_custom_target(${program}_text ALL DEPENDS ${text})
    install(FILES ${text} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
  # The schema of its --json output, for scripts: data, not documentation,
  # which a system may leave out.
  if(EXISTS ${PROJECT_SOURCE_DIR}/${program}/${program}.schema.json)
    install(FILES ${PROJECT_SOURCE_DIR}/${program}/${program}.schema.json DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})
  endif()
endfunction()

if(NOT WIN32)
  install(PROGRAMS examples/make_boot_image.py DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  return()
endif()
# The ZIP: make_boot_image.py beside the programs, the license and the
# history at the top, every file dated as debian/changelog's newest entry.
install(PROGRAMS examples/make_boot_image.py DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES LICENSE CHANGELOG.md DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win32)
set(CPACK_STRIP_FILES ON)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
set(CPACK_FWIMAGE_DATE ${DPKG_PARSECHANGELOG} -l ${PROJECT_SOURCE_DIR}/debian/changelog -STimestamp)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake)
include(CPack)
