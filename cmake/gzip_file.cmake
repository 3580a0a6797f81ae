# Compresses a file as Debian packages want it: gzip -9n, no name or time
# stamp in the header.
#   cmake -DGZIP=gzip -DINPUT=file -DOUTPUT=file.gz -P gzip_file.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${GZIP} -9n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${GZIP} -9n ${INPUT} failed (${status})")
endif()
