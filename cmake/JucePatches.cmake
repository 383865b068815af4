# Four JUCE 7.0.5 modules are compiled from patched copies in the build tree. Each patch is a
# reviewable file in cmake/patches/ whose head says why; here each is applied at configure time to
# copies of the files it touches, and the configure step stops loudly when one no longer applies
# (the JUCE sources are not those the patch was written for). A debugger steps into the copies,
# under build/juce_patched*/.
find_program(BRIVANE_PATCH_PROGRAM patch REQUIRED)

# Copies the module into root/module (the files the patch touches excepted), applies
# cmake/patches/<patch>.patch to LF copies of those files in a work folder, and puts each patched
# file into the copy, touching it only when it changed (so a reconfigure rebuilds nothing).
function(brivane_patch_module module patch root)
    set(_original "${JUCE_MODULES_DIR}/${module}")
    set(_patch_file "${PROJECT_SOURCE_DIR}/cmake/patches/${patch}.patch")
    set(_work "${CMAKE_BINARY_DIR}/juce_patch_work/${patch}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_patch_file}")

    # the files the patch touches, from its "+++ b/<module>/<file>" lines
    file(STRINGS "${_patch_file}" _targets REGEX "^\\+\\+\\+ b/")
    set(_files)
    set(_excludes)
    foreach(_t IN LISTS _targets)
        string(REGEX REPLACE "^\\+\\+\\+ b/${module}/([^\t]*).*$" "\\1" _f "${_t}")
        list(APPEND _files "${_f}")
        get_filename_component(_name "${_f}" NAME)
        list(APPEND _excludes PATTERN "${_name}" EXCLUDE)
    endforeach()
    if(NOT _files)
        message(FATAL_ERROR "${_patch_file} names no file of ${module}")
    endif()

    file(REMOVE_RECURSE "${_work}")
    foreach(_f IN LISTS _files)
        if(NOT EXISTS "${_original}/${_f}")
            message(FATAL_ERROR "The ${patch} patch no longer applies: JUCE ${JUCE_VERSION} has no ${module}/${_f}")
        endif()
        file(READ "${_original}/${_f}" _text)
        string(REPLACE "\r\n" "\n" _text "${_text}")   # JUCE's sources end their lines with CRLF
        file(WRITE "${_work}/${module}/${_f}" "${_text}")
    endforeach()

    execute_process(COMMAND "${BRIVANE_PATCH_PROGRAM}" --batch --forward --fuzz=0 -p1
                            -d "${_work}" -i "${_patch_file}"
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "The ${patch} patch (cmake/patches/${patch}.patch) no longer applies to "
                            "JUCE ${JUCE_VERSION} in ${JUCE_MODULES_DIR}:\n${_out}${_err}")
    endif()

    file(COPY "${_original}/" DESTINATION "${root}/${module}" ${_excludes})
    foreach(_f IN LISTS _files)
        file(COPY_FILE "${_work}/${module}/${_f}" "${root}/${module}/${_f}" ONLY_IF_DIFFERENT)
    endforeach()
endfunction()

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

# The VST3 wrapper: only its sources are swapped, for the plug-in's VST3 target.
brivane_patch_module(juce_audio_plugin_client juce_audio_plugin_client-vst3-state "${CMAKE_BINARY_DIR}/juce_patched")
brivane_use_patched_sources(juce_audio_plugin_client_VST3 "${JUCE_MODULES_DIR}/juce_audio_plugin_client"
                            "${CMAKE_BINARY_DIR}/juce_patched/juce_audio_plugin_client")

# Modules whose patched headers every file must see: each copy's folder holds that one module and
# comes first on the include path, so that no header can be reached by two paths (clang's
# #pragma once would then take them for two files).
foreach(_entry IN ITEMS "juce_audio_basics:juce_audio_basics-mpe-notes:basics"
                        "juce_events:juce_events-message-queue:events"
                        "juce_dsp:juce_dsp-fftw:dsp")
    string(REPLACE ":" ";" _parts "${_entry}")
    list(GET _parts 0 _module)
    list(GET _parts 1 _patch)
    list(GET _parts 2 _root)
    set(_root "${CMAKE_BINARY_DIR}/juce_patched_${_root}")
    brivane_patch_module(${_module} ${_patch} "${_root}")
    brivane_use_patched_sources(${_module} "${JUCE_MODULES_DIR}/${_module}" "${_root}/${_module}")
    include_directories(BEFORE "${_root}")
endforeach()
