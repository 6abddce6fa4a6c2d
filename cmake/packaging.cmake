# Installation and the Debian package.
#
# ovantic_install_program(TARGET) installs a program with its man page; the man page is made
# from docs/TARGET.1.in, where @PROJECT_VERSION@ and @OVANTIC_RELEASE_DATE@ stand for the
# version and the day of the release. `cpack -G DEB` in the build tree makes the package,
# the target `dist` the source tarball.
include(GNUInstallDirs)

find_program(OVANTIC_GZIP gzip)

# Configures TEMPLATE into the build tree as NAME and installs it into DESTINATION, as
# NAME.gz when gzip is at hand (maximum compression, no name or time stamp, so the same
# sources give the same bytes).
function(ovantic_install_configured template name destination)
  set(file ${PROJECT_BINARY_DIR}/share/${name})
  configure_file(${template} ${file} @ONLY)
  if(OVANTIC_GZIP)
    execute_process(COMMAND ${OVANTIC_GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz
                    COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${file}.gz DESTINATION ${destination})
  else()
    install(FILES ${file} DESTINATION ${destination})
  endif()
endfunction()

function(ovantic_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  ovantic_install_configured(${PROJECT_SOURCE_DIR}/docs/${target}.1.in ${target}.1
                             ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# The release day as a change log writes it ("Tue, 22 Dec 2026 00:00:00 +0000"); the day
# of the week by Sakamoto's method.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date_ok
       "${OVANTIC_RELEASE_DATE}")
if(NOT date_ok)
  message(FATAL_ERROR "OVANTIC_RELEASE_DATE must be YYYY-MM-DD: ${OVANTIC_RELEASE_DATE}")
endif()
math(EXPR month "${CMAKE_MATCH_2}")  # without a leading zero
set(day ${CMAKE_MATCH_3})
set(year ${CMAKE_MATCH_1})
if(month LESS 3)
  math(EXPR year "${year} - 1")
endif()
math(EXPR month_index "${month} - 1")
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_offsets ${month_index} month_offset)
math(EXPR weekday
     "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${month_offset} + ${day}) % 7")
list(GET weekday_names ${weekday} weekday_name)
list(GET month_names ${month_index} month_name)
set(OVANTIC_CHANGELOG_DATE
    "${weekday_name}, ${day} ${month_name} ${CMAKE_MATCH_1} 00:00:00 +0000")

set(CPACK_PACKAGE_NAME ovantic)
set(CPACK_PACKAGE_CONTACT "ovantic maintainers <maintainers@ovantic.invalid>")

# The change log and the copyright notice that every Debian package carries.
ovantic_install_configured(${PROJECT_SOURCE_DIR}/docs/changelog.in changelog
                           ${CMAKE_INSTALL_DOCDIR})
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${license}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REGEX REPLACE "\n" "\n " terms "${terms}")
file(WRITE ${PROJECT_BINARY_DIR}/share/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ovantic
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: 2026 the ovantic authors
License: Expat
 ${terms}
")
install(FILES ${PROJECT_BINARY_DIR}/share/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
"ovantic designs a loudspeaker enclosure for one woofer from three of its
small-signal parameters: Qts, Vas (in cubic feet) and Fs (in hertz).

For a closed box it gives the box volume for a wanted Qtc, or the Qtc for a
wanted volume, filled with damping material or not, together with the
resonance Fc, the cut-off F3 and the response ripple.

For a vented box it gives the alignment that suits the driver's Qts (box
volume, cut-off, vent tuning, reference efficiencies and ripple), works it
out again for any new box volume or cut-off, and gives the vent length for
each vent diameter tried.

It is a text-console program that asks its questions one at a time and
works the same at a terminal and from a script whose replies are piped in.

A companion command, ovantic-response, works out the same designs from its
command line, closed and vented side by side, and writes their frequency
response (level, phase and group delay) as a CSV table, as JSON or as an SVG
picture. From a driver's full parameters or a TOML driver file it also gives
the SPL at a drive level, the cone's excursion, the vents' air speed, the
maximum level and the impedance; the classical vented alignments by name;
and the box to build: gross volume, dimensions, cut list and vent fit.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)

# The source tarball, ovantic-VERSION.tar.gz in the build tree: exactly the files that git
# tracks, as committed, by construction.
find_package(Git QUIET)
if(GIT_FOUND)
  add_custom_target(dist
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
            --prefix=ovantic-${PROJECT_VERSION}/
            -o ${PROJECT_BINARY_DIR}/ovantic-${PROJECT_VERSION}.tar.gz HEAD
    COMMENT "Source tarball ovantic-${PROJECT_VERSION}.tar.gz of the committed files"
    VERBATIM)
endif()
