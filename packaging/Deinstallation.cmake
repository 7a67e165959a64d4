# SPDX-License-Identifier: GPL-3.0-or-later
# `make uninstall`: removes what `cmake --install` put in place, by the list
# it wrote (install_manifest.txt in the build folder), brings the desktop
# database of that prefix up to date and removes the folders the install
# created when they are empty again.
#
#   cmake -DBAUORDNER=<build folder> -P packaging/Deinstallation.cmake
if(NOT BAUORDNER)
  message(FATAL_ERROR "Aufruf: cmake -DBAUORDNER=<Bauordner> -P Deinstallation.cmake")
endif()
set(liste "${BAUORDNER}/install_manifest.txt")
set(record "${BAUORDNER}/install_ordner.txt")
if(NOT EXISTS "${liste}")
  message(FATAL_ERROR "Keine Installation gefunden: ${liste} fehlt.")
endif()

file(STRINGS "${liste}" dateien)
set(menues)
foreach(datei IN LISTS dateien)
  if(IS_SYMLINK "${datei}" OR EXISTS "${datei}")
    message(STATUS "Entferne ${datei}")
    file(REMOVE "${datei}")
    if(datei MATCHES "^(.*/share/applications)/[^/]*\\.desktop$")
      list(APPEND menues "${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()

# The menu's database without the removed entry; the cache file goes when
# no entry is left beside it.
list(REMOVE_DUPLICATES menues)
find_program(aktualisiere update-desktop-database)
foreach(menue IN LISTS menues)
  file(GLOB andere "${menue}/*.desktop")
  if(andere AND aktualisiere)
    execute_process(COMMAND "${aktualisiere}" -q "${menue}")
  elseif(NOT andere)
    file(REMOVE "${menue}/mimeinfo.cache")
  endif()
endforeach()

# The folders the install created, deepest first, as long as they are empty.
if(EXISTS "${record}")
  file(STRINGS "${record}" ordner)
  list(SORT ordner)
  list(REVERSE ordner)
  foreach(o IN LISTS ordner)
    file(GLOB inhalt "${o}/*" "${o}/.*")
    if(IS_DIRECTORY "${o}" AND NOT inhalt)
      message(STATUS "Entferne leeren Ordner ${o}")
      file(REMOVE_RECURSE "${o}")
    endif()
  endforeach()
  file(REMOVE "${record}")
endif()
file(REMOVE "${liste}")
