#include "presets/PresetManager.h"

#include "engine/params/SharedConstants.h"
#include "platform/Platform.h"
#include "platform/LocaleFreeNumbers.h"
#include "presets/PresetFolderReader.h"

#include <algorithm>
#include <cmath>

namespace tarvelo
{
namespace
{
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };
    const juce::Identifier nameProperty { "name" };

    /** A number as C's printf would write it with "%.10g", whatever the process's locale. */
    juce::String formatGeneral (double value) { return LocaleFreeNumbers::writeDouble (value, 10); }

    /** A parameter's default in its own units. */
    double plainDefault (const juce::RangedAudioParameter& p)
    {
        return p.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p.getDefaultValue()));
    }

    std::optional<double> parseFiniteNumber (const juce::String& text)
    {
        const auto t = text.trim();
        if (t.isEmpty() || ! t.containsOnly ("0123456789+-.eE"))
            return {};
        const double v = LocaleFreeNumbers::readDouble (t);
        if (! std::isfinite (v))
            return {};
        return v;
    }

    /** The value text a stored value must be replaced by so that it loads as a finite number inside
    the parameter's range; nothing when the stored text is fine as it is. */
    std::optional<juce::String> repairedValueText (const juce::RangedAudioParameter& p, const juce::String& stored)
    {
        const auto& range = p.getNormalisableRange();
        const auto number = parseFiniteNumber (stored);
        if (! number)
            return formatGeneral (plainDefault (p));
        if (*number < range.start || *number > range.end)
            return formatGeneral (juce::jlimit ((double) range.start, (double) range.end, *number));
        return {};
    }

    /** The IDs of the processor's ranged parameters, in the processor's order. */
    juce::StringArray rangedParameterIds (juce::AudioProcessorValueTreeState& apvts)
    {
        juce::StringArray ids;
        for (auto* p : apvts.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                ids.add (ranged->getParameterID());
        return ids;
    }

    /** Calls each hook of the list in order. A handler may destroy a hook (closing the editor, say):
    walks a copy and skips the ones gone meanwhile. */
    template <typename Call>
    void callHooks (const std::vector<PresetLoadedHook*>& hooks, Call call)
    {
        const auto copy = hooks;
        for (auto* hook : copy)
            if (std::find (hooks.begin(), hooks.end(), hook) != hooks.end())
                call (*hook);
    }

}   // namespace

//==============================================================================
juce::File getProductDataFolder()
{
    const auto dataFolder = getDataFolder();
    if (dataFolder.getFullPathName().isEmpty())
        return {};
    return dataFolder.getChildFile ("Brivane_Synth");
}

LoadedPreset::LoadedPreset (const juce::ValueTree& stateToKeep)
    : state (stateToKeep), info (PresetInfo::fromValueTree (stateToKeep))
{}

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::File& folder)
    : apvts (parameterTree), productFolder (folder)
{
    // The marker file is made along with a new folder; a folder that already exists is left as it
    // is.
    if (productFolder.getFullPathName().isNotEmpty() && ! productFolder.exists())
        if (productFolder.createDirectory().wasOk())
            productFolder.getChildFile (".user-presets").create();

    // The listener belongs to this ValueTree object, not to the data it points to, so it survives
    // replaceState. copyState may flush parameter values and call back while loadedPreset is still
    // null, which noteLiveStateChange ignores.
    apvts.state.addListener (this);
    loadedPreset = std::make_unique<LoadedPreset> (apvts.copyState());
}

PresetManager::~PresetManager()
{
    jassert (loadedHooks.empty());   // every hook's owner (an editor panel) is gone before the processor
    apvts.state.removeListener (this);
}

PresetLoadedHook::PresetLoadedHook (PresetManager& m, std::function<void (const Preset*)> h,
                                    std::function<void()> changed)
    : manager (m), handler (std::move (h)), changedWithoutLoadHandler (std::move (changed))
{
    manager.loadedHooks.push_back (this);
}

PresetLoadedHook::~PresetLoadedHook()
{
    auto& hooks = manager.loadedHooks;
    hooks.erase (std::remove (hooks.begin(), hooks.end(), this), hooks.end());
}

//==============================================================================
void PresetManager::loadPreset (Preset* preset)
{
    if (preset == nullptr)
        return;

    currentPreset = preset;
    currentFile = preset->file;
    currentName = preset->info.name;

    auto snapshot = std::make_unique<LoadedPreset>();
    snapshot->preset = preset;
    snapshot->file = preset->file;
    snapshot->state = juce::ValueTree::fromXml (preset->document);
    snapshot->info = preset->info;
    loadedPreset = std::move (snapshot);

    auto tree = juce::ValueTree::fromXml (preset->document);
    if (onBeforeLoad)
    {
        onBeforeLoad (tree);
        // Whatever the hook did, nothing out of range or non-finite reaches the parameters.
        if (auto xml = tree.createXml())
        {
            completeAndRepairValues (*xml);
            tree = juce::ValueTree::fromXml (*xml);
        }
    }

    // While the state is replaced, the parameter tree writes back the values as its parameters
    // hold them (snapped, or rounded by a skewed range): that is the load, not a change of the sound.
    changeSeen = true;
    apvts.replaceState (tree);
    loadCounter.fetch_add (1);

    if (currentPreset != nullptr)
    {
        const auto* loaded = currentPreset;
        if (onPresetLoaded)
            onPresetLoaded (loaded);
        callHooks (loadedHooks, [loaded] (PresetLoadedHook& hook) {
            if (hook.handler)
                hook.handler (loaded);
        });
    }
    changeSeen = false;
}

void PresetManager::notifyChangedWithoutLoad()
{
    callHooks (loadedHooks, [] (PresetLoadedHook& hook) {
        if (hook.changedWithoutLoadHandler)
            hook.changedWithoutLoadHandler();
    });
}

void PresetManager::selectPreset (size_t row)
{
    if (row >= visibleCount)
        return;
    currentIndex = row;
    selectionTree.setProperty (index, (int) row, nullptr);
    loadPreset (getPreset (row));
}

void PresetManager::selectPreviousPreset()
{
    if (visibleCount == 0)
        return;
    // Steps back and wraps: of 5 visible rows, 3 goes to 2, while 0 or no selection goes to 4.
    const size_t row = currentIndex && *currentIndex > 0 ? *currentIndex - 1 : visibleCount - 1;
    currentIndex = row;
    selectionTree.setProperty (index, (int) row, nullptr);
    selectPreset (row);
}

void PresetManager::selectNextPreset()
{
    if (visibleCount == 0)
        return;
    const size_t row = currentIndex && *currentIndex + 1 < visibleCount ? *currentIndex + 1 : 0;
    currentIndex = row;
    selectionTree.setProperty (index, (int) row, nullptr);
    selectPreset (row);
}

void PresetManager::selectPresetByName (const juce::String& name)
{
    for (size_t row = 0; row < visibleCount; ++row)
        if (getPreset (row)->info.name == name)
            return selectPreset (row);
}

Preset* PresetManager::getPreset (size_t row) const
{
    // The same row can mean different presets with and without a filter, so a row number must be
    // used before the filter or the list changes.
    if (activeFilter)
        return row < filteredPresets.size() ? filteredPresets[row] : nullptr;
    return row < presets.size() ? presets[row].get() : nullptr;
}

juce::String PresetManager::getCurrentPresetName() const
{
    return loadedPreset != nullptr ? loadedPreset->info.name : juce::String ("No name yet");
}

void PresetManager::updateSelectionIndex()
{
    if (! currentIndex)
        return;
    // applyFilter and clearFilters set currentIndex alone; this publishes it. setProperty stays
    // silent when the value is unchanged, so the message is sent explicitly to make listeners
    // refresh.
    selectionTree.setProperty (index, (int) *currentIndex, nullptr);
    selectionTree.sendPropertyChangeMessage (index);
}

void PresetManager::clearSelection()
{
    // Drops the row, not the preset: currentPreset stays, and the filter methods use it afterwards
    // to find the new row.
    currentIndex.reset();
    selectionTree.removeProperty (index, nullptr);
    selectionTree.removeProperty (nameProperty, nullptr);
}

void PresetManager::setCurrentFromState (const juce::ValueTree& state)
{
    clearSelection();
    currentPreset = nullptr;
    changeSeen = false;
    // Copied, so the snapshot doesn't follow later edits of the caller's tree. Unlike loadPreset,
    // this links no file to it, so saveCurrentPreset has none to save over.
    loadedPreset = std::make_unique<LoadedPreset> (state.createCopy());
    currentName = loadedPreset->info.name;
    notifyChangedWithoutLoad();
}

void PresetManager::noteLiveStateChange()
{
    // changeSeen is a latch: the first change marks the snapshot, later ones return at once until
    // a load or setCurrentFromState clears it. loadPreset also holds it set to mute its own
    // writes.
    if (changeSeen || loadedPreset == nullptr)
        return;
    loadedPreset->modified = true;
    changeSeen = true;
}

void PresetManager::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) { noteLiveStateChange(); }

//==============================================================================
juce::ValueTree PresetManager::createPresetTree (const juce::ValueTree& state) const
{
    std::map<juce::String, double> values;
    for (const auto& child : state)
    {
        if (! child.hasType (paramType))
            continue;
        const double v = child.getProperty (valueProperty, 0.0);
        values[child.getProperty (idProperty).toString()] = std::isfinite (v) ? v : 0.0;
    }

    juce::ValueTree tree (state.getType());
    tree.copyPropertiesFrom (state, nullptr);
    for (const auto& id : rangedParameterIds (apvts))
    {
        const auto found = values.find (id);
        tree.appendChild (
            juce::ValueTree (
                paramType,
                { { idProperty, id }, { valueProperty, formatGeneral (found != values.end() ? found->second : 0.0) } }),
            nullptr);
    }
    for (const auto& child : state)
        if (child.hasType (PresetInfo::programType) || child.hasType (PresetInfo::notesType))
            tree.appendChild (child.createCopy(), nullptr);
    return tree;
}

void PresetManager::completeAndRepairValues (juce::XmlElement& document) const
{
    for (auto* child : document.getChildWithTagNameIterator (paramType.toString()))
    {
        auto* p = apvts.getParameter (child->getStringAttribute (idProperty));
        if (p == nullptr)
            continue;
        if (! child->hasAttribute (valueProperty))
            child->setAttribute (valueProperty, LocaleFreeNumbers::writeFixed (plainDefault (*p), 10));
        else if (auto repaired = repairedValueText (*p, child->getStringAttribute (valueProperty)))
            child->setAttribute (valueProperty, *repaired);
    }
}

void PresetManager::addPresetFromXml (juce::XmlElement& document, const juce::String& path)
{
    const auto paramTag = paramType.toString();

    // Parameters this instrument doesn't have.
    for (auto* child = document.getFirstChildElement(); child != nullptr;)
    {
        // Fetched first, because removal deletes child.
        auto* next = child->getNextElement();
        const auto id = child->getStringAttribute (idProperty);
        if (child->hasTagName (paramTag) && id.isNotEmpty() && apvts.getParameter (id) == nullptr)
            document.removeChildElement (child, true);
        child = next;
    }

    completeAndRepairValues (document);

    // Parameters the file lacks, at the end.
    std::set<juce::String> present;
    for (auto* child : document.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (paramTag))
            present.insert (child->getStringAttribute (idProperty));
    for (const auto& id : rangedParameterIds (apvts))
        if (present.count (id) == 0)
        {
            auto* param = document.createNewChildElement (paramTag);
            param->setAttribute (idProperty, id);
            param->setAttribute (valueProperty, formatGeneral (plainDefault (*apvts.getParameter (id))));
        }

    auto preset = std::make_unique<Preset> (document, path);

    // Three files named "Pad" become "Pad", "Pad (2)" and "Pad (3)". If "Pad (2)" is already the
    // name of a listed preset, the second "Pad" moves on to "Pad (3)".
    auto& seen = namesSeen[preset->info.name];
    if (seen == 0)
        seen = 1;
    else
    {
        juce::String candidate;
        do
            candidate = preset->info.name + " (" + juce::String (++seen) + ")";
        while (namesSeen.count (candidate) > 0);

        auto renamed = preset->info;
        renamed.name = candidate;
        if (! preset->writeInfo (renamed))
            scanProblems.add ("Couldn't write the new name \"" + candidate + "\" into " + path);
        namesSeen[candidate] = 1;
    }

    // The indexes hold plain pointers. They stay valid through the move into the list and the
    // later sort, since both move the owning pointer and not the Preset.
    auto* added = preset.get();
    authors.insert (added->info.author);
    types.insert (added->info.type);
    presets.push_back (std::move (preset));
    presetsByAuthor.emplace (added->info.author, added);
    presetsByType.emplace (added->info.type, added);

    // The row is provisional, since scan sorts afterwards and looks it up again. The fallback
    // preset's empty path matches an empty currentFile, which makes that preset current.
    if (path == currentFile)
    {
        currentPreset = added;
        currentIndex = presets.size() - 1;
    }
}

//==============================================================================
void PresetManager::loadAllPresets()
{
    scan (Reselection::keepUnsavedSound);
    notifyListRebuilt();
}

void PresetManager::notifyListRebuilt()
{
    listListeners.call ([] (ListListener& l) { l.presetListRebuilt(); });
}

void PresetManager::rescanPresets() { rescan (Reselection::keepUnsavedSound); }

void PresetManager::rescan (Reselection reselection)
{
    if (loadedPreset != nullptr)
        loadedPreset->preset = nullptr;
    presetsByAuthor.clear();
    presetsByType.clear();
    filteredPresets.clear();
    authors.clear();
    types.clear();
    namesSeen.clear();
    presets.clear();
    clearSelection();
    currentPreset = nullptr;
    scan (reselection);
    notifyListRebuilt();
}

void PresetManager::scan (Reselection reselection)
{
    scanProblems.clear();
    const auto stateType = apvts.state.getType().toString();

    for (const auto& file : findPresetFiles (productFolder, &scanProblems))
    {
        juce::String problem;
        if (auto document = readPresetDocument (file, problem))
        {
            document->setTagName (stateType);   // files of any root tag load
            addPresetFromXml (*document, file.getFullPathName());
        }
        else
            scanProblems.add ("Skipped " + file.getFullPathName() + ": " + problem);
    }
    visibleCount = presets.size();

    if (presets.empty())
    {
        // Never an empty list: one preset without file, made from the state last loaded.
        auto document = loadedPreset->state.createXml();
        if (document == nullptr)
            document = std::make_unique<juce::XmlElement> (stateType);
        document->setTagName (stateType);
        addPresetFromXml (*document, {});
        namesSeen.clear();   // no file has its name: saving under it takes nothing's place
        visibleCount = 1;
        // The visible list must stay what the filter says, or a row would point past its end.
        if (activeFilter)
            applyFilter (*activeFilter);
        return;
    }

    std::stable_sort (presets.begin(), presets.end(),
                      [] (const auto& a, const auto& b) { return a->info.name.compare (b->info.name) < 0; });
    if (currentPreset != nullptr)
        for (size_t row = 0; row < presets.size(); ++row)
            if (presets[row].get() == currentPreset)
                currentIndex = row;
    if (activeFilter)
        applyFilter (*activeFilter);
    if (reselection == Reselection::loadWrittenFile)
        reselectWrittenFile();
    else if (currentName.isNotEmpty())
        reselectCurrentName();
}

void PresetManager::reselectWrittenFile()
{
    for (size_t row = 0; row < visibleCount; ++row)
        if (getPreset (row)->file == currentFile)
            return selectPreset (row);

    // Hidden by the filter: current all the same (on no row), so that a later save over it
    // writes this file and not the one loaded before.
    if (auto* preset = findPresetByFile (currentFile))
    {
        clearSelection();
        return loadPreset (preset);
    }

    // The scan couldn't read it back: the sound keeps playing.
    if (currentName.isNotEmpty())
        reselectCurrentName();
}

void PresetManager::reselectCurrentName()
{
    for (size_t row = 0; row < visibleCount; ++row)
    {
        auto* preset = getPreset (row);
        if (preset->info.name != currentName)
            continue;

        // Reloading replaces the live state: only when it can't throw away a change of the sound.
        // A knob turned a moment ago may not have reached the state tree yet: flush it first, so
        // that it counts as the change it is.
        apvts.copyState();
        // Reloading takes all three: the sound came from a file, this row is that file, and
        // nothing has changed since. After a turned knob, or for another file of the same name,
        // the row is marked and the sound stays.
        const bool liveSoundIsThatFile = loadedPreset->file.isNotEmpty() && loadedPreset->file == preset->file
                                         && ! loadedPreset->modified;
        if (liveSoundIsThatFile)
            selectPreset (row);
        else
            selectRowWithoutLoading (row);
        return;
    }
}

void PresetManager::selectRowWithoutLoading (size_t row)
{
    auto* preset = getPreset (row);
    currentIndex = row;
    selectionTree.setProperty (index, (int) row, nullptr);
    currentPreset = preset;
    currentFile = preset->file;
    if (loadedPreset->file.isNotEmpty() && loadedPreset->file == preset->file)
        loadedPreset->preset = preset;
}

void PresetManager::applyFilter (const FilterSelection& selection)
{
    if (selection.types.empty() && selection.authors.empty())
        return clearFilters();

    const auto matching = [] (const std::multimap<juce::String, Preset*>& byKey, const std::set<juce::String>& keys) {
        std::set<const Preset*> found;
        for (const auto& key : keys)
            for (auto [it, end] = byKey.equal_range (key); it != end; ++it)
                found.insert (it->second);
        return found;
    };
    const auto byType = matching (presetsByType, selection.types);
    const auto byAuthor = matching (presetsByAuthor, selection.authors);

    const auto passes = [&] (const Preset* p) {
        if (byAuthor.empty())
            return byType.count (p) > 0;
        if (byType.empty())
            return byAuthor.count (p) > 0;
        return byType.count (p) > 0 && byAuthor.count (p) > 0;
    };

    clearSelection();
    filteredPresets.clear();
    for (const auto& p : presets)
        if (passes (p.get()))
        {
            if (p.get() == currentPreset)
                currentIndex = filteredPresets.size();
            filteredPresets.push_back (p.get());
        }
    activeFilter = selection;
    visibleCount = filteredPresets.size();
}

void PresetManager::clearFilters()
{
    visibleCount = presets.size();
    clearSelection();
    activeFilter.reset();
    for (size_t row = 0; row < presets.size(); ++row)
        if (presets[row].get() == currentPreset)
            currentIndex = row;
}

std::vector<Preset*> PresetManager::getVisiblePresets() const
{
    std::vector<Preset*> visible;
    for (size_t row = 0; row < visibleCount; ++row)
        visible.push_back (getPreset (row));
    return visible;
}

std::vector<Preset*> PresetManager::getAllPresets() const
{
    std::vector<Preset*> all;
    all.reserve (presets.size());
    for (const auto& p : presets)
        all.push_back (p.get());
    return all;
}

Preset* PresetManager::findPresetByFile (const juce::String& file) const
{
    for (const auto& p : presets)
        if (p->file == file)
            return p.get();
    return nullptr;
}

juce::StringArray PresetManager::getTypes() const
{
    juce::StringArray result;
    // Filled by the scan, so an edit through updatePresetInfo shows after the next one. A preset
    // without a type adds an empty entry.
    for (const auto& t : types)
        result.add (t);
    return result;
}

juce::StringArray PresetManager::getAuthors() const
{
    juce::StringArray result;
    for (const auto& a : authors)
        result.add (a);
    return result;
}

bool PresetManager::presetNameExists (const juce::String& name) const { return namesSeen.count (name) > 0; }

//==============================================================================
namespace
{
    struct RenameOutcome
    {
        juce::File file;
        bool failed = false;
    };

    RenameOutcome renameAfterInfo (const juce::File& file, const PresetInfo& info)
    {
        const auto base = makePresetFileName (info.name, info.type);
        if (file.getFileNameWithoutExtension() == base)
            return { file };

        const auto target = makeUniqueFileName (file.getParentDirectory(), base, file);
        if (target.getFullPathName() == file.getFullPathName())
            return { file };
        if (file.moveFileTo (target))
            return { target };
        return { file, true };
    }
}   // namespace

juce::File PresetManager::renamePresetFile (const juce::File& file, const PresetInfo& info)
{
    return renameAfterInfo (file, info).file;
}

juce::Result PresetManager::writeCurrentState (const PresetInfo& info, const juce::File& file)
{
    // copyState brings in the newest parameter values. The info then replaces the metadata the
    // state carried, and onBeforeSave comes last, so its edits are what reaches the file.
    auto tree = info.writeTo (createPresetTree (apvts.copyState()));
    if (onBeforeSave)
        onBeforeSave (tree);
    const auto xml = tree.createXml();
    if (xml == nullptr || ! writePresetFile (*xml, file))
        return juce::Result::fail ("Couldn't write " + file.getFullPathName());
    return juce::Result::ok();
}

juce::Result PresetManager::savePresetAs (const PresetInfo& info)
{
    const auto file = makeUniqueFileName (productFolder, makePresetFileName (info.name, info.type), {});
    if (auto written = writeCurrentState (info, file); written.failed())
        return written;

    // The sound is on disk now, so loading it back loses nothing. By its path, not its name: a
    // name in use already comes back as "name (2)", and the name alone would find the older preset.
    currentFile = file.getFullPathName();
    currentName = info.name;
    rescan (Reselection::loadWrittenFile);
    return juce::Result::ok();
}

juce::Result PresetManager::saveCurrentPreset (const PresetInfo& info)
{
    if (loadedPreset->file.isEmpty())
        return juce::Result::fail ("The current sound has no preset file to save over");

    // Taken from the snapshot, not from currentPreset: the selected row may be a namesake that was
    // marked without loading.
    const juce::File file (loadedPreset->file);
    if (auto written = writeCurrentState (info, file); written.failed())
        return written;

    // Written first, renamed second: if the move fails, the new content is in the old file, and
    // currentFile points there so that the rescan loads it.
    const auto renamed = renameAfterInfo (file, info);
    currentFile = renamed.file.getFullPathName();
    currentName = info.name;
    rescan (Reselection::loadWrittenFile);
    if (renamed.failed)
        return juce::Result::fail ("Saved, but couldn't rename " + file.getFullPathName());
    return juce::Result::ok();
}

juce::Result PresetManager::updatePresetInfo (Preset* preset, const PresetInfo& edits)
{
    if (preset == nullptr)
        return juce::Result::fail ("No preset to edit");

    auto info = preset->info;
    const auto take = [] (juce::String& field, const juce::String& edit) {
        if (edit.isNotEmpty())   // a field can't be emptied this way
            field = edit;
    };
    take (info.name, edits.name);
    take (info.type, edits.type);
    take (info.author, edits.author);
    take (info.notes, edits.notes);

    const auto oldInfo = preset->info;
    const auto oldDocument = preset->document;
    if (! preset->writeInfo (info))
    {
        // The file still holds the old info: so does the list, until the caller's rescan.
        preset->info = oldInfo;
        preset->document = oldDocument;
        return juce::Result::fail ("Couldn't write " + preset->file);
    }
    if (preset->file.isEmpty())
        return juce::Result::ok();

    const auto oldPath = preset->file;
    const auto renamed = renameAfterInfo (juce::File (oldPath), info);
    if (preset == currentPreset)
    {
        currentFile = renamed.file.getFullPathName();
        currentName = info.name;
    }
    // The sound playing came from this file: it follows the rename whether or not a rescan has
    // cut the snapshot's link to the list, or a later save over it would recreate the old name.
    if (loadedPreset->preset == preset || (loadedPreset->file.isNotEmpty() && loadedPreset->file == oldPath))
    {
        loadedPreset->file = renamed.file.getFullPathName();
        loadedPreset->info = info;
        notifyChangedWithoutLoad();   // the toolbar shows the new name and type
    }
    if (renamed.failed)
        return juce::Result::fail ("Couldn't rename " + preset->file);
    return juce::Result::ok();
}

bool PresetManager::revealCurrentPresetFile()
{
    // A preset without a file has an empty path, which isn't absolute, and falls through to the
    // folder itself.
    if (currentPreset != nullptr && juce::File::isAbsolutePath (currentPreset->file))
        return revealPresetFile (juce::File (currentPreset->file), productFolder);
    return revealPresetFile (productFolder, productFolder);
}

bool revealPresetFile (const juce::File& file, const juce::File& productFolder)
{
    if (file.getFullPathName().isNotEmpty() && file.exists())
        return platform::revealInFileBrowser (file);

    if (productFolder.getFullPathName().isEmpty())
        return false;
    // With file gone, the first preset directly in the folder is shown instead, in whatever order
    // the directory lists them. Subfolders aren't searched, and with none found the result is
    // false.
    for (const auto& entry : juce::RangedDirectoryIterator (productFolder, false, "*", juce::File::findFiles))
        if (hasPresetExtension (entry.getFile()))
            return entry.getFile().existsAsFile() && platform::revealInFileBrowser (entry.getFile());
    return false;
}
}
