# How Quorvane installs on Windows, and the installer and the portable archive that CPack makes
# from those install rules (`cpack` in the Windows build folder, as scripts/windows does): the
# program with the Qt and run-time DLLs it uses and no more, Qt's Windows platform plugin and
# style, Qt's French texts, Qt's LGPL notice, a Start-menu shortcut and an uninstaller.
set(QUORVANE_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)

install(TARGETS quorvane RUNTIME DESTINATION bin)
set(shipped)
foreach(dll Qt6Core Qt6Gui Qt6Widgets libprimesieve libstdc++-6 libgcc_s_seh-1 libwinpthread-1)
  install(FILES ${qt_prefix}/bin/${dll}.dll DESTINATION bin)
  list(APPEND shipped bin/${dll}.dll)
endforeach()
install(FILES ${qt_prefix}/plugins/platforms/qwindows.dll DESTINATION bin/platforms)
install(FILES ${qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION bin/styles)
list(APPEND shipped bin/platforms/qwindows.dll bin/styles/qwindowsvistastyle.dll)
# Without their debugging information, which a user's machine has no use for: a tenth of the size.
set(CPACK_STRIP_FILES ON)
foreach(file ${shipped})
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\")")
endforeach()
install(FILES ${packaging}/windows/qt.conf DESTINATION bin)
# Qt's texts in French, as the machine that builds has them (Debian's qt6-translations-l10n).
find_file(QUORVANE_QT_FRENCH qtbase_fr.qm PATHS ${qt_prefix}/translations /usr/share/qt6/translations
          NO_DEFAULT_PATH REQUIRED)
install(FILES ${QUORVANE_QT_FRENCH} DESTINATION bin/translations)
# The licences the notice names, as the machine that builds has them (Debian's own copies).
install(FILES ${packaging}/windows/LISEZMOI.txt DESTINATION .)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licences RENAME LGPL-3.0.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licences RENAME GPL-3.0.txt)
install(FILES /usr/share/doc/libprimesieve11/copyright DESTINATION licences RENAME primesieve.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licences RENAME gcc.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licences RENAME mingw-w64.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Quorvane)
set(CPACK_PACKAGE_VENDOR "L'équipe Quorvane")
set(CPACK_PACKAGE_VERSION ${QUORVANE_PACKAGE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trouver les nombres premiers")
set(CPACK_PACKAGE_FILE_NAME Quorvane-${QUORVANE_PACKAGE_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorvane)
set(CPACK_PACKAGE_EXECUTABLES quorvane Quorvane)
set(CPACK_NSIS_PACKAGE_NAME Quorvane)
set(CPACK_NSIS_DISPLAY_NAME Quorvane)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\quorvane.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/ui/quorvane.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/ui/quorvane.ico)
set(CPACK_NSIS_URL_INFO_ABOUT https://quorvane.example)
set(CPACK_NSIS_CONTACT "equipe@quorvane.example")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer under Program Files; a 32-bit one would install nothing under a 64-bit Wine.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
include(CPack)
