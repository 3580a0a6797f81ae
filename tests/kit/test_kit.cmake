# The test kit: built for the target with the unit tests and the fuzz
# harnesses, and for the build machine with the end-to-end runner; a native
# build makes it once for all of them.
if(NOT TARGET test_kit)
  add_library(test_kit STATIC
    ${CMAKE_CURRENT_LIST_DIR}/files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hex_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/json_value.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text.cpp)
endif()
