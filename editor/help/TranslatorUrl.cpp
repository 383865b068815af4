/*
 * Turns a tooltip text into the web translator's address for the user's language: the language is
 * reduced to an offered code, then the escaped text is put behind it.
 */
#include "editor/help/TranslatorUrl.h"

#include "platform/UserLanguage.h"

namespace translator
{
juce::String targetLanguageFor (const juce::String& userLanguage)
{
    static const juce::StringArray offered { "ar", "bg", "cs", "da", "de", "el", "es", "et", "fi", "fr", "he",
                                             "hu", "id", "it", "ja", "ko", "lt", "lv", "nb", "nl", "pl", "pt",
                                             "ro", "ru", "sk", "sl", "sv", "th", "tr", "uk", "vi", "zh" };

    // "pt-BR" becomes "pt-br" and then "pt"; the list's entries are lower case, so the lowering is
    // needed for a match.
    auto code =
        userLanguage.toLowerCase().upToFirstOccurrenceOf ("-", false, false).upToFirstOccurrenceOf ("_", false, false);
    if (code == "no")
        code = "nb";
    return offered.contains (code) ? code : juce::String();
}

juce::String makeUrl (const juce::String& text, const juce::String& targetLanguage)
{
    if (targetLanguage.isEmpty())
        return pageAddress;

    // As a URL parameter: only letters, digits and _ - . ~ ( ) stay; every other byte of the
    // UTF-8 text, '#', '?', '&', '%', quotes, spaces and line breaks included, becomes %XX.
    const auto escaped = juce::URL::addEscapeChars (text.replace ("/", "\\/"), true);
    // "en" is the fixed source language. With target "de", the text "a/b" first becomes "a\/b" and
    // ends as "#en/de/a%5C%2Fb".
    return juce::String (pageAddress) + "#en/" + targetLanguage + "/" + escaped;
}
}

juce::String getTranslatorLanguage() { return translator::targetLanguageFor (platform::getUserLanguage()); }

juce::String makeTranslatorUrl (const juce::String& text)
{
    return translator::makeUrl (text, getTranslatorLanguage());
}
