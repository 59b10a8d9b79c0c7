# SPDX-FileCopyrightText: 2026 The Pindrel developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The download agent's names come from its introspection data, the one file
# that states them: the object path is the node's name, the interface and the
# method are the interface's and method's names, and the well-known bus name
# is the interface's org.pindrel.WellKnownName annotation. The stand-in
# agents are generated from that file; what cannot use generated
# code (the man page, the demo script, the installed file's name) gets these
# variables:
#
#   PINDREL_AGENT_XML        the file
#   PINDREL_AGENT_SERVICE    well-known bus name
#   PINDREL_AGENT_PATH       object path
#   PINDREL_AGENT_INTERFACE  interface
#   PINDREL_AGENT_METHOD     the method that takes the link list
#   PINDREL_AGENT_SIGNATURE  the types of its arguments, as D-Bus writes them
#
# and C++ gets the bus name, path, interface and method from
# download_agent_contract.h (target pindrel_agent_contract).

# Found from here, as the fuzz build includes this file from a project of its own.
get_filename_component(PINDREL_AGENT_XML ${CMAKE_CURRENT_LIST_DIR}/../docs/download-agent.xml
                       ABSOLUTE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PINDREL_AGENT_XML})
file(READ ${PINDREL_AGENT_XML} agent_xml)
# Comments may quote the names; only the elements count.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" agent_xml "${agent_xml}")

# pindrel_agent_value(VARIABLE WHAT REGEX): the first match's group 1.
function(pindrel_agent_value variable what regex)
  if(NOT agent_xml MATCHES "${regex}")
    message(FATAL_ERROR "${PINDREL_AGENT_XML}: no ${what} found")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

pindrel_agent_value(PINDREL_AGENT_PATH "object path (<node name=...>)"
                    "<node[ \t\r\n]+name=\"([^\"]+)\"")
pindrel_agent_value(PINDREL_AGENT_INTERFACE "interface name (<interface name=...>)"
                    "<interface[ \t\r\n]+name=\"([^\"]+)\"")
pindrel_agent_value(PINDREL_AGENT_SERVICE
                    "well-known name (<annotation name=\"org.pindrel.WellKnownName\" value=...>)"
                    "<annotation[ \t\r\n]+name=\"org\\.pindrel\\.WellKnownName\"[ \t\r\n]+value=\"([^\"]+)\"")
pindrel_agent_value(PINDREL_AGENT_METHOD "method name (<method name=...>)"
                    "<method[ \t\r\n]+name=\"([^\"]+)\"")
# The types of the method's arguments, as D-Bus writes a signature: the
# program's call sends exactly these, and its build stops where they change.
string(REGEX MATCH "<method[ \t\r\n]+name=\"[^\"]+\"[^>]*>(([^<]|<[^/]|</[^m])*)</method>"
       method_xml "${agent_xml}")
string(REGEX MATCHALL "type=\"[^\"]+\"" method_types "${CMAKE_MATCH_1}")
set(PINDREL_AGENT_SIGNATURE "")
foreach(type IN LISTS method_types)
  string(REGEX REPLACE "type=\"([^\"]+)\"" "\\1" type "${type}")
  string(APPEND PINDREL_AGENT_SIGNATURE "${type}")
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/download_agent_contract.h.in
               ${CMAKE_BINARY_DIR}/generated/download_agent_contract.h @ONLY)
add_library(pindrel_agent_contract INTERFACE)
target_include_directories(pindrel_agent_contract INTERFACE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(pindrel_agent_contract INTERFACE Qt6::Core)
