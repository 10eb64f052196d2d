# Read at install time (install(CODE) in CMakeLists.txt).
#
# Installs the desktop entries `entries` into `datadir`/applications, each Exec line naming its
# program by its full path in `bindir`. The prefix is the one installed to, given at configure
# time or to `cmake --install --prefix`; DESTDIR, a staging folder, is no part of the path.
# `bindir` and `datadir` are relative to the prefix, or absolute. The entries are made in
# `work` first.
function(corvandel_install_desktop_entries entries bindir datadir work)
  foreach(folder bindir datadir)
    if(NOT IS_ABSOLUTE "${${folder}}")
      set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
    endif()
    cmake_path(ABSOLUTE_PATH ${folder} NORMALIZE)
    string(REGEX REPLACE "(.)/$" "\\1" ${folder} "${${folder}}")
  endforeach()

  # The folder as the start of an Exec argument: in double quotes, with '"', '`', '$' and '\'
  # escaped, where it holds a blank or a letter a shell would read; then '\' doubled as in
  # every string value, and '%' as "%%".
  set(folder "${bindir}")
  if(folder MATCHES "\n|\r")
    message(FATAL_ERROR
      "A desktop entry cannot name a program in a folder whose name holds a line break: ${bindir}")
  endif()
  string(FIND "${folder}" "\\" backslash)
  set(quote "")
  if(folder MATCHES "[ \t\"'><~|&;$*?#()`]" OR NOT backslash EQUAL -1)
    string(REPLACE "\\" "\\\\" folder "${folder}")
    foreach(letter "\"" "`" "$")
      string(REPLACE "${letter}" "\\${letter}" folder "${folder}")
    endforeach()
    set(quote "\"")
  endif()
  string(REPLACE "\\" "\\\\" folder "${folder}")
  # GIO looks for an entry's program by its first word as written, "%%" and all, and takes no
  # entry whose program it does not find: a folder holding a '%' is named through env, in
  # whose arguments GIO undoes "%%". (xdg-open reads neither form; the player's own per-user
  # entry serves it there.)
  set(start "")
  string(FIND "${folder}" "%" percent)
  if(NOT percent EQUAL -1 AND NOT folder MATCHES "=")
    set(start "env ")
  endif()
  string(REPLACE "%" "%%" folder "${folder}")

  string(MD5 where "$ENV{DESTDIR}|${bindir}|${datadir}")
  foreach(entry IN LISTS entries)
    file(READ "${entry}" text)
    if(NOT text MATCHES "\nExec=([A-Za-z]+)")
      message(FATAL_ERROR "${entry} has no Exec line naming a program")
    endif()
    set(program "${CMAKE_MATCH_1}")
    string(REPLACE "\nExec=${program}" "\nExec=${start}${quote}${folder}/${program}${quote}" text "${text}")
    get_filename_component(name "${entry}" NAME)
    file(WRITE "${work}/${where}/${name}" "${text}")
    file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${work}/${where}/${name}")
  endforeach()
  # What file(INSTALL) adds to the list of installed files (install_manifest.txt).
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Makes the desktop's databases of the installed file types and of the programs that open
# them, as a package's installation does, so that a desktop reading `datadir` opens an
# exercise in the player. A staged installation (DESTDIR) leaves them to the package; a machine
# without the tools, to the desktop.
function(corvandel_refresh_desktop_databases datadir)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
  endif()
  if(NOT IS_ABSOLUTE "${datadir}")
    set(datadir "${CMAKE_INSTALL_PREFIX}/${datadir}")
  endif()
  cmake_path(ABSOLUTE_PATH datadir NORMALIZE)
  foreach(step "update-mime-database;mime" "update-desktop-database;applications")
    list(GET step 0 tool)
    list(GET step 1 folder)
    find_program(corvandel_${tool} ${tool})
    if(NOT corvandel_${tool})
      message(STATUS "No ${tool}: ${datadir}/${folder} is left for the desktop to index")
      continue()
    endif()
    execute_process(COMMAND "${corvandel_${tool}}" "${datadir}/${folder}" RESULT_VARIABLE failed
      OUTPUT_QUIET ERROR_VARIABLE said)
    if(failed)
      message(FATAL_ERROR "${tool} ${datadir}/${folder}: ${said}")
    endif()
    message(STATUS "Indexed: ${datadir}/${folder}")
  endforeach()
endfunction()
