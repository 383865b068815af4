#include "platform/LocaleFreeNumbers.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (LocaleFreeNumbers, ReadsAsJuceDoesButExponentsBeyondAnyDoubleGiveInfinityOrZero)
{
    // JUCE adds an exponent's digits up in an int: more than nine of them overflowed it.
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        { "0.5", 0.5 },
        { " -1.5e3", -1500.0 },
        { "2e-3", 0.002 },
        { "", 0.0 },
        { "abc1e99999999999", 0.0 },
        { "1e99999999999", HUGE_VAL },
        { "-3.0E+0000099999999999", -HUGE_VAL },
        { "1e-99999999999", 0.0 },
        { "0e99999999999", 0.0 },
        { "1e000000000000000000001", 10.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LocaleFreeNumbers::readDouble (c.text), c.expected) << c.text;
}

// The numbers of the state, the learn map and the generator data: JUCE's form in the classic
// locale, and the same text under a decimal-comma locale (where JUCE 7 itself writes "0,5").
TEST (LocaleFreeNumbers, WritesAsJuceDoesInTheClassicLocaleWhateverTheGlobalLocale)
{
    const double values[] = { 0.0,     1.0,    0.5,       (double) 0.3f, (double) 0.1f, (double) 0.7f, (double) 0.304f,
                              1.0e-6,  2.5e-5, 0.000123,  0.0042,        0.05,          3.75,          42.125,
                              123.456, 9999.5, 12345.678, 18000.0,       543210.5,      1.0e6,         7.25e12,
                              -0.25,   -17.0,  -3.0e-7,   1.0e-5,        123456789.0 };
    juce::StringArray attributeForm, shortForm;
    for (double v : values)
    {
        juce::XmlElement e ("X");
        e.setAttribute ("v", v);   // in the classic locale of the tests
        attributeForm.add (e.getStringAttribute ("v"));
        shortForm.add (juce::String (v));
    }
    EXPECT_EQ (attributeForm[3], "0.300000011920929");
    EXPECT_EQ (shortForm[6], "0.304");

    for (const bool decimalComma : { false, true })
    {
        SCOPED_TRACE (decimalComma ? "decimal-comma locale" : "classic locale");
        std::optional<test::ScopedDecimalCommaLocale> locale;
        if (decimalComma)
        {
            locale.emplace();
            ASSERT_EQ (juce::String (0.5), "0,5");   // what JUCE itself now writes
        }
        for (size_t i = 0; i < std::size (values); ++i)
        {
            EXPECT_EQ (LocaleFreeNumbers::writeDouble (values[i]), attributeForm[(int) i]) << values[i];
            EXPECT_EQ (LocaleFreeNumbers::writeDouble (values[i], 6), shortForm[(int) i]) << values[i];
            // enough digits to give every float back exactly (parameters and ranges are floats)
            EXPECT_EQ ((float) LocaleFreeNumbers::readDouble (LocaleFreeNumbers::writeDouble (values[i])), (float) values[i])
                << values[i];
        }
    }
}
