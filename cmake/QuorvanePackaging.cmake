# How Quorvane installs on a Linux desktop (program, desktop entry, software-centre entry,
# manual page, the icons of icons/), and the Debian package that CPack makes from those same
# install rules: `scripts/package`, or `cpack -G DEB` in a configured build folder.
if(WIN32)
  include(QuorvaneWindowsPackaging)
  return()
endif()
if(NOT (UNIX AND NOT APPLE))
  return()
endif()
include(GNUInstallDirs)

# packaging/ names the desktop entry and the software centre's entry by QUORVANE_APP_ID.
set(QUORVANE_MAINTAINER "L'équipe Quorvane <equipe@quorvane.example>")
set(QUORVANE_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(packaged ${PROJECT_BINARY_DIR}/packaging)

install(FILES ${packaging}/${QUORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${QUORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian keeps the change log and manual pages compressed, without time stamps.
configure_file(${packaging}/changelog.in ${packaged}/source/changelog @ONLY)
set(compressed)
foreach(document "source/changelog;changelog" "quorvane.1;quorvane.1" "fr/quorvane.1;fr/quorvane.1")
  list(GET document 0 from)
  list(GET document 1 to)
  set(original ${packaging}/${from})
  if(NOT EXISTS ${original})
    set(original ${packaged}/${from})   # made here, as the change log is
  endif()
  get_filename_component(folder ${packaged}/${to} DIRECTORY)
  add_custom_command(OUTPUT ${packaged}/${to}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${original} ${packaged}/${to}
    COMMAND gzip -9nf ${packaged}/${to}
    DEPENDS ${original} VERBATIM)
  list(APPEND compressed ${packaged}/${to}.gz)
endforeach()
add_custom_target(quorvane_packaged_docs ALL DEPENDS ${compressed})
install(FILES ${packaged}/quorvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaged}/fr/quorvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man1)
install(FILES ${packaging}/copyright ${packaged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane)

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${QUORVANE_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "L'équipe Quorvane")
set(CPACK_PACKAGE_CONTACT ${QUORVANE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list prime numbers in a French desktop window")
set(CPACK_PACKAGE_DESCRIPTION
  "Quorvane lists every prime number from 2 up to a limit that you type, and tells
whether one number is prime. Its window is in French. The list can be saved to,
and loaded back from, the file \"Nombre premier.txt\" in the current folder, as
rich text that word processors read.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # quorvane_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quorvane.example)
# The shared libraries as dpkg-shlibdeps finds them, and the face the window is laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
