// Searches test eight characters at a time (SSE2, part of every x86-64 processor) for the
// needle's first and last characters together and compare the rest only where both agree;
// elsewhere a plain loop does the same.
#include "platform/runtime/TextScan.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <QVarLengthArray>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define BRIX_TEXTSCAN_SSE2 1
#endif

namespace TextScan {

namespace {

bool SameChars(const char16_t* a, const char16_t* b, qsizetype n)
{
    // Tags and markers are short: a loop costs less than a call for them.
    if (n <= 8) {
        for (qsizetype k = 0; k < n; ++k)
            if (a[k] != b[k])
                return false;
        return true;
    }
    return std::memcmp(a, b, size_t(n) * sizeof(char16_t)) == 0;
}

// memcpy of n characters; nothing at all for none (the pointers may then be null).
void CopyChars(char16_t* to, const char16_t* from, qsizetype n)
{
    // Tag names and cell texts are short: fixed-size moves, which the compiler inlines, cost
    // less than a call for them (a plain loop it would turn back into the call).
    if (n <= 16) {
        qsizetype k = 0;
        for (; k + 4 <= n; k += 4)
            std::memcpy(to + k, from + k, 4 * sizeof(char16_t));
        if (k + 2 <= n) {
            std::memcpy(to + k, from + k, 2 * sizeof(char16_t));
            k += 2;
        }
        if (k < n)
            to[k] = from[k];
        return;
    }
    std::memcpy(to, from, size_t(n) * sizeof(char16_t));
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t OtherCase(char16_t c)
{
    return IsAsciiLetter(c) ? char16_t(c ^ 0x20) : c;
}

// True when haystack character h equals ASCII needle character n once both are case-folded.
bool FoldEqual(char16_t h, char16_t n)
{
    if (h == n)
        return true;
    if (h < 0x80)
        return IsAsciiLetter(n) && h == char16_t(n ^ 0x20);
    return QChar::toCaseFolded(h) == QChar::toCaseFolded(n);
}

// Candidates are positions where the first character is f1 or f2 and the character at
// offset `lastAt` is l1 or l2; `verify` decides. Returns the first verified index or -1.
template <class Verify>
qsizetype ScanPairs(const char16_t* h, qsizetype from, qsizetype lastStart, qsizetype lastAt, char16_t f1,
                    char16_t f2, char16_t l1, char16_t l2, Verify verify)
{
    qsizetype i = from;
#if BRIX_TEXTSCAN_SSE2
    const __m128i vf1 = _mm_set1_epi16(short(f1)), vf2 = _mm_set1_epi16(short(f2));
    const __m128i vl1 = _mm_set1_epi16(short(l1)), vl2 = _mm_set1_epi16(short(l2));
    for (; i + 8 <= lastStart + 1; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + lastAt));
        const __m128i fa = _mm_or_si128(_mm_cmpeq_epi16(a, vf1), _mm_cmpeq_epi16(a, vf2));
        const __m128i lb = _mm_or_si128(_mm_cmpeq_epi16(b, vl1), _mm_cmpeq_epi16(b, vl2));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(fa, lb)));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (verify(i + bit / 2))
                return i + bit / 2;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        const char16_t a = h[i], b = h[i + lastAt];
        if ((a == f1 || a == f2) && (b == l1 || b == l2) && verify(i))
            return i;
    }
    return -1;
}

// What every search answers before looking at a character: a start before the text is
// taken as its beginning (and `from` moved there), a start past its end finds nothing, an
// empty needle is found where the search starts, a needle longer than what is left is not.
std::optional<qsizetype> SettledBeforeScan(qsizetype n, qsizetype m, qsizetype& from)
{
    if (from < 0)
        from = 0;
    if (from > n)
        return -1;
    if (m == 0)
        return from;
    if (m > n - from)
        return -1;
    return std::nullopt;
}

} // namespace

qsizetype FindChar(QStringView hay, char16_t ch, qsizetype from)
{
    // Cells and tags are short: an inline loop beats the set-up of a library call.
    const char16_t* h = hay.utf16();
    const qsizetype n = hay.size();
    qsizetype k = from < 0 ? 0 : from;
#if BRIX_TEXTSCAN_SSE2
    const __m128i v = _mm_set1_epi16(short(ch));
    for (; k + 8 <= n; k += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, v)));
        if (mask)
            return k + __builtin_ctz(mask) / 2;
    }
#endif
    for (; k < n; ++k)
        if (h[k] == ch)
            return k;
    return -1;
}

qsizetype Find(QStringView hay, QStringView needle, qsizetype from)
{
    const qsizetype n = hay.size(), m = needle.size();
    if (const std::optional<qsizetype> settled = SettledBeforeScan(n, m, from))
        return *settled;
    const char16_t* h = hay.utf16();
    const char16_t* nd = needle.utf16();
    if (m == 1)
        return FindChar(hay, nd[0], from);
    return ScanPairs(h, from, n - m, m - 1, nd[0], nd[0], nd[m - 1], nd[m - 1],
                     [&](qsizetype k) { return SameChars(h + k + 1, nd + 1, m - 2); });
}

qsizetype FindNoCase(QStringView hay, QStringView needle, qsizetype from)
{
    const qsizetype n = hay.size(), m = needle.size();
    if (const std::optional<qsizetype> settled = SettledBeforeScan(n, m, from))
        return *settled;
    const char16_t* nd = needle.utf16();
    // Only the two ASCII cases of the ends are looked for, so the ends must be ASCII
    // characters that no other character folds to (the Kelvin sign folds to k, the long s
    // to s); any other needle goes to Qt's own search.
    bool simple = true;
    for (qsizetype k = 0; k < m && simple; ++k)
        simple = nd[k] < 0x80;
    for (char16_t end : {nd[0], nd[m - 1]})
        if (end == u'k' || end == u'K' || end == u's' || end == u'S')
            simple = false;
    if (!simple)
        return hay.indexOf(needle, from, Qt::CaseInsensitive);
    const char16_t* h = hay.utf16();
    return ScanPairs(h, from, n - m, m - 1, nd[0], OtherCase(nd[0]), nd[m - 1], OtherCase(nd[m - 1]),
                     [&](qsizetype k) {
                         for (qsizetype j = 1; j + 1 < m; ++j)
                             if (!FoldEqual(h[k + j], nd[j]))
                                 return false;
                         return true;
                     });
}

NeedleSet::NeedleSet(std::initializer_list<QStringView> needles)
{
    for (QStringView needle : needles) {
        if (needle.isEmpty() || count_ == Max)
            continue;
        needles_[count_++] = needle;
        shortest_ = count_ == 1 ? needle.size() : std::min(shortest_, needle.size());
    }
    // Candidates: a first character of some needle with, lastAt_ further on, the character
    // some needle has there. That is the last place where every needle has a letter: in
    // tags the punctuation ("</", ">") is common, the letters tell them apart.
    lastAt_ = shortest_ - 1;
    for (qsizetype at = shortest_ - 1; at > 0; --at) {
        bool letters = true;
        for (int i = 0; i < count_ && letters; ++i)
            letters = IsAsciiLetter(needles_[i][at].unicode());
        if (letters) {
            lastAt_ = at;
            break;
        }
    }
    for (int i = 0; i < count_; ++i) {
        const char16_t f = needles_[i][0].unicode(), l = needles_[i][lastAt_].unicode();
        if (std::find(firsts_, firsts_ + firstCount_, f) == firsts_ + firstCount_)
            firsts_[firstCount_++] = f;
        if (std::find(lasts_, lasts_ + lastCount_, l) == lasts_ + lastCount_)
            lasts_[lastCount_++] = l;
    }
}

qsizetype NeedleSet::FindIn(QStringView hay, qsizetype from) const
{
    const qsizetype n = hay.size();
    if (from < 0)
        from = 0;
    if (count_ == 0 || shortest_ > n - from)
        return -1;
    const char16_t* h = hay.utf16();
    const auto verify = [&](qsizetype k) {
        for (int i = 0; i < count_; ++i)
            if (needles_[i].size() <= n - k && SameChars(h + k, needles_[i].utf16(), needles_[i].size()))
                return true;
        return false;
    };
    const qsizetype lastStart = n - shortest_, lastAt = lastAt_;
    qsizetype k = from;
#if BRIX_TEXTSCAN_SSE2
    for (; k + 8 <= lastStart + 1; k += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k + lastAt));
        __m128i fa = _mm_cmpeq_epi16(a, _mm_set1_epi16(short(firsts_[0])));
        __m128i lb = _mm_cmpeq_epi16(b, _mm_set1_epi16(short(lasts_[0])));
        for (int c = 1; c < firstCount_; ++c)
            fa = _mm_or_si128(fa, _mm_cmpeq_epi16(a, _mm_set1_epi16(short(firsts_[c]))));
        for (int c = 1; c < lastCount_; ++c)
            lb = _mm_or_si128(lb, _mm_cmpeq_epi16(b, _mm_set1_epi16(short(lasts_[c]))));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(fa, lb)));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (verify(k + bit / 2))
                return k + bit / 2;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; k <= lastStart; ++k)
        if (std::find(firsts_, firsts_ + firstCount_, h[k]) != firsts_ + firstCount_
            && std::find(lasts_, lasts_ + lastCount_, h[k + lastAt]) != lasts_ + lastCount_ && verify(k))
            return k;
    return -1;
}

namespace {

struct Match
{
    qsizetype at;
    qsizetype pair;
};

// Writes each match's replacement: in place when every length stays, else into one
// allocation of the final size. The pairs must not point into the text.
template <class Matches>
void Rewrite(QString& text, const Pair* pairs, const Matches& matches, bool sameLengths, bool noneLonger)
{
    if (matches.empty())
        return;
    if (noneLonger && !sameLengths) {
        // The text only shrinks: closed up in place, left to right.
        char16_t* d = reinterpret_cast<char16_t*>(text.data());
        qsizetype w = matches.front().at, from = w;
        for (const Match& m : matches) {
            if (m.at > from)
                std::memmove(d + w, d + from, size_t(m.at - from) * sizeof(char16_t));
            w += m.at - from;
            const QStringView to = pairs[m.pair].to;
            CopyChars(d + w, to.utf16(), to.size());
            w += to.size();
            from = m.at + pairs[m.pair].from.size();
        }
        if (text.size() > from)
            std::memmove(d + w, d + from, size_t(text.size() - from) * sizeof(char16_t));
        text.truncate(w + (text.size() - from));
        return;
    }
    if (sameLengths) {
        char16_t* d = reinterpret_cast<char16_t*>(text.data());
        for (const Match& m : matches) {
            const QStringView to = pairs[m.pair].to;
            CopyChars(d + m.at, to.utf16(), to.size());
        }
        return;
    }
    const qsizetype n = text.size();
    const char16_t* h = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype size = n;
    for (const Match& m : matches)
        size += pairs[m.pair].to.size() - pairs[m.pair].from.size();
    QString out(size, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    qsizetype from = 0;
    for (const Match& m : matches) {
        CopyChars(d, h + from, m.at - from);
        d += m.at - from;
        const QStringView to = pairs[m.pair].to;
        CopyChars(d, to.utf16(), to.size());
        d += to.size();
        from = m.at + pairs[m.pair].from.size();
    }
    CopyChars(d, h + from, n - from);
    text = std::move(out);
}

} // namespace

void ReplaceAll(QString& text, QStringView find, QStringView with)
{
    if (find.isEmpty()) {
        text.replace(find.toString(), with.toString());
        return;
    }
    if (find == with)
        return;
    qsizetype at = Find(text, find, 0);
    if (at < 0)
        return;
    // A view into the text itself is copied first, as the text changes below; views of
    // other text (the usual literal pairs) are used as they are.
    const auto inText = [&](QStringView v) {
        const char16_t* b = reinterpret_cast<const char16_t*>(text.constData());
        return !v.isEmpty() && v.utf16() < b + text.size() && v.utf16() + v.size() > b;
    };
    QString findCopy, withCopy;
    if (inText(find) || inText(with)) {
        findCopy = find.toString();
        withCopy = with.toString();
        find = findCopy;
        with = withCopy;
    }
    const Pair pair{find, with};
    QVarLengthArray<Match, 32> matches;
    while (at >= 0) {
        matches.push_back({at, 0});
        at = Find(text, find, at + find.size());
    }
    Rewrite(text, &pair, matches, find.size() == with.size(), find.size() >= with.size());
}

namespace {

// True when b, placed at any offset over a, overlaps it with all overlapping characters
// equal: then a match of one may share characters with a match (or the output) of the other.
bool CanOverlap(QStringView a, QStringView b)
{
    for (qsizetype d = -(b.size() - 1); d <= a.size() - 1; ++d) {
        bool agree = true;
        for (qsizetype p = std::max<qsizetype>(0, d); p < std::min(a.size(), d + b.size()) && agree; ++p)
            agree = a[p] == b[p - d];
        if (agree)
            return true;
    }
    return false;
}

// Can pair j be applied in the same pass as the earlier pairs [first, j)?
bool Independent(const Pair* pairs, qsizetype first, qsizetype j)
{
    for (qsizetype i = first; i < j; ++i) {
        if (pairs[i].to.isEmpty() || CanOverlap(pairs[i].from, pairs[j].from)
            || CanOverlap(pairs[i].to, pairs[j].from))
            return false;
    }
    return true;
}

constexpr qsizetype MaxPassPairs = 8;

// Applies the independent pairs [first, last) in one left-to-right pass: the matches are
// found first, then the text is rewritten in place (same lengths) or into one allocation.
void OnePass(QString& text, const Pair* pairs, qsizetype first, qsizetype last)
{
    if (last - first == 1) {
        ReplaceAll(text, pairs[first].from, pairs[first].to);
        return;
    }
    char16_t firsts[MaxPassPairs], seconds[MaxPassPairs];
    qsizetype distinct = 0, distinctSeconds = 0;
    bool sameLengths = true, noneLonger = true, allLong = true;
    for (qsizetype i = first; i < last; ++i) {
        noneLonger = noneLonger && pairs[i].to.size() <= pairs[i].from.size();
        const char16_t c = pairs[i].from[0].unicode();
        if (std::find(firsts, firsts + distinct, c) == firsts + distinct)
            firsts[distinct++] = c;
        sameLengths = sameLengths && pairs[i].from.size() == pairs[i].to.size();
        allLong = allLong && pairs[i].from.size() > 1;
        if (allLong) {
            const char16_t c2 = pairs[i].from[1].unicode();
            if (std::find(seconds, seconds + distinctSeconds, c2) == seconds + distinctSeconds)
                seconds[distinctSeconds++] = c2;
        }
    }
    const qsizetype n = text.size();
    const char16_t* h = reinterpret_cast<const char16_t*>(text.constData());
    // The pair matching at k, or -1. Tags share their first character, so the second and
    // the last are tested before the rest.
    const auto matchAt = [&](qsizetype k) -> qsizetype {
        for (qsizetype i = first; i < last; ++i) {
            const QStringView from = pairs[i].from;
            const qsizetype m = from.size();
            if (m > n - k || h[k] != from[0].unicode())
                continue;
            if (m > 1 && (h[k + 1] != from[1].unicode() || h[k + m - 1] != from[m - 1].unicode()))
                continue;
            if (SameChars(h + k, from.utf16(), m))
                return i;
        }
        return -1;
    };
    QVarLengthArray<Match, 64> matches;
    qsizetype done = 0; // end of the last match
    const auto found = [&](qsizetype k, qsizetype pair) {
        matches.push_back({k, pair});
        done = k + pairs[pair].from.size();
    };
    qsizetype k = 0;
#if BRIX_TEXTSCAN_SSE2
    // Candidates: a first character of some pair, followed (when every pair has two
    // characters or more) by a second character of some pair. Tags all start with '<', so
    // the second character is what thins the candidates out.
    __m128i v[MaxPassPairs], v2[MaxPassPairs];
    for (qsizetype c = 0; c < distinct; ++c)
        v[c] = _mm_set1_epi16(short(firsts[c]));
    for (qsizetype c = 0; c < distinctSeconds; ++c)
        v2[c] = _mm_set1_epi16(short(seconds[c]));
    while (k + 9 <= n) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k));
        __m128i hit = _mm_cmpeq_epi16(a, v[0]);
        for (qsizetype c = 1; c < distinct; ++c)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(a, v[c]));
        if (allLong) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k + 1));
            __m128i hit2 = _mm_cmpeq_epi16(b, v2[0]);
            for (qsizetype c = 1; c < distinctSeconds; ++c)
                hit2 = _mm_or_si128(hit2, _mm_cmpeq_epi16(b, v2[c]));
            hit = _mm_and_si128(hit, hit2);
        }
        unsigned mask = unsigned(_mm_movemask_epi8(hit));
        while (mask) {
            const qsizetype at = k + __builtin_ctz(mask) / 2;
            mask &= mask - 1;
            mask &= mask - 1;
            if (at < done)
                continue; // inside a match already taken
            const qsizetype pair = matchAt(at);
            if (pair >= 0)
                found(at, pair);
        }
        k = std::max(k + 8, done);
    }
#endif
    for (; k < n; ++k) {
        if (k < done || std::find(firsts, firsts + distinct, h[k]) == firsts + distinct)
            continue;
        const qsizetype pair = matchAt(k);
        if (pair >= 0) {
            found(k, pair);
            k = done - 1;
        }
    }
    Rewrite(text, pairs, matches, sameLengths, noneLonger);
}

} // namespace

namespace {

// The end of the pass that starts at pair `first`: the run of pairs after it that can be
// applied together with it.
qsizetype PassEnd(const Pair* pairs, qsizetype count, qsizetype first)
{
    if (pairs[first].from.isEmpty())
        return first + 1;
    qsizetype last = first + 1;
    while (last < count && last - first < MaxPassPairs && !pairs[last].from.isEmpty() && Independent(pairs, first, last))
        ++last;
    return last;
}

void ApplyPass(QString& text, const Pair* pairs, qsizetype first, qsizetype last)
{
    if (pairs[first].from.isEmpty())
        ReplaceAll(text, pairs[first].from, pairs[first].to);
    else
        OnePass(text, pairs, first, last);
}

} // namespace

void ReplaceChain(QString& text, const Pair* pairs, qsizetype count)
{
    for (qsizetype first = 0; first < count;) {
        const qsizetype last = PassEnd(pairs, count, first);
        ApplyPass(text, pairs, first, last);
        first = last;
    }
}

Chain::Chain(std::initializer_list<Pair> pairs) : Chain(pairs.begin(), qsizetype(pairs.size()))
{
}

Chain::Chain(const Pair* pairs, qsizetype count)
{
    pairs_.append(pairs, count);
    // The passes are worked out here, once: tag spellings together, the rest in runs of
    // pairs that cannot affect one another.
    for (qsizetype first = 0; first < pairs_.size();) {
        const bool tags = IsTagSpelling(pairs_[first]);
        qsizetype runEnd = first + 1;
        while (runEnd < pairs_.size() && IsTagSpelling(pairs_[runEnd]) == tags)
            ++runEnd;
        const qsizetype last = tags ? runEnd : PassEnd(pairs_.constData(), runEnd, first);
        passes_.append({first, last, tags});
        first = last;
    }
}

void Chain::Apply(QString& text) const
{
    for (const Pass& p : passes_) {
        if (p.tags)
            ReplaceInTagNames(text, pairs_.constData() + p.first, p.last - p.first);
        else
            ApplyPass(text, pairs_.constData(), p.first, p.last);
    }
}

bool IsTagSpelling(const Pair& pair)
{
    if (pair.from.isEmpty() || pair.from.size() != pair.to.size() || pair.from == pair.to)
        return false;
    for (qsizetype k = 0; k < pair.from.size(); ++k)
        if (!IsAsciiLetter(pair.from[k].unicode()) || !IsAsciiLetter(pair.to[k].unicode()))
            return false;
    return true;
}

namespace {

// Index of the first '<' at or after `from`; -1 when there is none.
qsizetype NextTag(const char16_t* h, qsizetype n, qsizetype from)
{
    qsizetype k = from;
#if BRIX_TEXTSCAN_SSE2
    const __m128i lt = _mm_set1_epi16(short(u'<'));
    for (; k + 8 <= n; k += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, lt)));
        if (mask)
            return k + __builtin_ctz(mask) / 2;
    }
#endif
    for (; k < n; ++k)
        if (h[k] == u'<')
            return k;
    return -1;
}

} // namespace

void ReplaceInTagNames(QString& text, const Pair* pairs, qsizetype count)
{
    if (count <= 0)
        return;
    // A name holding none of the pairs' first letters is passed over at once.
    quint64 firstLetters[2] = {0, 0};
    qsizetype shortest = pairs[0].from.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = pairs[i].from[0].unicode();
        firstLetters[c >> 6] |= quint64(1) << (c & 63);
        shortest = std::min(shortest, pairs[i].from.size());
    }
    constexpr qsizetype MaxNameLength = 12;
    struct NameEntry
    {
        qsizetype length = 0;
        bool changed = false;
        char16_t from[MaxNameLength];
        char16_t to[MaxNameLength];
    };
    constexpr int MaxNames = 16;
    NameEntry names[MaxNames];
    int knownCount = 0;
    const qsizetype n = text.size();
    const char16_t* h = reinterpret_cast<const char16_t*>(text.constData());
    char16_t* d = nullptr; // the text is detached at its first change only
    for (qsizetype k = NextTag(h, n, 0); k >= 0; k = NextTag(h, n, k + 1)) {
        qsizetype s = k + 1;
        if (s < n && h[s] == u'/')
            ++s;
        qsizetype e = s;
        bool candidate = false;
        for (; e < n && IsAsciiLetter(h[e]); ++e)
            candidate = candidate || (firstLetters[h[e] >> 6] >> (h[e] & 63)) & 1;
        if (!candidate || e - s < shortest) {
            k = e - 1;
            continue;
        }
        const qsizetype len = e - s;
        // Pages repeat a handful of names: each is respelled once and remembered.
        NameEntry* known = nullptr;
        if (len <= MaxNameLength)
            for (int i = 0; i < knownCount && !known; ++i)
                if (names[i].length == len && SameChars(names[i].from, h + s, len))
                    known = &names[i];
        if (!known) {
            QVarLengthArray<char16_t, 16> name(len);
            CopyChars(name.data(), h + s, len);
            // Each pair over the whole name in turn, as a replace-all of the name alone would.
            for (qsizetype i = 0; i < count; ++i) {
                const qsizetype m = pairs[i].from.size();
                const char16_t* from = pairs[i].from.utf16();
                for (qsizetype p = 0; p + m <= len;) {
                    if (name[p] == from[0] && SameChars(name.data() + p, from, m)) {
                        CopyChars(name.data() + p, pairs[i].to.utf16(), m);
                        p += m;
                    } else {
                        ++p;
                    }
                }
            }
            const bool changed = !SameChars(name.data(), h + s, len);
            if (len <= MaxNameLength && knownCount < MaxNames) {
                NameEntry& entry = names[knownCount++];
                entry.length = len;
                entry.changed = changed;
                CopyChars(entry.from, h + s, len);
                CopyChars(entry.to, name.data(), len);
            }
            if (changed) {
                if (!d) {
                    d = reinterpret_cast<char16_t*>(text.data());
                    h = d;
                }
                CopyChars(d + s, name.data(), len);
            }
        } else if (known->changed) {
            if (!d) {
                d = reinterpret_cast<char16_t*>(text.data());
                h = d;
            }
            CopyChars(d + s, known->to, len);
        }
        k = e - 1;
    }
}

namespace {

// True for a pair that can change no tag name and that no respelling of a tag name can
// change: neither side holds a letter, "<" or "/", and it removes nothing (a removal can
// bring letters up against a "<" and make a new tag name). Such a pair and a respelling
// give the same text in either order.
bool Neutral(const Pair& pair)
{
    if (pair.from.isEmpty() || pair.to.isEmpty())
        return false;
    for (QStringView side : {pair.from, pair.to})
        for (QChar c : side)
            if (IsAsciiLetter(c.unicode()) || c == u'<' || c == u'/')
                return false;
    return true;
}

} // namespace

void ReplaceChainOnTags(QString& text, const Pair* pairs, qsizetype count)
{
    qsizetype first = 0;
    while (first < count) {
        if (!IsTagSpelling(pairs[first])) {
            qsizetype last = first + 1;
            while (last < count && !IsTagSpelling(pairs[last]))
                ++last;
            ReplaceChain(text, pairs + first, last - first);
            first = last;
            continue;
        }
        // The respellings of a stretch in one pass over the tags, however many neutral
        // pairs (a tab to a blank) stand between them; those follow, in their order.
        QVarLengthArray<Pair, 16> tags, neutral;
        qsizetype last = first;
        for (; last < count && (IsTagSpelling(pairs[last]) || Neutral(pairs[last])); ++last)
            (IsTagSpelling(pairs[last]) ? tags : neutral).append(pairs[last]);
        ReplaceInTagNames(text, tags.constData(), tags.size());
        ReplaceChain(text, neutral.constData(), neutral.size());
        first = last;
    }
}

qsizetype FindEither(QStringView hay, char16_t a, char16_t b, qsizetype from)
{
    const char16_t* h = hay.utf16();
    const qsizetype n = hay.size();
    qsizetype k = from < 0 ? 0 : from;
#if BRIX_TEXTSCAN_SSE2
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b));
    for (; k + 8 <= n; k += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k));
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(x, va), _mm_cmpeq_epi16(x, vb))));
        if (mask)
            return k + __builtin_ctz(mask) / 2;
    }
#endif
    for (; k < n; ++k)
        if (h[k] == a || h[k] == b)
            return k;
    return -1;
}

void RemoveChars(QString& text, char16_t a, char16_t b)
{
    qsizetype k = FindEither(text, a, b, 0);
    if (k < 0)
        return;
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype w = k;
    while (k < n) {
        // k holds a removed character: keep the run up to the next one.
        const qsizetype next = FindEither(QStringView(d, n), a, b, k + 1);
        const qsizetype end = next < 0 ? n : next;
        if (end > k + 1)
            std::memmove(d + w, d + k + 1, size_t(end - k - 1) * sizeof(char16_t));
        w += end - k - 1;
        k = end;
    }
    text.truncate(w);
}

namespace {

// Copies [from, to) of s to out, each "&amp;" as "&" when amp is set; returns the count.
qsizetype CopySegment(const char16_t* s, qsizetype from, qsizetype to, char16_t* out, bool amp)
{
    if (!amp) {
        CopyChars(out, s + from, to - from);
        return to - from;
    }
    // Runs without "&" are copied whole; each "&" is copied, and the "amp;" of an "&amp;"
    // skipped.
    qsizetype w = 0;
    for (qsizetype k = from; k < to;) {
        qsizetype amp = FindChar(QStringView(s, to), u'&', k);
        if (amp < 0)
            amp = to;
        CopyChars(out + w, s + k, amp - k);
        w += amp - k;
        if (amp >= to)
            break;
        out[w++] = u'&';
        k = amp + 1;
        if (to - amp >= 5 && s[amp + 1] == u'a' && s[amp + 2] == u'm' && s[amp + 3] == u'p' && s[amp + 4] == u';')
            k = amp + 5;
    }
    return w;
}

} // namespace

qsizetype CopyVisible(QStringView cell, QChar* out, bool ampToAmp)
{
    const char16_t* s = cell.utf16();
    char16_t* d = reinterpret_cast<char16_t*>(out);
    const qsizetype n = cell.size();
    qsizetype w = 0;
    qsizetype k = FindChar(cell, u'>', 0);
    while (k >= 0) {
        // Visible text runs from after this '>' to the next '<' or '>'.
        qsizetype e = FindEither(cell, u'<', u'>', k + 1);
        if (e < 0)
            e = n;
        w += CopySegment(s, k + 1, e, d + w, ampToAmp);
        if (e >= n)
            break;
        k = s[e] == u'>' ? e : FindChar(cell, u'>', e + 1);
    }
    return w;
}

} // namespace TextScan
