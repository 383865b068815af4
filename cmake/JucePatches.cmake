# JUCE 7.0.5's VST3 wrapper trusts a length field at the end of a host's state blob; a corrupted
# state makes it read far outside the buffer. We compile a copy of the wrapper with that length
# checked (and the private data it points to read safely, below), and fail the configure step
# loudly if a patch no longer applies.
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

# The wrapper's private data is a ValueTree holding one property, "Bypass" (a bool). Reading it
# with ValueTree::readFromData trusts every count in the block: nesting recurses once a level (a
# large corrupted block overflows the stack), and child and array counts allocate or loop up to two
# billion times. Read just that property instead, without recursion and within the block.
set(_needle "                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));\n                setBypassed (static_cast<bool> (privateData.getProperty (\"Bypass\", var (false))));\n")
brivane_patch_wrapper("private-data" "${_needle}" [=[
                MemoryInputStream in (data, static_cast<size_t> (sizeInBytes), false);
                bool bypassed = false;

                if (in.readString() == kJucePrivateDataIdentifier)
                {
                    for (auto n = jmin (in.readCompressedInt(), 64); --n >= 0 && ! in.isExhausted();)
                    {
                        const auto name = in.readString();
                        const auto numBytes = in.readCompressedInt();

                        if (numBytes <= 0)
                            break;

                        const auto marker = in.readByte(); // a var: 2 is true, 3 is false
                        if (name == "Bypass")
                        {
                            bypassed = (numBytes == 1 && marker == 2);
                            break;
                        }

                        in.skipNextBytes (numBytes - 1);
                    }
                }

                setBypassed (bypassed);
]=])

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
