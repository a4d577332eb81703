# tavirro_patched_copy(<source file> <patch> <folder> <what>)
# Copies one of a framework's source files into the folder and applies the patch to the copy
# (see patches/README.md). Fails the configuration when the patch does not take, as it would on
# another version of the framework; a change to either file configures again.
function(tavirro_patched_copy source patch folder what)
    find_program(PATCH_PROGRAM patch REQUIRED)
    get_filename_component(_name "${source}" NAME)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY "${source}" DESTINATION "${folder}")
    execute_process(
        COMMAND "${PATCH_PROGRAM}" --quiet --forward --input "${patch}" "${_name}"
        WORKING_DIRECTORY "${folder}"
        RESULT_VARIABLE _patch_result)
    if(NOT _patch_result EQUAL 0)
        message(FATAL_ERROR "${what} does not take ${patch}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}" "${source}")
endfunction()
