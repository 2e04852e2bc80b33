# SPDX-License-Identifier: GPL-3.0-or-later
# The mouse front view and its eight button overlays, normal and highlighted, all cut from mouse/mouse.svg.
# Each overlay's top-left corner is where the mouse page places that button's image.
set(css_dir ${CMAKE_CURRENT_BINARY_DIR}/mouse)
ospra_render(OUT skin1/mouse/MouseFront.png SRC mouse/mouse.svg SIZE 360 448 AT 332 110)
set(overlays
  "0 370 132 142 152"
  "1 562 132 131 152"
  "2 512 104 50 118"
  "3 368 316 32 62"
  "4 368 374 32 60"
  "5 515 295 44 40"
  "6 515 335 44 40"
  "7 368 229 32 91")
foreach(row IN LISTS overlays)
  separate_arguments(row)
  list(GET row 0 i)
  list(GET row 1 x)
  list(GET row 2 y)
  list(GET row 3 w)
  list(GET row 4 h)
  set(only "#shell, .button { display: none; }\n#button${i} { display: inline; }\n")
  file(CONFIGURE OUTPUT ${css_dir}/Mouse${i}.css CONTENT "${only}")
  file(CONFIGURE OUTPUT ${css_dir}/Mouse${i}S.css CONTENT
       "${only}.face { fill: url(#lit); stroke: #ffa060; filter: url(#glow); }\n.mark { stroke: #ffffff; }\n")
  ospra_render(OUT skin1/mouse/Mouse${i}.png SRC mouse/mouse.svg SIZE ${w} ${h} AT ${x} ${y} CSS ${css_dir}/Mouse${i}.css)
  ospra_render(OUT skin1/mouse/Mouse${i}S.png SRC mouse/mouse.svg SIZE ${w} ${h} AT ${x} ${y} CSS ${css_dir}/Mouse${i}S.css)
endforeach()
