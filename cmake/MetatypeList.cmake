# SPDX-License-Identifier: GPL-3.0-or-later
# Every library with QML types or extracted metatypes lists its moc output in a file that the type
# registration depends on. Qt 6.4 writes that list again at every build, so a build with nothing
# changed compiled the registrations again and linked every program again. The list writer is
# replaced by a wrapper that leaves the file alone when its content is the same.
get_target_property(OSPRA_AUTOMOC_PARSER Qt6::cmake_automoc_parser IMPORTED_LOCATION_NONE)
if(NOT OSPRA_AUTOMOC_PARSER)
  get_target_property(OSPRA_AUTOMOC_PARSER Qt6::cmake_automoc_parser LOCATION)
endif()
set(OSPRA_METATYPE_LIST ${CMAKE_BINARY_DIR}/generated/metatype-list.sh)
configure_file(${CMAKE_SOURCE_DIR}/cmake/metatype-list.sh.in ${OSPRA_METATYPE_LIST} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
get_target_property(configs Qt6::cmake_automoc_parser IMPORTED_CONFIGURATIONS)
foreach(config IN LISTS configs ITEMS NONE)
  set_property(TARGET Qt6::cmake_automoc_parser PROPERTY IMPORTED_LOCATION_${config} ${OSPRA_METATYPE_LIST})
endforeach()
