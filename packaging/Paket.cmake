# SPDX-License-Identifier: GPL-3.0-or-later
# CPack settings of the two Debian packages (`make package`), one per
# install component: quendrix-batch (befehl) and quendrix (desktop).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quendrix-Team")
set(CPACK_PACKAGE_CONTACT "Quendrix-Team <team@quendrix.de>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installed through DESTDIR with the prefix /usr, so the install rules see
# the prefix the files will have.
set(CPACK_SET_DESTDIR ON)
# The build is RelWithDebInfo; the packages carry no debug symbols.
set(CPACK_STRIP_FILES ON)
# The packages land next to the build's programs: build/quendrix_1.2_amd64.deb.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL befehl desktop)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_BEFEHL_PACKAGE_NAME quendrix-batch)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME quendrix)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quendrix-Team <team@quendrix.de>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Every time stamp in the packages is the release's in the changelog, so
# two builds of the same sources give the same bytes.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/PaketZeit.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "set(ENV{SOURCE_DATE_EPOCH} ${QUENDRIX_SOURCE_DATE_EPOCH})\n")

# Library dependencies come from dpkg-shlibdeps, per package: the command's
# names no Qt library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The desktop program depends on the command of the same version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DESKTOP_DEPENDS befehl)
# Qt finds no screen without its platform plugins, which libqt6gui6 only
# recommends; Wayland without XWayland needs qt6-wayland.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own German texts (the fields' context menus).
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SUGGESTS "qt6-wayland")
# notify-send and a service that shows its notifications, for the
# file-manager helper's messages: a desktop's own provides
# notification-daemon; where none runs, dunst starts when the first
# message comes (D-Bus activation), and pulls no GTK onto an install of the
# command alone. Caja shows the actions only with caja-actions, PCManFM
# only with libfm-modules. The same as in debian/control (the test
# paket_inhalt holds them to it).
# The file-manager helper shows its texts through gettext's shell tools.
set(CPACK_DEBIAN_BEFEHL_PACKAGE_DEPENDS "gettext-base")
set(CPACK_DEBIAN_BEFEHL_PACKAGE_RECOMMENDS "libnotify-bin, dunst | notification-daemon")
set(CPACK_DEBIAN_BEFEHL_PACKAGE_SUGGESTS "caja-actions, libfm-modules")

# First line: the synopsis. CPack indents the other lines and marks the
# empty ones. No straight double quotes: CPack turns them into ";".
set(CPACK_DEBIAN_BEFEHL_DESCRIPTION "shrink the JPG photos of a folder on the command line
quendrix-batch shrinks all JPG photos of a folder in one go, for e-mail or
the web: it writes a reduced copy of each photo into the subfolder
„Komprimiert“, turned upright by its EXIF orientation, reduced to a size in
pixels and compressed below a target size in kB. The originals stay as they
were. Several files are treated at once.

The package also holds quendrix-verkleinern, which shrinks the folders
chosen in a file manager and reports the end as a desktop notification, and
the context-menu entries for Dolphin, Nemo, PCManFM (with libfm-modules),
Caja (with caja-actions) and Thunar (under “Send To”). The messages are
English, or German under a German locale.")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION "shrink the JPG photos of a folder (desktop program)
Quendrix shrinks all JPG photos of a folder in one go, for e-mail or the web.
Choose a folder, set the size in pixels and the target size in kB, and a
subfolder „Komprimiert“ receives a reduced copy of each photo; the originals
stay as they were.

The package holds the desktop program with its menu entry and the
context-menu entries that open a folder in it. The user interface is
English, or German under a German locale.")

include(CPack)
