# SPDX-License-Identifier: GPL-3.0-or-later
# Sanitizer builds of the whole project, set in this one place.
#
#   QUENDRIX_SANITIZER  "address;undefined" or "thread"; empty for none
#   QUENDRIX_FUZZ       builds the libFuzzer targets in fuzz/ (clang only);
#                       everything gets coverage for the fuzzer and, unless
#                       QUENDRIX_SANITIZER says otherwise, address;undefined
#
# The flags go onto every target of the project at the end of the top-level
# CMakeLists, wherever this file is included, so no target is left out.
# Undefined behaviour halts the program, it is never just reported.
set(QUENDRIX_SANITIZER "" CACHE STRING "Sanitizer für den ganzen Bau: address;undefined oder thread")
option(QUENDRIX_FUZZ "Die Fuzzer in fuzz/ bauen (nur mit clang)" OFF)

set(_quendrix_sanitizer ${QUENDRIX_SANITIZER})
if(QUENDRIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUENDRIX_FUZZ braucht clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(NOT _quendrix_sanitizer)
    set(_quendrix_sanitizer address undefined)
  endif()
  list(APPEND _quendrix_sanitizer fuzzer-no-link)
endif()
if("thread" IN_LIST _quendrix_sanitizer AND "address" IN_LIST _quendrix_sanitizer)
  message(FATAL_ERROR "thread und address lassen sich nicht in einem Bau verbinden")
endif()

if(_quendrix_sanitizer)
  list(JOIN _quendrix_sanitizer "," _quendrix_liste)
  set(QUENDRIX_SANITIZER_COMPILE -fsanitize=${_quendrix_liste} -fno-omit-frame-pointer -g)
  if("undefined" IN_LIST _quendrix_sanitizer)
    list(APPEND QUENDRIX_SANITIZER_COMPILE -fno-sanitize-recover=all)
  endif()
  set(QUENDRIX_SANITIZER_LINK -fsanitize=${_quendrix_liste})

  function(_quendrix_sanitizer_setzen verzeichnis)
    get_property(ziele DIRECTORY ${verzeichnis} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(ziel IN LISTS ziele)
      get_target_property(art ${ziel} TYPE)
      if(art MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        target_compile_options(${ziel} PRIVATE ${QUENDRIX_SANITIZER_COMPILE})
        target_link_options(${ziel} PRIVATE ${QUENDRIX_SANITIZER_LINK})
      endif()
    endforeach()
    get_property(unterverzeichnisse DIRECTORY ${verzeichnis} PROPERTY SUBDIRECTORIES)
    foreach(unter IN LISTS unterverzeichnisse)
      _quendrix_sanitizer_setzen(${unter})
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _quendrix_sanitizer_setzen ${CMAKE_SOURCE_DIR})
  message(STATUS "Sanitizer: ${_quendrix_liste}")
endif()
