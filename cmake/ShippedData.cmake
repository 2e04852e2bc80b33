# SPDX-License-Identifier: GPL-3.0-or-later
# The run-time data (settings, macros, recoil table, translations, artwork) lives in modules/ and is
# copied next to the executables, so the build tree is a portable install. A file is copied again only
# when its shipped source changes, so settings changed while trying the build survive a rebuild.
file(GLOB_RECURSE OSPRA_SHIPPED_FILES CONFIGURE_DEPENDS
     RELATIVE ${CMAKE_SOURCE_DIR}/modules
     ${CMAKE_SOURCE_DIR}/modules/setting/*
     ${CMAKE_SOURCE_DIR}/modules/macro/*
     ${CMAKE_SOURCE_DIR}/modules/gun/*
     ${CMAKE_SOURCE_DIR}/modules/i18n/*
     ${CMAKE_SOURCE_DIR}/modules/img/*)
set(OSPRA_SHIPPED_OUTPUTS)
foreach(rel IN LISTS OSPRA_SHIPPED_FILES)
  set(out ${CMAKE_BINARY_DIR}/bin/modules/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/modules/${rel} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/modules/${rel}
    COMMENT "Shipping modules/${rel}" VERBATIM)
  list(APPEND OSPRA_SHIPPED_OUTPUTS ${out})
endforeach()
add_custom_target(shipped_data ALL DEPENDS ${OSPRA_SHIPPED_OUTPUTS})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/modules/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ospra/modules
        PATTERN "qml" EXCLUDE)
