#include "engine/midi/MidiCCLearnManager.h"

#include "platform/UntrustedXml.h"
#include "platform/LocaleFreeNumbers.h"
#include "platform/UserFiles.h"

#include <cmath>

namespace tarvelo
{
namespace
{
    const juce::Identifier mapTag { "MIDICCMap" };
    const juce::Identifier bindingTag { "Binding" };

    /** Tag names are matched without regard to case, as maps have always been read. */
    bool hasTag (const juce::XmlElement& element, const juce::Identifier& tag)
    {
        return element.getTagName().equalsIgnoreCase (tag.toString());
    }
    const juce::Identifier ccAttribute { "cc" };
    const juce::Identifier paramIdAttribute { "paramID" };
    const juce::Identifier minAttribute { "min" };
    const juce::Identifier maxAttribute { "max" };

    constexpr int saveIntervalMs = 2000;

    // A full table is well under 100 kB; anything far bigger is not a map this program wrote.
    constexpr juce::int64 maxMapFileBytes = 1 << 20;

    // A map nests two levels deep; anything much deeper is not a map (and could overflow the parser's stack).
    constexpr int maxElementDepth = 16;

    /** A range end read from the map, or fallback when it isn't a number. */
    double readRangeEnd (const juce::XmlElement& element, const juce::Identifier& name, double fallback)
    {
        const double v = element.hasAttribute (name) ? LocaleFreeNumbers::readDouble (element.getStringAttribute (name))
                                                     : fallback;
        return std::isnan (v) ? fallback : v;
    }

    float clampToUnit (float v, float fallback) noexcept
    {
        return std::isnan (v) ? fallback : juce::jlimit (0.0f, 1.0f, v);
    }
}   // namespace

//==============================================================================
MidiCCLearnManager::~MidiCCLearnManager()
{
    stopTimer();

    // A file that held more than this table is only written over once the user changed the bindings.
    if (mapFile != juce::File() && ! (mapFileProtected && ! dirty.load()))
        saveMap();
}

void MidiCCLearnManager::initialise (const juce::File& newMapFile, juce::AudioProcessorValueTreeState& tree)
{
    mapFile = newMapFile;
    parameterTree = &tree;
    startTimer (saveIntervalMs);

    if (mapFile.getFullPathName().isEmpty() || ! mapFile.existsAsFile())
        return;   // missing, or a folder in its place: start empty; saving never replaces a folder

    if (UserFiles::isRegularFile (mapFile) && mapFile.getSize() == 0)
        return;   // nothing there to lose

    // Read only through the scan that refuses what the parser can't survive (deep nesting, a
    // declaration, an instruction inside an element, on which it never returns).
    const auto root = UntrustedXml::parseUntrustedFile (mapFile, maxMapFileBytes, maxElementDepth);

    const auto result = restoreFromXml (root.get(), tree);
    if (! result.accepted || result.elementsLost > 0)
    {
        // Keep the user's file as it is: not rewritten by the timer, backed up before it is replaced.
        mapFileProtected = true;
        dirty.store (false);
    }
    else if (UserFiles::isReadOnly (mapFile))
    {
        dirty.store (false);   // the user's to keep as it is: nothing to rewrite until a change
    }
}

//==============================================================================
void MidiCCLearnManager::processMidi (const juce::MidiBuffer& midi) noexcept
{
    for (const auto event : midi)
    {
        if (event.numBytes < 3 || (event.data[0] & 0xF0) != 0xB0 || event.data[1] >= numControllers)
            continue;

        const int cc = event.data[1];
        if (auto* target = learnTarget.load())
        {
            // the learning message itself moves nothing; a full controller leaves the old binding
            bind (target, cc);
            learnTarget.compare_exchange_strong (target, nullptr);   // unless a new learn started meanwhile
            continue;
        }

        const float position = (float) juce::jmin (127, (int) event.data[2]) / 127.0f;
        for (const auto& slot : bindings[(size_t) cc])
        {
            if (auto* parameter = slot.parameter.load())
            {
                const float lo = slot.min.load (std::memory_order_relaxed);
                const float hi = slot.max.load (std::memory_order_relaxed);
                parameter->setValueNotifyingHost (lo + (hi - lo) * position);
            }
        }
    }
}

bool MidiCCLearnManager::bind (juce::RangedAudioParameter* parameter, int cc) noexcept
{
    if (parameter == nullptr || cc < 0 || cc >= numControllers)
        return false;

    auto& slots = bindings[(size_t) cc];
    for (;;)
    {
        // The slot the parameter ends up in: its own, unless a free one comes before it.
        Binding* own = nullptr;
        Binding* firstFree = nullptr;
        for (auto& slot : slots)
        {
            auto* occupant = slot.parameter.load();
            if (occupant == parameter)
            {
                own = &slot;
                break;
            }
            if (occupant == nullptr && firstFree == nullptr)
                firstFree = &slot;
        }

        if (firstFree == nullptr)
        {
            if (own == nullptr)
                return false;   // four other parameters: nothing was changed

            freeSlotsHolding (parameter, own);
            dirty.store (true);
            return true;
        }

        // a range carries over only within the same controller
        const float lo = own != nullptr ? own->min.load (std::memory_order_relaxed) : 0.0f;
        const float hi = own != nullptr ? own->max.load (std::memory_order_relaxed) : 1.0f;

        juce::RangedAudioParameter* expected = nullptr;
        if (firstFree->parameter.compare_exchange_strong (expected, parameter))
        {
            firstFree->min.store (lo, std::memory_order_relaxed);
            firstFree->max.store (hi, std::memory_order_relaxed);
            freeSlotsHolding (parameter, firstFree);
            dirty.store (true);
            return true;
        }
        // the other thread claimed that slot first: look again
    }
}

void MidiCCLearnManager::freeSlotsHolding (juce::RangedAudioParameter* parameter, const Binding* except) noexcept
{
    for (auto& slots : bindings)
        for (auto& slot : slots)
        {
            auto* expected = parameter;
            if (&slot != except)
                slot.parameter.compare_exchange_strong (expected, nullptr);
        }
}

void MidiCCLearnManager::setRange (juce::RangedAudioParameter* parameter, float min, float max) noexcept
{
    if (parameter == nullptr)
        return;

    for (auto& slots : bindings)
        for (auto& slot : slots)
            if (slot.parameter.load() == parameter)
            {
                slot.min.store (clampToUnit (min, 0.0f), std::memory_order_relaxed);
                slot.max.store (clampToUnit (max, 1.0f), std::memory_order_relaxed);
                dirty.store (true);
                return;
            }
}

int MidiCCLearnManager::findMappedCC (juce::RangedAudioParameter* parameter) const noexcept
{
    if (parameter == nullptr)
        return -1;

    for (int cc = 0; cc < numControllers; ++cc)
        for (const auto& slot : bindings[(size_t) cc])
            if (slot.parameter.load() == parameter)
                return cc;
    return -1;
}

void MidiCCLearnManager::forgetParameter (juce::RangedAudioParameter* parameter) noexcept
{
    if (parameter != nullptr)
        freeSlotsHolding (parameter);
    dirty.store (true);
}

void MidiCCLearnManager::forgetAll() noexcept
{
    for (auto& slots : bindings)
        for (auto& slot : slots)
            slot.parameter.store (nullptr);
    dirty.store (true);
}

int MidiCCLearnManager::countBindings() const noexcept
{
    int count = 0;
    for (const auto& slots : bindings)
        for (const auto& slot : slots)
            count += slot.parameter.load() != nullptr ? 1 : 0;
    return count;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> MidiCCLearnManager::createXml() const
{
    auto root = std::make_unique<juce::XmlElement> (mapTag);
    for (int cc = 0; cc < numControllers; ++cc)
        for (const auto& slot : bindings[(size_t) cc])
            if (auto* parameter = slot.parameter.load())
            {
                auto* child = root->createNewChildElement (bindingTag);
                child->setAttribute (ccAttribute, cc);
                child->setAttribute (paramIdAttribute, parameter->paramID);
                // JUCE's own form of a double, but written the same under any global locale
                child->setAttribute (minAttribute,
                                     LocaleFreeNumbers::writeDouble ((double) slot.min.load (std::memory_order_relaxed)));
                child->setAttribute (maxAttribute,
                                     LocaleFreeNumbers::writeDouble ((double) slot.max.load (std::memory_order_relaxed)));
            }
    return root;
}

MidiCCLearnManager::RestoreResult MidiCCLearnManager::restoreFromXml (const juce::XmlElement* root,
                                                                      juce::AudioProcessorValueTreeState& tree)
{
    RestoreResult result;
    if (root == nullptr || ! hasTag (*root, mapTag))
        return result;   // not a map: the table stays as it was

    result.accepted = true;
    for (auto& slots : bindings)
        for (auto& slot : slots)
            slot.parameter.store (nullptr);
    dirty.store (true);

    int bound = 0;
    for (const auto* element : root->getChildIterator())
    {
        if (! hasTag (*element, bindingTag))
        {
            ++result.elementsLost;
            continue;
        }

        const int cc = element->getIntAttribute (ccAttribute, -1);
        auto* parameter = tree.getParameter (element->getStringAttribute (paramIdAttribute));
        if (parameter == nullptr || cc < 0 || cc >= numControllers || ! bind (parameter, cc))
        {
            ++result.elementsLost;
            continue;
        }
        ++bound;

        const double lo = readRangeEnd (*element, minAttribute, 0.0);
        const double hi = readRangeEnd (*element, maxAttribute, 1.0);
        if (lo < 0.0 || lo > 1.0 || hi < 0.0 || hi > 1.0)
            ++result.elementsLost;   // loads clamped, not as written
        setRange (parameter, (float) lo, (float) hi);
    }

    result.elementsLost += bound - countBindings();   // parameters named twice keep only their last binding
    return result;
}

bool MidiCCLearnManager::saveToFile (const juce::File& file) const
{
    // Never in the place of a folder, a pipe or a read-only file.
    return UserFiles::writeXml (*createXml(), file) == UserFiles::WriteOutcome::written;
}

bool MidiCCLearnManager::saveMap()
{
    // Backed up once, however often a write is tried after it; what isn't a regular file can't be
    // copied, and the write refuses to replace it.
    const bool mustCopy = mapFileProtected && backupFile == juce::File() && UserFiles::isRegularFile (mapFile);
    if (mustCopy)
        backupFile = UserFiles::backUp (mapFile);
    const bool saved = (! mustCopy || backupFile != juce::File()) && saveToFile (mapFile);

    if (saved)
        mapFileProtected = false;
    else if (! saveFailing)
        saveFailureUnreported = true;
    saveFailing = ! saved;
    return saved;
}

void MidiCCLearnManager::timerCallback()
{
    if (dirty.exchange (false) && ! saveMap())
        dirty.store (true);
}
}   // namespace tarvelo
