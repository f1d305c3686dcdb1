# `cpack -G DEB` in the build folder makes fmcps_<version>_<arch>.deb from the
# install rules. Its dependencies are computed from the installed programs.
set(FMCPS_MAINTAINER "fmcps maintainers <maintainers@fmcps.invalid>"
    CACHE STRING "Maintainer named in the Debian package (Name <address>)")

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
# The summary above is the first line of the package's description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
fmcps reads the 4096-byte memory of a handheld FM radio over a USB-serial
cable, edits its 99 channels (frequencies, CTCSS/DCS tones, bandwidth, scan,
power, busy-channel lockout) and its whole-radio functions, and writes it back.
The memory is kept in .dat files. The interface is in English or Chinese.
Also included: fmcps-cli, which shows, exports and imports data files and
reads and writes radios without a window, and fmcps-radiosim, a virtual
radio on a pseudo-terminal for trying the program without a radio.]=])

include(CPack)
