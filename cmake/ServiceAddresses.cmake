# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The service's addresses are build settings, checked here so that a malformed
# value fails at configure time rather than as odd requests at run time.
#
# Run as a script (cmake -DPINDREL_PAGE_ROOT=... -P ServiceAddresses.cmake) it
# only checks the values it is given, which is how the tests exercise it.

set(PINDREL_PAGE_ROOT "http://pan.pindrel.invalid" CACHE STRING
    "Scheme, host and optional port of the service's file and folder pages")
set(PINDREL_LINK_ROOT "http://down.pindrel.invalid" CACHE STRING
    "Scheme, host and optional port of the download links")
set(PINDREL_FOLDER_CODE "f0123456789" CACHE STRING
    "Code of the folder page that opens every link list (f and ten lower-case hex digits)")

# A root is http or https, a host of dot-separated labels and an optional port:
# no path, query, user or trailing slash.
function(pindrel_check_root setting)
  set(value "${${setting}}")
  set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
  set(form "^https?://${label}(\\.${label})*(:([0-9]+))?$")
  if(value MATCHES "${form}")
    set(port "${CMAKE_MATCH_5}")
    if(port STREQUAL "" OR (port GREATER 0 AND port LESS 65536))
      return()
    endif()
  endif()
  message(FATAL_ERROR
    "${setting} is \"${value}\": it must be a scheme (http or https), a host and an "
    "optional port from 1 to 65535, with no path and no trailing slash, for example "
    "http://pan.example.com or http://127.0.0.1:8080")
endfunction()

function(pindrel_check_folder_code setting)
  set(hex "[0-9a-f]")
  if(NOT "${${setting}}" MATCHES "^f${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}$")
    message(FATAL_ERROR
      "${setting} is \"${${setting}}\": it must be the letter f followed by ten "
      "lower-case hexadecimal digits, for example f0123456789")
  endif()
endfunction()

pindrel_check_root(PINDREL_PAGE_ROOT)
pindrel_check_root(PINDREL_LINK_ROOT)
pindrel_check_folder_code(PINDREL_FOLDER_CODE)

if(CMAKE_SCRIPT_MODE_FILE)
  message(STATUS "Service addresses are well formed")
  return()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/service_addresses.h.in
               ${CMAKE_BINARY_DIR}/generated/service_addresses.h @ONLY)
add_library(pindrel_service_addresses INTERFACE)
target_include_directories(pindrel_service_addresses INTERFACE ${CMAKE_BINARY_DIR}/generated)
