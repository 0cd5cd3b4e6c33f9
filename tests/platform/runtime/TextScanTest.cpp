// The fast scans must find, replace and strip exactly what Qt's own functions (and the
// step-by-step replacements) do: fixed cases for the tricky spots, then random pages made
// of the characters tags are made of.
#include "platform/runtime/TextScan.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include <vector>

namespace {

// This is the reference: each pair replaces case-sensitively over the result of the steps before
// it, in chain order.
QString Sequential(QString text, const std::vector<std::pair<QString, QString>>& chain)
{
    for (const auto& [from, to] : chain)
        text.replace(from, to, Qt::CaseSensitive);
    return text;
}

QString OnePass(QString text, const std::vector<std::pair<QString, QString>>& chain)
{
    std::vector<TextScan::Pair> pairs;
    for (const auto& [from, to] : chain)
        pairs.push_back({from, to});
    // The pairs are passed in chain order, so OnePass can be compared directly with Sequential.
    TextScan::ReplaceChain(text, pairs.data(), qsizetype(pairs.size()));
    return text;
}

QString OnTags(QString text, const std::vector<std::pair<QString, QString>>& chain)
{
    std::vector<TextScan::Pair> pairs;
    for (const auto& [from, to] : chain)
        pairs.push_back({from, to});
    // ReplaceChainOnTags limits tag-spelling pairs to tag names and applies every other step over
    // the whole text, as the tag-spelling test below shows.
    TextScan::ReplaceChainOnTags(text, pairs.data(), qsizetype(pairs.size()));
    return text;
}

// The buffer holds as many characters as the cell, and CopyVisible's returned count cuts it down
// to what was copied. The reference strip only drops characters or shortens "&amp;" to "&", so its
// result is never longer than the cell.
QString Visible(const QString& cell, bool amp)
{
    QString out(cell.size(), Qt::Uninitialized);
    out.truncate(TextScan::CopyVisible(cell, out.data(), amp));
    return out;
}

// Qt's strip: the replacement first, then every character after a '>' up to the next '<'.
QString ReferenceVisible(QString cell, bool amp)
{
    // The replacement runs before the scan, so "&amp;" becomes "&" both inside and outside tags.
    // Since `in` starts false, everything before the first '>' is dropped: "a>b<c>d" gives "bd".
    if (amp)
        cell.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QString out;
    bool in = false;
    for (QChar c : cell) {
        if (c == u'>')
            in = true;
        else if (c == u'<')
            in = false;
        else if (in)
            out += c;
    }
    return out;
}

// Each character is drawn from the alphabet. A fixed seed gives the same texts on every run, so a
// failing round repeats.
QString RandomText(QRandomGenerator& rng, const QString& alphabet, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += alphabet[int(rng.bounded(alphabet.size()))];
    return s;
}

} // namespace

TEST(TextScan, FindAgreesWithQtAtEveryStartAndNeedleLength)
{
    const QString hay = QStringLiteral("<TD>ab</td><td>&amp;<td x=\"1\">tdd</TD>kK\u212A\u017Fs<tD></td>");
    const QStringList needles = {"<", "<td", "</td>", "td", "d", "<TD>", "&amp;", "\"1\">", "</td></td>",
                                 "k", "kk", "sS", "<Td>", "\u212A", "x", hay, hay + "!", ""};
    for (const QString& n : needles)
        for (qsizetype from = 0; from <= hay.size() + 1; ++from) {
            // A start past the end must give -1. A start equal to the size is still compared with
            // indexOf.
            EXPECT_EQ(TextScan::Find(hay, n, from), from > hay.size() ? -1 : hay.indexOf(n, from))
                << n.toStdString() << " from " << from;
            EXPECT_EQ(TextScan::FindNoCase(hay, n, from),
                      from > hay.size() ? -1 : hay.indexOf(n, from, Qt::CaseInsensitive))
                << n.toStdString() << " from " << from;
        }
}

// The alphabet is made of tag and entity characters, so whole and partial matches of short needles
// come often. Each ASSERT stops at the first mismatch and prints the hay.
TEST(TextScan, RandomSearchesAndReplacementsMatchQt)
{
    QRandomGenerator rng(7);
    const QString alphabet = QStringLiteral("<>/tdTDr& ;amp\t");
    for (int round = 0; round < 400; ++round) {
        const QString hay = RandomText(rng, alphabet, int(rng.bounded(0, 80)));
        const QString needle = RandomText(rng, alphabet, int(rng.bounded(1, 5)));
        const qsizetype from = rng.bounded(0, int(hay.size()) + 1);
        ASSERT_EQ(TextScan::Find(hay, needle, from), hay.indexOf(needle, from)) << hay.toStdString();
        ASSERT_EQ(TextScan::FindNoCase(hay, needle, from), hay.indexOf(needle, from, Qt::CaseInsensitive))
            << hay.toStdString() << " / " << needle.toStdString();
        QString replaced = hay;
        // The replacement may be empty, which tests deletion, or longer than the needle.
        const QString with = RandomText(rng, alphabet, int(rng.bounded(0, 4)));
        TextScan::ReplaceAll(replaced, needle, with);
        ASSERT_EQ(replaced, QString(hay).replace(needle, with)) << hay.toStdString();
        // The strip is checked both with and without the "&amp;" replacement.
        ASSERT_EQ(Visible(hay, true), ReferenceVisible(hay, true)) << hay.toStdString();
        ASSERT_EQ(Visible(hay, false), ReferenceVisible(hay, false)) << hay.toStdString();
    }
}

TEST(TextScan, ChainsGiveTheStepByStepResult)
{
    // Independent steps (one pass), steps that feed or spoil later ones, and deletions that
    // join text into a later step's match.
    const std::vector<std::vector<std::pair<QString, QString>>> chains = {
        {{"\t", " "}, {"TD", "td"}, {"Td", "td"}, {"TR", "tr"}, {"TH", "th"}, {"</font></font>", "</font>"}, {"ii", ""}},
        {{"TD", "td"}, {"td", "X"}},
        {{"ab", "b"}, {"bb", "c"}},
        {{"ii", ""}, {"<th colspan=5>", "<th>"}, {" colspan=5>", "></td><td>"}},
        {{"a", "b"}, {"b", "a"}},
        {{"aa", "a"}, {"ab", "z"}},
        {{"", "-"}, {"x", "y"}},
        {{"  ", ""}, {"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"&#187;", ""}, {" - <i>", "</td><td>"}},
    };
    // On every third round a fixed tail is appended, so each chain's needles surely occur. In the
    // fourth chain, "<th colspan=5>" becomes "<th>" before the third step could match "
    // colspan=5>".
    const QString alphabet = QStringLiteral("abiTtDdRr<>/ hHx\t-");
    QRandomGenerator rng(11);
    for (const auto& chain : chains)
        for (int round = 0; round < 300; ++round) {
            QString text = RandomText(rng, alphabet, int(rng.bounded(0, 60)));
            if (round % 3 == 0)
                text += "<th colspan=5>x</font></font>TD - <i>Table";
            ASSERT_EQ(OnePass(text, chain), Sequential(text, chain)) << text.toStdString();
            // A chain made once gives what the chain applied on the spot gives.
            std::vector<TextScan::Pair> pairs;
            for (const auto& [from, to] : chain)
                pairs.push_back({from, to});
            QString once = text;
            // A Chain built once and then applied must give what ReplaceChainOnTags gives for the
            // same pairs.
            TextScan::Chain(pairs.data(), qsizetype(pairs.size())).Apply(once);
            ASSERT_EQ(once, OnTags(text, chain)) << text.toStdString();
        }
}

// When nothing matches, neither call may write to the text. It must still share its data with the
// copy, which isSharedWith checks.
TEST(TextScan, ReplaceLeavesAnUnmatchedTextShared)
{
    QString text = QStringLiteral("<td>nothing to change</td>").repeated(3);
    const QString copy = text;
    TextScan::ReplaceAll(text, u"&amp;", u"&");
    const TextScan::Pair chain[] = {{u"TD", u"td"}, {u"TR", u"tr"}};
    TextScan::ReplaceChain(text, chain, 2);
    EXPECT_TRUE(text.isSharedWith(copy));
}

// Removing both characters in one call must equal two Qt removes in a row.
TEST(TextScan, RemoveCharsMatchesQtRemove)
{
    QRandomGenerator rng(5);
    for (int round = 0; round < 200; ++round) {
        QString text = RandomText(rng, QStringLiteral("ab\t\n"), int(rng.bounded(0, 40)));
        const QString expected = QString(text).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
        TextScan::RemoveChars(text, u'\t', u'\n');
        ASSERT_EQ(text, expected);
    }
}

namespace {

// Tag spellings applied by hand: each name after "<" or "</" replaced step by step alone.
QString NamesOnly(const QString& text, const std::vector<std::pair<QString, QString>>& chain)
{
    // Each character is copied. After '<' and an optional '/', the run of ASCII letters is taken
    // as the name and only that run goes through the chain. For example, "<TH x>THE" gives "<td
    // x>THE".
    QString out;
    for (qsizetype k = 0; k < text.size();) {
        out += text[k];
        if (text[k++] != u'<')
            continue;
        if (k < text.size() && text[k] == u'/')
            out += text[k++];
        qsizetype e = k;
        while (e < text.size() && ((text[e] >= u'a' && text[e] <= u'z') || (text[e] >= u'A' && text[e] <= u'Z')))
            ++e;
        out += Sequential(text.mid(k, e - k), chain);
        k = e;
    }
    return out;
}

} // namespace

// TH and Th map to "td", so header cells become data cells, while "THE THEORY" between tags stays
// as it is.
TEST(TextScan, TagSpellingsChangeTagNamesAndNothingAReaderSees)
{
    const std::vector<std::pair<QString, QString>> tags = {
        {"TABLE", "table"}, {"Table", "table"}, {"TR", "tr"}, {"Tr", "tr"}, {"TD", "td"}, {"Td", "td"}, {"TH", "td"}, {"Th", "td"}};
    EXPECT_EQ(OnTags("<TABLE><TR><TH>THE THEORY</TH><Td WIDTH=1>TDS</Td></TR></Table>", tags),
              "<table><tr><td>THE THEORY</td><td WIDTH=1>TDS</td></tr></table>");
    // Inside a longer name the letters change as a replace-all would change them.
    EXPECT_EQ(OnTags("<THEAD>x</THEAD>", tags), "<tdEAD>x</tdEAD>");
    // Other steps keep their place in the order and act on the whole text.
    EXPECT_EQ(OnTags("a\tTD<TD>  x</TD>", {{"\t", " "}, {"TD", "td"}, {"<td>", "<td>["}, {"  ", ""}}),
              "a TD<td>[x</td>");
    // "ii" is removed everywhere first, giving "TD<TD>". TD then changes only in the tag name.
    EXPECT_EQ(OnTags("TDii<TDii>", {{"ii", ""}, {"TD", "td"}}), "TD<td>");
    // A removal between two respellings can make a tag name of letters it brings up
    // against a "<": the later respelling still sees it.
    EXPECT_EQ(OnTags("<\rTd>x", {{"TD", "td"}, {"\r", ""}, {"Td", "td"}}), "<td>x");
    // Neither pair counts as a tag spelling, so such steps act on the whole text.
    EXPECT_FALSE(TextScan::IsTagSpelling({u"Rozuza", u""}));
    EXPECT_FALSE(TextScan::IsTagSpelling({u"<TABLE", u"<table"}));

    QRandomGenerator rng(17);
    const QString alphabet = QStringLiteral("<>/ TtDdRrHhABLEabl");
    for (int round = 0; round < 500; ++round) {
        QString text = RandomText(rng, alphabet, int(rng.bounded(0, 60)));
        const QString copy = text;
        // OnTags receives a copy, so the caller's text must come out unchanged even though the two
        // share data.
        ASSERT_EQ(OnTags(text, tags), NamesOnly(text, tags)) << text.toStdString();
        ASSERT_EQ(text, copy);
    }
}

// FindIn must return the earliest position of any needle in the set. With "ab", "abc" and "b"
// several needles overlap, and the earliest start wins.
TEST(TextScan, NeedleSetFindsTheFirstOfItsNeedles)
{
    const std::vector<std::vector<QString>> sets = {
        {"<td", "<Td", "<TD", "<TH", "<Th", "</tr>", "</Tr>", "</TR>"},
        {"</td>", "</TD>", "</tr>"},
        {"ab", "abc", "b"},
        {"x"},
    };
    QRandomGenerator rng(23);
    for (const auto& set : sets) {
        std::vector<QStringView> views(set.begin(), set.end());
        // The NeedleSet is built from 8, 3 or 1 views, matching the sizes of the sets above.
        TextScan::NeedleSet needles = views.size() == 8
            ? TextScan::NeedleSet{views[0], views[1], views[2], views[3], views[4], views[5], views[6], views[7]}
            : views.size() == 3 ? TextScan::NeedleSet{views[0], views[1], views[2]}
                                : TextScan::NeedleSet{views[0]};
        for (int round = 0; round < 400; ++round) {
            const QString hay = RandomText(rng, QStringLiteral("<>/tTdDrRhHabcx "), int(rng.bounded(0, 50)));
            // Starts run from -2 to 51. The reference clamps a negative start to 0, and a start
            // past the end gives -1 through indexOf.
            const qsizetype from = qsizetype(rng.bounded(-2, 52));
            qsizetype expected = -1;
            for (const QString& n : set) {
                const qsizetype at = hay.indexOf(n, std::max<qsizetype>(from, 0));
                if (at >= 0 && (expected < 0 || at < expected))
                    expected = at;
            }
            ASSERT_EQ(needles.FindIn(hay, from), expected) << hay.toStdString() << " from " << from;
        }
    }
}
