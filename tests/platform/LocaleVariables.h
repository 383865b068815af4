#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace test
{
/** Sets LC_ALL, LC_MESSAGES and LANG for the life of the object (nullptr: unset), then puts back
    what was there. */
struct ScopedLocaleVariables
{
    ScopedLocaleVariables (const char* all, const char* messages, const char* lang)
    {
        for (auto [name, value] : { std::pair { "LC_ALL", all }, { "LC_MESSAGES", messages }, { "LANG", lang } })
        {
            if (const char* old = std::getenv (name))
                saved[name] = old;
            if (value != nullptr)
                setenv (name, value, 1);
            else
                unsetenv (name);
        }
    }

    ~ScopedLocaleVariables()
    {
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        {
            if (auto it = saved.find (name); it != saved.end())
                setenv (name, it->second.c_str(), 1);
            else
                unsetenv (name);
        }
    }

    std::map<std::string, std::string> saved;
};
}
