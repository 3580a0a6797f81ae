# Install rules and packages: the programs in bin/, their manual pages in
# share/man/man1/; `cpack` makes a .deb (Linux) or a .zip (Windows build).
include(GNUInstallDirs)

set(FWIMAGE_PROGRAMS splicer tailswap tableinfo)
set(FWIMAGE_MAN_PAGES
  ${PROJECT_SOURCE_DIR}/splicer/splicer.1
  ${PROJECT_SOURCE_DIR}/tailswap/tailswap.1
  ${PROJECT_SOURCE_DIR}/tableinfo/tableinfo.1)
install(TARGETS ${FWIMAGE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${FWIMAGE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(WIN32)
  set(FWIMAGE_DEFAULT_GENERATOR ZIP)
else()
  set(FWIMAGE_DEFAULT_GENERATOR DEB)
endif()
set(CPACK_GENERATOR ${FWIMAGE_DEFAULT_GENERATOR} CACHE STRING "Package formats that cpack makes")

# A ZIP goes where there is no man: it carries the pages as plain text too,
# rendered when the programs are built.
if(CPACK_GENERATOR MATCHES "ZIP")
  find_program(GROFF groff REQUIRED)
  set(text_pages "")
  foreach(page IN LISTS FWIMAGE_MAN_PAGES)
    get_filename_component(name ${page} NAME_WE)
    set(text ${PROJECT_BINARY_DIR}/man/${name}.txt)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${page} -DTEXT=${text}
              -P ${PROJECT_SOURCE_DIR}/cmake/render_man_text.cmake
      DEPENDS ${page} ${PROJECT_SOURCE_DIR}/cmake/render_man_text.cmake
      COMMENT "Rendering ${name}.1 as text")
    list(APPEND text_pages ${text})
  endforeach()
  add_custom_target(man_text ALL DEPENDS ${text_pages})
  install(FILES ${text_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME fwimage-tools)
set(CPACK_PACKAGE_VENDOR "fwimage-tools developers")
set(CPACK_PACKAGE_CONTACT "fwimage-tools developers <fwimage-tools@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "join S-record files; fix tail-word byte order of boot images")
set(CPACK_PACKAGE_DESCRIPTION
  "splicer joins Motorola S-record files into one, closing the result with an S7 record.\n"
  "tailswap walks the section table of an ASCII-hex boot image and, for little-endian\n"
  "targets, reverses the bytes of each section's last partial word.\n"
  "tableinfo lists the section table of a boot image and where it breaks.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(CPACK_SYSTEM_NAME win32)
endif()
# include(CPack) leaves CPACK_GENERATOR holding the source package formats.
set(FWIMAGE_PACKAGE_GENERATOR ${CPACK_GENERATOR})
include(CPack)
