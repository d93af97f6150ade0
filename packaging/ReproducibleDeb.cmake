# Run by cpack after it has written the packages (CPACK_POST_BUILD_SCRIPTS). CPack's DEB
# generator dates each file of a package by its time in the staging tree, and the control
# files, the ar members and the gzip headers by the time of packing, so two builds of one
# commit would differ in their dates alone. Each package is unpacked and built again by
# dpkg-deb from the same files, every date set to SOURCE_DATE_EPOCH (by default the date of
# the newest changelog entry): dpkg-deb sorts the files, owns them by root and writes the
# archives without any other time or name.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
    set(epoch "${CPACK_CIRROVANE_CHANGELOG_EPOCH}")
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no SOURCE_DATE_EPOCH and no changelog date: '${epoch}'")
endif()
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND find "${tree}" -exec touch --no-dereference "--date=@${epoch}" {} +
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "SOURCE_DATE_EPOCH=${epoch}"
                            dpkg-deb --root-owner-group -Zgzip -z9 --build "${tree}" "${deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
