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
    which is brought into 600 ... 1920 (a zero width would make the editor's scale singular). */
struct StructSetting
{
    StructSetting();

    juce::String folder;   // empty: there is no settings file
    int values[numSettings];

    /** 0 when folder is empty (values untouched); -1 when the file doesn't exist (defaults);
        1 when it exists (defaults, then what the file holds). */
    int readFromFile();

    /** Writes all eight values, replacing the file through a temporary one. False when folder is
        empty or the file couldn't be written. */
    bool writeToFile() const;

    juce::File getFile() const;
    void resetToDefaults();

    /** The value a file's Value text gives a setting: its leading decimal number ("12abc" is 12)
        when that lies in the setting's range; the window width brought into its range; the
        setting's default for anything else. */
    static int valueFromText (int index, const juce::String& text);
};
