# SPDX-License-Identifier: GPL-3.0-or-later
# ospra_gzip(SOURCE OUTPUT): OUTPUT is SOURCE compressed as Debian's policy asks of manual pages and
# changelogs: the highest level, and no name or time stamp, so a rebuild gives the same bytes.
find_program(GZIP gzip REQUIRED)
function(ospra_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "\"$1\" -9n -c \"$2\" > \"$3\"" gzip ${GZIP} ${source} ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}" VERBATIM)
endfunction()
