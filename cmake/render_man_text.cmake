# Renders a manual page as plain text, for systems without man:
#   cmake -DGROFF=groff -DPAGE=tailswap.1 -DTEXT=tailswap.txt [-DCRLF=ON] -P render_man_text.cmake
# -P-cbou: no overstriking for bold or underline, no escape sequences.
# CRLF=ON: CR LF line ends, which every Windows editor shows as lines.
cmake_minimum_required(VERSION 3.25)
get_filename_component(dir ${TEXT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-cbou -rHY=0 ${PAGE}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  file(REMOVE ${TEXT})
  message(FATAL_ERROR "rendering ${PAGE} failed (${status}):\n${errors}")
endif()
if(CRLF)
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE ${TEXT} "${text}")
