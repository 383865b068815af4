#include "presets/PresetInfo.h"

namespace tarvelo
{
const juce::String unnamedPresetName { "[init]" };
const juce::Identifier PresetInfo::programType { "PROGRAM" };
const juce::Identifier PresetInfo::notesType { "NOTES" };

namespace
{
    const juce::Identifier nameAttribute { "NAME" };
    const juce::Identifier typeAttribute { "TYPE" };
    const juce::Identifier authorAttribute { "AUTHOR" };
    const juce::Identifier textAttribute { "TEXT" };

    /** Shared by the tree and the document readers: each gives "attribute or fallback" of its nodes. */
    template <typename Node, typename Read>
    PresetInfo readInfo (const Node* program, const Node* notes, Read read)
    {
        PresetInfo info;
        info.name = program != nullptr ? read (*program, nameAttribute, unnamedPresetName) : unnamedPresetName;
        if (program != nullptr)
        {
            info.type = read (*program, typeAttribute, {});
            info.author = read (*program, authorAttribute, {});
        }
        if (notes != nullptr)
            info.notes = read (*notes, textAttribute, {});
        return info;
    }

    const juce::XmlElement* firstChildTaggedIgnoringCase (const juce::XmlElement& parent, const juce::Identifier& tag)
    {
        for (auto* child : parent.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag.toString()))
                return child;
        return nullptr;
    }
}   // namespace

PresetInfo PresetInfo::fromValueTree (const juce::ValueTree& state)
{
    const auto program = state.getChildWithName (programType);
    const auto notes = state.getChildWithName (notesType);
    return readInfo (program.isValid() ? &program : nullptr, notes.isValid() ? &notes : nullptr,
                     [] (const juce::ValueTree& node, const juce::Identifier& key, const juce::String& fallback) {
                         return node.hasProperty (key) ? node.getProperty (key).toString() : fallback;
                     });
}

PresetInfo PresetInfo::fromXml (const juce::XmlElement& document)
{
    return readInfo (firstChildTaggedIgnoringCase (document, programType),
                     firstChildTaggedIgnoringCase (document, notesType),
                     [] (const juce::XmlElement& node, const juce::Identifier& key, const juce::String& fallback) {
                         return node.hasAttribute (key.toString()) ? node.getStringAttribute (key) : fallback;
                     });
}

juce::ValueTree PresetInfo::writeTo (juce::ValueTree tree) const
{
    auto program = tree.getChildWithName (programType);
    if (! program.isValid())
    {
        program = juce::ValueTree (programType);
        tree.appendChild (program, nullptr);
    }
    // The position is looked up because PROGRAM may have been found anywhere or just appended at
    // the end.
    tree.moveChild (tree.indexOf (program), 0, nullptr);
    program.setProperty (nameAttribute, name, nullptr);
    program.setProperty (typeAttribute, type, nullptr);
    program.setProperty (authorAttribute, author, nullptr);

    auto notesChild = tree.getChildWithName (notesType);
    if (! notesChild.isValid())
    {
        notesChild = juce::ValueTree (notesType);
        tree.appendChild (notesChild, nullptr);
    }
    notesChild.setProperty (textAttribute, notes, nullptr);
    return tree;
}
}
