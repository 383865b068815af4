#include "platform/UntrustedXml.h"
#include "support/RawXmlBlocks.h"

#include <gtest/gtest.h>

namespace
{
int parsedDepth (const juce::XmlElement& e)
{
    int deepest = 0;
    for (auto* child : e.getChildIterator())
        deepest = juce::jmax (deepest, parsedDepth (*child));
    return deepest + (e.isTextElement() ? 0 : 1);
}
}   // namespace

struct DepthCase
{
    const char* text;
    int depth;
};
void PrintTo (const DepthCase& c, std::ostream* os) { *os << c.text; }

class NestingDepth : public ::testing::TestWithParam<DepthCase>
{};

// Where the parser accepts the text, the scan gives the depth of what it builds; elsewhere never less than it reaches.
TEST_P (NestingDepth, MatchesWhatTheParserBuilds)
{
    const auto c = GetParam();
    EXPECT_EQ (UntrustedXml::nestingDepth (c.text), c.depth);
    if (c.depth < 0)
        return;
    if (auto xml = juce::parseXML (c.text))
    {
        EXPECT_EQ (parsedDepth (*xml), c.depth);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Markup, NestingDepth,
    ::testing::Values (
        DepthCase { "<a/>", 1 }, DepthCase { "<a><b/><c></c></a>", 2 },
        DepthCase { "<?xml version=\"1.0\"?><a><b><c x=\"1\"/></b></a>", 3 },
        DepthCase { "<a x=\"/>\"><b/></a>", 2 },   // "/>" inside a value ends nothing
        DepthCase { "<a x='\"/>'><b y=\"it's\"><c/></b></a>", 3 },   // one kind of quote inside the other
        DepthCase { "<a x=\">\"><b/></a>", 2 },
        DepthCase { "<a><!-- <b><c><d> --><e/></a>", 2 },   // markup in a comment is not markup
        DepthCase { "<a><![CDATA[<b><c><d>]]><e/></a>", 2 }, DepthCase { "<a>x &lt; y &amp; &#60; &#x3C;<b/></a>", 2 },
        DepthCase { "<a><b></wrong></a>", 2 },   // a close tag closes whatever is open
        DepthCase { "<a><b><c>", 3 },   // unclosed to the end
        DepthCase { "<a b\"c\"><d/></a>", 2 },   // a stray quote: the parser gives up on the tag
        DepthCase { "<a><b x=\"1", 2 },   // ends inside a tag
        DepthCase { "</a></a><a/>", 1 }, DepthCase { "", 0 },
        // refused: a DTD, markup inside a tag, entities the scan can't vouch for
        DepthCase { "<!DOCTYPE a [<!ENTITY e \"<b><b>\">]><a>&e;</a>", -1 }, DepthCase { "<a x=\"<b>\"/>", -1 },
        DepthCase { "<a <!-- c -->/>", -1 }, DepthCase { "<a>&e;</a>", -1 }, DepthCase { "<a>&#1a;</a>", -1 },
        DepthCase { "<a x=\"&bad\"/>", -1 },
        DepthCase { "<a><?pi?>x</a>", -1 }));   // the parser never finishes this one

TEST (UntrustedXml, MalformedUtf8IsReplacedWithoutSwallowingWhatFollows)
{
    const std::pair<std::string, std::string> cases[] = {
        { "plain <a/>", "plain <a/>" },
        { "\xe2\x82\xac \xc3\xa9 \xf0\x9f\x8e\xb9", "\xe2\x82\xac \xc3\xa9 \xf0\x9f\x8e\xb9" },   // well-formed stays
        { "a\xff"
          "b",
          "a\xef\xbf\xbd"
          "b" },
        { "\xf0<b>", "\xef\xbf\xbd<b>" },   // a lead byte must not hide the tag after it
        { "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd" },   // overlong
        { "x\xe2\x82", "x\xef\xbf\xbd\xef\xbf\xbd" },   // cut short at the end
        { std::string ("ab\0cd", 5), "ab" },   // the text ends at a zero byte
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ (UntrustedXml::toValidUtf8 (in.data(), (int) in.size()).toStdString(), expected) << in;

    // A sequence cut short by the end of the block must not read past it.
    const char block[] = { 'a', '\xf0', '\x9f' };
    EXPECT_EQ (UntrustedXml::toValidUtf8 (block, 2).toStdString(), "a\xef\xbf\xbd");
}

TEST (UntrustedXml, RefusesNestingBeyondTheLimitAndBadHeaders)
{
    // the root and its descendants
    const auto deepest = test::rawXmlBlock (test::nestedXml (UntrustedXml::maxNestingDepth - 1));
    EXPECT_NE (UntrustedXml::fromBinary (deepest.getData(), (int) deepest.getSize()), nullptr);
    const auto tooDeep = test::rawXmlBlock (test::nestedXml (UntrustedXml::maxNestingDepth));
    EXPECT_EQ (UntrustedXml::fromBinary (tooDeep.getData(), (int) tooDeep.getSize()), nullptr);

    auto wrongMagic = test::rawXmlBlock ("<a/>");
    static_cast<char*> (wrongMagic.getData())[3] = '?';
    auto zeroLength = test::rawXmlBlock ("<a/>");
    static_cast<juce::uint32*> (zeroLength.getData())[1] = 0;
    for (auto* block : { &wrongMagic, &zeroLength })
        EXPECT_EQ (UntrustedXml::fromBinary (block->getData(), (int) block->getSize()), nullptr);
    EXPECT_EQ (UntrustedXml::fromBinary (wrongMagic.getData(), 8), nullptr);
    EXPECT_EQ (UntrustedXml::fromBinary (nullptr, 100), nullptr);
}
