# Read by cpack (CPACK_PROJECT_CONFIG_FILE) before it makes a package.
#
# The Debian package's dependencies, from the libraries the programs and the
# sound module link, found by dpkg-shlibdeps as dpkg-buildpackage would.
# (CPack's own run would add an ldconfig call for the sound module, a private
# module that ldconfig has no business with.)
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(LOTORA_SHLIBDEPS dpkg-shlibdeps)
  if(NOT LOTORA_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps (package dpkg-dev) is needed to make the Debian package")
  endif()
  set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
  file(MAKE_DIRECTORY "${work}/debian")
  file(WRITE "${work}/debian/control" "")
  set(args)
  foreach(f IN LISTS CPACK_LOTORA_SHLIBDEPS_FILES)
    if(NOT EXISTS "${f}")
      message(FATAL_ERROR "${f} is not built: build the programs first (cmake --build <build> --target lotora lotora-sim)")
    endif()
    list(APPEND args "-e${f}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${LOTORA_SHLIBDEPS} -O ${args}
    WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${err}")
  endif()
  string(REGEX REPLACE "^.*shlibs:Depends=([^\n]*).*$" "\\1" depends "${out}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
endif()
