# What `cmake --install` puts where (GNUInstallDirs, under
# CMAKE_INSTALL_PREFIX and DESTDIR), and the .deb package CPack makes of it.
include(GNUInstallDirs)

set(skeinly_docdir ${CMAKE_INSTALL_DATADIR}/doc/skeinly)

install(TARGETS skeinly skeinly-scan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where the built skeinly-scan is, for scripts/check-install.sh to compare
# the installed one with.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/skeinly-scan-path.txt
     CONTENT "$<TARGET_FILE:skeinly-scan>\n")
install(FILES data/skeinly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/icons/skeinly.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES data/icons/${size}x${size}/skeinly.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# Found through $XDG_DATA_DIRS when the user has no template of their own.
install(FILES data/NEWDOC.HTM DESTINATION ${CMAKE_INSTALL_DATADIR}/Vantrel)
# Where bash-completion looks for a command's completion, under the prefix
# (it searches $XDG_DATA_DIRS, /usr/local/share among them).
install(FILES data/completion/skeinly data/completion/skeinly-scan
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md DESTINATION ${skeinly_docdir})
install(FILES LICENSE DESTINATION ${skeinly_docdir} RENAME copyright)

# Manual pages and the changelog are installed compressed, as Debian wants
# them (gzip -n: no name or time stamp, so the package is reproducible).
set(gz_files "")
foreach(page skeinly skeinly-scan)
  configure_file(docs/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  list(APPEND gz_files ${CMAKE_BINARY_DIR}/man/${page}.1)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(data/changelog ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
list(APPEND gz_files ${CMAKE_BINARY_DIR}/doc/changelog)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${skeinly_docdir})
set(gz_outputs "")
foreach(file ${gz_files})
  add_custom_command(OUTPUT ${file}.gz
                     COMMAND gzip -9 -n -c ${file} > ${file}.gz
                     DEPENDS ${file} VERBATIM)
  list(APPEND gz_outputs ${file}.gz)
endforeach()
add_custom_target(skeinly_compressed_docs ALL DEPENDS ${gz_outputs})

# cpack -G DEB in the build folder: skeinly_VERSION_ARCH.deb, its Depends
# taken from the built programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skeinly)
set(CPACK_PACKAGE_VENDOR "The Skeinly developers")
set(CPACK_PACKAGE_CONTACT "The Skeinly developers <skeinly@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "check and edit the links and images of a local web site")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Skeinly is a desktop tool for the author of a small web site kept as files
on a local disk. A click on an HTML document lists every distinct link and
image of it once, each with a status that says whether the local file
exists; buttons then open the document in an editor or browser, estimate
its transfer time, show and edit images and their tags, and make a new
document from a template for a missing link.

The package also holds skeinly-scan, the same check on the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's X11 platform
# plugin, the fonts the windows are laid out with, and libcurl and libidn2,
# which the remote checks load at their first use.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, libcurl4, libidn2-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
