# Runs at the end of `cmake --install`: lists every file installed so far,
# relative to the prefix, and records the list in the installed uninstall
# program, which then removes this installation. CORVANE_PACKAGING_DIR is set
# by the install rule that includes this script.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(program "${root}/libexec/corvane/uninstall")
set(entries "")
# The list names the files with or without DESTDIR, depending on how they were
# installed; the database names them relative to the prefix either way.
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  foreach(base IN ITEMS "${root}" "${CMAKE_INSTALL_PREFIX}")
    cmake_path(IS_PREFIX base "${file}" NORMALIZE inside)
    if(inside)
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${base}" OUTPUT_VARIABLE entry)
      string(APPEND entries "${entry}\n")
      break()
    endif()
  endforeach()
endforeach()
set(list_file "${root}/libexec/corvane/installed-files.txt")
file(WRITE "${list_file}" "${entries}")
execute_process(
  COMMAND sh "${CORVANE_PACKAGING_DIR}/record-installation" "${CMAKE_INSTALL_PREFIX}"
          "${list_file}" "${program}"
  RESULT_VARIABLE failed)
file(REMOVE "${list_file}")
if(failed)
  message(FATAL_ERROR "could not record the installation in ${program}")
endif()
