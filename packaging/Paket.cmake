# CPack settings of the Debian package (`make package`).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quendrix-Team")
set(CPACK_PACKAGE_CONTACT "Quendrix-Team <team@quendrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "JPG-Fotos eines Ordners verkleinern / shrink a folder of JPG photos")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build is RelWithDebInfo; the package carries no debug symbols.
set(CPACK_STRIP_FILES ON)
# The package lands next to the build's programs: build/quendrix_1.2_amd64.deb.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME quendrix)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quendrix-Team <team@quendrix.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Library dependencies come from dpkg-shlibdeps. Qt finds no screen without
# its platform plugins, which libqt6gui6 only recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# notify-send for the context menus' messages; Wayland without XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
# The synopsis is the summary above; CPack indents these lines and marks
# the empty ones. No straight double quotes: CPack turns them into ";".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quendrix verkleinert alle JPG-Fotos eines Ordners in einem Rutsch, damit sie
sich per E-Mail verschicken oder ins Netz stellen lassen. Im Ordner entsteht
der Unterordner „Komprimiert“ mit einer verkleinerten Kopie jedes Fotos: auf
eine Pixelgröße verkleinert, nach der EXIF-Ausrichtung aufrecht gedreht und
unter eine Zielgröße in kB komprimiert. Die Originale bleiben unverändert.

Das Paket enthält das Desktop-Programm quendrix, den Befehl quendrix-batch
und Kontextmenü-Einträge für Dolphin und Nautilus.

Quendrix shrinks all JPG photos of a folder in one go, for e-mail or the web.
It writes a reduced copy of each photo into the subfolder „Komprimiert“ and
never changes the originals. The user interface is German.")

include(CPack)
