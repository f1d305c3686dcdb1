# `cpack -G DEB` in the build folder makes fmcps_<version>_<arch>.deb from the
# install rules. Its dependencies are computed from the installed programs.
set(FMCPS_MAINTAINER "fmcps maintainers <maintainers@fmcps.invalid>"
    CACHE STRING "Maintainer named in the Debian package (Name <address>)")

# The software-centre entry (AppStream), named by its component id.
set(FMCPS_APPSTREAM_ID org.fmcps.fmcps)
# Its release date (YYYY-MM-DD) from the changelog's time of the release.
string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" release_day "${FMCPS_RELEASE_TIME}")
set(release_year ${CMAKE_MATCH_3})
set(release_month ${CMAKE_MATCH_2})
math(EXPR release_dd "${CMAKE_MATCH_1} + 100")    # two digits: 7 -> 107 -> 07
string(SUBSTRING "${release_dd}" 1 2 release_dd)
set(month_numbers Jan 01 Feb 02 Mar 03 Apr 04 May 05 Jun 06 Jul 07 Aug 08 Sep 09 Oct 10 Nov 11 Dec 12)
list(FIND month_numbers "${release_month}" month_index)
math(EXPR month_index "${month_index} + 1")
list(GET month_numbers ${month_index} release_month)
set(FMCPS_RELEASE_DATE "${release_year}-${release_month}-${release_dd}")
configure_file(${PROJECT_SOURCE_DIR}/src/app/fmcps.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/package/${FMCPS_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/${FMCPS_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package's documents in /usr/share/doc/fmcps: the licence in Debian's
# machine-readable copyright format, and the changelog, compressed without a
# time stamp as Debian installs it (a native package's is changelog.gz).
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright ${CMAKE_BINARY_DIR}/package/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
    add_custom_command(
        OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
        COMMAND ${GZIP_PROGRAM} -9 -n -k -f changelog
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package
        DEPENDS ${CMAKE_BINARY_DIR}/package/changelog
        VERBATIM)
    add_custom_target(fmcps_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
    install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
    install(FILES ${CMAKE_BINARY_DIR}/package/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${CMAKE_BINARY_DIR}/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME fmcps)
set(CPACK_PACKAGE_VENDOR "fmcps")
set(CPACK_PACKAGE_CONTACT "${FMCPS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for a handheld two-way FM radio")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FMCPS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the libraries the programs link: Qt's platform plugins (the window
# on X11) and Qt's own translations (its dialogs in Chinese). A Chinese font
# shows and prints the Chinese interface.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
# The summary above is the first line of the package's description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
fmcps reads the 4096-byte memory of a handheld FM radio over a USB-serial
cable, edits its 99 channels (frequencies, CTCSS/DCS tones, bandwidth, scan,
power, busy-channel lockout) and its whole-radio functions, and writes it back.
The memory is kept in .dat files. The interface is in English or Chinese, with
a user guide in both, and the channel list can be printed or saved as PDF.
Also included: fmcps-cli, which shows, exports, imports and prints data files
and reads and writes radios without a window, and fmcps-radiosim, a virtual
radio on a pseudo-terminal for trying the program without a radio.]=])

include(CPack)
