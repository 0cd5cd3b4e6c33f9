// The note in a copy of old bytes that says what the write in place was to leave.
#include "platform/files/CutWriteNote.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <cstring>

namespace {

// The note's end: its mark, the old and the new size, the pieces' length, and a sum of the whole
// copy before it, so that a copy that merely ends in bytes like these is taken for one without.
constexpr char kMark[8] = {'B', 'R', 'I', 'X', 'N', 'O', 'T', 'E'};
constexpr qint64 kEndLength = kNoteEndLength;
constexpr qint64 kSumLength = 8;
// Small pieces, so that a file written by other means is told from a cut write even where it
// differs from the old bytes in a few places only: a cut write leaves at most two pieces that
// are neither old nor new (where it stopped, and where putting back the old bytes stopped).
constexpr qint64 kPiece = 256;
constexpr int kMixedMost = 2;

qint64 Pieces(qint64 size, qint64 piece)
{
    return (size + piece - 1) / piece;
}

QByteArray Sum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).left(kSumLength);
}

QByteArray PieceSums(const QByteArray &bytes, qint64 piece)
{
    QByteArray sums;
    sums.reserve(Pieces(bytes.size(), piece) * kSumLength);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qint64 at = 0; at < bytes.size(); at += piece) {
        hash.reset();
        hash.addData(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
        sums += hash.resultView().first(kSumLength);
    }
    return sums;
}

void PutNumber(QByteArray &to, qint64 number)
{
    char bytes[8];
    qToLittleEndian<quint64>(quint64(number), bytes);
    to.append(bytes, 8);
}

qint64 NumberAt(const QByteArray &from, qint64 at)
{
    return qint64(qFromLittleEndian<quint64>(from.constData() + at));
}

} // namespace

qint64 MaxCopyBytes()
{
    return kMaxCopiedBytes + Pieces(kMaxCopiedBytes, kPiece) * kSumLength + kEndLength;
}

qint64 CopyReadCap(QByteArrayView end)
{
    const bool marked = end.size() >= kEndLength
                        && std::memcmp(end.data() + end.size() - kEndLength, kMark, sizeof kMark) == 0;
    return marked ? MaxCopyBytes() : kMaxCopiedBytes;
}

QByteArray NoteOfWrite(const QByteArray &old, const QByteArray &bytes)
{
    QByteArray note = PieceSums(bytes, kPiece);
    note.append(kMark, sizeof kMark);
    PutNumber(note, old.size());
    PutNumber(note, bytes.size());
    PutNumber(note, kPiece);
    QCryptographicHash whole(QCryptographicHash::Sha256);
    whole.addData(old);
    whole.addData(note);
    note += whole.resultView().first(kSumLength);
    return note;
}

KeptCopy ReadKeptCopy(const QByteArray &copy)
{
    KeptCopy kept;
    kept.old = copy;
    const qint64 size = copy.size();
    if (size < kEndLength)
        return kept;
    const qint64 end = size - kEndLength;
    if (std::memcmp(copy.constData() + end, kMark, sizeof kMark) != 0)
        return kept;
    const qint64 oldSize = NumberAt(copy, end + 8), newSize = NumberAt(copy, end + 16),
                 piece = NumberAt(copy, end + 24);
    if (oldSize < 0 || newSize < 0 || oldSize > kMaxCopiedBytes || newSize > kMaxCopiedBytes || piece < 16
        || piece > (1 << 20) || oldSize + Pieces(newSize, piece) * kSumLength != end
        || Sum(QByteArrayView(copy).first(size - kSumLength)) != copy.right(kSumLength))
        return kept;
    kept.old = copy.left(oldSize);
    kept.noted = true;
    kept.newSize = newSize;
    kept.piece = piece;
    kept.sums = copy.mid(oldSize, end - oldSize);
    return kept;
}

// A write in place writes the new bytes over the old ones from the start, then cuts the file to
// their length; a failure part way writes the old bytes back the same way. Cut anywhere, the
// file is the old bytes up to one place, the new ones up to another, then the old ones again,
// its length between the two sizes: every piece is the old one or the new one, but for the
// pieces those places fall in.
AfterTheWrite JudgeFile(const KeptCopy &copy, const QByteArray &file)
{
    const qint64 size = file.size(), oldSize = copy.old.size(), newSize = copy.newSize;
    bool allOld = size == oldSize, allNew = size == newSize;
    int mixed = 0;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qint64 at = 0, index = 0; at < size; at += copy.piece, ++index) {
        const QByteArrayView piece = QByteArrayView(file).sliced(at, qMin(copy.piece, size - at));
        const bool isOld = at + piece.size() <= oldSize && piece == QByteArrayView(copy.old).sliced(at, piece.size());
        bool isNew = false;
        if (at < newSize && piece.size() == qMin(copy.piece, newSize - at)) {
            hash.reset();
            hash.addData(piece);
            isNew = hash.resultView().first(kSumLength) == QByteArrayView(copy.sums).sliced(index * kSumLength, kSumLength);
        }
        allOld = allOld && isOld;
        allNew = allNew && isNew;
        if (!isOld && !isNew)
            ++mixed;
    }
    if (allNew)
        return AfterTheWrite::Finished;
    if (allOld)
        return AfterTheWrite::Untouched;
    if (size < qMin(oldSize, newSize) || size > qMax(oldSize, newSize) || mixed > kMixedMost)
        return AfterTheWrite::Other;
    return AfterTheWrite::Cut;
}
