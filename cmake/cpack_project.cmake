# Read by cpack before it makes the ZIP: its files' date.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_FWIMAGE_DATE)
  execute_process(COMMAND ${CPACK_FWIMAGE_DATE} OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
