// Runs the state fuzz target over files and folders of inputs without libFuzzer, so any compiler
// can build it and the committed corpus runs as an ordinary test.
#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

int main (int argc, char** argv)
{
    // A home of its own: the processor writes its learn map into the data folder when it goes, and
    // other test processes running at the same time must not read it.
    std::string home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("brivane-replay-XXXXXX")
                           .getFullPathName()
                           .toStdString();
    if (mkdtemp (home.data()) != nullptr)
        setenv ("HOME", home.c_str(), 1);

    juce::Array<juce::File> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const juce::File f (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));
        if (f.isDirectory())
            inputs.addArray (f.findChildFiles (juce::File::findFiles, true));
        else if (f.existsAsFile())
            inputs.add (f);
        else
        {
            std::cerr << "no such input: " << argv[i] << "\n";
            return 2;
        }
    }
    inputs.sort();
    if (inputs.isEmpty())
    {
        std::cerr << "usage: " << argv[0] << " FILE|FOLDER...\n";
        return 2;
    }

    for (const auto& f : inputs)
    {
        juce::MemoryBlock bytes;
        if (! f.loadFileAsData (bytes))
        {
            std::cerr << "can't read " << f.getFullPathName() << "\n";
            return 2;
        }
        LLVMFuzzerTestOneInput (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize());
    }
    std::cout << "replayed " << inputs.size() << " inputs\n";
    juce::File (juce::String (home)).deleteRecursively (false);

    // The target lives on, as under libFuzzer, and so do JUCE's background threads: leave without
    // running the static destructors they could still be using.
    std::cout.flush();
    std::_Exit (0);
}
