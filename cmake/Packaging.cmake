# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installing and packaging: where `cmake --install` puts Pindrel's files
# (GNUInstallDirs paths, so a prefix or DESTDIR moves them all) and the Debian
# package that CPack builds from the same rules.
#
# Included by the top-level CMakeLists.txt after src/, whose targets it uses.

include(GNUInstallDirs)
# Directories that installing makes get one mode whatever the umask, so that
# the package does not depend on who builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The version that the window title shows and the package carries: the
# project's, written into a header so that both read it from one place.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/app_version.h @ONLY CONTENT [[
#pragma once

// Generated from the project's version in the top-level CMakeLists.txt; edit
// that, not this file.

#include <QStringView>

namespace app_version {

/// The version shown in the window title; the Debian package carries the same.
inline constexpr QStringView number = u"@PROJECT_VERSION@";

} // namespace app_version
]])
add_library(pindrel_app_version INTERFACE)
target_include_directories(pindrel_app_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(pindrel_main_window PRIVATE pindrel_app_version)

set(PINDREL_APP_ID "org.pindrel.pindrel")
set(PINDREL_SCREENSHOT_URL "https://pindrel.invalid/screenshot.png" CACHE STRING
    "Web address of docs/screenshot.png as published, for software centres")
set(PINDREL_SCREENSHOT_2X_URL "" CACHE STRING
    "Web address of docs/screenshot@2x.png as published; empty: beside PINDREL_SCREENSHOT_URL")
if(NOT PINDREL_SCREENSHOT_2X_URL)
  if(NOT PINDREL_SCREENSHOT_URL MATCHES "\\.png$")
    message(FATAL_ERROR "PINDREL_SCREENSHOT_URL does not end in .png, so the address of "
                        "screenshot@2x.png beside it is unknown: set PINDREL_SCREENSHOT_2X_URL")
  endif()
  string(REGEX REPLACE "\\.png$" "@2x.png" PINDREL_SCREENSHOT_2X_URL ${PINDREL_SCREENSHOT_URL})
endif()
# The project's own address: the package's maintainer, the upstream contact of
# the copyright file and the signature of the changelog's entries, which take
# it from here. Until the project has a home of its own it is a placeholder
# under the reserved example.org, which reaches no one.
set(PINDREL_CONTACT_ADDRESS "developers@pindrel.example.org" CACHE STRING
    "The project's mail address, which the package names as its maintainer and upstream contact")
if(NOT PINDREL_CONTACT_ADDRESS MATCHES "^[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
  message(FATAL_ERROR "PINDREL_CONTACT_ADDRESS \"${PINDREL_CONTACT_ADDRESS}\" is not a mail "
                      "address such as developers@pindrel.example.org")
endif()
set(PINDREL_CONTACT "The Pindrel developers <${PINDREL_CONTACT_ADDRESS}>")

# The newest entry of packaging/changelog names the package's revision of this
# version and the release's date, which the metainfo and the man page show.
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^pindrel \\(${PROJECT_VERSION}-([0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not for version "
                      "${PROJECT_VERSION}; add one for it")
endif()
set(PINDREL_PACKAGE_REVISION ${CMAKE_MATCH_1})
# Its trailer's date, as in "Tue, 22 Dec 2026 00:00:00 +0000", as 2026-12-22.
file(STRINGS ${changelog} newest_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT newest_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "packaging/changelog: no date in the newest entry's trailer "
                      "\"${newest_trailer}\"")
endif()
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
math(EXPR day "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(PINDREL_RELEASE_DATE ${year}-${month}-${day})

configure_file(${PROJECT_SOURCE_DIR}/packaging/${PINDREL_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${PINDREL_APP_ID}.metainfo.xml @ONLY)
# The man page names the agent as its XML does; a "-" in a name must not
# become a hyphen.
foreach(name SERVICE PATH INTERFACE METHOD)
  string(REPLACE "-" "\\-" PINDREL_AGENT_${name}_ROFF "${PINDREL_AGENT_${name}}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/pindrel.1.in ${CMAKE_BINARY_DIR}/packaging/pindrel.1
               @ONLY)

# The man page and the changelog go compressed, as Debian wants them: at the
# highest level and with no name or time in the gzip header, so that the same
# text gives the same bytes.
function(pindrel_gzip input output)
  execute_process(COMMAND gzip -9 --no-name --stdout ${input} OUTPUT_FILE ${output}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
pindrel_gzip(${CMAKE_BINARY_DIR}/packaging/pindrel.1 ${CMAKE_BINARY_DIR}/packaging/pindrel.1.gz)
# The changelog and the copyright file name the project's address.
configure_file(${changelog} ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/copyright
               @ONLY)
pindrel_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

# The installed program: its GOT read-only once it is loaded (-z relro with
# -z now, which binds every symbol at start), and no RUNPATH, since Qt's
# project set-up adds $ORIGIN paths for libraries that Pindrel does not install.
target_link_options(pindrel PRIVATE LINKER:-z,relro LINKER:-z,now)
set_target_properties(pindrel PROPERTIES INSTALL_RPATH "")
install(TARGETS pindrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A plain strip (cpack, cmake --install --strip) keeps the compiler's .comment
# and the .note section; drop them as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:pindrel>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PINDREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PINDREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pindrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence and the package's history, where Debian looks for them. The
# revision makes this an upstream version packaged, so the history is the
# package's own changelog.Debian.
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pindrel)

# The window's own icon images, under the name the .desktop file gives.
set(icons ${PROJECT_SOURCE_DIR}/src/main_window/icons)
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 16 32 48 64)
  install(FILES ${icons}/pindrel-${size}.png
          DESTINATION ${hicolor}/${size}x${size}/apps RENAME pindrel.png)
endforeach()
install(FILES ${icons}/pindrel.svg DESTINATION ${hicolor}/scalable/apps)

# Introspection data of the agent that Pindrel calls, named after its
# interface as D-Bus tools look it up.
install(FILES ${PINDREL_AGENT_XML}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces
        RENAME ${PINDREL_AGENT_INTERFACE}.xml)

# The Debian package: pindrel_<version>_<arch>.deb. Its library dependencies
# come from the binary (dpkg-shlibdeps, in dpkg-dev); what Qt loads at run time
# without linking it is named by hand: the platform plugins, Qt's Chinese texts
# and a font with Chinese glyphs. libcurl is asked for at the release the page
# fetch is built for (CURLOPT_QUICK_EXIT, so that 取消 never waits for a name
# being resolved), later than the symbols the library scan sees.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pindrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PINDREL_PACKAGE_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "picks share codes out of pasted text and downloads them in one batch")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PINDREL_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_PACKAGE_DESCRIPTION
    "Pindrel turns a pasted forum post or chat log into a batch of downloads on a
cloud file-sharing service: it picks the share codes out, removes repeats,
looks each code's file page up and hands one link list to the service's
download agent over D-Bus. Its window is in Simplified Chinese.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4 (>= 7.87.0), qt6-qpa-plugins, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)

if(PINDREL_BUILD_TESTS)
  add_subdirectory(tests/packaging)
endif()
