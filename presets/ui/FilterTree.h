#pragma once

#include "presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarvelo
{
/** A heading of the filter tree ("Types", "Authors"): opens and closes, can't be selected. */
class FilterTreeHeading : public juce::TreeViewItem
{
public:
    explicit FilterTreeHeading (const juce::String& headingTitle);

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return title; }
    int getItemWidth() const override { return -1; }
    int getItemHeight() const override { return 14; }
    bool canBeSelected() const override { return false; }
    void paintItem (juce::Graphics&, int width, int height) override;

    const juce::String title;
};

/** One type or author of the preset list; an empty value shows as "« None »". */
class FilterTreeItem : public juce::TreeViewItem
{
public:
    FilterTreeItem (const juce::String& itemValue, bool isType);

    bool mightContainSubItems() override { return false; }
    juce::String getUniqueName() const override { return value; }
    int getItemWidth() const override { return -1; }
    int getItemHeight() const override { return 13; }
    bool canBeSelected() const override { return true; }
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemSelectionChanged (bool isNowSelected) override { onSelectionChanged (isNowSelected, value); }

    std::function<void (bool, juce::String&)> onSelectionChanged = [] (bool, juce::String&) {};
    juce::String value;   // as the presets store it, possibly empty
    const juce::String displayText;
    bool showsTagIcon = false;   // true for type items
};

/*  The column on the left of the preset browser: the headings "Types" and "Authors", under each
    one item per distinct type or author of the preset list. Any number of items can be selected;
    every change of an item's selection is first written into the filter-state tree (which the
    processor keeps in the plug-in state) and then reported to the browser. reload() restores the
    stored openness and selection, so a filter survives closing the editor and reloading the project.

    The filter-state tree's one child of this class: "FilterTree" holding the tree view's openness
    record "OPEN" (id "root") with a "CLOSED" child per closed heading, then a "SELECTED" child per
    selected item whose id is its path, "/root/Types/Pad", each '/' inside a name stored as '\'.

    Message thread only.
*/
class FilterTree : public juce::Component
{
public:
    FilterTree (PresetManager& manager, juce::ValueTree filterTreeState);
    ~FilterTree() override;

    /** Builds the items (only the first time unless forced) and restores openness and selection
        from the filter-state tree; every restored selection is reported through the callbacks. */
    void reload (bool force);

    /** Whether reload has built the items. */
    bool isBuilt() const { return rootItem->getNumSubItems() > 0; }

    /** The width that shows every line unclipped, with a scroll bar when availableHeight is too small. */
    int getIdealWidth (int availableHeight);

    /** Writes the current openness and selection into the filter-state tree. */
    void saveState();

    void resized() override;

    juce::TreeView& getTreeView() noexcept { return treeView; }
    /** The item of this value under "Types" or "Authors"; null when there is none. */
    FilterTreeItem* findItem (bool type, const juce::String& value) const;

    std::function<void (bool, juce::String&)> onTypeSelectionChanged = [] (bool, juce::String&) {};
    std::function<void (bool, juce::String&)> onAuthorSelectionChanged = [] (bool, juce::String&) {};

    static const juce::Identifier stateChildType;   // "FilterTree"

private:
    juce::TreeView treeView;
    std::unique_ptr<FilterTreeHeading> rootItem;
    PresetManager& presetManager;
    juce::ValueTree filterTreeState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterTree)
};
}
