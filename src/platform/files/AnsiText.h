// Files on disk are windows-1252 bytes: decode, encode, capped reads, atomic writes, appends.
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>

class QFile;

QString DecodeAnsi(const QByteArray &bytes);
// Characters outside windows-1252 become "?".
QByteArray EncodeAnsi(const QString &text);
// The characters of text that windows-1252 has no byte for, each once in their order, as a
// message names them: one that shows in quotes, a mark that shows nothing by its number
// ("U+200F"). Empty when the text is kept as it is.
QStringList CharactersOutsideAnsi(const QString &text);

// NotAFile: a folder, a device, a pipe or a socket stands there; it is never opened in a way
// that could wait (a pipe with no writer) and never read. NameTooLong: a name on the path, or
// the whole path, is longer than the system takes, so no file can be there.
enum class FileReadError { None, NotFound, TooLarge, ReadFailed, NotAFile, NameTooLong };

// Largest file the readers take in one piece (cached pages, data files, settings).
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Largest page a download stores; a longer reply is a failed download.
constexpr qint64 kMaxPageBytes = 16 * 1024 * 1024;

// Whole file as bytes; nullopt (with the reason in *error) when missing, unreadable, not a
// regular file, or larger than cap.
std::optional<QByteArray> ReadFileBytes(const QString &path, qint64 cap = kMaxFileBytes,
                                        FileReadError *error = nullptr);
// Whole file decoded from windows-1252; empty on any failure (reason in *error).
QString ReadAnsiFile(const QString &path, qint64 cap = kMaxFileBytes, FileReadError *error = nullptr);
// The door of the readers above, for a reader that takes a file piece by piece: opens the
// file by the name it was given, for reading (`mode` may add flags such as Unbuffered),
// when it is a regular file; false, with the reason in *error, for anything else or a
// failed open. Never waits, whatever stands there.
bool OpenFileForReading(QFile &file, FileReadError *error = nullptr, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// Why the file at path could not be read, `error` as a reader above gave it (`cap` its size
// limit), in words that follow "cannot be read: ": what stands there when it is no file, by its
// kind ("it is a folder", NotAFileKind), a name too long, a link the system does not follow (a
// circle, another account's in a shared folder), "it is larger than 64 MB", "it does not
// exist", "its permissions do not let this user open it", or what the system says. Never opens
// what is no file.
QString FileReadProblem(const QString &path, FileReadError error, qint64 cap = kMaxFileBytes);

// Replaces a user's file whole (ReplaceFile, FileKind::UserFile): true once every byte is
// on the disk; on failure the previous file stays as it was and `error` says why.
[[nodiscard]] bool WriteFileAtomic(const QString &path, const QByteArray &bytes, FileWriteError *error = nullptr);
[[nodiscard]] bool WriteAnsiFileAtomic(const QString &path, const QString &text, FileWriteError *error = nullptr);

// Appends to the file (a regular file only, found as the writer finds it: FileReplace.h),
// creating it when missing, with the usual mode of a new file. The bytes are appended whole or
// not at all: a write the disk takes only in part is cut back to where this write began. False
// when they are not all there, with the cause in `error`. Where the file refuses that cut too
// (an append-only file), the part the disk took stays at the file's end, and the next entry
// appended follows it.
bool AppendFileBytes(const QString &path, const QByteArray &bytes, FileWriteError *error = nullptr);
bool AppendAnsiFile(const QString &path, const QString &text);
