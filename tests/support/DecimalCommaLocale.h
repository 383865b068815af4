#pragma once

#include <locale>
#include <string>

namespace test
{
/** While it lives, the global C++ locale writes numbers as a German one does ("1.234,5"), as a
    host may set it; the previous global locale comes back at the end. Only the C++ locale's
    number punctuation changes (the machines have no German locale installed), which is what
    JUCE 7's number writing reads. */
class ScopedDecimalCommaLocale
{
public:
    ScopedDecimalCommaLocale() : previous (std::locale::global (std::locale (std::locale::classic(), new German))) {}
    ~ScopedDecimalCommaLocale() { std::locale::global (previous); }

private:
    struct German : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::locale previous;
};
}
