// The XY pad above the oscillator section: the pad itself (hidden until its "View" toggle is
// on, put away again by the arpeggiator's "Edit"), the two buttons that show and choose each
// axis's target, and the target menus, whose choice is stored in the settings for the next editor.
#include "editor/window/MainWindow.h"

#include "controls/MolvexLookAndFeel_V2.h"
#include "editor/settings/StructSetting.h"
#include "editor/widgets/SliderXY.h"
#include "editor/window/PadTargets.h"

namespace
{
const juce::Rectangle<int> xTargetButtonBounds { 502, 2, 80, 14 };
const juce::Rectangle<int> yTargetButtonBounds { 582, 2, 80, 14 };
const juce::Rectangle<int> xyViewToggleBounds { 662, 2, 40, 14 };

constexpr int menuItemHeight = 16, menuMinimumWidth = 84;
}

void MainWindow::buildXYPad()
{
    xyPad->setDefaultBounds();
    addChildComponent (*xyPad);

    xTargetButton.setBounds (xTargetButtonBounds.withY (targetButtonsY));
    yTargetButton.setBounds (yTargetButtonBounds.withY (targetButtonsY));
    xyViewToggle.setBounds (xyViewToggleBounds.withY (targetButtonsY));
    xyViewToggle.setComponentID ("[XY]view");
    for (auto* button :
         { (juce::Button*) &xTargetButton, (juce::Button*) &yTargetButton, (juce::Button*) &xyViewToggle })
        addAndMakeVisible (button);

    setPadXTarget (settings->values[SettingIndex::glb_xdo]);
    setPadYTarget (settings->values[SettingIndex::glb_ydo]);

    xyViewToggle.onStateChange = [this] {
        const bool on = xyViewToggle.getToggleState();
        xyPad->setVisible (on);
        xyPad->setEnabled (on);
    };

    // A dismissed menu (0) changes nothing.
    setXTarget = [this] (int id) {
        if (id == 0)
            return;
        setPadXTarget (id);
        settings->values[SettingIndex::glb_xdo] = id;
    };
    setYTarget = [this] (int id) {
        if (id == 0)
            return;
        setPadYTarget (id);
        settings->values[SettingIndex::glb_ydo] = id;
    };

    xTargetButton.onClick = [this] { showPadTargetMenu (PadAxis::x); };
    yTargetButton.onClick = [this] { showPadTargetMenu (PadAxis::y); };

    // The arpeggiator's "Edit" puts the pad away, and its toggle with it.
    arpEditToggle.onClick = [this] {
        if (! xyPad->isVisible())
            return;
        xyPad->setVisible (false);
        xyPad->setEnabled (false);
        xyViewToggle.setToggleState (false, juce::dontSendNotification);
    };
}

void MainWindow::setPadXTarget (int t)
{
    xyPad->parameterX = apvts.getParameter (parameterTable[PadTargets::rowOf (t)].id);
    xTargetButton.setButtonText (getXTargetLabels (isDwpmChosen())[PadTargets::captionIndexOf (t)]);
}

void MainWindow::setPadYTarget (int t)
{
    xyPad->parameterY = apvts.getParameter (parameterTable[PadTargets::rowOf (t)].id);
    yTargetButton.setButtonText (getYTargetLabels (isDwpmChosen())[PadTargets::captionIndexOf (t)]);
}

juce::PopupMenu MainWindow::makePadTargetMenu (PadAxis axis)
{
    const bool multi = isDwpmChosen();
    juce::PopupMenu menu;
    menu.addSectionHeader (axis == PadAxis::x ? "Choose the target for X value in 2D Pad:"
                                              : "Choose the target for Y value in 2D Pad:");
    const auto captions = axis == PadAxis::x ? getXTargetLabels (multi) : getYTargetLabels (multi);
    for (int i = 0; i < captions.size(); ++i)
        menu.addItem (i + 1, captions[i]);   // the current target is not ticked

    if (lookAndFeel != nullptr)
        menu.setLookAndFeel (lookAndFeel.get());
    return menu;
}

void MainWindow::showPadTargetMenu (PadAxis axis)
{
    auto& button = axis == PadAxis::x ? xTargetButton : yTargetButton;
    auto& setter = axis == PadAxis::x ? setXTarget : setYTarget;

    if (setter != nullptr)
        makePadTargetMenu (axis).showMenuAsync (
            menuOptionsAt (button, menuItemHeight).withMinimumWidth (menuMinimumWidth), safeMenuCallback (setter));
}
