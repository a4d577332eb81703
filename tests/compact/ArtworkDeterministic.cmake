# Runs the artwork script twice on one drawing and checks that both runs write the same bytes.
# -DPYTHON=... -DSCRIPT=... -DDRAWING=... -DWORK=...
foreach(run a b)
    file(REMOVE_RECURSE "${WORK}/${run}")
    file(MAKE_DIRECTORY "${WORK}/${run}")
    execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${DRAWING}" "${WORK}/${run}/Art.cpp" "${WORK}/${run}/Art.hpp" Art
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the artwork script failed on ${DRAWING}")
    endif()
endforeach()
foreach(f Art.cpp Art.hpp)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/a/${f}" "${WORK}/b/${f}" RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        message(FATAL_ERROR "two runs of the artwork script gave different ${f}")
    endif()
endforeach()
