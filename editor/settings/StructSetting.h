#pragma once

#include <juce_core/juce_core.h>

/** One of the editor's eight settings, as the settings file names it. */
struct SettingDescriptor
{
    char id[16];   // the key in the file
    char label[64];   // written as the SETTING element's text
    int min;
    int max;
    int defaultValue;
    char description[256];
};

constexpr int numSettings = 8;

/** The eight settings, in the order of StructSetting::values. */
inline constexpr SettingDescriptor settingDescriptors[numSettings] = {
    { "glb_stt", "Show Tool Tips", 0, 1, 1, "Show tooltips like this on all UI controls" },
    { "glb_wsz", "Window Width", 600, 1920, 1238, "Change the UI size" },
    { "glb_col", "Set Colours", 0, 1, 1, "Switch the appearance" },
    { "glb_snp", "Set Snap", 0, 1, 1, "Switch the snap" },
    { "glb_arp", "Set ArpView", 0, 1, 0, "Switch the arp edit" },
    { "glb_xdo", "Set X Pad Target", 1, 7, 1, "Set Parameter linked to X in 2D Pad" },
    { "glb_ydo", "Set Y Pad Target", 1, 7, 2, "Set Parameter linked to Y in 2D Pad" },
    { "glb_rnd", "Randomizers", 0, 1, 0, "Always Show Randomizers" },
};

/** Positions in StructSetting::values, named after the settings' IDs. */
namespace SettingIndex
{
enum : int
{
    glb_stt = 0,
    glb_wsz,
    glb_col,
    glb_snp,
    glb_arp,
    glb_xdo,
    glb_ydo,
    glb_rnd
};
}

/** The editor's settings: per user, shared by every instance and the standalone application, the
    last editor to close writing them. Message thread only.

    The file is folder + "Settings.xml" (no separator: with the product data folder's path the file
    lies beside that folder, named after it). Reading never trusts the file: a value that is
    missing, not a number or outside its setting's range takes the default, except the window width,
    which is brought into 600 ... 1920 (a zero width would make the editor's scale singular).

    A file that is there but can't be read whole (not a regular file, unreadable, over 64 KiB, not a
    settings document) is the user's and is kept as it is: it is written over only once a setting
    has changed, and then copied to a backup beside it first, as the learn map is.
*/
struct StructSetting
{
    StructSetting();

    juce::String folder;   // empty: there is no settings file
    int values[numSettings];

    /** 0 when folder is empty (values untouched); -1 when the file doesn't exist (defaults);
        1 when it exists (defaults, then what the file holds). Never blocks. */
    int readFromFile();

    /** Writes all eight values through a temporary file that takes the place of the file, or of
        the file a symlink points to. A file that must be kept (see above), or one the user made
        read-only, is left as it is while the values are still those read. False when folder is
        empty or the values couldn't be saved: the file is then as it was. */
    bool writeToFile();

    juce::File getFile() const;
    void resetToDefaults();

    /** Where a file that couldn't be read whole was copied before it was first written over; a
        default File until then. */
    juce::File getBackupFile() const { return backupFile; }

    /** The value a file's Value text gives a setting: its leading decimal number ("12abc" is 12)
        when that lies in the setting's range; the window width brought into its range; the
        setting's default for anything else. */
    static int valueFromText (int index, const juce::String& text);

private:
    int valuesRead[numSettings];   // as the last read left them: what the file already holds
    bool keepFile = false;   // the file is there but wasn't read whole
    juce::File backupFile;
};
