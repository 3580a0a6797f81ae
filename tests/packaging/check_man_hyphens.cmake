# Checks that a manual page copies and pastes: rendered at 80 columns, as
# `man` shows it on a terminal of 80 columns (a line of 78) and as the page
# check renders it (a line of 80), no line ends in a hyphen that groff put
# into a word. Such a hyphen is a line that ends in a letter and a hyphen
# (U+2010 in UTF-8, "-" in ASCII), where the word before it joined with the
# first word of the next line stands in the page's source: `--dis-` and
# `able=data-count` make `--disable=data-count`, which is there; `upper-`
# and `case` make `uppercase`, which is not (its hyphen is the source's).
#   cmake -DGROFF=groff -DPAGE=x.1 -P check_man_hyphens.cmake
cmake_minimum_required(VERSION 3.25)

# The source's text as groff prints it, near enough to find a word in:
# minus signs as hyphens, without the escapes that print nothing or change
# the font.
file(READ ${PAGE} source)
string(REPLACE ";" "<semicolon>" source "${source}")
string(REPLACE "\\-" "-" source "${source}")
string(REPLACE "\\(dq" "\"" source "${source}")
string(REPLACE "\\e" "\\" source "${source}")
string(REGEX REPLACE "\\\\(%|&|f[BIRP]|f\\[[A-Z]*\\])" "" source "${source}")

set(splits "")
foreach(form "utf8;78" "utf8;80" "ascii;80")
  list(GET form 0 device)
  list(GET form 1 width)
  execute_process(
    COMMAND ${GROFF} -man -T${device} -P-cbou -rLL=${width}n ${PAGE}
    OUTPUT_VARIABLE rendered
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff cannot render ${PAGE} (-T${device}, ${width} columns)")
  endif()
  string(REPLACE ";" "<semicolon>" rendered "${rendered}")
  # The word at a line's end, its hyphen, and the next line's first word.
  string(REGEX MATCHALL "[^ \n]*[A-Za-z](‐|-)\n[ \t]*[^ \t\n]+" breaks "${rendered}")
  foreach(break IN LISTS breaks)
    string(REGEX REPLACE "^([^ \n]*[A-Za-z])(‐|-)\n[ \t]*([^ \t\n]+)$" "\\1" head "${break}")
    string(REGEX REPLACE "^([^ \n]*[A-Za-z])(‐|-)\n[ \t]*([^ \t\n]+)$" "\\3" tail "${break}")
    string(REGEX REPLACE "^[\"'(\\[{]+" "" head "${head}")
    string(REGEX REPLACE "(<semicolon>|[\"'.,:)}]|\\])+$" "" tail "${tail}")
    string(FIND "${source}" "${head}${tail}" at)
    if(NOT at EQUAL -1)
      string(REPLACE "\n" " " shown "${break}")
      string(REGEX REPLACE " +" " " shown "${shown}")
      string(APPEND splits "\n  ${head}${tail} (-T${device}, a line of ${width}: ${shown})")
    endif()
  endforeach()
endforeach()
if(NOT splits STREQUAL "")
  string(REPLACE "<semicolon>" ";" splits "${splits}")
  message(FATAL_ERROR "groff hyphenates words of ${PAGE}, which copy wrong:${splits}")
endif()
message(STATUS "${PAGE}: no word hyphenated at 80 columns")
