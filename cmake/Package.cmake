# The Debian package, built by CPack in a build configured with the prefix the
# program runs from (-DCMAKE_INSTALL_PREFIX=/usr): pirolan_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pirolan)
# All four parts: the version the Windows version record carries too.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Pirolan)
set(CPACK_PACKAGE_CONTACT "Pirolan <pakete@pirolan.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Startseitenkonfigurator: eine Startseite aus einer Liste von Webseiten")
set(CPACK_PACKAGE_DESCRIPTION [[
Pirolan führt eine Liste von Webseiten-Adressen und baut daraus eine lokale
Startseite, die jede Seite der Liste in einem eigenen Rahmen zeigt, und macht
sie für den angemeldeten Benutzer zur Startseite von Firefox und der Browser
der Chromium-Familie (Chromium, Google Chrome, Brave, Microsoft Edge,
Vivaldi). Liste und Startseite liegen im Datenordner des Benutzers,
~/.local/share/pirolan/.]])
# The program knows it is installed by the folder it runs from: the package
# must put it where this build expects it.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl, the sites' fetch, comes in through the shared library dependencies.
# The layouts name Arial and Verdana, which fontconfig maps to these; the start
# page is set in Firefox (or Chromium); Qt's own texts come in German from its
# translations; the sites' certificates are checked against the system's.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n, firefox-esr | firefox | chromium, ca-certificates")

include(CPack)
