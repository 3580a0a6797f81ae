# Builds the source package and the .debs of the tree SOURCE_DIR with
# Debian's tools, as `dpkg-buildpackage -us -uc` in a tree that has been
# built and tested does: deb_build(<dir> [<architecture>]) copies the files
# git tracks (where SOURCE_DIR is no git tree, the tree less build/ and
# .git) to <dir>/fwimage-tools, adds what a used tree holds beside them (the
# presets' build/, dh's obj-<triplet>/, Python's cache), and has
# dpkg-buildpackage write the packages beside it. The source tarball must
# hold the files copied, and no others. SOURCE_DATE_EPOCH is unset: the
# packages are dated by debian/changelog.
function(deb_build dir)
  file(REMOVE_RECURSE ${dir})
  set(tree ${dir}/fwimage-tools)
  file(MAKE_DIRECTORY ${tree})
  find_program(GIT git)
  set(tracked "")
  if(GIT AND EXISTS ${SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-files OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "git ls-files in ${SOURCE_DIR} failed")
    endif()
    string(REGEX REPLACE "\n$" "" listing "${listing}")
    string(REPLACE "\n" ";" listing "${listing}")
    # A tracked file deleted in the tree is not in it.
    foreach(file IN LISTS listing)
      if(EXISTS ${SOURCE_DIR}/${file} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${file})
        list(APPEND tracked ${file})
      endif()
    endforeach()
    string(REPLACE ";" "\n" names "${tracked}")
    file(WRITE ${dir}/tracked "${names}\n")
    execute_process(COMMAND tar -C ${SOURCE_DIR} -cf - -T ${dir}/tracked
      COMMAND tar -C ${tree} -xf - RESULTS_VARIABLE status)
  else()
    execute_process(COMMAND tar -C ${SOURCE_DIR} --exclude=./build --exclude=./.git -cf - .
      COMMAND tar -C ${tree} -xf - RESULTS_VARIABLE status)
    file(GLOB_RECURSE tracked LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/*)
  endif()
  if(NOT status STREQUAL "0;0")
    message(FATAL_ERROR "cannot copy ${SOURCE_DIR} to ${tree}")
  endif()
  list(SORT tracked)
  foreach(leftover build/default/CMakeCache.txt build/default/splicer obj-x86_64-linux-gnu/Makefile
      examples/__pycache__/make_boot_image.cpython-311.pyc .git/HEAD)
    file(WRITE ${tree}/${leftover} "left by a build\n")
  endforeach()

  # A cross build runs no test, and takes the profiles Debian's cross
  # builders give it: the tests' Build-Depends are not needed for the target.
  set(host "")
  if(ARGV1)
    set(host -a ${ARGV1} -Pcross,nocheck)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH
      dpkg-buildpackage -us -uc -jauto ${host}
    WORKING_DIRECTORY ${tree}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildpackage -us -uc ${host} in ${dir} failed (${status}):\n${log}")
  endif()

  file(GLOB tarball ${dir}/*.tar.xz)
  execute_process(COMMAND tar -tf ${tarball} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the source tarball ${tarball}")
  endif()
  # Its files (not its directories), less the top directory.
  string(REGEX MATCH "^[^/\n]*/" top "${listing}")
  string(REPLACE "\n${top}" "\n" listing "\n${listing}")
  string(REGEX REPLACE "^\n|\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" files "${listing}")
  list(FILTER files EXCLUDE REGEX "/$|^$")
  list(SORT files)
  if(NOT files STREQUAL tracked)
    set(extra ${files})
    list(REMOVE_ITEM extra ${tracked})
    set(missing ${tracked})
    list(REMOVE_ITEM missing ${files})
    string(REPLACE ";" "\n  " extra "${extra}")
    string(REPLACE ";" "\n  " missing "${missing}")
    message(FATAL_ERROR "the source tarball ${tarball} does not hold the files of the tree:\n"
      "not in the tree:\n  ${extra}\nmissing:\n  ${missing}")
  endif()
endfunction()
