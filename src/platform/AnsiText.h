// Files on disk are windows-1252 bytes: decode, encode, capped reads, atomic writes, appends.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

QString DecodeAnsi(const QByteArray &bytes);
// Characters outside windows-1252 become "?".
QByteArray EncodeAnsi(const QString &text);

enum class FileReadError { None, NotFound, TooLarge, ReadFailed };

// Largest file the readers take in one piece (cached pages, data files, settings).
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Largest page a download stores; a longer reply is a failed download.
constexpr qint64 kMaxPageBytes = 16 * 1024 * 1024;

// Whole file as bytes; nullopt (with the reason in *error) when missing, unreadable or
// larger than cap.
std::optional<QByteArray> ReadFileBytes(const QString &path, qint64 cap = kMaxFileBytes,
                                        FileReadError *error = nullptr);
// Whole file decoded from windows-1252; empty on any failure (reason in *error).
QString ReadAnsiFile(const QString &path, qint64 cap = kMaxFileBytes, FileReadError *error = nullptr);

// Replaces the file whole (QSaveFile): on failure the previous file stays as it was.
bool WriteFileAtomic(const QString &path, const QByteArray &bytes);
bool WriteAnsiFileAtomic(const QString &path, const QString &text);

// Appends to the file, creating it when missing.
bool AppendFileBytes(const QString &path, const QByteArray &bytes);
bool AppendAnsiFile(const QString &path, const QString &text);
