# SPDX-License-Identifier: GPL-3.0-or-later
# Steps of `cmake --install` that plain install() rules cannot do; the
# install rules of packaging/CMakeLists.txt include this file and call its
# functions at install time, so CMAKE_INSTALL_PREFIX is the one given to
# `cmake --install --prefix` (or /usr in the Debian package, which installs
# through DESTDIR).

# Folders under PREFIX the install writes to; the record of the ones it
# creates lets `make uninstall` remove them again when they are empty.
set(QUENDRIX_ZIELORDNER
  bin
  share/applications share/metainfo share/kio/servicemenus
  share/file-manager/actions share/nemo/actions share/Thunar/sendto
  share/icons/hicolor/scalable/apps
  share/icons/hicolor/16x16/apps share/icons/hicolor/22x22/apps
  share/icons/hicolor/24x24/apps share/icons/hicolor/32x32/apps
  share/icons/hicolor/48x48/apps share/icons/hicolor/64x64/apps
  share/icons/hicolor/128x128/apps share/icons/hicolor/256x256/apps
  share/man/man1 share/man/de/man1 share/bash-completion/completions share/locale/en/LC_MESSAGES
  share/doc/quendrix share/doc/quendrix-batch)

# Before the first file: notes in RECORD every folder of the list (and every
# folder between it and PREFIX) that does not exist yet. A second install
# adds to what the first noted. Nothing is noted for a DESTDIR install (the
# package), whose folders belong to dpkg.
function(quendrix_notiere_neue_ordner record)
  if(DEFINED ENV{DESTDIR} AND NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
  endif()
  set(neu)
  if(EXISTS "${record}")
    file(STRINGS "${record}" neu)
  endif()
  foreach(ordner IN LISTS QUENDRIX_ZIELORDNER)
    set(pfad "${CMAKE_INSTALL_PREFIX}/${ordner}")
    while(NOT EXISTS "${pfad}" AND NOT pfad STREQUAL CMAKE_INSTALL_PREFIX)
      list(APPEND neu "${pfad}")
      get_filename_component(pfad "${pfad}" DIRECTORY)
    endwhile()
  endforeach()
  if(NOT EXISTS "${CMAKE_INSTALL_PREFIX}")
    list(APPEND neu "${CMAKE_INSTALL_PREFIX}")
  endif()
  list(REMOVE_DUPLICATES neu)
  list(JOIN neu "\n" text)
  file(WRITE "${record}" "${text}\n")
endfunction()

# Installs the menu entry or file-manager action SOURCE into PREFIX/FOLDER.
# Under /usr the programs are started by name, as Debian wants it; under any
# other prefix (~/.local, /usr/local) Exec= and TryExec= name the installed
# programs with their full path, since PREFIX/bin need not be on PATH. MODE
# "ausfuehrbar" sets the run bit, which Dolphin wants on a service menu
# outside the system folders.
function(quendrix_installiere_eintrag quelle ordner zwischenordner modus)
  get_filename_component(name "${quelle}" NAME)
  file(READ "${quelle}" text)
  set(bin "${CMAKE_INSTALL_PREFIX}/bin")
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    # In Exec= a path with a space or another reserved character is quoted,
    # as the desktop entry format wants it.
    set(exec_bin "${bin}")
    if(exec_bin MATCHES "[^A-Za-z0-9/._+-]")
      string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec_bin "${exec_bin}")
      set(exec_bin "\"${exec_bin}")
      set(exec_ende "\"")
    else()
      set(exec_ende "")
    endif()
    string(REGEX REPLACE "(^|\n)TryExec=(quendrix[a-z-]*)" "\\1TryExec=${bin}/\\2" text "${text}")
    string(REGEX REPLACE "(^|\n)Exec=(quendrix[a-z-]*)" "\\1Exec=${exec_bin}/\\2${exec_ende}" text "${text}")
  endif()
  # One folder per destination: the package and a user install may be
  # made from the same build folder at the same time.
  string(MD5 kennung "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
  set(zwischenordner "${zwischenordner}/${kennung}")
  file(WRITE "${zwischenordner}/${name}" "${text}")
  set(rechte OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(modus STREQUAL "ausfuehrbar" AND NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    list(APPEND rechte OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ordner}" TYPE FILE
       PERMISSIONS ${rechte} FILES "${zwischenordner}/${name}")
  # file(INSTALL) lists the file for install_manifest.txt in this
  # function's scope; the install script keeps the list one level up.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# After the menu entry: the desktop database of PREFIX is brought up to
# date where update-desktop-database exists. The package leaves that to
# dpkg's trigger.
function(quendrix_aktualisiere_menue)
  if(DEFINED ENV{DESTDIR} AND NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
  endif()
  find_program(aktualisiere update-desktop-database)
  if(aktualisiere)
    execute_process(COMMAND "${aktualisiere}" -q "${CMAKE_INSTALL_PREFIX}/share/applications")
  endif()
endfunction()
