// The HTTP page fetch every download task uses, and the transfer-status
// handler that turns the HTTP control's states into status texts.
#pragma once

#include <QString>

class MainHost;

// Shows caption as the window caption, then (unless StopFlag is -1) fetches url
// through the run's HTTP control and replaces the file at path with the body,
// whole and only once all of it arrived with a 2xx status. A failure leaves an
// existing file as it was, is logged and shown in the status bar, and gives false.
bool DownloadPage(const QString& path, const QString& url, const QString& caption);

// Status text shown in Panel1(6) for a transfer state of the HTTP control.
QString TransferStateText(int state);

// Handler of the HTTP control's StateChanged event.
void InetStateChanged(int state);

// Connects the main window's HTTP and socket controls to the engine's event
// handlers; safe to call any number of times (each control is connected once).
void AttachTransferControls(MainHost* host);
