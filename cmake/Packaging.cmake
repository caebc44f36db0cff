# A Debian package of what `cmake --install` puts in place:
#   cmake --build build --target package
# writes build/tintomat_<version>_<arch>.deb. dpkg-shlibdeps (from dpkg-dev)
# reads the libraries the executable links and names their packages, the Qt 6
# ones above all, as the package's dependencies.

set(TINTOMAT_PACKAGE_MAINTAINER "Tintomat maintainers <maintainers@tintomat.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintomat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TINTOMAT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour picker with decimal, hexadecimal, HTML and TColor read-outs")
set(CPACK_PACKAGE_DESCRIPTION [[Tintomat is a small colour utility in one window. The colour is set with
three track bars, by typing decimal or hexadecimal channel values, by
picking from a spectrum, a colour wheel or the 216 web colours, by sampling
any pixel of the screen under a magnifier, or in the colour dialog. It is
shown as decimal and hexadecimal channel values, as an HTML colour and as a
TColor integer. The user interface is in German.]])

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TINTOMAT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the colour dialog, the context menu, the box buttons) in
# the desktop's language, and Qt's wayland platform, on which the program
# runs on a Wayland desktop; no library links them, so shlibdeps cannot know.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package is for users, not for debugging the build.
set(CPACK_STRIP_FILES ON)

include(CPack)
