#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/*  The factory bank: our own sounds, compiled into the program, put on start into the "Factory"
    folder of the product data folder, where the scan finds them like any other preset.

    A record beside that folder (".factory-bank.installed", in the product folder) holds the
    bank's edition and the size and checksum of every file installed. From it:
      - a bank of an edition already installed (or older) writes nothing, so a factory file the
        user changed or deleted stays so;
      - a new edition writes the files the record doesn't know yet and updates the ones still as
        installed; a file the user changed, or one of their own under a factory name, is kept,
        and a file the user deleted stays deleted;
      - a folder that can't be written leaves everything as it is; the instrument works on with
        what is there, and a later start tries again.
    Deleting the record restores the bank at the next start: every missing file is written again.
    Message thread only.
*/
namespace tarvelo::factorybank
{
inline constexpr const char* folderName = "Factory";
inline constexpr const char* recordName = ".factory-bank.installed";

struct BankFile
{
    juce::String name;   // file name, "Type - Name.xml"
    juce::MemoryBlock data;
};

struct Bank
{
    int edition = 0;
    std::vector<BankFile> files;
};

/** The bank compiled into the program; empty when the build has none. */
Bank embedded();

struct Result
{
    juce::StringArray written;   // new, or ours brought up to this edition
    juce::StringArray kept;   // the user's: changed, deleted, or their own under that name
    juce::StringArray problems;   // what couldn't be written, with the reason
    bool upToDate = false;   // this edition (or a later one) was installed already: nothing looked at
};

/** Installs bank into productFolder's "Factory" folder by the rules above. */
Result install (const juce::File& productFolder, const Bank& bank);

/** install with the bank the processor puts in place on start: the embedded one. */
Result installAtStartUp (const juce::File& productFolder);

/** Puts another start-up bank in place (an empty one installs nothing); nullopt puts the
    embedded one back. The tests, which need the instrument's defaults, and the bank's own tool
    start without it. */
void replaceStartUpBank (std::optional<Bank> bank);
}
