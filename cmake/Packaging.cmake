# Installing and packaging: where `cmake --install` puts Pindrel's files
# (GNUInstallDirs paths, so a prefix or DESTDIR moves them all) and the Debian
# package that CPack builds from the same rules.
#
# Included by the top-level CMakeLists.txt after src/, whose targets it uses.

include(GNUInstallDirs)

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
# The project's own address, the one its commits are made under.
set(PINDREL_PACKAGE_MAINTAINER
    "The Pindrel developers <maintainers@users.noreply.c-seed-3b5f3045.example>" CACHE STRING
    "The Debian package's Maintainer field")

configure_file(${PROJECT_SOURCE_DIR}/packaging/${PINDREL_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${PINDREL_APP_ID}.metainfo.xml @ONLY)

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
install(FILES ${PROJECT_SOURCE_DIR}/docs/download-agent.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces
        RENAME UDiskAgent.UDiskAgentObj.xml)

# The Debian package: pindrel_<version>_<arch>.deb. Its library dependencies
# come from the binary (dpkg-shlibdeps, in dpkg-dev); what Qt loads at run time
# without linking it is named by hand: the platform plugins, Qt's Chinese texts
# and a font with Chinese glyphs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pindrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "picks share codes out of pasted text and downloads them in one batch")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PINDREL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_PACKAGE_DESCRIPTION
    "Pindrel turns a pasted forum post or chat log into a batch of downloads on a
cloud file-sharing service: it picks the share codes out, removes repeats,
looks each code's file page up and hands one link list to the service's
download agent over D-Bus. Its window is in Simplified Chinese.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)

if(PINDREL_BUILD_TESTS)
  add_subdirectory(tests/packaging)
endif()
