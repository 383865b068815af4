#pragma once

#include <juce_core/juce_core.h>

/** The web translator that the tooltip copy action opens: its page, with the target language and
    the text in the address. */
namespace translator
{
/** The translator page without a language or text. */
inline constexpr const char* pageAddress = "https://www.deepl.com/translator";

/** The translator's target language for a user language such as "de", "pt-BR" or "no_NO"
        (cut at "-", then at "_"; Norwegian "no" is the translator's "nb"); empty when the
        translator doesn't offer it, English included. */
juce::String targetLanguageFor (const juce::String& userLanguage);

/** The page address for text: page#en/<language>/<text>, the text with every "/" written as
        "\/" (the page reads a bare slash as the end of the text) and then percent-encoded, so that
        nothing in it can leave its place in the address. The bare page for an empty language. */
juce::String makeUrl (const juce::String& text, const juce::String& targetLanguage);
}

/** targetLanguageFor the user's language (platform::getUserLanguage). */
juce::String getTranslatorLanguage();

/** translator::makeUrl for the user's language. */
juce::String makeTranslatorUrl (const juce::String& text);
