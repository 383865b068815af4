#pragma once

#include <juce_core/juce_core.h>

/** The instrument's cheat sheet, a PDF guide embedded in the program. The help menu opens it from
    "Tarvelo Data", where it is put when it is missing or older than the embedded one. A file
    there that isn't one the program put there, or that has been changed since, is never
    replaced: a record beside it (".Tarvelo_Brivane_Synth.pdf.installed") holds the edition, size
    and checksum of the copy the program last wrote. Message thread only. */
namespace cheatsheet
{
inline constexpr const char* fileName = "Tarvelo_Brivane_Synth.pdf";
inline constexpr const char* recordName = ".Tarvelo_Brivane_Synth.pdf.installed";

enum class Outcome
{
    written,   // missing, or ours and not of a later edition: the embedded guide was written
    upToDate,   // already the embedded guide, or ours from a later edition
    keptUsersFile,   // a file that isn't ours unchanged: left as it is
    failed   // nothing usable there and nothing could be written
};

struct Result
{
    Outcome outcome;
    juce::File file;   // the guide to open; a default File when outcome is failed
};

/** The edition a guide's bytes declare ("BrivaneCheatSheetEdition <n>" in its metadata); 0
        when they declare none. */
int editionOf (const void* pdf, size_t numBytes);

/** Puts the guide given by its bytes into folder (created when missing) as fileName. */
Result install (const juce::File& folder, const void* pdf, size_t numBytes);

/** install with the embedded guide. */
Result installEmbedded (const juce::File& folder);

/** installEmbedded into folder (by default "Tarvelo Data"), then hands the guide's path to the
        desktop opener, which starts the PDF viewer without a shell. True when a viewer was started. */
bool open (const juce::File& folder);
bool open();
}
