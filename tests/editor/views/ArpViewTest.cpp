/*
 * An ArpView fills arrays of knobs, captions and attachments that belong to its caller, using one
 * table row as the index into each. The tests call makeSliders first, since it creates the entries
 * they inspect, and then check value texts, layout, edit mode and change reports. Values travel
 * both ways: from a parameter through its attachment to the knob, and from the knob back to the
 * processor.
 */
#include "editor/views/ArpView.h"
#include "plugin/PluginProcessor.h"
#include "support/ProcessorFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
struct ArpViewRig : public ::testing::Test
{
    // Declaration order matters: the folder exists and home points to it before the processor is
    // constructed.
    test::TempFolder temp;
    test::ScopedHome home { temp.folder };
    DrelinAudioProcessor processor;
    std::unique_ptr<tarvelo::SliderKnob> knobs[numParameters];
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachments[numParameters];
    std::unique_ptr<tarvelo::NameDisplay> names[numParameters];
    std::unique_ptr<tarvelo::ArpView> view = std::make_unique<tarvelo::ArpView> (knobs, names, attachments,
                                                                                 &processor.apvts);

    // A slider attachment unregisters from its slider when destroyed, so the attachments go while
    // the knobs and the processor are still alive.
    ~ArpViewRig() override
    {
        view.reset();
        for (auto& a : attachments)
            a.reset();
    }
};
}   // namespace

TEST_F (ArpViewRig, ModeAndVelocityPatternShowTheirNames)
{
    view->makeSliders();
    // A text's position in its list is the parameter value that must show it, so arpmode 2 reads
    // up&down.
    const std::pair<int, std::vector<const char*>> rows[] = {
        { ParameterRow::arpmode, { "up", "down", "up&down", "down&up", "random", "chord" } },
        { ParameterRow::arpVelo, { "off", "first", "odd", "even", "random" } },
    };
    for (const auto& [row, texts] : rows)
        for (size_t value = 0; value < texts.size(); ++value)
        {
            test::setPlain (processor, row, (float) value);   // through the attachment, as automation moves it
            EXPECT_EQ (knobs[row]->getTextFromValue (knobs[row]->getValue()), texts[value]) << parameterTable[row].id;
        }

    for (int row = tarvelo::ArpView::firstRow; row <= tarvelo::ArpView::lastRow; ++row)
    {
        SCOPED_TRACE (parameterTable[row].id);
        ASSERT_NE (attachments[row], nullptr);
        EXPECT_EQ (knobs[row]->getComponentID(), parameterTable[row].id);
        EXPECT_EQ (names[row]->getText(), parameterTable[row].name);
        EXPECT_EQ (knobs[row]->getParentComponent(), view.get());
    }
}

TEST_F (ArpViewRig, ThreeColumnsWithTheirCaptionsAboveAndTextBoxesBelow)
{
    view->makeSliders();
    // Three knobs of 84 take 252 pixels, and the rest is split into four equal margins. The
    // columns therefore start at 84, 84 + 168 = 252 and 420.
    view->setSize (588, 92);   // margin (588 - 252) / 4 = 84
    struct Case
    {
        int row;
        int x, captionY;
        bool textBox;
    };
    // A caption is 14 high with its knob of 27 below it, so the first line ends at 4 + 41 = 45 and
    // the second starts 4 pixels lower, at 49.
    for (auto c : { Case { 43, 84, 4, true }, Case { 44, 252, 4, true }, Case { 45, 420, 4, true },
                    Case { 46, 420, 49, false }, Case { 47, 84, 49, true } })
    {
        SCOPED_TRACE (c.row);
        EXPECT_EQ (names[c.row]->getBounds(), juce::Rectangle<int> (c.x, c.captionY, 84, 14));
        EXPECT_EQ (knobs[c.row]->getBounds(), juce::Rectangle<int> (c.x, c.captionY + 14, 84, 27));
        EXPECT_EQ (knobs[c.row]->getTextBoxPosition(),
                   c.textBox ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox);
        EXPECT_FALSE (knobs[c.row]->isTextBoxEditable());
    }
}

TEST_F (ArpViewRig, EditModeShowsAndHidesTheViewAndEveryChangeIsReported)
{
    view->makeSliders();
    int changes = 0;
    view->onChange = [&changes] { ++changes; };

    view->setEditMode (true);
    EXPECT_TRUE (view->isVisible());
    // Repeating the same state must not toggle it.
    view->setEditMode (true);
    EXPECT_TRUE (view->isVisible() && view->isInEditMode());
    view->setEditMode (false);
    EXPECT_FALSE (view->isVisible());

    for (int row = tarvelo::ArpView::firstRow; row <= tarvelo::ArpView::lastRow; ++row)
        knobs[row]->setValue (knobs[row]->getMaximum(), juce::sendNotificationSync);
    // One report from each of the five knobs, and none from the edit mode calls above.
    EXPECT_EQ (changes, 5);
    // The knob's move reached the processor through its attachment, in the table's plain units.
    EXPECT_EQ (processor.getParameterValue (ParameterRow::arpjump), parameterTable[ParameterRow::arpjump].max);
}
