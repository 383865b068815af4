#pragma once

#include "presets/Preset.h"
#include "presets/PresetFileNames.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tarvelo
{
/** "Brivane_Synth" inside the data folder: the presets (in any depth of subfolders), the learn
    map and the generator's data. A default File when the data folder can't be determined. */
juce::File getProductDataFolder();

/** What was last loaded: the state as loaded, its info and file, and whether the sound changed since. */
struct LoadedPreset
{
    LoadedPreset() = default;
    /** A snapshot of a state that came from no file (the initial or a restored state). */
    explicit LoadedPreset (const juce::ValueTree& stateToKeep);

    Preset* preset = nullptr;   // the list entry loaded; null for a state, and after every rescan
    juce::String file;   // "" when the snapshot came from no file
    juce::ValueTree state;   // a tree of its own, never the live state
    PresetInfo info;
    bool modified = false;   // set by the first change of the live state after the load
};

/** The user's filter: any of these types, any of these authors (both compared exactly). */
struct FilterSelection
{
    std::set<juce::String> types;
    std::set<juce::String> authors;
};

class PresetManager;

/** A handler that every preset load calls (after `onPresetLoaded`, with the same preset) for as long
    as this object lives, and optionally one for a change of the current preset that comes without a
    load: a restored plug-in state made current (setCurrentFromState), or an edit of the loaded
    preset's name or type. The preset toolbar and the generator panel each hold one: hooks may be
    created and destroyed in any order, and a destroyed one is never called, whichever of its
    neighbours goes first. Message thread only; the manager must outlive its hooks. */
class PresetLoadedHook
{
public:
    PresetLoadedHook (PresetManager& manager, std::function<void (const Preset*)> handler,
                      std::function<void()> changedWithoutLoadHandler = {});
    ~PresetLoadedHook();

private:
    friend class PresetManager;
    PresetManager& manager;
    std::function<void (const Preset*)> handler;
    std::function<void()> changedWithoutLoadHandler;

    JUCE_DECLARE_NON_COPYABLE (PresetLoadedHook)
};

/*  The preset model: the preset files found under the product data folder, indexes of their
    types and authors, an optional type/author filter giving the visible list, the selection
    (published in `selectionTree` for the browser) and a snapshot of the last load that tells
    whether the sound has been changed since.

    A load replaces the whole parameter state with the preset's document and clears the undo
    history. A rescan destroys every Preset: holders of Preset pointers refresh them from
    getVisiblePresets() afterwards.

    Files are treated with care: a file that can't be read, isn't XML, is huge or hostile is
    skipped and listed in getScanProblems(), never deleted or rewritten; values that aren't finite
    numbers inside their parameter's range are repaired before anything is loaded; saves never
    overwrite another file, and their result says whether the file was written.

    Message thread only, except `loadCounter`, which the audio thread may read.
*/
class PresetManager : public juce::ValueTree::Listener
{
public:
    /** Binds the model to the processor's parameter tree and creates the product folder (with its
        ".user-presets" marker) on first run. The folder is a parameter so tests can use their own. */
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameterTree,
                            const juce::File& productFolder = getProductDataFolder());
    ~PresetManager() override;

    //==============================================================================
    // Loading, selection and navigation

    /** Makes preset the current one and replaces the live state with its document. Null does nothing. */
    void loadPreset (Preset* preset);

    /** Selects and loads a row of the visible list; a row at or beyond visibleCount does nothing. */
    void selectPreset (size_t row);

    /** Steps through the visible list with wrap-around; nothing happens while it is empty. */
    void selectPreviousPreset();
    void selectNextPreset();

    /** Selects the first visible preset whose name equals name exactly; nothing happens when none does. */
    void selectPresetByName (const juce::String& name);

    /** A row of the visible list; null for a row outside it. */
    Preset* getPreset (size_t row) const;

    /** The loaded snapshot's name, or "No name yet" when there is none. */
    juce::String getCurrentPresetName() const;

    /** Republishes the selected row so that a listener re-reads it, even when it didn't change. */
    void updateSelectionIndex();
    void clearSelection();

    /** Takes a restored plug-in state (already made the live state by the caller) as the current,
        unsaved preset: no selection, no current preset, no file, name from its PROGRAM child.
        No load happens: the hooks hear of it through their changed-without-load handlers. */
    void setCurrentFromState (const juce::ValueTree& state);

    /** The first change of the live state after a load marks the snapshot modified; the preset
        toolbar's undo watcher calls this too. Later calls do nothing until the next load. */
    void noteLiveStateChange();

    /** Any property change of the live state tree counts as a change of the sound. */
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    //==============================================================================
    // The file format

    /** The document tree of a state: its properties, one PARAM per ranged parameter in the
        processor's order (values as "%.10g"), then copies of its PROGRAM and NOTES children. */
    juce::ValueTree createPresetTree (const juce::ValueTree& state) const;

    /** Normalises a parsed file in place (unknown parameters dropped, missing ones and missing values
        completed, broken values repaired) and adds it to the list; a name met before gets " (2)",
        " (3)" ... and its file is rewritten with it. path is "" for a preset without file. */
    void addPresetFromXml (juce::XmlElement& document, const juce::String& path);

    //==============================================================================
    // Scanning and filtering

    /** Adds the presets of the product folder to the (empty) list, sorts, filters and reselects
        the current preset by name. The reselection loads it only when that can't lose a change
        of the sound: a changed or restored sound keeps playing and the row is only selected. */
    void loadAllPresets();

    /** Empties the list and the indexes, then loadAllPresets(). */
    void rescanPresets();

    void applyFilter (const FilterSelection& selection);
    void clearFilters();

    std::vector<Preset*> getVisiblePresets() const;
    /** Every preset of the list, filtered out or not, in list order (valid until the next rescan). */
    std::vector<Preset*> getAllPresets() const;
    /** The preset of the list, filtered out or not, read from this exact path; nullptr if none. */
    Preset* findPresetByFile (const juce::String& file) const;
    juce::StringArray getTypes() const;
    juce::StringArray getAuthors() const;

    /** Whether a preset file of the last scan has this exact name, also as the name a duplicate
        had in its file. The stand-in for an empty folder has no file, so its name is free. */
    bool presetNameExists (const juce::String& name) const;

    /** One line for every file the last scan skipped or couldn't rewrite, with the reason. */
    const juce::StringArray& getScanProblems() const noexcept { return scanProblems; }

    const juce::File& getProductFolder() const noexcept { return productFolder; }

    /** Told after every scan, once its reselection is done. Every Preset pointer taken before the
        scan is gone by then, and types, authors and scan problems may have changed. */
    struct ListListener
    {
        virtual ~ListListener() = default;
        virtual void presetListRebuilt() = 0;
    };
    void addListListener (ListListener* listener) { listListeners.add (listener); }
    void removeListListener (ListListener* listener) { listListeners.remove (listener); }

    //==============================================================================
    // Saving and editing

    /** Renames file after info's type and name in its own folder, never over another file.
        Returns the path after renaming: the old one when nothing was renamed or the move failed. */
    static juce::File renamePresetFile (const juce::File& file, const PresetInfo& info);

    /** Saves the current sound as a new file in the product folder (never over an existing one),
        then rescans and loads the file just written, found by its path over the whole list: it is
        current even while the filter hides it (then on no row). A failed write changes nothing else. */
    [[nodiscard]] juce::Result savePresetAs (const PresetInfo& info);

    /** Saves the current sound over the loaded preset's file and renames the file after the new
        info; then rescans and loads that file as savePresetAs does. Fails, changing nothing, when
        the sound came from no file or the write fails. */
    [[nodiscard]] juce::Result saveCurrentPreset (const PresetInfo& info);

    /** Applies the non-empty fields of edits to a preset and rewrites and renames its file at once.
        When it is the loaded preset's file, the snapshot's file and info follow, so that a later
        save over it writes the renamed file. No rescan: the caller rescans after its last edit. */
    [[nodiscard]] juce::Result updatePresetInfo (Preset* preset, const PresetInfo& edits);

    /** Shows the current preset's file, or the product folder, in the system's file browser. */
    bool revealCurrentPresetFile();

    //==============================================================================
    // What the browser, the toolbar and the generator panel read

    /** The number of loads so far (the processor's to read on the audio thread). Any thread. */
    int getLoadCounter() const noexcept { return loadCounter.load(); }
    /** The length of the visible list. */
    size_t getVisibleCount() const noexcept { return visibleCount; }
    /** The current preset's row in the visible list; empty when no row is selected. */
    std::optional<size_t> getCurrentIndex() const noexcept { return currentIndex; }
    /** The list entry last loaded; null when none is, and after every rescan until the reselection. */
    Preset* getCurrentPreset() const noexcept { return currentPreset; }
    /** The snapshot of the last load (or of a restored state), present from construction on. */
    const LoadedPreset* getLoadedPreset() const noexcept { return loadedPreset.get(); }

    /** The published selection: property "index" holds the selected row. The browser's table
        listens to it; only the manager writes it. */
    const juce::ValueTree& getSelectionTree() const noexcept { return selectionTree; }
    void addSelectionListener (juce::ValueTree::Listener* listener) { selectionTree.addListener (listener); }
    void removeSelectionListener (juce::ValueTree::Listener* listener) { selectionTree.removeListener (listener); }

    //==============================================================================
    std::function<void (const Preset*)> onPresetLoaded = [] (const Preset*) {};
    std::function<void (juce::ValueTree&)> onBeforeSave;   // optional; sees the tree about to be written
    std::function<void (juce::ValueTree&)> onBeforeLoad;   // optional; may change the tree about to be loaded

private:
    friend class PresetLoadedHook;

    std::atomic<int> loadCounter { 0 };
    std::vector<PresetLoadedHook*> loadedHooks;   // in the order they were made, which is the order they are called

    juce::AudioProcessorValueTreeState& apvts;
    const juce::File productFolder;
    std::vector<std::unique_ptr<Preset>> presets;   // sorted by name
    std::set<juce::String> types;
    std::set<juce::String> authors;
    std::map<juce::String, size_t> namesSeen;
    std::multimap<juce::String, Preset*> presetsByAuthor;
    std::multimap<juce::String, Preset*> presetsByType;
    std::vector<Preset*> filteredPresets;

    size_t visibleCount = 0;   // length of the visible list
    std::optional<size_t> currentIndex;   // row of currentPreset in the visible list
    Preset* currentPreset = nullptr;
    juce::String currentFile;   // path of the preset file last loaded or saved
    juce::String currentName;   // after every scan, the preset of this name is selected again
    std::unique_ptr<LoadedPreset> loadedPreset;
    std::optional<FilterSelection> activeFilter;
    juce::ValueTree selectionTree { "selection" };   // "index": the selected row, for the browser
    bool changeSeen = false;   // a change of the live state was seen since the load

    juce::StringArray scanProblems;
    juce::ListenerList<ListListener> listListeners;

    /** After a scan: the current preset again by name, loaded only when that loses no change of
        the sound; or the file a save has just written, loaded. */
    enum class Reselection
    {
        keepUnsavedSound,
        loadWrittenFile
    };
    void scan (Reselection);
    void notifyListRebuilt();
    void rescan (Reselection);
    void reselectCurrentName();
    void reselectWrittenFile();
    void notifyChangedWithoutLoad();
    void selectRowWithoutLoading (size_t row);
    juce::Result writeCurrentState (const PresetInfo& info, const juce::File& file);
    /** PARAM values of known parameters: a missing one gets the default, a broken one is repaired. */
    void completeAndRepairValues (juce::XmlElement& document) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

/** Shows a file, or a folder, in the system's file browser. When it no longer exists, the first
    ".xml" file directly in productFolder is shown instead, if there is one. */
bool revealPresetFile (const juce::File& file, const juce::File& productFolder = getProductDataFolder());
}
