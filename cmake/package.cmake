# The Debian package harmovel-organ-editor, made by CPack from the install layout
# (scripts/package.sh). The shared libraries the programs use (Qt among them) become its
# dependencies through dpkg-shlibdeps; the Qt platform plugins for X11 and off-screen use come
# with libqt6gui6, one of them.
# Elsewhere CPack makes a ZIP of the install layout (Qt's own deployment tools add the Qt
# libraries there).
if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_GENERATOR ZIP)
endif()
set(CPACK_PACKAGE_NAME ${HV_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Harmovel")
set(CPACK_PACKAGE_CONTACT "Harmovel Organ Editor developers <editor@harmovel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for digital church organs over RS-232 MIDI")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Links to the organ over its serial port, shows its console, voices every stop
(volume, envelope, colour, keyboard scaling, per-note level and pitch), edits
the global setup, saves and reopens configurations, and moves memory dumps and
firmware. harmovel-cli does the same work from scripts; organ-sim serves a
simulated organ on a pseudo-terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Wayland sessions and opening web addresses and files from the desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, xdg-utils, shared-mime-info")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
