# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE).

# The date of every file in the package: SOURCE_DATE_EPOCH when it is set,
# else the date of the commit built, else the release date.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch ${CPACK_FWIMAGE_RELEASE_EPOCH})
  if(CPACK_FWIMAGE_GIT)
    execute_process(COMMAND ${CPACK_FWIMAGE_GIT} -C ${CPACK_FWIMAGE_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE commit_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0 AND commit_epoch MATCHES "^[0-9]+$")
      set(epoch ${commit_epoch})
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()

if(CPACK_FWIMAGE_CROSS_DEPENDS)
  include(${CMAKE_CURRENT_LIST_DIR}/cross_deb_depends.cmake)
endif()
