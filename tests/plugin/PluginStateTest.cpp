/*
 * Checks what the processor writes into its saved state block and how it restores one. Most tests
 * build a processor, feed it a block through setStateInformation, then compare its parameters,
 * internal tempo, scale root and browser filter tree with what was expected. Blocks come either
 * from saving another processor or from hand-written XML wrapped in the same binary form. The
 * parameter table supplies the ranges and defaults that repaired values must land on. The later
 * tests cover shared tree handles, number formatting under another locale, and byte-for-byte
 * stability.
 */
#include "support/BrowserHome.h"
#include "support/DecimalCommaLocale.h"
#include "support/ProcessorFixture.h"

#include <cmath>

using namespace ParameterRow;

TEST (PluginState, SavedDocumentHasTheTreeThenTheThreeExtraChildren)
{
    DrelinAudioProcessor p;
    auto xml = test::stateXml (test::saveState (p));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Brivane_Synth");
    const int n = xml->getNumChildElements();
    // Stops the test before n - 3 could become a negative index; the tree may hold further
    // children, so this is a lower bound.
    ASSERT_GE (n, numParameters + 3);
    EXPECT_EQ (xml->getChildElement (n - 3)->getTagName(), "BPMinternal");
    EXPECT_EQ (xml->getChildElement (n - 3)->getDoubleAttribute ("value"), 120.0);
    EXPECT_EQ (xml->getChildElement (n - 2)->getTagName(), "Microtuner");
    // The fallback of -1 tells a missing attribute apart from a saved root of 0.
    EXPECT_EQ (xml->getChildElement (n - 2)->getIntAttribute ("ScaleRoot", -1), 0);
    EXPECT_EQ (xml->getChildElement (n - 1)->getTagName(), "FilterTreeState");
    int params = 0;
    for (auto* e : xml->getChildWithTagNameIterator ("PARAM"))
    {
        EXPECT_EQ (e->getAttributeName (0), "id");
        EXPECT_EQ (e->getAttributeName (1), "value");
        ++params;
    }
    EXPECT_EQ (params, numParameters);

    // Saving changes nothing of the processor's own.
    EXPECT_EQ (p.apvts.state.getChildWithName ("BPMinternal").isValid(), false);
}

TEST (PluginState, RoundTripRestoresEverything)
{
    DrelinAudioProcessor a;
    test::setPlain (a, hr1, 0.77f);
    test::setPlain (a, md1, 2.0f);
    test::setPlain (a, numvoices, 7.0f);
    test::setPlain (a, masterpitch, 432.0f);
    a.internalBpm = 87.5f;
    a.scaleRoot = 4;
    a.filterTreeState.setProperty ("types", "Bass;Lead", nullptr);
    // A nested child as well as a property, so that a restore which kept only the top-level
    // properties would fail the equivalence check below.
    a.filterTreeState.appendChild (juce::ValueTree ("AUTHOR", { { "name", "kim" } }), nullptr);

    DrelinAudioProcessor b;
    const auto block = test::saveState (a);
    b.setStateInformation (block.getData(), (int) block.getSize());
    for (int row = 0; row < numParameters; ++row)
        EXPECT_FLOAT_EQ (b.getParameterValue (row), a.getParameterValue (row)) << parameterTable[row].id;
    EXPECT_EQ (b.internalBpm.load(), 87.5f);
    EXPECT_EQ (b.scaleRoot.load(), 4);
    EXPECT_TRUE (b.filterTreeState.isEquivalentTo (a.filterTreeState));
    // A restore must not become an undo step, or undoing after loading a session would bring back
    // the state from before it.
    EXPECT_FALSE (b.undoManager.canUndo());
}

TEST (PluginState, TempoIsClampedAndMissingChildrenReset)
{
    // Zero counts as no tempo and gives the default 120, as unreadable text does, whereas 0.5 is a
    // real tempo below the range and is raised to 1. At the other end 1500 is lowered to 999.
    const std::pair<const char*, float> cases[] = { { "0", 120.0f },
                                                    { "1500", 999.0f },
                                                    { "0.5", 1.0f },
                                                    { "nan", 120.0f },
                                                    { "banana", 120.0f } };
    for (auto [text, expected] : cases)
    {
        DrelinAudioProcessor p;
        // A root other than 0 beforehand, so that the 0 expected below can only come from the
        // restore.
        p.scaleRoot = 9;
        auto block = test::wrapXml (juce::String ("<Brivane_Synth><BPMinternal value=\"") + text
                                    + "\"/></Brivane_Synth>");
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (p.internalBpm.load(), expected) << text;
        EXPECT_EQ (p.scaleRoot.load(), 0);   // no Microtuner child
    }
}

TEST (PluginState, LegacyTypeIsMigrated)
{
    DrelinAudioProcessor p;
    auto block = test::wrapXml ("<Vorlik_Hum><PARAM id=\"hr1\" value=\"0.9\"/><BPMinternal value=\"90\"/>"
                                "<Microtuner ScaleRoot=\"3\"/><FilterTreeState x=\"1\"/></Vorlik_Hum>");
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (p.getParameterValue (hr1), 0.9f);
    EXPECT_EQ (p.internalBpm.load(), 90.0f);
    EXPECT_EQ (p.scaleRoot.load(), 3);
    // A property read back from XML is held as text, so the cast converts "1" to a number before
    // comparing.
    EXPECT_EQ ((int) p.filterTreeState.getProperty ("x"), 1);
    // The tree takes the current type name, so the next save is written under it and not under the
    // old one.
    EXPECT_EQ (p.apvts.state.getType().toString(), "Brivane_Synth");
    // The tempo now lives in internalBpm; a copy left in the tree would be saved a second time
    // beside the one that saving appends.
    EXPECT_FALSE (p.apvts.state.getChildWithName ("BPMinternal").isValid());
}

TEST (PluginState, ForeignTypeKeepsParametersButResetsTempo)
{
    DrelinAudioProcessor p;
    test::setPlain (p, hr1, 0.6f);
    p.internalBpm = 150.0f;
    auto block = test::wrapXml ("<OtherSynth><PARAM id=\"hr1\" value=\"0.1\"/></OtherSynth>");
    p.setStateInformation (block.getData(), (int) block.getSize());
    // The block's 0.1 is ignored because its root type is not accepted, so the 0.6 set above
    // stands.
    EXPECT_FLOAT_EQ (p.getParameterValue (hr1), 0.6f);
    // The tempo does not depend on the root type being accepted: the block has no BPMinternal
    // child, so 150 falls back to 120.
    EXPECT_EQ (p.internalBpm.load(), 120.0f);
}

TEST (PluginState, EmptyValueIsSavedAsTheRowDefault)
{
    DrelinAudioProcessor p;
    // copyState flushes every parameter's value into its own PARAM; stray ones keep what they hold.
    p.apvts.state.appendChild (juce::ValueTree ("PARAM", { { "id", "hr1" }, { "value", "" } }), nullptr);
    // No row has this id, so there is no default to fill in and the value stays empty. It is
    // appended after the hr1 stray, and the checks below rely on that order.
    p.apvts.state.appendChild (juce::ValueTree ("PARAM", { { "id", "nosuch" }, { "value", "" } }), nullptr);
    auto xml = test::stateXml (test::saveState (p));
    ASSERT_NE (xml, nullptr);
    juce::Array<juce::XmlElement*> params;
    for (auto* e : xml->getChildWithTagNameIterator ("PARAM"))
        params.add (e);
    ASSERT_GE (params.size(), 2);
    EXPECT_EQ (params.getLast()->getStringAttribute ("id"), "nosuch");
    EXPECT_TRUE (params.getLast()->getStringAttribute ("value").isEmpty());
    // Compared as text: the default must be written as the short decimal, not as a float's longer
    // expansion.
    EXPECT_EQ (params[params.size() - 2]->getStringAttribute ("value"), "0.304");
}

/** Hostile blocks: none may crash, and afterwards every parameter is finite and inside its range. */
TEST (PluginState, HostileInputIsRefusedOrMadeSafe)
{
    DrelinAudioProcessor p;
    // Differs from the default 0.304, so the final check on hr1 shows that the last block replaced
    // it.
    test::setPlain (p, hr1, 0.42f);
    const auto good = test::saveState (p);

    std::vector<juce::MemoryBlock> blocks;
    blocks.emplace_back();   // empty
    // The header is a four-byte magic number and a four-byte text length; here no text follows.
    blocks.emplace_back (good.getData(), 8);   // header only
    // The header still announces the full length, so trusting it would read past the end of the
    // data.
    blocks.emplace_back (good.getData(), good.getSize() / 2);   // truncated
    {
        auto wrongMagic = good;
        static_cast<char*> (wrongMagic.getData())[0] ^= 0x5a;
        blocks.push_back (wrongMagic);
        auto hugeLength = good;
        // The length is little-endian, so byte 7 is its top byte: 0x7f claims about two billion
        // bytes of text.
        static_cast<unsigned char*> (hugeLength.getData())[7] = 0x7f;
        blocks.push_back (hugeLength);
        auto negativeLength = good;
        // Sets the sign bit, which makes the length negative when read as a signed 32-bit number.
        static_cast<unsigned char*> (negativeLength.getData())[7] = 0xff;
        blocks.push_back (negativeLength);
    }
    // The size is given because the literal contains zero bytes: 8 of header, 8 of text and the
    // terminator make 17. The header announces 16 bytes of text, more than the 9 that follow it.
    blocks.push_back (juce::MemoryBlock ("VC2!\x10\0\0\0<not xml", 17));
    // Must stay last: one processor takes all the blocks in turn, and the exact values checked
    // after the loop are the ones this block leaves.
    blocks.push_back (
        test::wrapXml ("<Brivane_Synth><PARAM id=\"hr1\" value=\"nan\"/><PARAM id=\"numvoices\" value=\"1e9\"/>"
                       "<PARAM id=\"gliderate\" value=\"-inf\"/><PARAM id=\"md1\" value=\"banana\"/>"
                       "<PARAM id=\"ps1\"/><PARAM value=\"3\"/><Microtuner ScaleRoot=\"1e300\"/></Brivane_Synth>"));

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        SCOPED_TRACE (i);
        p.setStateInformation (blocks[i].getData(), (int) blocks[i].getSize());
        for (int row = 0; row < numParameters; ++row)
        {
            const float v = p.getParameterValue (row);
            EXPECT_TRUE (std::isfinite (v)) << parameterTable[row].id;
            // The smaller of the two ends is used, so a row whose min lies above its max does not
            // fail here merely for being reversed.
            EXPECT_GE (v, juce::jmin (parameterTable[row].min, parameterTable[row].max));
            EXPECT_LE (v, parameterTable[row].max);
        }
    }
    // The junk values became the rows' defaults or the range's end.
    EXPECT_FLOAT_EQ (p.getParameterValue (hr1), 0.304f);
    // 1e9 is finite but too large, so it is clamped to the top of the range, not replaced by the
    // default.
    EXPECT_FLOAT_EQ (p.getParameterValue (numvoices), 20.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (gliderate), 200.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (md1), 1.0f);
}

// The parameter tree reads a parameter's value from any child carrying its id, not only from PARAM.
TEST (PluginState, ValueInAChildOfAnotherTypeIsMadeSafeToo)
{
    DrelinAudioProcessor p;
    // Neither child is a PARAM, yet both carry a row's id; cleaning PARAM children alone would let
    // nan reach hr1 and 1e9 reach numvoices.
    auto block = test::wrapXml (
        "<Brivane_Synth><PARpM id=\"hr1\" value=\"nan\"/><PROGRAM id=\"numvoices\" value=\"1e9\"/></Brivane_Synth>");
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (p.getParameterValue (hr1), 0.304f);
    EXPECT_FLOAT_EQ (p.getParameterValue (numvoices), 20.0f);
}

TEST (PluginState, TheEditorsViewOfTheProcessorFollowsARestore)
{
    DrelinAudioProcessor a, b;
    a.filterTreeState.setProperty ("types", "Pad", nullptr);
    const auto keptByAnOpenBrowser = b.services.filterTreeState;   // a handle onto the tree before the restore

    const auto block = test::saveState (a);
    b.setStateInformation (block.getData(), (int) block.getSize());

    // The next editor reads the restored tree; one built before keeps the tree it was given.
    EXPECT_EQ (b.services.filterTreeState.getProperty ("types").toString(), "Pad");
    // Copies of a ValueTree share one underlying tree, so this holds only if the restore puts a
    // new tree in place instead of editing the old one.
    EXPECT_FALSE (keptByAnOpenBrowser.hasProperty ("types"));
    // Comparing addresses shows that services refers to the processor's own members and not to
    // copies that could go stale.
    EXPECT_EQ (&b.services.meterLevel, &b.meterLevel);
    EXPECT_EQ (&b.services.apvts, &b.apvts);
    EXPECT_EQ (&b.services.audioProcessor, &b);
}

// A host may set a decimal-comma locale as the global C++ locale; the state must neither change
// nor lose a digit. Every parameter gets a value with many digits, as do the tempo and a number
// in the browser's filter state.
TEST (PluginState, UnderADecimalCommaLocaleTheStateIsTheSameAndRoundTripsExactly)
{
    DrelinAudioProcessor a;
    for (int row = 0; row < numParameters; ++row)
    {
        const auto& p = parameterTable[row];
        // Places each value about 32% of the way from min to max, so a 0 to 1 row gets 0.3183099;
        // many digits make any rounding in the text show up.
        test::setPlain (a, row, p.min + (p.max - p.min) * 0.3183099f);
    }
    a.internalBpm = 123.456f;
    a.scaleRoot = 7;
    a.filterTreeState.setProperty ("zoom", 0.1234567, nullptr);

    // Must be saved before the locale changes, as it is the reference for the save made under it.
    const auto classic = test::saveState (a);
    test::ScopedDecimalCommaLocale locale;
    // Proves that the locale has really taken effect; without this the test could pass while
    // exercising nothing.
    ASSERT_EQ (juce::String (0.304), "0,304");   // what JUCE itself writes now
    const auto saved = test::saveState (a);
    EXPECT_EQ (saved.toString(), classic.toString());

    DrelinAudioProcessor b;
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    // Exact equality here, unlike the tolerant float comparison in the plain round trip: losing
    // one significant digit must fail.
    for (int row = 0; row < numParameters; ++row)
        EXPECT_EQ (b.getParameterValue (row), a.getParameterValue (row)) << parameterTable[row].id;
    EXPECT_EQ (b.internalBpm.load(), 123.456f);
    EXPECT_EQ (b.scaleRoot.load(), 7);
    EXPECT_EQ ((double) b.filterTreeState.getProperty ("zoom"), 0.1234567);

    // A PARAM with no value is written with its row's default, in the same form.
    DrelinAudioProcessor c;
    c.apvts.state.appendChild (juce::ValueTree ("PARAM", { { "id", "hr1" }, { "value", "" } }), nullptr);
    auto xml = test::stateXml (test::saveState (c));
    ASSERT_NE (xml, nullptr);
    juce::XmlElement* last = nullptr;
    for (auto* e : xml->getChildWithTagNameIterator ("PARAM"))
        last = e;
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->getStringAttribute ("value"), "0.304");
}

TEST (PluginState, AStateSavedAfterItsOwnRestoreIsTheSameBytes)
{
    // A loaded preset leaves its file's value texts in the parameter tree; a restore leaves numbers.
    test::BrowserHome home ({ { "Pad.xml", "Brivane Space", "Pad", "Factory", "", 0.8f } });
    // Built after the temporary home, so that the preset is already there when the processor looks
    // for one to load.
    DrelinAudioProcessor p;
    ASSERT_EQ (p.presetManager.getCurrentPresetName(), "Brivane Space");
    const auto saved = test::saveState (p);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    // Passes only if saving writes a value in one form, whether the tree holds it as the preset
    // file's text or as a restored number.
    EXPECT_EQ (test::saveState (p), saved);
}
