/*
 * Fills a tree view with one item per type and author of the preset manager and keeps its
 * selection and openness in a value tree shared with the caller. reload() builds the items, then
 * restores the stored record. A selection change, by the user or by that restore, runs the item's
 * handler, which calls saveState() and then the type or author callback. getIdealWidth() repeats
 * the offsets and fonts of the paint methods, so a change to one needs the same change in the
 * other.
 */
#include "presets/ui/FilterTree.h"

#include "controls/PresetPanelLook.h"

#include <cmath>

namespace tarvelo
{
namespace
{
    constexpr int indentPixels = 10;
    constexpr float headingFontHeight = 12.0f;
    constexpr float itemFontFactor = 0.95f;
    constexpr float itemKerning = 0.05f;

    // These titles are also the headings' unique names, so they are part of the item paths in the
    // stored selection, and findItem() compares against them. With a changed title, selections
    // stored earlier no longer match.
    const juce::String typesTitle { "Types" }, authorsTitle { "Authors" };
    const juce::Identifier openType { "OPEN" };

    juce::String displayTextOf (const juce::String& value)
    {
        // Only the shown text is replaced: the item's value stays empty for callbacks and lookups.
        // The guillemets are UTF-8 bytes, which juce::String's plain char constructor doesn't
        // accept, hence CharPointer_UTF8.
        return value.isNotEmpty() ? value
                                  : juce::String (juce::CharPointer_UTF8 ("\xc2\xab")) + " None "
                                        + juce::String (juce::CharPointer_UTF8 ("\xc2\xbb"));
    }

    juce::Font itemFont (const juce::Component& view, float itemHeight)
    {
        // An item 13 pixels high gets a font height of 13 * 0.95 = 12.35.
        return makePanelFont (view, itemHeight * itemFontFactor, itemKerning);
    }

    /** Where the tree view starts drawing an item of this depth (the root hidden, open/close buttons shown). */
    int indentOf (int depth) { return depth * indentPixels; }
}   // namespace

const juce::Identifier FilterTree::stateChildType { "FilterTree" };

//==============================================================================
FilterTreeHeading::FilterTreeHeading (const juce::String& headingTitle) : title (headingTitle)
{
    setLinesDrawnForSubItems (true);
}

void FilterTreeHeading::paintItem (juce::Graphics& g, int width, int height)
{
    // Colours and fonts come from the tree view, so an item that isn't in one has nothing to paint
    // with.
    auto* view = getOwnerView();
    if (view == nullptr)
        return;
    g.fillAll (view->findColour (filterHeadingBackgroundColourId));
    g.setColour (view->findColour (filterHeadingTextColourId));
    g.setFont (makePanelFont (*view, headingFontHeight, 0.0f));
    g.drawText (title, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

FilterTreeItem::FilterTreeItem (const juce::String& itemValue, bool isType)
    : value (itemValue), displayText (displayTextOf (itemValue)), showsTagIcon (isType)
{}

void FilterTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    auto* view = getOwnerView();
    if (view == nullptr)
        return;
    if (isSelected())
        g.fillAll (view->findColour (presetSelectionColourId));

    const auto textColour = view->findColour (filterItemTextColourId);
    g.setColour (textColour);
    g.setFont (itemFont (*view, (float) height));
    // The text starts at height + 2, which is 15 for a 13-pixel item. That leaves a square for the
    // tag icon, and authors keep the same offset without one.
    g.drawText (displayText, height + 2, 0, width - 4, height, juce::Justification::centredLeft, true);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 0.2f);

    if (showsTagIcon)
        drawTagIcon (g, displayText, view->findColour (presetSelectionColourId), height);
}

//==============================================================================
FilterTree::FilterTree (PresetManager& manager, juce::ValueTree state)
    : rootItem (std::make_unique<FilterTreeHeading> ("root")), presetManager (manager), filterTreeState (state)
{
    addAndMakeVisible (treeView);
    treeView.setDefaultOpenness (true);
    treeView.setMultiSelectEnabled (true);
    // indentOf() uses the same constant, which keeps the measured width in step with the drawn
    // indent.
    treeView.setIndentSize (indentPixels);
    treeView.setRootItem (rootItem.get());
    treeView.setRootItemVisible (false);
    setSize (500, 500);
}

FilterTree::~FilterTree()
{
    // The tree view must let go of the root before the root and its items are destroyed.
    treeView.setRootItem (nullptr);
}

void FilterTree::resized() { treeView.setBounds (getLocalBounds()); }

void FilterTree::reload (bool force)
{
    if (rootItem->getNumSubItems() > 0)
    {
        if (! force)
            return;
        // This deletes the items, so pointers obtained from findItem() are invalid afterwards.
        // Headings opened or closed since the last saveState() go back to their stored openness
        // below.
        rootItem->clearSubItems();
    }

    // addSubItem() takes ownership of the headings and items created here.
    auto* types = new FilterTreeHeading (typesTitle);
    auto* authors = new FilterTreeHeading (authorsTitle);
    rootItem->addSubItem (types);
    rootItem->addSubItem (authors);

    const auto addItems = [this] (FilterTreeHeading& heading, const juce::StringArray& values, bool areTypes) {
        for (const auto& value : values)
        {
            auto* item = new FilterTreeItem (value, areTypes);
            // The callback member is read when the handler runs, so it can be assigned later, but
            // it must be set before reload() to hear of restored selections. The string passed on
            // is the item's own value and dies with the item.
            item->onSelectionChanged = [this, areTypes] (bool selected, juce::String& v) {
                saveState();   // before the browser hears of it
                (areTypes ? onTypeSelectionChanged : onAuthorSelectionChanged) (selected, v);
            };
            heading.addSubItem (item);
        }
    };
    addItems (*types, presetManager.getTypes(), true);
    addItems (*authors, presetManager.getAuthors(), false);

    // With nothing stored yet, both lookups give an invalid tree, and the headings stay open by
    // default with nothing selected.
    const auto open = filterTreeState.getChildWithName (stateChildType).getChildWithName (openType);
    // The restore works on an XML copy, because each restored selection calls saveState(), which
    // replaces the stored child meanwhile.
    if (open.isValid())
        if (auto xml = open.createXml())
            treeView.restoreOpennessState (*xml, true);
}

void FilterTree::saveState()
{
    // False leaves the scroll position out of the record.
    auto xml = treeView.getOpennessState (false);
    if (xml == nullptr)
        return;

    // The old record goes first so that there is one to find on the next reload. The null undo
    // manager keeps filter changes out of any undo history.
    if (auto old = filterTreeState.getChildWithName (stateChildType); old.isValid())
        filterTreeState.removeChild (old, nullptr);
    juce::ValueTree child (stateChildType);
    child.appendChild (juce::ValueTree::fromXml (*xml), nullptr);
    filterTreeState.appendChild (child, nullptr);
}

int FilterTree::getIdealWidth (int availableHeight)
{
    int totalHeight = 0;
    float widest = 0.0f;
    const auto headingFont = makePanelFont (treeView, headingFontHeight, 0.0f);

    for (int h = 0; h < rootItem->getNumSubItems(); ++h)
    {
        auto* heading = rootItem->getSubItem (h);
        totalHeight += heading->getItemHeight();
        const auto* asHeading = dynamic_cast<FilterTreeHeading*> (heading);
        const auto title = asHeading != nullptr ? asHeading->title : juce::String();
        widest = juce::jmax (widest, (float) indentOf (1) + 4.0f + headingFont.getStringWidthFloat (title));

        for (int i = 0; i < heading->getNumSubItems(); ++i)
        {
            auto* item = heading->getSubItem (i);
            // Items under closed headings count too, so the width doesn't depend on which headings
            // are open.
            totalHeight += item->getItemHeight();
            const auto* asItem = dynamic_cast<FilterTreeItem*> (item);
            const auto text = asItem != nullptr ? asItem->displayText : juce::String();
            const auto font = itemFont (treeView, (float) item->getItemHeight());
            // With 13-pixel items the text begins at 13 + 2 + 20 = 35, so a text 60.3 wide needs
            // 95.3, which ends as 96 + 8 = 104 before any scroll bar.
            widest = juce::jmax (widest,
                                 (float) (item->getItemHeight() + 2 + indentOf (2)) + font.getStringWidthFloat (text));
        }
    }

    int result = (int) std::ceil (widest) + 8;
    if (totalHeight > availableHeight)
        result += treeView.getViewport()->getScrollBarThickness();
    return result;
}

FilterTreeItem* FilterTree::findItem (bool type, const juce::String& value) const
{
    for (int h = 0; h < rootItem->getNumSubItems(); ++h)
    {
        auto* heading = dynamic_cast<FilterTreeHeading*> (rootItem->getSubItem (h));
        // The same text can be both a type and an author, so only the requested heading is
        // searched. An empty value finds the item shown as "« None »".
        if (heading == nullptr || heading->title != (type ? typesTitle : authorsTitle))
            continue;
        for (int i = 0; i < heading->getNumSubItems(); ++i)
            if (auto* item = dynamic_cast<FilterTreeItem*> (heading->getSubItem (i));
                item != nullptr && item->value == value)
                return item;
    }
    return nullptr;
}
}
