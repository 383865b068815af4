#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <utility>

namespace tarvelo
{
/*  Binds MIDI controller numbers to parameters and moves the bound parameters from the audio thread.

    The table holds four slots for each controller number 0..127. The audio thread and the message
    thread share it without locks: a slot's parameter pointer is atomic, a free slot is claimed only
    by compare-and-swap from null, a slot is freed by storing null, and readers load each pointer once.
    The learn target and the dirty flag are atomics too; only the save timer clears the dirty flag.

    The table persists in a map file. A map file that can't be read whole (unreadable, not a regular
    file, not XML, not a map, or holding bindings this instance can't take) is left on disk as it is
    until the user changes the bindings; it is then copied to a backup beside it before it is first
    written. A map file the user made read-only is not written over at all, and a symlinked one is
    written where the link points.
*/
class MidiCCLearnManager : public juce::Timer
{
public:
    static constexpr int numControllers = 128;
    static constexpr int slotsPerController = 4;

    /** One binding slot. min is sent for controller value 0, max for 127; min may exceed max. */
    struct Binding
    {
        std::atomic<juce::RangedAudioParameter*> parameter { nullptr };   // null: free
        std::atomic<float> min { 0.0f };
        std::atomic<float> max { 1.0f };
    };

    MidiCCLearnManager() = default;
    ~MidiCCLearnManager() override;

    /** Ties the manager to its map file and parameter tree, loads the map and starts the 2000 ms
        save timer. Message thread, once. */
    void initialise (const juce::File& mapFile, juce::AudioProcessorValueTreeState& parameterTree);

    /** Completes a pending learn with the first controller message, or moves the parameters bound
        to each controller message's number. Leaves the buffer as it is. Audio thread; never blocks. */
    void processMidi (const juce::MidiBuffer& midi) noexcept;

    /** Binds parameter to controller cc, keeping its range when it is already there and taking
        0..1 otherwise, and removes it from every other controller. Returns false, changing nothing,
        when the controller's four slots hold other parameters. Any thread. */
    bool bind (juce::RangedAudioParameter* parameter, int cc) noexcept;

    /** Sets the range of the parameter's binding, each end held to 0..1. Message thread. */
    void setRange (juce::RangedAudioParameter* parameter, float min, float max) noexcept;

    /** The lowest controller number the parameter is bound to, or -1. */
    int findMappedCC (juce::RangedAudioParameter* parameter) const noexcept;

    void forgetParameter (juce::RangedAudioParameter* parameter) noexcept;
    void forgetAll() noexcept;

    /** One slot, for the learn menus and the map viewer to read. */
    const Binding& getBinding (int cc, int slot) const noexcept { return bindings[(size_t) cc][(size_t) slot]; }

    /** The map document of the current table. Message thread. */
    std::unique_ptr<juce::XmlElement> createXml() const;

    /** What restoreFromXml made of a document. */
    struct RestoreResult
    {
        bool accepted = false;   // false: not a map document; the table was left as it was
        int elementsLost = 0;   // elements skipped, bindings replaced by later ones, ranges clamped
    };

    /** Replaces the table with the bindings of a map document. Elements naming a parameter the tree
        doesn't hold, a controller outside 0..127 or a full controller are skipped. Message thread. */
    RestoreResult restoreFromXml (const juce::XmlElement* root, juce::AudioProcessorValueTreeState& tree);

    /** Writes the map document to file (to where it points, when it is a symlink); false when it
        couldn't: the file is then as it was. */
    bool saveToFile (const juce::File& file) const;

    /** Saves the map file when the table changed since the last save; a failed save is tried again
        at the next tick. Message thread. */
    void timerCallback() override;

    bool isDirty() const noexcept { return dirty.load(); }
    const juce::File& getMapFile() const noexcept { return mapFile; }

    /** Where the map file is copied before it is first overwritten, when it couldn't be read whole. */
    juce::File getBackupFile() const noexcept { return backupFile; }

    /** True once after a save of the map file failed (a read-only file, something else in its
        place, its folder gone), and not again until a save has succeeded: the editor says so.
        Message thread. */
    bool takeUnreportedSaveFailure() noexcept { return std::exchange (saveFailureUnreported, false); }

    /** The parameter waiting for the next controller message; null when no learn is pending. The
        learn menus store into it (a parameter to start, null at their time-out). */
    std::atomic<juce::RangedAudioParameter*> learnTarget { nullptr };

private:
    void freeSlotsHolding (juce::RangedAudioParameter* parameter, const Binding* except = nullptr) noexcept;
    int countBindings() const noexcept;
    bool saveMap();

    std::array<std::array<Binding, slotsPerController>, numControllers> bindings;
    std::atomic<bool> dirty { false };
    juce::File mapFile;
    juce::AudioProcessorValueTreeState* parameterTree = nullptr;

    bool mapFileProtected = false;   // the file on disk holds what the table doesn't: back it up first
    juce::File backupFile;
    bool saveFailing = false;   // the last save failed
    bool saveFailureUnreported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCCLearnManager)
};
}   // namespace tarvelo
