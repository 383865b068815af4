#pragma once

#include "controls/MolvexLookAndFeel_V2.h"
#include "presets/ui/PresetsPanel.h"
#include "support/BrowserHome.h"
#include "support/ProcessorFixture.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"

namespace test
{
/** Ends every running fade at once, its component in its final state. */
inline void finishFades() { juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true); }

inline juce::StringArray namesOf (const std::vector<tarvelo::Preset*>& presets)
{
    juce::StringArray names;
    for (auto* p : presets)
        names.add (p->info.name);
    return names;
}

inline juce::StringArray list (std::initializer_list<const char*> texts)
{
    juce::StringArray result;
    for (auto* t : texts)
        result.add (juce::CharPointer_UTF8 (t));
    return result;
}

/** The browser in a window of its own at the size the toolbar gives it over the main window
    (804 x 382), shown through its own toggle, in the instrument's look. */
struct ShownBrowser
{
    ShownBrowser (tarvelo::PresetManager& manager, juce::ValueTree filterState) : panel (manager, filterState)
    {
        lookAndFeel.setThemeScheme (tarvelo::MolvexLookAndFeel_V1::makeDarkScheme());
        window.root.setLookAndFeel (&lookAndFeel);
        window.root.addChildComponent (panel);
        panel.setBounds (0, 0, 804, 382);
        show();
    }

    /** Shows the browser through its own toggle and waits until it is on screen with the focus. */
    void show()
    {
        panel.toggleVisibility();
        finishFades();
        pumpUntil ([this] { return panel.hasKeyboardFocus (true); }, 2000);
        settle();
    }

    /** Lets queued updates run (the tree view lays its items out asynchronously). */
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    ~ShownBrowser()
    {
        window.root.removeChildComponent (&panel);
        window.root.setLookAndFeel (nullptr);
    }

    juce::Point<float> at (juce::Component& c, juce::Point<int> local) const
    {
        return window.root.getLocalPoint (&c, local).toFloat();
    }

    /** A left click; keyboard modifiers held during it reach the components as the keyboard's would. */
    void click (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        const auto keys = mods.withoutMouseButtons();
        juce::ModifierKeys::currentModifiers = keys;
        window.mouse (p, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
        window.mouse (p, keys);
        juce::ModifierKeys::currentModifiers = {};
        settle();
    }

    void click (juce::Component& c) { click (window.centreOf (c)); }

    /** The centre of a cell of the table, in the window. */
    juce::Point<float> cell (int row, int columnId)
    {
        auto& table = panel.controls().presetTable.getListBox();
        const auto bounds = table.getCellPosition (columnId, row, true);
        return at (table, bounds.getCentre());
    }

    void clickCell (int row, int columnId, juce::ModifierKeys mods = {}) { click (cell (row, columnId), mods); }

    /** Double-clicks a cell, types text into the in-cell editor and presses Return. */
    void editCell (int row, int columnId, const juce::String& text)
    {
        auto* editor = openCell (row, columnId);
        ASSERT_NE (editor, nullptr) << "no in-cell editor opened";
        editor->setText (text, true);
        key (juce::KeyPress (juce::KeyPress::returnKey));
        settle();
    }

    /** Double-clicks a cell and waits until its in-cell editor has the focus; null when none opened. */
    juce::TextEditor* openCell (int row, int columnId)
    {
        doubleClick (cell (row, columnId));
        auto* editor = panel.controls().presetTable.controls().editor.getCurrentTextEditor();
        if (editor != nullptr)
            pumpUntil ([editor] { return editor->hasKeyboardFocus (false); }, 2000);
        return editor;
    }

    void doubleClick (juce::Point<float> p)
    {
        click (p);
        click (p);
    }

    void key (const juce::KeyPress& k)
    {
        window.root.getPeer()->handleKeyPress (k);
        settle();
    }

    /** The centre of a filter tree item, in the window. */
    juce::Point<float> treeItem (bool type, const juce::String& value)
    {
        auto* item = panel.controls().filterTree.findItem (type, value);
        EXPECT_NE (item, nullptr) << value;
        if (item == nullptr)
            return {};
        auto& view = panel.controls().filterTree.getTreeView();
        return at (view, item->getItemPosition (true).getCentre());
    }

    tarvelo::MolvexLookAndFeel_V2 lookAndFeel;
    TestWindow window { 804, 382 };
    tarvelo::PresetsPanel panel;
};
}
