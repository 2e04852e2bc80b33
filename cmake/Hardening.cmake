# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening a distribution asks of every installed binary: checked buffer functions (fortify),
# stack protection, relocations made read-only before the program runs (relro, bind now), and a
# position-independent executable.
option(OSPRA_HARDENING "Build with fortify, stack protector, full relro and PIE" ON)
if(OSPRA_HARDENING)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  # Fortify works only when optimising, and under the sanitizers the checked copies would be what is
  # instrumented instead of the calls they guard. -U first: some compilers define it already.
  if(NOT OSPRA_SANITIZE)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
endif()
