# Compiles a patched copy of the framework's VST3 layer into the compact plug-ins in place of the
# packaged one: see patches/README.md for what it mends. kesh_use_patched_vst3_layer(<target>)
# swaps the framework's plug-in entry file of a VST3 module target for the copy's, and links in the
# layer's own part (compact/vst3).
include("${CMAKE_CURRENT_LIST_DIR}/PatchedFrameworkCopy.cmake")
set(_dpf_src "${KESH_DPF_DIR}/distrho/src")
set(_dpf_layer "${_dpf_src}/DistrhoPluginVST3.cpp")
set(_dpf_main "${KESH_DPF_DIR}/distrho/DistrhoPluginMain.cpp")
set(_patched_dir "${CMAKE_BINARY_DIR}/patched-dpf")
tavirro_patched_copy("${_dpf_layer}" "${PROJECT_SOURCE_DIR}/patches/dpf-vst3-layer.patch" "${_patched_dir}"
                     "The framework's VST3 layer")

# The copies live outside the framework's folder: their relative includes point back into it.
file(READ "${_patched_dir}/DistrhoPluginVST3.cpp" _layer)
string(REGEX REPLACE "#( *)include \"" "#\\1include \"${_dpf_src}/" _layer "${_layer}")
file(WRITE "${_patched_dir}/DistrhoPluginVST3.cpp" "${_layer}")
file(READ "${_dpf_main}" _main)
string(REGEX REPLACE "#( *)include \"src/DistrhoPluginVST3.cpp\"" "#\\1include \"${_patched_dir}/DistrhoPluginVST3.cpp\""
       _main "${_main}")
string(REGEX REPLACE "#( *)include \"src/" "#\\1include \"${_dpf_src}/" _main "${_main}")
file(WRITE "${_patched_dir}/DistrhoPluginMain.cpp" "${_main}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_dpf_main}")

set(KESH_PATCHED_DPF_MAIN "${_patched_dir}/DistrhoPluginMain.cpp" CACHE INTERNAL "")
set(KESH_DPF_MAIN "${_dpf_main}" CACHE INTERNAL "")

function(kesh_use_patched_vst3_layer target)
    get_target_property(_sources ${target} SOURCES)
    set(_swapped "")
    foreach(_source IN LISTS _sources)
        if(_source STREQUAL KESH_DPF_MAIN)
            set(_source "${KESH_PATCHED_DPF_MAIN}")
        endif()
        list(APPEND _swapped "${_source}")
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES "${_swapped}")
    # The layer's own machinery, which the patched file hooks into (compact/vst3).
    target_link_libraries(${target} PRIVATE kesh_vst3_layer)
endfunction()
