# JUCE 7.0.5's VST3 wrapper trusts a length field at the end of a host's state blob; a corrupted
# state makes it read far outside the buffer. We compile a copy of the wrapper with that length
# checked (and the private data it points to read safely, below), and fail the configure step
# loudly if a patch no longer applies.
set(_wrapper_src "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
set(_patched_root "${CMAKE_BINARY_DIR}/juce_patched/juce_audio_plugin_client")

if(NOT EXISTS "${_wrapper_src}")
    message(FATAL_ERROR "JUCE's VST3 wrapper not found at ${_wrapper_src}")
endif()

# Replaces needle by replacement in the variable named text; stops the configure step when needle
# is missing (the JUCE sources are not those the patch was written for).
macro(brivane_patch text what needle replacement)
    string(FIND "${${text}}" "${needle}" _found)
    if(_found EQUAL -1)
        message(FATAL_ERROR "The ${what} patch no longer applies to JUCE ${JUCE_VERSION} in ${JUCE_MODULES_DIR}")
    endif()
    string(REPLACE "${needle}" "${replacement}" ${text} "${${text}}")
endmacro()

# Writes _text to the file relative in the copy folder, touching it only when it changed.
macro(brivane_write_patched copy relative)
    file(WRITE "${copy}/${relative}.tmp" "${_text}")
    file(COPY_FILE "${copy}/${relative}.tmp" "${copy}/${relative}" ONLY_IF_DIFFERENT)
    file(REMOVE "${copy}/${relative}.tmp")
endmacro()

# Points the target's INTERFACE_SOURCES in the module folder original at the same files in its copy.
function(brivane_use_patched_sources target original copy)
    get_target_property(_sources ${target} INTERFACE_SOURCES)
    set(_new_sources)
    foreach(_s IN LISTS _sources)
        string(REPLACE "${original}" "${copy}" _s "${_s}")
        list(APPEND _new_sources "${_s}")
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${_new_sources}")
endfunction()

file(READ "${_wrapper_src}" _text)
set(_needle "                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);\n")
brivane_patch(_text "VST3 state-length" "${_needle}"
    "${_needle}                if (privateDataSize > size || size - privateDataSize < jucePrivDataIdentifierSize + 2 * sizeof (uint64))\n                    return; // corrupted length: ignore the whole blob rather than read outside it\n")

# The wrapper's private data is a ValueTree holding one property, "Bypass" (a bool). Reading it
# with ValueTree::readFromData trusts every count in the block: nesting recurses once a level (a
# large corrupted block overflows the stack), and child and array counts allocate or loop up to two
# billion times. Read just that property instead, without recursion and within the block.
set(_needle "                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));\n                setBypassed (static_cast<bool> (privateData.getProperty (\"Bypass\", var (false))));\n")
brivane_patch(_text "VST3 private-data" "${_needle}" [=[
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
brivane_write_patched("${_patched_root}" "VST3/juce_VST3_Wrapper.cpp")
brivane_use_patched_sources(juce_audio_plugin_client_VST3 "${JUCE_MODULES_DIR}/juce_audio_plugin_client" "${_patched_root}")

# ---------------------------------------------------------------------------------------------
# JUCE 7.0.5's MPE note handler keeps its notes in an array with no reserve: note-ons and
# note-offs grow and shrink it with malloc and realloc on the audio thread, and releasing all
# notes frees it. We compile a copy of the juce_audio_basics module whose note array holds every
# note the handler can hold at once (one per channel and key) from its construction and never
# shrinks. The copy's folder comes first on the include path, so that every file of ours and of
# JUCE sees the same declaration; it holds that one module only, so that no other header can be
# reached by two paths (clang's #pragma once would then take them for two files).
set(_basics_src "${JUCE_MODULES_DIR}/juce_audio_basics")
set(_patched_basics_root "${CMAKE_BINARY_DIR}/juce_patched_basics")
set(_patched_basics "${_patched_basics_root}/juce_audio_basics")

file(COPY "${_basics_src}/" DESTINATION "${_patched_basics}" PATTERN "juce_MPEInstrument.*" EXCLUDE)

file(READ "${_basics_src}/mpe/juce_MPEInstrument.h" _text)
# The minimum size stops removals from shrinking the storage; it is above what the reserve in the
# constructor allocates (16 x 128 notes and JUCE's growth margin), so that is never shrunk either.
brivane_patch(_text "MPE note storage (juce_MPEInstrument.h)" "    Array<MPENote> notes;\n"
                   "    Array<MPENote, DummyCriticalSection, 2 * 16 * 128> notes;\n")
brivane_write_patched("${_patched_basics}" "mpe/juce_MPEInstrument.h")

file(READ "${_basics_src}/mpe/juce_MPEInstrument.cpp" _text)
brivane_patch(_text "MPE note storage (juce_MPEInstrument.cpp, constructor)"
    "    legacyMode.channelRange = allChannels;\n}\n"
    "    legacyMode.channelRange = allChannels;\n\n    // one note per channel and key at most: storage that never has to grow\n    notes.ensureStorageAllocated (16 * 128);\n}\n")
brivane_patch(_text "MPE note storage (juce_MPEInstrument.cpp, releaseAllNotes)"
    "        listeners.call ([&] (Listener& l) { l.noteReleased (note); });\n    }\n\n    notes.clear();\n"
    "        listeners.call ([&] (Listener& l) { l.noteReleased (note); });\n    }\n\n    notes.clearQuick(); // keeps the storage\n")
brivane_write_patched("${_patched_basics}" "mpe/juce_MPEInstrument.cpp")
brivane_use_patched_sources(juce_audio_basics "${_basics_src}" "${_patched_basics}")
include_directories(BEFORE "${_patched_basics_root}")

# ---------------------------------------------------------------------------------------------
# JUCE 7.0.5's Linux message queue keeps its messages in an array that grows on a post and gives
# its storage back as it empties. A post comes from the audio thread whenever a host automates a
# parameter that an open editor's attachment follows (the attachment's AsyncUpdater posts), so
# that thread would allocate now and then. We compile a copy of juce_events whose queue reserves
# room for thousands of messages once and never shrinks. As with juce_audio_basics above, the
# copy holds that one module and its folder comes first on the include path.
set(_events_src "${JUCE_MODULES_DIR}/juce_events")
set(_patched_events_root "${CMAKE_BINARY_DIR}/juce_patched_events")
set(_patched_events "${_patched_events_root}/juce_events")
file(COPY "${_events_src}/" DESTINATION "${_patched_events}" PATTERN "juce_linux_Messaging.cpp" EXCLUDE)

file(READ "${_events_src}/native/juce_linux_Messaging.cpp" _text)
brivane_patch(_text "message queue storage (declaration)"
    "    ReferenceCountedArray <MessageManager::MessageBase> queue;\n"
    "    std::vector<MessageManager::MessageBase::Ptr> queue = [] { std::vector<MessageManager::MessageBase::Ptr> q; q.reserve (4096); return q; }();\n")
brivane_patch(_text "message queue storage (post)"
    "        queue.add (msg);\n"
    "        queue.emplace_back (msg); // within the reserve: no allocation\n")
brivane_patch(_text "message queue storage (pop)"
    "        return queue.removeAndReturn (0);\n"
    "        if (queue.empty())\n            return nullptr;\n\n        auto next = std::move (queue.front());\n        queue.erase (queue.begin()); // a vector keeps its storage\n        return next;\n")
brivane_write_patched("${_patched_events}" "native/juce_linux_Messaging.cpp")
brivane_use_patched_sources(juce_events "${_events_src}" "${_patched_events}")
include_directories(BEFORE "${_patched_events_root}")

# ---------------------------------------------------------------------------------------------
# The amp's convolution runs on FFTW where the system has it (JUCE_DSP_USE_SHARED_FFTW: loaded at
# run time, JUCE's own FFT otherwise). Two things in JUCE 7.0.5's FFTW binding need mending: it
# looks for the development link "libfftw3f.so", which only the -dev package installs, and it plans
# the real-input transforms in place, for which FFTW allocates a scratch buffer on every call (on
# the audio thread). The copy loads the runtime library and plans the real transforms out of place
# into a buffer of its own. As above, the copy holds that one module, first on the include path.
set(_dsp_src "${JUCE_MODULES_DIR}/juce_dsp")
set(_patched_dsp_root "${CMAKE_BINARY_DIR}/juce_patched_dsp")
set(_patched_dsp "${_patched_dsp_root}/juce_dsp")
file(COPY "${_dsp_src}/" DESTINATION "${_patched_dsp}" PATTERN "juce_FFT.cpp" EXCLUDE)

file(READ "${_dsp_src}/frequency/juce_FFT.cpp" _text)
brivane_patch(_text "FFTW library name"
    "        auto libName = \"libfftw3f.so\";\n"
    "        auto libName = \"libfftw3f.so.3\";\n")
brivane_patch(_text "FFTW real plans (constructor)"
    "        r2c = fftw.plan_r2c_fftw (n, (float*) in.getData(), in.getData(), unaligned | estimate);\n        c2r = fftw.plan_c2r_fftw (n, in.getData(), (float*) in.getData(), unaligned | estimate);\n"
    "        // out of place: in place, FFTW allocates a buffer on every real transform\n        halfSpectrum.calloc (n / 2 + 1);\n        r2c = fftw.plan_r2c_fftw (n, (float*) in.getData(), out.getData(), unaligned | estimate);\n        c2r = fftw.plan_c2r_fftw (n, out.getData(), (float*) in.getData(), unaligned | estimate);\n")
brivane_patch(_text "FFTW real plans (forward)"
    "        fftw.execute_r2c_fftw (r2c, inputOutputData, out);\n\n        auto size = (1 << order);\n"
    "        auto size = (1 << order);\n\n        fftw.execute_r2c_fftw (r2c, inputOutputData, halfSpectrum.getData());\n        std::copy (halfSpectrum.getData(), halfSpectrum.getData() + size / 2 + 1, out);\n")
brivane_patch(_text "FFTW real plans (inverse)"
    "        fftw.execute_c2r_fftw (c2r, (Complex<float>*) inputOutputData, inputOutputData);\n"
    "        auto* spectrum = reinterpret_cast<Complex<float>*> (inputOutputData);\n        std::copy (spectrum, spectrum + n / 2 + 1, halfSpectrum.getData());\n        fftw.execute_c2r_fftw (c2r, halfSpectrum.getData(), inputOutputData);\n")
brivane_patch(_text "FFTW real plans (member)"
    "    FFTWPlanRef c2cForward, c2cInverse, r2c, c2r;\n"
    "    FFTWPlanRef c2cForward, c2cInverse, r2c, c2r;\n    mutable HeapBlock<Complex<float>> halfSpectrum; // the real transforms' other side\n")
brivane_write_patched("${_patched_dsp}" "frequency/juce_FFT.cpp")
brivane_use_patched_sources(juce_dsp "${_dsp_src}" "${_patched_dsp}")
include_directories(BEFORE "${_patched_dsp_root}")
