# "cpack -G DEB" in a build folder: korvalo_<version>_<arch>.deb. Its Depends come from
# dpkg-shlibdeps (Debian's file and dpkg-dev) plus the Qt plugins the program loads at run time,
# which dpkg-shlibdeps cannot see: the SQLite driver of the archive (PostgreSQL's is
# recommended, for a site archive) and the fonts the screen and the printouts ask for
# (Liberation Sans, DejaVu Sans, WenQuanYi Micro Hei for CJK text). The platform and print
# plugins ship in libqt6gui6 and libqt6printsupport6, which the libraries bring. No maintainer scripts: Debian's triggers
# update the desktop, MIME and icon caches.
set(CPACK_PACKAGE_NAME korvalo)
set(CPACK_PACKAGE_VENDOR "The Korvalo developers")
set(CPACK_PACKAGE_CONTACT "Korvalo Developers <maintainers@korvalo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read, chart and print temperature and humidity recorders")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvalo links to stand-alone temperature and humidity recorders on a serial\n\
port, downloads their samples and shows them as charts, data sheets and\n\
statistics. It saves data files, exports text, Word and Excel files, prints\n\
reports and graphs, changes the recorder's settings and monitors it live with\n\
alarms. korvalo-cli does the same for scripts; korvalo-sim simulates a\n\
recorder.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, fonts-liberation, fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")

# /etc/pam.d/korvalo is the administrator's to change: a conffile.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_GENERATOR DEB)
include(CPack)
