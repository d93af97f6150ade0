# Desktop integration files and the Debian package.
#
# `cmake --install <build> --prefix <p>` lays out <p>/bin/cirrovane, the city list in
# <p>/share/cirrovane (installed by src/cities, where LocationsFilePath() looks beside ../bin),
# the desktop entry, the AppStream metainfo and the icon in the hicolor theme. `cpack` in the
# build folder turns the same tree, under /usr, into a .deb.

set(CIRROVANE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The executable links only the system's libraries; the $ORIGIN/../lib search path that
# qt_standard_project_setup() gives installed targets would only be a stray RUNPATH.
set_property(TARGET cirrovane PROPERTY INSTALL_RPATH "")

install(FILES ${CIRROVANE_PACKAGING_DIR}/cirrovane.desktop DESTINATION share/applications)
install(FILES ${CIRROVANE_PACKAGING_DIR}/example.melkora.cirrovane.metainfo.xml
        DESTINATION share/metainfo)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/cirrovane-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME cirrovane.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/cirrovane.svg
        DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cirrovane)
set(CPACK_PACKAGE_VENDOR Melkora)
set(CPACK_PACKAGE_CONTACT "Melkora <cirrovane@melkora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weather reports for up to six U.S. cities")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Cirrovane fetches the weather reports of up to six chosen U.S. cities\n"
    "and shows their current conditions in one window, with the day-by-day\n"
    "forecast, the full report text and special weather statements on\n"
    "request, and a notification-area icon with the first city's summary.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://melkora.example/cirrovane/)
# The Qt 6 runtime the executable links (Svg draws the icon), and the platform plugins
# without which no window can open. Qt keeps binary compatibility upwards within 6.x, so
# the version built against is the floor.
set(_qt_floor "(>= ${Qt6_VERSION})")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 ${_qt_floor}, libqt6gui6 ${_qt_floor}, libqt6widgets6 ${_qt_floor}, libqt6network6 ${_qt_floor}, libqt6svg6 ${_qt_floor}, qt6-qpa-plugins ${_qt_floor}")
unset(_qt_floor)
include(CPack)
