// Scans over page text at memory speed: searches, replacements and tag stripping on views,
// with 0-based positions and the same matches as QString's own functions. Pages are
// windows-1252, decoded one character per byte, so tags and markers are plain ASCII.
#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <initializer_list>

namespace TextScan {

// Index of the first `needle` at or after `from` (below 0 counts as 0); -1 when absent.
// An empty needle is found at `from` when from <= size.
qsizetype Find(QStringView hay, QStringView needle, qsizetype from = 0);
// The same with letters compared without case, as Qt::CaseInsensitive does.
qsizetype FindNoCase(QStringView hay, QStringView needle, qsizetype from = 0);
// A fixed set of one to eight non-empty needles, looked for together: what the search
// needs of them is worked out once, when the set is made. The needles must outlive it.
class NeedleSet
{
public:
    NeedleSet(std::initializer_list<QStringView> needles);
    // Index of the first match of any needle at or after `from`; -1 when none is there.
    qsizetype FindIn(QStringView hay, qsizetype from = 0) const;

private:
    static constexpr int Max = 8;
    QStringView needles_[Max];
    int count_ = 0;
    qsizetype shortest_ = 0;
    qsizetype lastAt_ = 0; // the second character a candidate is tested at
    char16_t firsts_[Max] = {};
    char16_t lasts_[Max] = {};
    int firstCount_ = 0;
    int lastCount_ = 0;
};
// Index of the first `ch` at or after `from`; -1 when absent.
qsizetype FindChar(QStringView hay, char16_t ch, qsizetype from = 0);

// Every occurrence of `find` (leftmost first, not overlapping) replaced by `with`, as
// QString::replace does; the text is left untouched (not even detached) when there is
// none. An empty `find` is passed to QString::replace.
void ReplaceAll(QString& text, QStringView find, QStringView with);

// One step of a replacement chain.
struct Pair
{
    QStringView from;
    QStringView to;
};
// Applies the pairs in order, with the result of applying each one to the whole text in
// turn. Runs of pairs that cannot affect one another (no match of one can overlap a match
// of another or the text an earlier one wrote) are applied together in one pass. The pairs
// must not point into the text.
void ReplaceChain(QString& text, const Pair* pairs, qsizetype count);

// A replacement chain fixed in the code, applied as ReplaceChainOnTags does; how its pairs
// group into passes is decided once, when it is made. The pairs must outlive it.
class Chain
{
public:
    Chain(std::initializer_list<Pair> pairs);
    Chain(const Pair* pairs, qsizetype count);
    void Apply(QString& text) const;

private:
    struct Pass
    {
        qsizetype first;
        qsizetype last;
        bool tags;
    };
    QVarLengthArray<Pair, 16> pairs_;
    QVarLengthArray<Pass, 16> passes_;
};

// True for a pair that respells a tag name: `from` and `to` of the same length, ASCII
// letters only, different ("TD" to "td", "TH" to "td", "TABLE" to "table").
bool IsTagSpelling(const Pair& pair);
// Applies the pairs, in order, to tag names only: the letters right after "<" or "</".
// Text a reader sees and attributes keep their letters. Every pair must be a tag spelling.
void ReplaceInTagNames(QString& text, const Pair* pairs, qsizetype count);
// ReplaceChain, except that its tag spellings act on tag names only (ReplaceInTagNames);
// the other pairs act on the whole text, at their place in the order.
void ReplaceChainOnTags(QString& text, const Pair* pairs, qsizetype count);

// Index of the first `a` or `b` at or after `from`; -1 when neither is there.
qsizetype FindEither(QStringView hay, char16_t a, char16_t b, qsizetype from = 0);
// Every character removed that is `a` or `b`.
void RemoveChars(QString& text, char16_t a, char16_t b);

// The visible characters of an HTML fragment (after a ">" up to the next "<"), written to
// `out`, which must hold cell.size() characters; with ampToAmp each "&amp;" becomes "&" as
// if it were replaced in the whole fragment first. Returns the number written.
qsizetype CopyVisible(QStringView cell, QChar* out, bool ampToAmp);

} // namespace TextScan
