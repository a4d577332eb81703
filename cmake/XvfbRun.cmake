# tavirro_xvfb_runner(<var> <screen>): the command prefix that runs a test under an X server of
# its own, or nothing when xvfb-run is missing. ctest starts tests side by side, and two
# `xvfb-run -a` started at the same moment both pick the first free display number and race for
# it; each test therefore starts its search at a number of its own (`-n` before `-a`, which
# searches upward from the number given). The server is told not to reset when its last client
# leaves: a test that closes its editor and opens the next one would otherwise find, on a busy
# machine, a server still resetting, and no display.
find_program(TAVIRRO_XVFB_RUN xvfb-run)
set_property(GLOBAL PROPERTY TAVIRRO_XVFB_NEXT_DISPLAY 200)
function(tavirro_xvfb_runner var screen)
    if(NOT TAVIRRO_XVFB_RUN)
        set(${var} "" PARENT_SCOPE)
        return()
    endif()
    get_property(display GLOBAL PROPERTY TAVIRRO_XVFB_NEXT_DISPLAY)
    math(EXPR next "${display} + 3")
    set_property(GLOBAL PROPERTY TAVIRRO_XVFB_NEXT_DISPLAY ${next})
    set(${var} "${TAVIRRO_XVFB_RUN}" -n ${display} -a -s "-screen 0 ${screen} -noreset" PARENT_SCOPE)
endfunction()
