# Builds the source package and the .debs of the tree SOURCE_DIR with
# Debian's tools, as `dpkg-buildpackage -us -uc` in a fresh clone does:
# deb_build(<dir> [<architecture>]) copies the tree, less build/ and .git,
# to <dir>/fwimage-tools, beside which dpkg-buildpackage writes the
# packages. SOURCE_DATE_EPOCH is unset: the packages are dated by
# debian/changelog.
function(deb_build dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/fwimage-tools)
  execute_process(COMMAND tar -C ${SOURCE_DIR} --exclude=./build --exclude=./.git -cf - .
    COMMAND tar -C ${dir}/fwimage-tools -xf - RESULTS_VARIABLE status)
  if(NOT status STREQUAL "0;0")
    message(FATAL_ERROR "cannot copy ${SOURCE_DIR} to ${dir}/fwimage-tools")
  endif()
  set(host "")
  if(ARGV1)
    set(host -a ${ARGV1})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH
      dpkg-buildpackage -us -uc -jauto ${host}
    WORKING_DIRECTORY ${dir}/fwimage-tools
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildpackage -us -uc ${host} in ${dir} failed (${status}):\n${log}")
  endif()
endfunction()
