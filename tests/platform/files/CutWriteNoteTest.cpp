// The note a write in place keeps with the old bytes: read back as written, and telling what a
// file holds after the write: cut short anywhere (the new bytes, or the old ones put back, part
// way), finished, untouched, or written by other means since.
#include "platform/files/CutWriteNote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

QByteArray Bytes(char c, qsizetype size, int seed)
{
    QByteArray bytes(size, c);
    for (qsizetype i = 0; i < size; i += 37)
        bytes[i] = char('a' + (i * seed) % 26);
    return bytes;
}

// The file as a write of `bytes` over `old` leaves it stopped after `written` bytes, cut to the
// new length or not; then, where `restored` >= 0, as the old bytes written back over it leave
// it after `restored` bytes.
QByteArray CutAt(const QByteArray &old, const QByteArray &bytes, qsizetype written, bool cutToLength,
                 qsizetype restored = -1)
{
    QByteArray file = old;
    if (file.size() < written)
        file.resize(written);
    file.replace(0, written, bytes.left(written));
    if (cutToLength)
        file.truncate(bytes.size());
    if (restored >= 0) {
        if (file.size() < restored)
            file.resize(restored);
        file.replace(0, restored, old.left(restored));
    }
    return file;
}

QByteArray CopyOf(const QByteArray &old, const QByteArray &bytes)
{
    return old + NoteOfWrite(old, bytes);
}

const char *Said(AfterTheWrite after)
{
    switch (after) {
    case AfterTheWrite::Finished: return "finished";
    case AfterTheWrite::Untouched: return "untouched";
    case AfterTheWrite::Cut: return "cut";
    case AfterTheWrite::Other: return "other";
    }
    return "?";
}

TEST(CutWriteNote, ACopyGivesBackItsOldBytesAndOnlyAWholeNoteCounts)
{
    const QByteArray old = Bytes('o', 3000, 3), bytes = Bytes('n', 5000, 5);
    const QByteArray copy = CopyOf(old, bytes);
    const KeptCopy kept = ReadKeptCopy(copy);
    EXPECT_TRUE(kept.noted);
    EXPECT_EQ(kept.old, old);
    EXPECT_EQ(kept.newSize, bytes.size());

    // Just the old bytes (a copy left for the user, or made before there were notes), a note cut
    // short or changed, and a file that ends in another file's note: the copy is all old bytes.
    QByteArray changed = copy;
    changed[old.size() + 3] = char(changed[old.size() + 3] ^ 1);
    const struct
    {
        const char *what;
        QByteArray copy;
    } plain[] = {
        {"the old bytes alone", old},
        {"nothing", QByteArray()},
        {"the note's end cut off", copy.chopped(1)},
        {"a sum in the note changed", changed},
        {"a note after other bytes", QByteArray("other") + copy},
    };
    for (const auto &c : plain) {
        SCOPED_TRACE(c.what);
        const KeptCopy read = ReadKeptCopy(c.copy);
        EXPECT_FALSE(read.noted);
        EXPECT_EQ(read.old, c.copy);
    }
}

// Cut after any byte, before or after the cut to length, and with the old bytes put back part
// way after that: a cut write; all the new bytes there: finished; none: untouched.
TEST(CutWriteNote, AWriteCutShortAnywhereIsToldFromAFinishedOne)
{
    const struct
    {
        const char *what;
        qsizetype oldSize, newSize;
    } sizes[] = {
        {"growing", 1500, 4100},
        {"shrinking", 4100, 1500},
        {"the same length", 2600, 2600},
        {"from nothing", 0, 700},
        {"to nothing", 700, 0},
    };
    for (const auto &s : sizes) {
        const QByteArray old = Bytes('o', s.oldSize, 3), bytes = Bytes('n', s.newSize, 7);
        const KeptCopy kept = ReadKeptCopy(CopyOf(old, bytes));
        ASSERT_TRUE(kept.noted);
        for (qsizetype written = 0; written <= s.newSize; written += 97) {
            for (const bool cutToLength : {false, true}) {
                for (qsizetype restored = -1; restored <= s.oldSize; restored += restored < 0 ? 1 : 211) {
                    if (cutToLength && written < s.newSize)
                        continue;  // the cut comes once every byte is written
                    const QByteArray file = CutAt(old, bytes, written, cutToLength, restored);
                    const AfterTheWrite after = JudgeFile(kept, file);
                    const AfterTheWrite expected = file == bytes ? AfterTheWrite::Finished
                                                   : file == old ? AfterTheWrite::Untouched
                                                                 : AfterTheWrite::Cut;
                    EXPECT_EQ(after, expected) << s.what << ": " << written << " written, cut " << cutToLength
                                               << ", " << restored << " put back: " << Said(after);
                }
            }
        }
        EXPECT_EQ(JudgeFile(kept, bytes), AfterTheWrite::Finished) << s.what;
    }
}

// What no cut write of these bytes leaves: the file written or put back by other means since.
TEST(CutWriteNote, AFileWrittenByOtherMeansIsNeitherCutNorFinished)
{
    const QByteArray old = Bytes('o', 6000, 3), bytes = Bytes('n', 6000, 7);
    const KeptCopy kept = ReadKeptCopy(CopyOf(old, bytes));
    QByteArray edited = old;  // the old bytes, changed in three places far apart
    for (const qsizetype at : {100, 3000, 5900})
        edited[at] = '#';
    QByteArray halfEach = CutAt(old, bytes, 3000, false);
    halfEach[5000] = '#';
    halfEach[5600] = '#';
    halfEach[200] = '#';
    const struct
    {
        const char *what;
        QByteArray file;
    } others[] = {
        {"an older copy from a backup", Bytes('b', 6000, 11)},
        {"the old bytes edited in three places", edited},
        {"a cut write edited since", halfEach},
        {"longer than both", old + "more"},
        {"shorter than both", bytes.left(5000)},
        {"empty", QByteArray()},
    };
    for (const auto &c : others) {
        const AfterTheWrite after = JudgeFile(kept, c.file);
        EXPECT_EQ(after, AfterTheWrite::Other) << c.what << ": " << Said(after);
    }
}

} // namespace
