#pragma once

#include <juce_core/juce_core.h>

/*  Our client side of the MTS-ESP tuning system.

    The tuning library is loaded at run time from its conventional place and each entry point is
    bound by name; any of them may be missing. Without the library, or without a tuning master,
    a client reports 12-tone equal temperament with A4 = 440 Hz at note 69 (every ratio 1).

    Library entry points we bind (all C linkage, all optional):
        void        MTS_RegisterClient (void)
        void        MTS_DeregisterClient (void)
        bool        MTS_HasMaster (void)
        double      MTS_RetuningAsRatio (char midiNote, char midiChannel)   // 1 = no retuning
        const char* MTS_GetScaleName (void)
        int         MTS_GetMapStartKey (void)
        int         MTS_GetRefKey (void)
*/

struct MTSClient;

/** Where the tuning library is looked for. Tests point it elsewhere before the first client. */
void MTS_SetLibraryPath (const juce::String& path);
juce::String MTS_GetLibraryPath();

/** Creates and registers a client; never returns null. Message thread. */
MTSClient* MTS_RegisterClient();
/** Deregisters and deletes a client returned by MTS_RegisterClient. Null is ignored. */
void MTS_DeregisterClient (MTSClient* client);

/** True when the library is loaded and a tuning master is connected. Any thread; never blocks. */
bool MTS_HasMaster (const MTSClient* client) noexcept;
/** The frequency ratio by which a note is retuned away from equal temperament. Audio thread safe. */
double MTS_RetuningAsRatio (const MTSClient* client, int midiNote, int midiChannel) noexcept;
/** The master's scale name, or "12-TET" without one. Message thread. */
juce::String MTS_GetScaleName (const MTSClient* client);
/** The first key of the master's keyboard map, or 0 without one. */
int MTS_GetMapStartKey (const MTSClient* client) noexcept;
/** The master's reference key, or 69 without one. */
int MTS_GetRefKey (const MTSClient* client) noexcept;
