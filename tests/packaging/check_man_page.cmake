# Checks a manual page as it is installed: groff must format it without one
# warning, its header must carry the release's version and date, every line
# must fit 80 columns, it must have the sections a user looks for, and every
# message the program can print must stand in it word for word.
#   cmake -DGROFF=groff -DPAGE=x.1 -DTEXT=x.txt -DVERSION=1.0.0 -DDATE=2026-12-22
#         -DMESSAGES=x_messages.cmake
#         -DRENDER=cmake/render_man_text.cmake -P check_man_page.cmake
# MESSAGES is a script that sets the lists MESSAGE_SOURCES and
# MESSAGE_PATTERNS, one pattern per source; without it the messages are not
# checked. Each pattern picks the message texts out of its source: its first
# group is the text, as the C string literal stands there, or a table of
# such literals, each of which is a text.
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

if(NOT MESSAGES)
  message(STATUS "${PAGE}: no warnings, fits 80 columns; no program source given to check messages against")
  return()
endif()
include(${MESSAGES})
set(missing "")
set(count 0)
foreach(source_file pattern_of_source IN ZIP_LISTS MESSAGE_SOURCES MESSAGE_PATTERNS)
  file(READ ${source_file} source)
  string(REGEX MATCHALL "${pattern_of_source}" literals "${source}")
  if(literals STREQUAL "")
    message(FATAL_ERROR "no messages found in ${source_file}")
  endif()
  set(messages "")
  foreach(literal IN LISTS literals)
    string(REGEX REPLACE "${pattern_of_source}" "\\1" found "${literal}")
    if(found MATCHES "\"")
      string(REGEX MATCHALL "\"[^\"]*\"" table "${found}")
      list(TRANSFORM table REPLACE "^\"(.*)\"$" "\\1")
      list(APPEND messages ${table})
    else()
      list(APPEND messages "${found}")
    endif()
  endforeach()
  foreach(message IN LISTS messages)
    math(EXPR count "${count} + 1")
    string(REGEX REPLACE "\\\\n$" "" message "${message}")
    # A %s is a name the program fills in: any one word in the page.
    string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" pattern "${message}")
    string(REPLACE "%s" "[^ ]+" pattern "${pattern}")
    if(NOT text MATCHES "${pattern}")
      string(APPEND missing "\n  page:   ${message} (${source_file})")
    endif()
  endforeach()
endforeach()
if(NOT missing STREQUAL "")
  message(FATAL_ERROR "messages missing:${missing}")
endif()
message(STATUS "${PAGE}: no warnings, fits 80 columns, all ${count} messages documented")
