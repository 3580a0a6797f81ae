# CHANGELOG.md records the release that CMakeLists.txt names: a section
# headed "## <version> - <date>".
#   cmake -DCHANGELOG=CHANGELOG.md -DVERSION=1.0.0 -DDATE=2026-12-22 -P changelog_test.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
if(NOT "## ${VERSION} - ${DATE}" IN_LIST headings)
  message(FATAL_ERROR "${CHANGELOG} has no section \"## ${VERSION} - ${DATE}\"; it has:\n${headings}")
endif()
message(STATUS "${CHANGELOG} records ${VERSION} of ${DATE}")
