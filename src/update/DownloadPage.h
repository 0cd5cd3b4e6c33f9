// The HTTP page fetch every download task uses, and the transfer-status
// handler that turns the HTTP control's states into status texts.
#pragma once

#include <QString>

#include "FetchFailure.h"

class MainHost;

// Shows caption as the window caption, then (unless StopFlag is -1) fetches url
// through the run's HTTP control and replaces the file at path with the body,
// only when the transfer ended without error, with a 2xx status, and the body
// has at least minBytes bytes (and is not empty). Anything else leaves an
// existing file as it was, byte for byte, and is logged and shown in the
// status bar like any failed fetch; a good page the disk refused is logged and
// shown as not stored, with its cause (NotStored).
Fetched DownloadPageChecked(const QString& path, const QString& url, const QString& caption, qint64 minBytes);
// The same with no size limit; true when the page was stored.
bool DownloadPage(const QString& path, const QString& url, const QString& caption);

// Status text shown in Panel1(6) for a transfer state of the HTTP control.
QString TransferStateText(int state);

// Handler of the HTTP control's StateChanged event.
void InetStateChanged(int state);

// Connects the main window's HTTP and socket controls to the engine's event
// handlers; safe to call any number of times (each control is connected once).
void AttachTransferControls(MainHost* host);
