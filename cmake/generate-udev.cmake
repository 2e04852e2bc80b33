# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DTABLE=apConfig.bin -DRULE_TEMPLATE=... -DRULE=... -DMETAINFO_TEMPLATE=... -DMETAINFO=...
#       -P generate-udev.cmake
#
# Writes the udev rule and the metainfo's modalias lines from the device table, so that every mouse the
# programs can drive is also one the logged-in user may open and one a software centre offers them for.
# The table is read as the programs read it: entries [0] ... [deviceCount-1]. One line per distinct
# vid:pid; an entry without a usable vid or pid stops the build rather than leave its owner without a
# rule.
foreach(var TABLE RULE_TEMPLATE RULE METAINFO_TEMPLATE METAINFO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "generate-udev.cmake: -D${var}= is required")
  endif()
endforeach()

file(STRINGS "${TABLE}" lines)
set(section "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^\\[(.*)\\]$")
    set(section "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([A-Za-z0-9]+)[ \t]*=[ \t]*(.*)$")
    set("entry_${section}_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  endif()
endforeach()

if(NOT entry_common_deviceCount MATCHES "^[0-9]+$" OR entry_common_deviceCount EQUAL 0)
  message(FATAL_ERROR "${TABLE}: [common] deviceCount is '${entry_common_deviceCount}', not a count of mice")
endif()

# udev compares the sysfs attributes as text, which the kernel writes as four lower-case digits.
set(ids "")
math(EXPR last "${entry_common_deviceCount} - 1")
foreach(i RANGE ${last})
  foreach(key vid pid)
    set(value "${entry_${i}_${key}}")
    if(NOT value MATCHES "^[0-9A-Fa-f]?[0-9A-Fa-f]?[0-9A-Fa-f]?[0-9A-Fa-f]$")
      message(FATAL_ERROR "${TABLE}: entry [${i}] has ${key} '${value}', not a hexadecimal USB id")
    endif()
    string(TOLOWER "000${value}" value)
    string(REGEX MATCH "....$" ${key} "${value}")
  endforeach()
  list(APPEND ids "${vid}:${pid}")
endforeach()
list(REMOVE_DUPLICATES ids)

set(rules "")
set(modaliases "")
foreach(id IN LISTS ids)
  string(REPLACE ":" ";" id "${id}")
  list(GET id 0 vid)
  list(GET id 1 pid)
  list(APPEND rules
       "KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"${vid}\", ATTRS{idProduct}==\"${pid}\", TAG+=\"uaccess\"")
  string(TOUPPER "${vid}" vid)
  string(TOUPPER "${pid}" pid)
  list(APPEND modaliases "<modalias>usb:v${vid}p${pid}*</modalias>")
endforeach()

# Written every time, not only on a change: the build compares its time with the table's and would
# otherwise run this again on every build after a change to the table that leaves the lines as they were.
function(generate template output)
  file(READ "${template}" text)
  string(CONFIGURE "${text}" text @ONLY)
  file(WRITE "${output}" "${text}")
endfunction()

list(JOIN rules "\n" OSPRA_UDEV_RULES)
generate("${RULE_TEMPLATE}" "${RULE}")
# The template's placeholder stands indented inside <provides>; the further lines take its indent.
file(STRINGS "${METAINFO_TEMPLATE}" placeholder REGEX "@OSPRA_MODALIASES@")
string(REGEX REPLACE "@OSPRA_MODALIASES@.*" "" indent "${placeholder}")
list(JOIN modaliases "\n${indent}" OSPRA_MODALIASES)
generate("${METAINFO_TEMPLATE}" "${METAINFO}")
