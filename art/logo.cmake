# SPDX-License-Identifier: GPL-3.0-or-later
# The tray icon (a multi-size Windows icon, as the tray code loads it; 24 px is what Linux panels draw)
# and the application icon.
add_executable(ospra_mkico tools/mkico.cpp)
target_link_libraries(ospra_mkico PRIVATE Qt6::Gui)
set_target_properties(ospra_mkico PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(tray_pngs)
foreach(px 16 24 32 48 64)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/tray/logo${px}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/tray
    COMMAND ${RSVG_CONVERT} --width=${px} --height=${px} --output=${png} ${CMAKE_CURRENT_SOURCE_DIR}/logo/emblem.svg
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/logo/emblem.svg VERBATIM)
  list(APPEND tray_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${OSPRA_IMG_DIR}/logo.ico
  COMMAND ospra_mkico ${OSPRA_IMG_DIR}/logo.ico ${tray_pngs}
  DEPENDS ospra_mkico ${tray_pngs}
  COMMENT "Packing modules/img/logo.ico" VERBATIM)
list(APPEND OSPRA_ART_OUTPUTS ${OSPRA_IMG_DIR}/logo.ico)

# The application icon (named after the application id), rendered into the hicolor sizes desktops look
# up, small panel and menu sizes included, and installed as the scalable drawing too; the tray's
# symbolic icon is one colour, which panels that recolour symbolic icons paint in their own.
foreach(px 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/hicolor/${px}x${px}/apps/${OSPRA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/hicolor/${px}x${px}/apps
    COMMAND ${RSVG_CONVERT} --width=${px} --height=${px} --output=${png} ${CMAKE_CURRENT_SOURCE_DIR}/logo/ospra.svg
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/logo/ospra.svg VERBATIM)
  list(APPEND OSPRA_ICON_OUTPUTS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps)
endforeach()
install(FILES logo/ospra.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${OSPRA_APP_ID}.svg)
install(FILES logo/ospra-symbolic.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps
        RENAME ${OSPRA_APP_ID}-symbolic.svg)
