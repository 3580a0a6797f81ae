# CHANGELOG.md records the release that CMakeLists.txt names, in a section
# headed "## <version> - <date>", and debian/changelog's newest entry is of
# that version and date.
#   cmake -DCHANGELOG=CHANGELOG.md -DDEBIAN_CHANGELOG=debian/changelog
#         -DVERSION=1.0.0 -DDATE=2026-12-22 -P changelog_test.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
if(NOT "## ${VERSION} - ${DATE}" IN_LIST headings)
  message(FATAL_ERROR "${CHANGELOG} has no section \"## ${VERSION} - ${DATE}\"; it has:\n${headings}")
endif()

file(STRINGS ${DEBIAN_CHANGELOG} entry REGEX "^[^ ]|^ -- ")
list(GET entry 0 first)
list(GET entry 1 signature)
if(NOT first MATCHES "^fwimage-tools \\(${VERSION}\\) ")
  message(FATAL_ERROR "${DEBIAN_CHANGELOG} opens with '${first}', not version ${VERSION}")
endif()
# The signature's date, as "Tue, 22 Dec 2026 ...".
string(REPLACE "-" ";" date ${DATE})
list(GET date 0 year)
list(GET date 1 month)
list(GET date 2 day)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR index "${month} - 1")
list(GET months ${index} month)
if(NOT signature MATCHES ", ${day} ${month} ${year} ")
  message(FATAL_ERROR "${DEBIAN_CHANGELOG}'s newest entry is not of ${DATE}: ${signature}")
endif()
message(STATUS "${CHANGELOG} and ${DEBIAN_CHANGELOG} record ${VERSION} of ${DATE}")
