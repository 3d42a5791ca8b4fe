# The Debian package, built by CPack (packaging/build-deb). Its dependencies are the real
# Debian runtime packages: the libraries through dpkg-shlibdeps, and what the program loads
# without linking: the fonts its drawing asks for and Qt's Russian translations.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvarelon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kvarelon")
set(CPACK_PACKAGE_CONTACT "Kvarelon developers <kvarelon@kvarelon.ru>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fontconfig, fonts-liberation2, fonts-dejavu-core, fonts-dejavu-extra, fonts-roboto-unhinted, fonts-wine, qt6-translations-l10n")
# Qt's Wayland platform: without it a Wayland desktop runs the program through XWayland, where
# the window has no application ID.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "biorhythm calculator: critical days and compatibility")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kvarelon draws, for one person and a year, a table of twelve months by
31 days with a flag at every moment when the physical, emotional or
intellectual rhythm crosses zero, and for two people the days on which
their rhythms lie in opposite halves. People are kept in birth-date
lists; charts are saved as BMP, JPEG or PDF or printed, and critical
days are exported as iCalendar files. The interface is in Russian.")

# The copyright and licence, for every install.
set(KVARELON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kvarelon)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${KVARELON_DOC_DIR})

# What only the Debian package holds, for Debian's tools: the package's changelog and what
# lintian is told. The component is left out of "cmake --install" and put into the package.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  COMMAND ${GZIP_PROGRAM} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.Debian.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
add_custom_target(kvarelon_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${KVARELON_DOC_DIR}
  COMPONENT debian EXCLUDE_FROM_ALL)
# The example list is Windows-1251, as every list file is: lintian is told that this is meant.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kvarelon
  COMPONENT debian EXCLUDE_FROM_ALL)
# One package of everything "cmake --install" installs, and the Debian component.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/" "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

# cpack fails, rather than writing a package whose Depends names no library, when the tools
# that find the libraries are missing.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack-checks.cmake)

include(CPack)
