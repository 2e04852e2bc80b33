# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the lighting panel, the macro editor and the recoil page.
ospra_render(OUT skin1/lightControl/colorBar.png SRC light/colorBar.svg SIZE 185 24)
ospra_render(OUT skin1/lightControl/speedScale.png SRC light/speedScale.svg SIZE 96 8)
foreach(name macroKeyDelay macroKeyPress macroKeyRelease macroMousePress macroMouseRelease)
  ospra_render(OUT skin1/macros/${name}.png SRC macros/${name}.svg SIZE 18 18)
endforeach()
foreach(name M416 AKM M16A4 SCAR-L Thomson UNP9)
  ospra_render(OUT skin1/gun/${name}.png SRC gun/${name}.svg SIZE 154 49)
endforeach()
ospra_render(OUT skin1/gun/target.png SRC gun/target.svg SIZE 190 190)
