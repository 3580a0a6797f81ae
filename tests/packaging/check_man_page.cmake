# Checks a manual page as it is installed: groff must format it without one
# warning, its header must carry the release's version and date, every line
# must fit 80 columns, it must have the sections a user looks for, and every
# message the program can print must stand in it word for word.
#   cmake -DGROFF=groff -DPAGE=x.1 -DTEXT=x.txt -DVERSION=1.0.0 -DDATE=2026-12-22
#         "-DMESSAGE_TABLE=tests/message_table;x"
#         -DRENDER=cmake/render_man_text.cmake -P check_man_page.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${GROFF} -man -ww -z ${PAGE}
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff -man -ww finds fault with ${PAGE}:\n${warnings}")
endif()

file(STRINGS ${PAGE} header REGEX "^\\.TH ")
if(NOT header MATCHES "^\\.TH [A-Z]+ 1 ${DATE} \"fwimage-tools ${VERSION}\" ")
  message(FATAL_ERROR "${PAGE}: header is not of version ${VERSION} of ${DATE}: ${header}")
endif()

# At 80 columns, as `MANWIDTH=80 man` shows it: lines that are not filled
# (examples, tables) must fit as well.
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=80n ${PAGE}
  OUTPUT_VARIABLE rendered
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff cannot render ${PAGE} at 80 columns")
endif()
string(REPEAT "[^\n]" 81 wide)
string(REGEX MATCHALL "${wide}[^\n]*" too_long "${rendered}")
if(too_long)
  string(REPLACE ";" "\n  " too_long "${too_long}")
  message(FATAL_ERROR "${PAGE} has lines wider than 80 columns:\n  ${too_long}")
endif()

# The checks read the page as the text that the ZIP package carries.
include(${RENDER})
file(READ ${TEXT} text)
string(ASCII 8 backspace)
string(ASCII 27 escape)
if(text MATCHES "[${backspace}${escape}]")
  message(FATAL_ERROR "${TEXT} is not plain text")
endif()
string(REGEX REPLACE "[ \t\n]+" " " text "${text}")

foreach(section NAME SYNOPSIS DESCRIPTION "EXIT STATUS" DIAGNOSTICS EXAMPLES)
  string(FIND "${text}" " ${section} " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${section} section")
  endif()
endforeach()

# MESSAGE_TABLE, the command that prints the program's messages one a line
# (tests/message_table.cpp, from the program's message tables).
execute_process(COMMAND ${MESSAGE_TABLE} OUTPUT_VARIABLE table RESULT_VARIABLE status)
string(REPLACE "\r" "" table "${table}")
string(REGEX REPLACE "\n$" "" table "${table}")
string(REPLACE "\n" ";" messages "${table}")
if(NOT status EQUAL 0 OR messages STREQUAL "")
  message(FATAL_ERROR "no messages from ${MESSAGE_TABLE}")
endif()
set(missing "")
set(count 0)
foreach(message IN LISTS messages)
  math(EXPR count "${count} + 1")
  # A %s is a name the program fills in: any one word in the page.
  string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" pattern "${message}")
  string(REPLACE "%s" "[^ ]+" pattern "${pattern}")
  if(NOT text MATCHES "${pattern}")
    string(APPEND missing "\n  ${message}")
  endif()
endforeach()
if(NOT missing STREQUAL "")
  message(FATAL_ERROR "messages missing from ${PAGE}:${missing}")
endif()
message(STATUS "${PAGE}: no warnings, fits 80 columns, all ${count} messages documented")
