// Replacing a downloaded page in the cache: written beside the page, then renamed over
// it, with no flush to disk (a lost page is fetched again).
#pragma once

#include "platform/files/FileReplace.h"

#include <QByteArray>
#include <QString>

// Makes the file at path hold exactly bytes: a crash of the program or a failure leaves
// the old file or the new one, never a mix (a power cut may not: nothing is flushed). A
// failure leaves no temporary file behind; a crash part way may, and the first page written
// into that folder in the next run, or the next start, removes it (FileReplace.h). False
// when the page could not be written whole (the old file then stays as it was); `error`
// then says why.
[[nodiscard]] bool WriteCacheFile(const QString& path, const QByteArray& bytes, FileWriteError* error = nullptr);
