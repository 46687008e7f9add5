# Packages of the build: a Debian package of the Linux program (cpack -G DEB), and on Windows a
# zip of the program files with the README (cpack -G ZIP) and an installer of the same files
# (the target setup). scripts/package makes them all.
set(CPACK_PACKAGE_NAME "sektorwerk")
set(CPACK_PACKAGE_VENDOR "Sektorwerk")
set(CPACK_PACKAGE_CONTACT "Sektorwerk <sektorwerk@localhost>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Writes replacement files into GTA3 archives in place, with backups it can write back")
# One string: the parts of a plain set() would be joined as a list, with ";" between them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sektorwerk writes model and texture files into the .img/.dir archive pairs of the PC game "
    "GTA3, each into the slot of the entry of the same name, and keeps the replaced bytes in a "
    "backup set beside the archive that its second window writes back.")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_OUTPUT_FILE_PREFIX "${PROJECT_SOURCE_DIR}/dist")

set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt and C++ libraries it links, as dependencies
# Besides the libraries: the sans-serif whose metrics let the windows' texts fit their bounds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

if(WIN32)
  # The zip holds one folder, Sektorwerk-VERSION, with the program files and the README beside
  # them, nothing else: unpacked anywhere, it puts nothing else beside what is there.
  install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "sektorwerk-${PROJECT_VERSION}-windows-x64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/Sektorwerk-${PROJECT_VERSION}")

  # The installer (cmake --build BUILD --target setup), made with makensis (Debian's nsis) from
  # the same files the zip holds, into dist/ beside it.
  find_program(SEKTORWERK_MAKENSIS makensis)
  if(SEKTORWERK_MAKENSIS AND TARGET sektorwerk AND TARGET sektorwerk-cli)
    set(SETUP_FILES ${PROJECT_BINARY_DIR}/setup-files)
    set(SETUP_ICON ${PROJECT_BINARY_DIR}/ui/sektorwerk.ico)
    set(SETUP_OUTPUT ${CPACK_OUTPUT_FILE_PREFIX}/${CPACK_PACKAGE_FILE_NAME}-setup.exe)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/sektorwerk-setup.nsi.in sektorwerk-setup.nsi @ONLY)
    add_custom_target(setup
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${SETUP_FILES}
      COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${SETUP_FILES}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CPACK_OUTPUT_FILE_PREFIX}
      COMMAND ${SEKTORWERK_MAKENSIS} -V2 -WX -INPUTCHARSET UTF8
              ${PROJECT_BINARY_DIR}/sektorwerk-setup.nsi
      COMMENT "Making ${SETUP_OUTPUT}"
      VERBATIM)
    add_dependencies(setup sektorwerk sektorwerk-cli)
  endif()
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
