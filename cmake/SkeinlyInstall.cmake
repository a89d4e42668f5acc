# What `cmake --install` puts where (GNUInstallDirs, under
# CMAKE_INSTALL_PREFIX and DESTDIR), and the two .deb packages CPack makes of
# it: skeinly-scan (component "scan": the command line, its manual page,
# no window system) and skeinly (component "desktop": everything else),
# which depends on it.
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME desktop)
set(skeinly_docdir ${CMAKE_INSTALL_DATADIR}/doc/skeinly)
set(skeinly_scan_docdir ${CMAKE_INSTALL_DATADIR}/doc/skeinly-scan)

install(TARGETS skeinly skeinly-fix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS skeinly-scan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT scan)
# Where the built skeinly-scan is, for scripts/check-install.sh to compare
# the installed one with.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/skeinly-scan-path.txt
     CONTENT "$<TARGET_FILE:skeinly-scan>\n")
install(FILES data/skeinly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/org.skeinly.Skeinly.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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
install(FILES data/completion/skeinly
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES data/completion/skeinly-scan
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT scan)
# The JSON Schema of skeinly-scan --site --format json, which its manual page
# names: data for the report's readers, so not under doc/, which a system
# may leave out.
install(FILES data/schema/skeinly-scan-site.schema.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/skeinly-scan COMPONENT scan)
install(FILES README.md DESTINATION ${skeinly_docdir})
# The README's user part as a page of its own, with the pictures it shows,
# which F1 opens in the browser. Made where the program built in this tree
# finds it too: src/share/doc/skeinly beside src/app, as share/doc/skeinly
# is beside bin/ once installed.
find_program(SKEINLY_CMARK cmark-gfm REQUIRED)
set(skeinly_manual_dir ${CMAKE_BINARY_DIR}/src/share/doc/skeinly)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
file(READ README.md skeinly_readme)
string(FIND "${skeinly_readme}" "\n<!-- developers' part -->" skeinly_user_end)
string(SUBSTRING "${skeinly_readme}" 0 ${skeinly_user_end} skeinly_readme)
string(REGEX MATCHALL "\\(docs/[a-z_]+\\.png\\)" skeinly_manual_pictures
       "${skeinly_readme}")
list(REMOVE_DUPLICATES skeinly_manual_pictures)
set(skeinly_manual_outputs ${skeinly_manual_dir}/manual.html)
add_custom_command(
  OUTPUT ${skeinly_manual_dir}/manual.html
  COMMAND ${CMAKE_COMMAND} -DREADME=${CMAKE_SOURCE_DIR}/README.md
          -DCMARK=${SKEINLY_CMARK} -DOUTPUT=${skeinly_manual_dir}/manual.html
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/make_manual.cmake
  DEPENDS README.md cmake/make_manual.cmake VERBATIM)
foreach(link ${skeinly_manual_pictures})
  string(REGEX REPLACE "^\\((.*)\\)$" "\\1" picture "${link}")
  add_custom_command(
    OUTPUT ${skeinly_manual_dir}/${picture}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${picture}
            ${skeinly_manual_dir}/${picture}
    DEPENDS ${picture} VERBATIM)
  list(APPEND skeinly_manual_outputs ${skeinly_manual_dir}/${picture})
  install(FILES ${skeinly_manual_dir}/${picture} DESTINATION ${skeinly_docdir}/docs)
endforeach()
add_custom_target(skeinly_manual ALL DEPENDS ${skeinly_manual_outputs})
# The program built alone (scripts/start.sh) finds its guide too.
add_dependencies(skeinly skeinly_manual)
install(FILES ${skeinly_manual_dir}/manual.html DESTINATION ${skeinly_docdir})
install(FILES LICENSE DESTINATION ${skeinly_docdir} RENAME copyright)
install(FILES LICENSE DESTINATION ${skeinly_scan_docdir} RENAME copyright COMPONENT scan)

# Manual pages and the changelog are installed compressed, as Debian wants
# them (gzip -n: no name or time stamp, so the package is reproducible).
set(gz_files "")
foreach(page skeinly skeinly-scan skeinly-fix)
  configure_file(docs/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  list(APPEND gz_files ${CMAKE_BINARY_DIR}/man/${page}.1)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/man/skeinly.1.gz
              ${CMAKE_BINARY_DIR}/man/skeinly-fix.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/man/skeinly-scan.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT scan)
configure_file(data/changelog ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
list(APPEND gz_files ${CMAKE_BINARY_DIR}/doc/changelog)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${skeinly_docdir})
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${skeinly_scan_docdir}
        COMPONENT scan)
set(gz_outputs "")
foreach(file ${gz_files})
  add_custom_command(OUTPUT ${file}.gz
                     COMMAND gzip -9 -n -c ${file} > ${file}.gz
                     DEPENDS ${file} VERBATIM)
  list(APPEND gz_outputs ${file}.gz)
endforeach()
add_custom_target(skeinly_compressed_docs ALL DEPENDS ${gz_outputs})

# cpack -G DEB in the build folder: skeinly_VERSION_ARCH.deb and
# skeinly-scan_VERSION_ARCH.deb, the Depends of each taken from its programs
# by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skeinly)
set(CPACK_PACKAGE_VENDOR "The Skeinly developers")
set(CPACK_PACKAGE_CONTACT "The Skeinly developers <skeinly@vantrel.example>")
# The one synopsis of both packages (CPack takes no synopsis per package).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "check the links and images of a local web site")
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION
    "Skeinly is a desktop tool for the author of a small web site kept as files
on a local disk. A click on an HTML document lists every distinct link and
image of it once, each with a status that says whether the local file
exists; buttons then open the document in an editor or browser, estimate
its transfer time, show and edit images and their tags, and make a new
document from a template for a missing link.

The check on the command line, skeinly-scan, is in a package of its own,
which this one depends on.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: Qt's X11 platform
# plugin, the fonts the windows are laid out with, and libcurl and libidn2,
# which the remote checks load at their first use.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL desktop scan)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DESKTOP_DEPENDS scan)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME skeinly)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation, libcurl4, libidn2-0")
set(CPACK_DEBIAN_SCAN_PACKAGE_NAME skeinly-scan)
set(CPACK_DEBIAN_SCAN_PACKAGE_DEPENDS "libcurl4, libidn2-0")
set(CPACK_COMPONENT_SCAN_DESCRIPTION
    "skeinly-scan lists every distinct link and image of an HTML document kept as
a file, each with whether its local target exists, or checks every document
of a site folder at once and reports missing files and anchors, orphans,
images without ALT or size and page weights; remote links are asked over
HTTP and HTTPS on request. It is the check of the Skeinly desktop tool,
without any window system.")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
