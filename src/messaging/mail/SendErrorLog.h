// Mails the whole error log to the maker's support address, with progress in the main
// window's status label.
#pragma once

#include <QString>
#include <functional>

// Where the progress texts go (the main window's status label when unset).
extern std::function<void(const QString&)> ErrorLogStatusHook;
// The port the private sender uses (tests point it at a local server).
extern int ErrorLogSmtpPort;

void SendErrorLog();
