#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
/** The user's language as an ISO 639 code in lower case ("de", "pt", "nb"), read as the C
        library reads the message language: LC_ALL, else LC_MESSAGES, else LANG, an empty variable
        counting as unset. "en" when none of them names a language (unset, "C", "POSIX").
        JUCE 7 on Linux gives the language's English name instead, or nothing. */
juce::String getUserLanguage();

/** The language code at the start of a locale name such as "de_DE.UTF-8@euro" or "pt-BR", in
        lower case; empty for "C", "POSIX" and anything that doesn't start with 2 or 3 letters. */
juce::String languageOfLocaleName (const juce::String& localeName);
}
