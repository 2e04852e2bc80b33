# SPDX-License-Identifier: GPL-3.0-or-later
# Window chrome and small controls (group "index").
foreach(name ask minBtn closeBtn)
  ospra_render(OUT skin1/index/${name}.png SRC index/${name}.svg SIZE 16 16)
  ospra_render(OUT skin1/index/${name}H.png SRC index/${name}.svg SIZE 16 16 CSS ${CMAKE_CURRENT_SOURCE_DIR}/hover.css)
endforeach()
ospra_render(OUT skin1/index/sureBtn.png SRC index/sureBtn.svg SIZE 16 16)
ospra_render(OUT skin1/index/back.png SRC index/back.svg SIZE 16 16)
ospra_render(OUT skin1/index/backH.png SRC index/back.svg SIZE 16 16 CSS ${CMAKE_CURRENT_SOURCE_DIR}/hover.css)
ospra_render(OUT skin1/index/dropBtn.png SRC index/dropBtn.svg SIZE 12 8)
ospra_render(OUT skin1/index/dropBtnU.png SRC index/dropBtnU.svg SIZE 12 8)
ospra_render(OUT skin1/index/slide.png SRC index/slide.svg SIZE 12 12)
ospra_render(OUT skin1/index/checkBtn.png SRC index/checkBtn.svg SIZE 12 12)
ospra_render(OUT skin1/index/powerOn.png SRC logo/powerOn.svg SIZE 360 180 USES logo/emblem.svg logo/wordmark.svg logo/model.svg)
