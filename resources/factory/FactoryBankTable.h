#pragma once

#include <vector>

/*  The factory bank as designed: each sound's name, type and note, and the parameters it sets away
    from their defaults (plain values, in each parameter's own units). brivane_factory_bank writes
    the preset files of resources/factory/ from it with the preset writer; the tests read it too.
*/
namespace factorysounds
{
/** Raise with every change to the bank: a start installs only an edition it hasn't installed. */
constexpr int edition = 1;

constexpr const char* author = "Factory";

struct Setting
{
    const char* id;
    double value;
};

struct Sound
{
    const char* name;
    const char* type;
    const char* notes;
    std::vector<Setting> settings;
};

/** Every sound of the bank, in the order the tool writes them. */
const std::vector<Sound>& all();
}
