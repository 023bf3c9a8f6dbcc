# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once the files to package are in
# place: the .comment and .note sections go from every ELF file, as
# Debian's dh_strip takes them (the compiler's name and version, nothing the
# program needs).
find_program(LOTORA_OBJCOPY objcopy)
if(NOT LOTORA_OBJCOPY)
  return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(f IN LISTS files)
  file(READ "${f}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${LOTORA_OBJCOPY} --remove-section=.comment --remove-section=.note "${f}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
