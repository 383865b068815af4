#include "platform/UserLanguage.h"

#include <cstdlib>

namespace platform
{
juce::String languageOfLocaleName (const juce::String& localeName)
{
    const auto code = localeName.trim().initialSectionNotContaining ("_.@-").toLowerCase();
    if (code.length() < 2 || code.length() > 3 || ! code.containsOnly ("abcdefghijklmnopqrstuvwxyz"))
        return {};   // "C", "POSIX" and names that aren't languages
    return code;
}

juce::String getUserLanguage()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const char* value = std::getenv (variable);
        if (value == nullptr || *value == 0)
            continue;
        // The first variable that is set decides, as it does for the C library; one that names
        // no language ("C") means the untranslated messages, which are English.
        const auto code = languageOfLocaleName (juce::String::fromUTF8 (value));
        return code.isNotEmpty() ? code : juce::String ("en");
    }
    return "en";
}
}
