# SPDX-License-Identifier: GPL-3.0-or-later
# The compiler and linker flags of Debian's own packages, taken from
# dpkg-buildflags with every hardening feature on: stack protector,
# fortified libc calls, read-only relocations bound at start-up, format
# checks. dpkg-buildflags also maps the checkout's path to ".", so builds in
# different folders give the same bytes. The build type keeps its say over
# optimisation and debug information.
#
# Sanitizer and fuzz builds go without: fortified calls hide accesses from
# AddressSanitizer. Another compiler or system without dpkg-buildflags
# builds as before, with a warning.
option(QUENDRIX_HAERTUNG "Mit den Schutz-Flags von dpkg-buildflags bauen" ON)
# Whether this build has the flags: the package checks of hardening only
# apply to such a build.
set(QUENDRIX_GEHAERTET OFF)

if(NOT QUENDRIX_HAERTUNG OR QUENDRIX_SANITIZER OR QUENDRIX_FUZZ)
  return()
endif()
find_program(QUENDRIX_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT QUENDRIX_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags fehlt (Paket dpkg-dev): Bau ohne Härtung")
  return()
endif()

foreach(art CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  # Run in the source folder: its path is the one mapped to ".".
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${QUENDRIX_DPKG_BUILDFLAGS} --get ${art}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE ergebnis)
  if(NOT ergebnis EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${art} schlug fehl")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # Optimisation and debug information are the build type's.
  list(FILTER flags EXCLUDE REGEX "^-(O[0-9sgz]?|g[0-9]?)$")
  # Fortified calls need optimisation; an unoptimised build would warn in
  # every file.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(FILTER flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
  endif()
  list(JOIN flags " " quendrix_${art})
endforeach()

# What newer dpkg-buildflags add as well, where the compiler knows it:
# stack clash protection and control-flow protection (x86: -fcf-protection,
# arm64: branch protection). hardening-check asks for both.
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
  string(MAKE_C_IDENTIFIER "QUENDRIX_KENNT${flag}" kennt)
  check_cxx_compiler_flag(${flag} ${kennt})
  if(${kennt})
    string(APPEND quendrix_CFLAGS " ${flag}")
    string(APPEND quendrix_CXXFLAGS " ${flag}")
  endif()
endforeach()

# No -z ibt or -z shstk: the start files of Debian 12's glibc and gcc carry
# no note of control-flow protection, and marking the programs all the same
# would claim it for code we did not build, which a loader that enforces
# the protection would then run under it.

# A build folder outside the checkout is mapped too.
cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${CMAKE_BINARY_DIR}" NORMALIZE bau_im_quellordner)
if(NOT bau_im_quellordner)
  string(APPEND quendrix_CFLAGS " -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
  string(APPEND quendrix_CXXFLAGS " -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
endif()

string(APPEND CMAKE_C_FLAGS " ${quendrix_CPPFLAGS} ${quendrix_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${quendrix_CPPFLAGS} ${quendrix_CXXFLAGS}")
foreach(art EXE SHARED MODULE)
  string(APPEND CMAKE_${art}_LINKER_FLAGS " ${quendrix_LDFLAGS}")
endforeach()
message(STATUS "Härtung: ${quendrix_CPPFLAGS} ${quendrix_CXXFLAGS} ${quendrix_LDFLAGS}")
set(QUENDRIX_GEHAERTET ON)
