# Compiles a patched copy of the framework's VST3 wrapper in place of the packaged one:
# see patches/README.md for what it mends.
include("${CMAKE_CURRENT_LIST_DIR}/PatchedFrameworkCopy.cmake")
set(_wrapper_source "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
set(_patched_dir "${CMAKE_BINARY_DIR}/patched-juce")
tavirro_patched_copy("${_wrapper_source}" "${PROJECT_SOURCE_DIR}/patches/juce-vst3-wrapper.patch"
                     "${_patched_dir}" "The framework's VST3 wrapper")

# The copy lives outside the module folder: its relative includes point back into it.
file(READ "${_patched_dir}/juce_VST3_Wrapper.cpp" _wrapper)
string(REPLACE "#include \"../utility/" "#include \"${JUCE_MODULES_DIR}/juce_audio_plugin_client/utility/"
       _wrapper "${_wrapper}")
file(WRITE "${_patched_dir}/juce_VST3_Wrapper.cpp" "${_wrapper}")
file(WRITE "${_patched_dir}/juce_audio_plugin_client_VST3.cpp" "#include \"juce_VST3_Wrapper.cpp\"\n")

get_target_property(_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM _sources REPLACE ".*/juce_audio_plugin_client_VST3\\.cpp$"
     "${_patched_dir}/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${_sources}")
