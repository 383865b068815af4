#include "editor/help/TranslatorUrl.h"
#include "platform/UserLanguage.h"
#include "tests/platform/LocaleVariables.h"

#include <gtest/gtest.h>

namespace
{
/** The part of an address after "#en/<language>/", decoded. */
juce::String textIn (const juce::String& url, const juce::String& language)
{
    const auto prefix = juce::String (translator::pageAddress) + "#en/" + language + "/";
    EXPECT_TRUE (url.startsWith (prefix)) << url;
    return juce::URL::removeEscapeChars (url.substring (prefix.length()));
}
}   // namespace

TEST (TranslatorUrl, UserLanguagesMapToTheTranslatorsTargets)
{
    struct Case
    {
        const char* user;
        const char* target;
    };
    for (auto c : { Case { "de", "de" }, Case { "DE", "de" }, Case { "pt-BR", "pt" }, Case { "zh_TW", "zh" },
                    Case { "no", "nb" }, Case { "no_NO", "nb" }, Case { "nb", "nb" }, Case { "uk", "uk" },
                    Case { "en", "" }, Case { "en_GB", "" }, Case { "nn", "" }, Case { "eo", "" }, Case { "", "" } })
        EXPECT_EQ (translator::targetLanguageFor (c.user), juce::String (c.target)) << c.user;
}

TEST (TranslatorUrl, TheLanguageComesFromLcAllThenLcMessagesThenLang)
{
    struct Case
    {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    };
    for (auto c : { Case { "fr_FR.UTF-8", "de_DE.UTF-8", "it_IT", "fr" },
                    Case { "", "nb_NO.UTF-8", "de_DE", "nb" },   // an empty variable counts as unset
                    Case { nullptr, nullptr, "pt_BR.UTF-8@latin", "pt" },
                    Case { nullptr, nullptr, "C.UTF-8", "en" },   // the untranslated messages
                    Case { "POSIX", nullptr, "de_DE", "en" },   // the first set variable decides
                    Case { nullptr, nullptr, nullptr, "en" } })
    {
        test::ScopedLocaleVariables variables (c.all, c.messages, c.lang);
        EXPECT_EQ (platform::getUserLanguage(), juce::String (c.language)) << (c.lang != nullptr ? c.lang : "-");
    }

    test::ScopedLocaleVariables norwegian (nullptr, nullptr, "no_NO.UTF-8");
    EXPECT_EQ (getTranslatorLanguage(), "nb");
    test::ScopedLocaleVariables english (nullptr, nullptr, "en_US.UTF-8");
    EXPECT_EQ (makeTranslatorUrl ("anything"), translator::pageAddress);   // the bare page
}

TEST (TranslatorUrl, TheTextStaysInsideItsPlaceInTheAddress)
{
    EXPECT_EQ (translator::makeUrl ("A/B test", "de"), "https://www.deepl.com/translator#en/de/A%5C%2FB%20test");

    const auto hostile = juce::String::fromUTF8 ("Cut \"off\"/on & 'left' #2? 100% \\ Gr\xc3\xb6\xc3\x9f"
                                                 "e\nnext -x");
    const auto url = translator::makeUrl (hostile, "de");
    const auto encoded = url.fromFirstOccurrenceOf ("#en/de/", false, false);
    EXPECT_TRUE (encoded.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.~()%"))
        << encoded;
    EXPECT_EQ (url.indexOfChar ('#'), url.lastIndexOfChar ('#'));
    EXPECT_EQ (textIn (url, "de"), hostile.replace ("/", "\\/"));
    EXPECT_TRUE (encoded.contains ("%22off%22%5C%2Fon%20%26%20%27left%27%20%232%3F%20100%25"));
    EXPECT_TRUE (encoded.contains ("Gr%C3%B6%C3%9Fe%0Anext"));

    EXPECT_EQ (translator::makeUrl ("A/B test", ""), translator::pageAddress);
}
