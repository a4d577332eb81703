# Fails when a file of one effect family includes a file of another family. A family
# folder may include the core (host/...), the shared folder of the effect library
# (host/effects/shared/) and its own files; the shared folder includes only the core
# and itself. Run as a script: cmake -DEFFECTS_DIR=<host/effects> -P CheckEffectIncludes.cmake
if(NOT EFFECTS_DIR OR NOT IS_DIRECTORY "${EFFECTS_DIR}")
    message(FATAL_ERROR "EFFECTS_DIR must name the effect library's folder")
endif()
get_filename_component(EFFECTS_DIR "${EFFECTS_DIR}" ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE "${EFFECTS_DIR}" "${EFFECTS_DIR}/*.h" "${EFFECTS_DIR}/*.cpp")
list(SORT sources)
set(faults "")
foreach(source ${sources})
    string(REGEX MATCH "^[^/]+" family "${source}")
    if(family STREQUAL source)
        continue() # a file at the top of the library belongs to no family
    endif()
    file(STRINGS "${EFFECTS_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" target "${line}")
        set(other "")
        if(target MATCHES "^host/effects/([^/]+)/")
            set(other "${CMAKE_MATCH_1}")
        elseif(target MATCHES "\\.\\./")
            # A relative path out of the family's folder: resolve it against the file.
            get_filename_component(dir "${EFFECTS_DIR}/${source}" DIRECTORY)
            get_filename_component(resolved "${dir}/${target}" ABSOLUTE)
            file(RELATIVE_PATH inside "${EFFECTS_DIR}" "${resolved}")
            if(inside MATCHES "^\\.\\.")
                continue() # outside the library: the core or the framework
            endif()
            string(REGEX MATCH "^[^/]+" other "${inside}")
        endif()
        if(other STREQUAL "" OR other STREQUAL family OR other STREQUAL "shared")
            continue()
        endif()
        string(APPEND faults "\n  ${source} includes \"${target}\" (family ${other})")
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Effect families include each other's files; move what they share "
                        "to host/effects/shared/:${faults}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of the effect library include only the core, the shared folder and their own family")
