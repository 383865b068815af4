#pragma once

#include <juce_core/juce_core.h>

/*  Numbers in the files the instrument writes and reads back (the plug-in state, the presets, the
    learn map, the generator's data and the settings), the same text whatever the process's locale.
*/
namespace LocaleFreeNumbers
{
/** As juce::String::getDoubleValue, but a number whose exponent is beyond any double reads as
        infinity or zero: JUCE adds up the exponent's digits in an int, which more than nine overflow.
        Like JUCE's, it reads a '.' as the decimal point whatever the process's locale. */
double readDouble (const juce::String& text);

/** A number as juce::XmlElement writes a double attribute (and a ValueTree a double property)
        in the classic locale: "1.0", "0.5", "0.300000011920929", "1.0e-6". The same whatever the
        global C++ locale: JUCE 7 writes its numbers through a stream of the global locale, so a
        host that sets a German or French one makes JUCE write "0,5", which reads back as 0. */
juce::String writeDouble (double value);

/** A number with at most significantDigits significant digits, as printf's "%.*g" writes it in
        the C locale (juce::String (double) in the classic locale, for 6): "0.304", "18000", "1e-05".
        The same whatever the global locale. */
juce::String writeDouble (double value, int significantDigits);

/** A number with exactly this many decimals ("0.500"), as juce::String (value, decimals) writes
        it in the classic locale, but the same whatever the global locale: for fields a user reads
        and that are read back, where "0,500" would read as 0. */
juce::String writeFixed (double value, int decimals);
}
