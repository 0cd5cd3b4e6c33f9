// Reading Server.lst's names within the group list's caps, from the file's bytes.
#include "messaging/news/GroupList.h"
#include "messaging/news/NewsClient.h"
#include "messaging/news/ServerListFile.h"
#include "platform/files/AnsiText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ServerListFile, KeepsNamesUpToTheCapsAndCountsTheRest)
{
    const QByteArray longest(NewsClient::MaxGroupNameChars, 'z');
    const struct
    {
        const char* what;
        QByteArray bytes;
        qsizetype maxNames;
        qsizetype maxChars;
        QStringList names;
        qsizetype refused;
        qsizetype leftOut;
    } cases[] = {
        {"plain", "alt.a\r\ncomp.b\nmisc.c", 10, 100, {"alt.a", "comp.b", "misc.c"}, 0, 0},
        {"name cap", "a\nb\r\n\nc\nbad name\nd\n", 2, 100, {"a", "b"}, 1, 2},
        {"character cap", "abc\nde\nf\n", 10, 5, {"abc", "de"}, 0, 1},
        // The first name that does not fit closes the list, as adding names does.
        {"a shorter name after the cap", "abc\ndefg\nh\n", 10, 4, {"abc"}, 0, 2},
        {"no room", "a\nb\n", 0, 100, {}, 0, 2},
        {"empty lines only", "\n\n\r\n\r\n\n", 10, 100, {}, 0, 0},
        {"separators only", " \t\r\n \n\t\r\r\n\r", 10, 100, {}, 3, 0},
        {"nothing", "", 10, 100, {}, 0, 0},
        {"CR inside a line", "a\rb\nc\r\r\nd\r", 10, 100, {"d"}, 2, 0},
        {"control character", "a\x01.b\nok\x7f\ngood\n", 10, 100, {"good"}, 2, 0},
        {"longest and too long", longest + "\r\n" + longest + "z\n", 10, 1000, {QString::fromLatin1(longest)}, 1, 0},
        {"too long, then CR", longest + "z\r\n" + longest + "\r", 10, 1000, {QString::fromLatin1(longest)}, 1, 0},
        {"a long line with a blank", QByteArray(3000, 'q') + " \nok", 10, 1000, {"ok"}, 1, 0},
        {"windows-1252", "caf\xe9.x\n\x80.y\n", 10, 100, {QString::fromUtf8("café.x"), QString::fromUtf8("€.y")}, 0, 0},
        // Refused lines are counted past the caps too.
        {"refused past the caps", "a\nb\nc d\n\te\n", 1, 100, {"a"}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole, and streamed in pieces that cut lines, line ends and CR LF pairs anywhere.
        for (const qsizetype pieceSize : {c.bytes.size(), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7),
                                          qsizetype(NewsClient::MaxGroupNameChars), qsizetype(NewsClient::MaxGroupNameChars + 1)}) {
            SCOPED_TRACE(pieceSize);
            ServerListScan scan(c.maxNames, c.maxChars);
            for (qsizetype at = 0; at < c.bytes.size(); at += std::max<qsizetype>(1, pieceSize))
                scan.Feed(QByteArrayView(c.bytes).sliced(at, std::min(pieceSize, c.bytes.size() - at)));
            const ServerListRead read = scan.Finish();
            EXPECT_EQ(read.names, c.names);
            EXPECT_EQ(read.refused, c.refused);
            EXPECT_EQ(read.leftOut, c.leftOut);
        }
    }
}

TEST(ServerListFile, AFileOverTheListsCapsYieldsTheCappedNames)
{
    // More names than the list holds, every fourth line empty.
    QByteArray many;
    for (int i = 0; i < GroupList::MaxGroups + 1234; ++i)
        many += (i % 4 == 0 ? "\n" : "") + QByteArray::number(i) + "\n";
    ServerListRead read = ServerListNames(many, GroupList::MaxGroups, GroupList::MaxNameChars);
    ASSERT_EQ(read.names.size(), GroupList::MaxGroups);
    EXPECT_EQ(read.names.last(), QString::number(GroupList::MaxGroups - 1));
    EXPECT_EQ(read.leftOut, 1234);
    EXPECT_EQ(read.refused, 0);

    // Long names reach the character cap first.
    const qsizetype length = 500;
    const qsizetype fit = GroupList::MaxNameChars / length;
    QByteArray longNames;
    for (qsizetype i = 0; i < fit + 10; ++i)
        longNames += QByteArray(length - 8, 'g') + QByteArray::number(i).rightJustified(8, '0') + "\r\n";
    read = ServerListNames(longNames, GroupList::MaxGroups, GroupList::MaxNameChars);
    ASSERT_EQ(read.names.size(), fit);
    EXPECT_TRUE(read.names.last().endsWith(QString::number(fit - 1).rightJustified(8, QChar('0'))));
    EXPECT_EQ(read.leftOut, 10);
}

// The file is judged on its bytes; the list on decoded text: both must take the same names.
TEST(ServerListFile, TakesANameExactlyWhenTheListWould)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const QByteArray line = "a" + QByteArray(1, char(b)) + "z";
        const bool valid = NewsClient::ValidGroupName(DecodeAnsi(line));
        const ServerListRead read = ServerListNames(line, 10, 100);
        EXPECT_EQ(read.names.size() == 1 && read.refused == 0, valid);
        if (valid) {
            EXPECT_EQ(read.names.value(0), DecodeAnsi(line));
        }
    }
}

} // namespace
