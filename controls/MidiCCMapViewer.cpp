/*
 * Copies the manager's bindings into a sorted list of rows in the constructor, and from then on
 * paints from that list alone. The component's height is worked out from the row count at the same
 * point. Painting runs from the hint and headings down through the rows, each handed to drawRow,
 * and ends with the lines between the columns.
 */
#include "controls/MidiCCMapViewer.h"

#include <algorithm>

namespace tarvelo
{
using namespace juce;

namespace
{
    struct Column
    {
        const char* title;
        int x, width;
        Justification justification;
    };

    // Each x is the sum of the widths before it: 40, 40 + 150 = 190, 190 + 60 = 250, ending at the
    // view's width of 310. drawRow uses the same positions as plain numbers with a 6-pixel inset,
    // so both have to change together.
    const Column columns[] = { { "CC", 0, 40, Justification::centred },
                               { "Parameter", 40, 150, Justification::centredLeft },
                               { "Min", 190, 60, Justification::centred },
                               { "Max", 250, 60, Justification::centred } };
}

MidiCCMapViewer::MidiCCMapViewer (const MidiCCLearnManager& manager, std::function<String (const String&)> nameFunction)
    : nameForParamID (std::move (nameFunction))
{
    for (int cc = 0; cc < MidiCCLearnManager::numControllers; ++cc)
    {
        for (int slot = 0; slot < MidiCCLearnManager::slotsPerController; ++slot)
        {
            const auto& binding = manager.getBinding (cc, slot);

            // The audio thread may be completing a learn: the pointer is loaded once.
            if (auto* parameter = binding.parameter.load())
                rows.push_back ({ cc, parameter->paramID, binding.min.load (std::memory_order_relaxed),
                                  binding.max.load (std::memory_order_relaxed) });
        }
    }

    // Equal controllers must end up next to each other, because paint leaves out a number that
    // repeats the row above.
    std::sort (rows.begin(), rows.end(), [] (const Row& a, const Row& b) {
        return a.cc != b.cc ? a.cc < b.cc : a.paramID.compare (b.paramID) < 0;
    });

    // An empty map still gets one row's height, for its message. Three rows give 3 * 16 + 56 = 104
    // pixels; they end at 42 + 48 = 90, which leaves 14 below.
    setSize (viewWidth, jmax ((int) rows.size(), 1) * rowHeight + 56);
}

MidiCCMapViewer::~MidiCCMapViewer() = default;

void MidiCCMapViewer::paint (Graphics& g)
{
    const auto text = getLookAndFeel().findColour (PopupMenu::textColourId);
    const auto width = (float) getWidth();
    // Leaves its faint colour set in g, so text drawn after a rule has to set its own colour
    // again.
    const auto rule = [&] (float y) {
        g.setColour (text.withAlpha (0.25f));
        g.drawLine (0.0f, y, width, y, 1.0f);
    };

    g.fillAll (getLookAndFeel().findColour (PopupMenu::backgroundColourId));

    g.setColour (text);
    g.setFont (Font (10.0f));
    g.drawFittedText ("Right-click a knob or slider to add, edit, or remove its CC mapping.", 4, 0, getWidth(),
                      headerTop, Justification::left, 2, 1.0f);
    rule ((float) headerTop);

    g.setColour (text);
    g.setFont (Font (12.0f, Font::bold));

    for (const auto& column : columns)
        g.drawText (column.title, column.x + 6, headerTop, jmax (0, column.width - 12), rowsTop - headerTop,
                    column.justification);

    rule ((float) rowsTop);

    if (rows.empty())
    {
        g.setColour (text.withAlpha (0.6f));
        g.setFont (Font (12.0f));
        g.drawText ("No MIDI CC mappings yet.", 0, rowsTop, getWidth(), jmax (0, getHeight() - rowsTop),
                    Justification::centred);
        return;
    }

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto top = rowsTop + rowHeight * (int) i;
        // The i == 0 test keeps rows[i - 1] in range. Controllers 7, 7, 10 print as 7, blank, 10.
        drawRow (g, rows[i], top, i == 0 || rows[i].cc != rows[i - 1].cc);
        rule ((float) (top + rowHeight));
    }

    g.setColour (text.withAlpha (0.25f));

    // Starts at 1 because the first column needs no line at the left edge.
    for (int i = 1; i < (int) std::size (columns); ++i)
    {
        const auto x = (float) columns[i].x;
        g.drawLine (x, (float) headerTop, x, (float) getHeight(), 1.0f);
    }
}

void MidiCCMapViewer::drawRow (Graphics& g, const Row& row, int top, bool showNumber) const
{
    // Quieter than the headings, but not so faint that a row stops reading (at half strength it
    // did on either theme).
    g.setColour (getLookAndFeel().findColour (PopupMenu::textColourId).withAlpha (0.7f));
    g.setFont (Font (12.0f));

    const auto name = nameForParamID ? nameForParamID (row.paramID) : row.paramID;
    g.drawText (showNumber ? String (row.cc) : String(), 6, top, 28, rowHeight, Justification::centred, false);
    g.drawText (name, 46, top, 138, rowHeight, Justification::centredLeft, false);
    g.drawText (String (row.min, 2), 196, top, 48, rowHeight, Justification::centred, false);
    g.drawText (String (row.max, 2), 256, top, 48, rowHeight, Justification::centred, false);

    // Equal ends get no mark; only a minimum above the maximum counts as reversed.
    if (row.min > row.max)
        drawRangeMark (g, top);
}

void MidiCCMapViewer::drawRangeMark (Graphics& g, int top)
{
    // A double-headed arrow across the Min | Max border: this binding sweeps backward.
    const auto m = (float) top + 8.0f;
    // Centred on x = 250, where the Min column ends, with 5 pixels to either side and the shaft
    // halfway down the 16-pixel row.
    Path arrow;
    arrow.startNewSubPath (245.0f, m);
    arrow.lineTo (255.0f, m);
    arrow.startNewSubPath (245.0f, m);
    arrow.lineTo (248.0f, m - 3.0f);
    arrow.startNewSubPath (245.0f, m);
    arrow.lineTo (248.0f, m + 3.0f);
    arrow.startNewSubPath (255.0f, m);
    arrow.lineTo (252.0f, m - 3.0f);
    arrow.startNewSubPath (255.0f, m);
    arrow.lineTo (252.0f, m + 3.0f);

    g.setColour (Colour (0xffffa500));
    g.strokePath (arrow, PathStrokeType (1.5f, PathStrokeType::curved, PathStrokeType::rounded));
}
}
