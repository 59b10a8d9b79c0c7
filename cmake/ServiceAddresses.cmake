# The service's addresses are build settings, checked here so that a malformed
# value fails at configure time rather than as odd requests at run time.

set(PINDREL_PAGE_ROOT "http://pan.pindrel.invalid" CACHE STRING
    "Scheme, host and optional port of the service's file and folder pages")
set(PINDREL_LINK_ROOT "http://down.pindrel.invalid" CACHE STRING
    "Scheme, host and optional port of the service's download links")
set(PINDREL_FOLDER_CODE "f0123456789" CACHE STRING
    "Code of the folder page that opens every link list (f and ten lower-case hex digits)")

# A root is http or https, a host and an optional port: no path, query or trailing slash.
set(_pindrel_root_form "^https?://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?$")
foreach(_setting PINDREL_PAGE_ROOT PINDREL_LINK_ROOT)
  if(NOT "${${_setting}}" MATCHES "${_pindrel_root_form}")
    message(FATAL_ERROR
      "${_setting} is \"${${_setting}}\": it must be a scheme (http or https), a host and an "
      "optional port, with no path and no trailing slash, for example http://pan.example.com")
  endif()
endforeach()
if(NOT PINDREL_FOLDER_CODE MATCHES "^f[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
  message(FATAL_ERROR
    "PINDREL_FOLDER_CODE is \"${PINDREL_FOLDER_CODE}\": it must be the letter f followed by "
    "ten lower-case hexadecimal digits, for example f0123456789")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/service_addresses.h.in
               ${CMAKE_BINARY_DIR}/generated/service_addresses.h @ONLY)
add_library(pindrel_service_addresses INTERFACE)
target_include_directories(pindrel_service_addresses INTERFACE ${CMAKE_BINARY_DIR}/generated)
