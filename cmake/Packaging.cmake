# Packages of the build: a Debian package of the Linux program (cpack -G DEB), and on Windows a
# zip of the program files with the README (cpack -G ZIP) and an installer of the same files
# (the target setup). scripts/package makes them all.
set(CPACK_PACKAGE_NAME "sektorwerk")
set(CPACK_PACKAGE_VENDOR "Sektorwerk")
# The address the project's maintainers work under, with the name the program credits.
set(CPACK_PACKAGE_CONTACT "Sektorwerk-Projekt <maintainers@users.noreply.c-seed-b7288d3a.example>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "writes files into GTA3 archives in place, with backups to undo it")
# One string, in lines of Debian's width: the parts of a plain set() would be joined as a list,
# with ";" between them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Sektorwerk writes model and texture files into the .img/.dir archive pairs of\n"
    "the PC game GTA3, each into the slot of the entry of the same name, and keeps\n"
    "the replaced bytes in a backup set beside the archive that its second window\n"
    "writes back. sektorwerk-cli runs the same jobs from a terminal.")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_OUTPUT_FILE_PREFIX "${PROJECT_SOURCE_DIR}/dist")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_SECTION "utils")  # a tool for a game's files, not a game
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt and C++ libraries it links, as dependencies
# Besides the libraries: the sans-serif whose metrics let the windows' texts fit their bounds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

if(WIN32)
  # The zip holds one folder, Sektorwerk-VERSION, with the program files and the README beside
  # them, nothing else: unpacked anywhere, it puts nothing else beside what is there. The
  # README is README.txt there, with Windows' line ends and a byte-order mark, so that a
  # double click opens it in Notepad with its umlauts right, also on Windows 7.
  file(READ "${PROJECT_SOURCE_DIR}/README.md" readme)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  string(ASCII 239 187 191 byte_order_mark)
  file(WRITE "${PROJECT_BINARY_DIR}/README.txt.new" "${byte_order_mark}${readme}")
  configure_file("${PROJECT_BINARY_DIR}/README.txt.new" "${PROJECT_BINARY_DIR}/README.txt" COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/README.md")
  install(FILES "${PROJECT_BINARY_DIR}/README.txt" DESTINATION .)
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
  # What Debian asks of a package's documentation: in /usr/share/doc/sektorwerk the README, the
  # changelog and the copyright file (cmake/debian/), and a manual page for each program
  # (docs/man/), all but the copyright compressed with gzip -9n (no name, no time stamp).
  include(GNUInstallDirs)
  find_program(SEKTORWERK_GZIP gzip REQUIRED)
  set(docs ${PROJECT_BINARY_DIR}/package-docs)
  set(compressed)
  foreach(source README.md cmake/debian/changelog docs/man/sektorwerk.1 docs/man/sektorwerk-cli.1)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${docs}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${docs}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${docs}/${name}
      COMMAND ${SEKTORWERK_GZIP} -9nf ${docs}/${name}
      DEPENDS ${PROJECT_SOURCE_DIR}/${source}
      VERBATIM)
    list(APPEND compressed ${docs}/${name}.gz)
  endforeach()
  add_custom_target(package_docs ALL DEPENDS ${compressed})
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/sektorwerk)
  install(FILES ${docs}/README.md.gz ${docs}/changelog.gz
                ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
          DESTINATION ${doc_dir})
  foreach(program sektorwerk sektorwerk-cli)
    if(TARGET ${program})
      install(FILES ${docs}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
  endforeach()
endif()
include(CPack)
