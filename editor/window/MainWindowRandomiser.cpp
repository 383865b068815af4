// The randomiser: three buttons at the right of the top row that move one section's parameters
// by a random amount, gently for a click near a button's left end, strongly near its right end.
#include "editor/window/MainWindow.h"

#include "editor/ProcessorServices.h"
#include "editor/views/WaveView.h"
#include "editor/widgets/PaintedButton.h"
#include "engine/params/ParameterUndoStep.h"

#include <vector>

namespace
{
struct RandomizerPlace
{
    int group;
    juce::Rectangle<int> bounds;
};
const RandomizerPlace randomizerPlaces[] = {
    { 1, { 708, 25, 92, 12 } },   // oscillators
    { 2, { 708, 41, 92, 12 } },   // filters
    { 3, { 708, 57, 92, 12 } },   // envelope
};

/** The share of a row's range its value may land in: the pulse time, saturation and the dry
        and sub gains stay in their lowest quarter. */
float dampingOf (int row) noexcept
{
    using namespace ParameterRow;
    return row == pt1 || row == crap || row == drymix || row == submix ? 0.25f : 1.0f;
}

/** One move of a row's normalised value c: towards its farther bound (the maximum from the
        exact middle) by the share m of the distance to it; what is kept is the complement, the
        moved value's distance to the maximum, scaled by the row's damping. */
float randomStep (const StructParameter& row, int rowIndex, float c, float amount, juce::Random& random)
{
    const float mn = row.min, mx = row.max, span = mx - mn;
    const float f = c * span + mn;
    const float below = std::abs (f - mn), above = std::abs (mx - f);
    const float m = amount * random.nextFloat();
    const float moved = below > above ? f - m * below : f + m * above;
    // Rounding may take the complement a hair past either end; the parameter would clamp it,
    // the host must not see it.
    return juce::jlimit (0.0f, 1.0f, (mx - moved) * dampingOf (rowIndex) / span);
}
}

juce::Random& MainWindow::randomiserRandom()
{
    thread_local juce::Random random;   // seeded randomly by its constructor
    return random;
}

float MainWindow::clickAmount (const juce::Component& button)
{
    if (button.getWidth() <= 0)
        return 0.0f;
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    const auto x = button.getLocalPoint (nullptr, mouse).x;   // in the button's own (logical) units
    return juce::jlimit (0.0f, 1.0f, x / (float) button.getWidth());
}

tarvelo::PaintedButton* MainWindow::randomizerButton (int group) const
{
    return group == 1   ? randomizeOscillatorsButton.get()
           : group == 2 ? randomizeFiltersButton.get()
           : group == 3 ? randomizeEnvelopeButton.get()
                        : nullptr;
}

juce::String MainWindow::randomizerCaption (int group) const
{
    if (auto* button = randomizerButton (group))
        return button->getButtonText();
    return {};
}

void MainWindow::buildRandomizerButtons()
{
    for (const auto& place : randomizerPlaces)
    {
        auto& button = *randomizerButton (place.group);
        button.setBounds (place.bounds);
        addAndMakeVisible (button);
        button.onClick = [this, &button, group = place.group] { randomiseParameters (clickAmount (button), group); };
    }
    for (const auto& place : randomizerPlaces)
        randomizerButton (place.group)->setVisible (randomizersShown);
}

void MainWindow::randomiseParameters (float amount, int group)
{
    jassert (amount >= 0.0f && amount <= 1.0f);
    auto& random = randomiserRandom();

    // Both moves of a row are worked out here, each on the value the parameter would read back
    // after the first (snapped to its steps and choices), and only the net value is sent: sending
    // the first move too would flip switches for a moment, audibly, and into recorded automation.
    std::vector<tarvelo::ParameterChange> changes;
    for (int row = 0; row < numParameters; ++row)
    {
        const auto& entry = parameterTable[row];
        if (entry.randomGroup != group || ! (entry.max > entry.min))
            continue;
        auto* parameter = apvts.getParameter (entry.id);
        if (parameter == nullptr)
            continue;

        float c = parameter->getValue(), stored = c;
        for (int pass = 0; pass < 2; ++pass)
        {
            stored = randomStep (entry, row, c, amount, random);
            c = parameter->convertTo0to1 (parameter->convertFrom0to1 (stored));
        }
        changes.push_back ({ parameter, stored });
    }

    tarvelo::applyAsOneUndoStep (apvts, &processor.undoManager, "Randomize " + randomizerCaption (group), changes);

    // The waveform preview shows the new sound at once rather than at its next tick.
    waveView->refresh (apvts);
}
