#include "presets/FactoryBank.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The benchmarks measure the instrument's own defaults, in a data folder of their own: a processor
// made in the user's home would install the factory bank there and open on "Brivane Space", and
// every patch built on top of it would measure that sound instead.
namespace
{
struct BenchHome
{
    BenchHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brivane-bench-XXXXXX").string();
        if (::mkdtemp (pattern.data()) != nullptr)
        {
            folder = pattern;
            ::setenv ("HOME", pattern.c_str(), 1);
        }
        tarvelo::factorybank::replaceStartUpBank (tarvelo::factorybank::Bank {});
    }
    ~BenchHome()
    {
        std::error_code ignored;
        if (! folder.empty())
            std::filesystem::remove_all (folder, ignored);
    }
    std::filesystem::path folder;
};

const BenchHome benchHome;
}   // namespace
