// The update run: one call downloads every ticked page in a fixed order, then
// puts the main window back into its idle state.
#pragma once

#include <QString>
#include <functional>

struct UpdateTaskRow;

// Starts and performs a run (called through the Update button's Click). A run
// is refused while an earlier run, stopped or not, is still returning. A data file the
// disk refused during the run (the set, the portfolio, the index table, headlines) does not
// stop it, nor does a page it fetched that the disk did not store: one box at its end names
// every file whose last save failed and counts those pages, each with why.
void RunUpdate();
// Ends or cancels a run; safe at any time and always returns.
void StopUpdate();
// Shows "<left>/<TasksTotal>" in the task counter panel.
void Panel7(short left);

// True from the start of RunUpdate until it has returned.
bool UpdateRunActive();

// Sends one mail: server, sender name, sender address, recipient name,
// recipient address, subject, body. True only when the server took the mail.
using SendEmailFunction = std::function<bool(const QString& server, const QString& fromName,
                                             const QString& fromAddress, const QString& toName,
                                             const QString& toAddress, const QString& subject,
                                             const QString& body)>;
// Filled by the program with the mail window's sender; unset counts as a failed send.
extern SendEmailFunction SendEmailHook;

// When set, the run calls this for each ticked task instead of the task itself.
extern std::function<void(const UpdateTaskRow& row)> RunTaskHook;
