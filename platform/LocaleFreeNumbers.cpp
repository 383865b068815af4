#include "platform/LocaleFreeNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace
{
/** value through std::to_chars, which never looks at a locale; nothing when it doesn't fit. */
std::optional<juce::String> toChars (double value, std::chars_format format, int precision)
{
    char buffer[400];
    const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), value, format, precision);
    if (error != std::errc())
        return {};
    return juce::String (buffer, (size_t) (end - buffer));
}

/** Decimal places for a number between 1e-5 and 1e6 that isn't whole: about 16 significant
    digits, as juce::XmlElement writes a double. */
int decimalPlacesFor (double magnitude) noexcept
{
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-1)
            return 16;
        if (magnitude >= 1.0e-2)
            return 17;
        if (magnitude >= 1.0e-3)
            return 18;
        return magnitude >= 1.0e-4 ? 19 : 20;
    }
    if (magnitude < 1.0e1)
        return 15;
    if (magnitude < 1.0e2)
        return 14;
    if (magnitude < 1.0e3)
        return 13;
    if (magnitude < 1.0e4)
        return 12;
    return magnitude < 1.0e5 ? 11 : 10;
}
}   // namespace

double LocaleFreeNumbers::readDouble (const juce::String& text)
{
    // Where getDoubleValue reads an exponent: after the leading number's sign, digits and point.
    const auto t = text.trimStart();
    int i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    while (juce::CharacterFunctions::isDigit (t[i]) || t[i] == '.')
        ++i;
    if (t[i] != 'e' && t[i] != 'E')
        return text.getDoubleValue();

    int e = i + 1;
    const bool negativeExponent = t[e] == '-';
    if (t[e] == '-' || t[e] == '+')
        ++e;
    while (t[e] == '0')
        ++e;
    int digits = 0;
    while (juce::CharacterFunctions::isDigit (t[e + digits]))
        ++digits;
    if (digits <= 6)
        return text.getDoubleValue();

    const double mantissa = t.substring (0, i).getDoubleValue();
    if (mantissa == 0.0 || negativeExponent)
        return std::copysign (0.0, mantissa);
    return std::copysign (std::numeric_limits<double>::infinity(), mantissa);
}

juce::String LocaleFreeNumbers::writeDouble (double value)
{
    if (! std::isfinite (value))
        return juce::String (value);   // "inf", "-inf", "nan": no decimal point for a locale to change

    // JUCE's precision for a double attribute, formatted by std::to_chars, which never looks at a locale.
    const double magnitude = std::abs (value);
    const bool scientific = magnitude >= 1.0e6 || magnitude <= 1.0e-5;
    const int decimals = scientific ? 15 : (double) (int) value == value ? 1 : decimalPlacesFor (magnitude);

    char buffer[64];
    const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), value,
                                             scientific ? std::chars_format::scientific : std::chars_format::fixed,
                                             decimals);
    if (error != std::errc())
        return juce::String (value);
    std::string text (buffer, end);

    // Trailing zeros go, one digit stays after the point; a zero exponent goes, and so do an
    // exponent's '+' and leading zeros.
    const auto e = text.find ('e');
    std::string exponent = e == std::string::npos ? std::string() : text.substr (e + 1);
    std::string mantissa = e == std::string::npos ? text : text.substr (0, e);
    const auto point = mantissa.find ('.');
    if (point != std::string::npos)
    {
        const auto lastDigit = mantissa.find_last_not_of ('0');
        mantissa.erase (std::max (lastDigit + 1, point + 2));
    }
    if (! exponent.empty())
    {
        const bool negative = exponent[0] == '-';
        const auto digits = exponent.find_first_not_of ("+-0");
        exponent = digits == std::string::npos ? std::string() : (negative ? "-" : "") + exponent.substr (digits);
    }
    return juce::String (mantissa + (exponent.empty() ? "" : "e" + exponent));
}

juce::String LocaleFreeNumbers::writeDouble (double value, int significantDigits)
{
    if (! std::isfinite (value))
        return juce::String (value);
    if (auto text = toChars (value, std::chars_format::general, juce::jlimit (1, 17, significantDigits)))
        return *text;
    return juce::String (value);
}

juce::String LocaleFreeNumbers::writeFixed (double value, int decimals)
{
    if (! std::isfinite (value))
        return juce::String (value);
    if (auto text = toChars (value, std::chars_format::fixed, juce::jlimit (0, 17, decimals)))
        return *text;
    return juce::String (value, decimals);
}
