#pragma once

#include "controls/NameDisplay.h"
#include "controls/SliderKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>

/** The main window's three parallel arrays of 98 entries, indexed by parameter-table row: each
    row's knob (or other slider's) caption and parameter attachment. The main window owns them
    and releases the attachments before the knobs; the panels and views it hands them to fill their
    own rows and otherwise only read them. */
struct ParameterRowArrays
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    std::unique_ptr<tarvelo::SliderKnob>* knobs = nullptr;
    std::unique_ptr<tarvelo::NameDisplay>* nameDisplays = nullptr;
    std::unique_ptr<SliderAttachment>* sliderAttachments = nullptr;

    bool isComplete() const noexcept
    {
        return knobs != nullptr && nameDisplays != nullptr && sliderAttachments != nullptr;
    }

    /** The row's knob or caption, null when the row has none (or is outside the table). */
    tarvelo::SliderKnob* knob (int row) const noexcept;
    tarvelo::NameDisplay* caption (int row) const noexcept;
};

/*  Building the controls of a row. Message thread only. */

/** How long a row slider's value popup stays after the last change, in milliseconds. */
constexpr int valuePopupTimeoutMs = 1400;

/** A new caption for row, replacing the row's old one: the row's table name (set without
    notification), centred, never squeezed, without side borders, in font when one is given. Not
    placed or added. */
tarvelo::NameDisplay& makeRowCaption (ParameterRowArrays& rows, int row, const juce::Font* font = nullptr);

/** Double-click, or Alt-click, returns the slider to the row's table default (the slider itself
    ignores a default outside its range). Call it after attaching the slider, which sets a default
    of its own. */
void returnToRowDefaultOnDoubleClick (juce::Slider& slider, int row);

/** Replaces the row's attachment with one binding slider to the row's parameter, with the tree's
    undo manager; an ID the tree does not hold binds nothing. */
void attachRowSlider (juce::AudioProcessorValueTreeState& tree, ParameterRowArrays& rows, int row,
                      juce::Slider& slider);

/** The panels' knob builder: the row's caption (in captionFont when given), a knob with the row's
    parameter ID as component ID, returning to the row's default on double-click, without a text
    box, both added visible to owner, and the attachment; each replaces what the row held. */
tarvelo::SliderKnob& makePanelKnob (juce::Component& owner, juce::AudioProcessorValueTreeState& tree,
                                    ParameterRowArrays& rows, int row, const juce::Font* captionFont = nullptr);

/** Gives the captions of rows that exist font; a caption repaints only when its font changes. */
void setRowCaptionFonts (const ParameterRowArrays& rows, std::initializer_list<int> rowList, const juce::Font& font);

/** Sets the row's caption text without notification, when the caption exists. */
void setRowCaptionText (const ParameterRowArrays& rows, int row, const juce::String& text);

/** Enables or disables the knobs of the rows that have one. */
void setRowKnobsEnabled (const ParameterRowArrays& rows, std::initializer_list<int> rowList, bool enabled);

/** True when the row's parameter stands at or above half its range (a switch that is on), read
    from the parameter itself; false when the tree does not hold it. */
bool isRowParameterOn (juce::AudioProcessorValueTreeState& tree, int row);

/** Gives button the row's parameter ID as component ID, adds it visible to owner and binds it to
    the row's parameter. The caller keeps the attachment and releases it before the button. */
std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
    attachRowButton (juce::Component& owner, juce::AudioProcessorValueTreeState& tree, int row, juce::Button& button);

/** The first parameter-table row whose ID is exactly id, or -1. */
int findParameterRow (const juce::String& id);

/** Where a row's caption and knob go in their panel: one line of a panel's layout table. */
struct RowPlacement
{
    int row;
    juce::Rectangle<int> caption, knob;
};

/** Places the row's caption and knob when both exist. */
void placeRow (const ParameterRowArrays& rows, const RowPlacement& place);
