# JUCE 7.0.5's VST3 wrapper trusts a length field at the end of a host's state blob; a corrupted
# state makes it read far outside the buffer. We compile a copy of the wrapper with that length
# checked (and the private data it points to bounded, below), and fail the configure step loudly
# if a patch no longer applies.
set(_wrapper_src "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
set(_patched_root "${CMAKE_BINARY_DIR}/juce_patched/juce_audio_plugin_client")
set(_patched_wrapper "${_patched_root}/VST3/juce_VST3_Wrapper.cpp")

if(NOT EXISTS "${_wrapper_src}")
    message(FATAL_ERROR "JUCE's VST3 wrapper not found at ${_wrapper_src}")
endif()

# Replaces needle by replacement in _wrapper_text; stops the configure step when needle is missing.
macro(brivane_patch_wrapper what needle replacement)
    string(FIND "${_wrapper_text}" "${needle}" _found)
    if(_found EQUAL -1)
        message(FATAL_ERROR "The VST3 ${what} patch no longer applies to ${_wrapper_src}")
    endif()
    string(REPLACE "${needle}" "${replacement}" _wrapper_text "${_wrapper_text}")
endmacro()

file(READ "${_wrapper_src}" _wrapper_text)
set(_needle "                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);\n")
brivane_patch_wrapper("state-length" "${_needle}"
    "${_needle}                if (privateDataSize > size || size - privateDataSize < jucePrivDataIdentifierSize + 2 * sizeof (uint64))\n                    return; // corrupted length: ignore the whole blob rather than read outside it\n")

# The wrapper's private data (the bypass state, a few dozen bytes) is read as a ValueTree, which
# recurses once per level of nesting: a large corrupted block overflows the stack. Ignore any
# block too large to be the wrapper's own.
set(_needle "                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));\n")
brivane_patch_wrapper("private-data size" "${_needle}"
    "                if (sizeInBytes > 1024)\n                    return; // not the wrapper's own data: it is a few dozen bytes\n\n${_needle}")

file(COPY "${JUCE_MODULES_DIR}/juce_audio_plugin_client/" DESTINATION "${_patched_root}")
file(WRITE "${_patched_wrapper}.tmp" "${_wrapper_text}")
file(COPY_FILE "${_patched_wrapper}.tmp" "${_patched_wrapper}" ONLY_IF_DIFFERENT)
file(REMOVE "${_patched_wrapper}.tmp")

get_target_property(_vst3_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
set(_new_sources)
foreach(_s IN LISTS _vst3_sources)
    string(REPLACE "${JUCE_MODULES_DIR}/juce_audio_plugin_client" "${_patched_root}" _s "${_s}")
    list(APPEND _new_sources "${_s}")
endforeach()
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${_new_sources}")
