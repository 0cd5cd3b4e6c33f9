// RunUpdate, StopUpdate and the task counter.
#include "UpdateRun.h"

#include "core/Connection.h"
#include "core/FileNotSaved.h"
#include "core/MainHost.h"
#include "core/SharedState.h"
#include "DownloadPage.h"
#include "DownloadState.h"
#include "FetchFailure.h"
#include "platform/events/DoEvents.h"
#include "platform/MsgBox.h"
#include "platform/net/Inet.h"
#include "platform/net/Winsock.h"
#include "RunNotSavedBox.h"
#include "SocketGet.h"
#include "UpdateBoxes.h"
#include "UpdateSettings.h"
#include "UpdateTaskTable.h"

SendEmailFunction SendEmailHook;
std::function<void(const UpdateTaskRow& row)> RunTaskHook;

namespace {

// Where the queued feedback goes, and the examples of the mail-server prompt.
const QString FeedbackName = QStringLiteral("Telvor");
const QString FeedbackAddress = QStringLiteral("support@telvor.example.com");
const QString FeedbackSubject = QStringLiteral("Brixantello User Feedback");
const QString ExampleMailServer = QStringLiteral("mail.example.net");
const QString DefaultMailServer = QStringLiteral("mail.");

// Attempts of StopUpdate's steps after a failure before it gives up.
constexpr int StopAttempts = 3;

void ShowStatus(const QString& text)
{
    if (MainHost* host = Host())
        host->SetPanelText(6, text);
}

void EnterBusyState(MainHost& host)
{
    host.SetSideButtonCaption(0, QStringLiteral("Stop"));
    host.SetTrayMenuCaption(0, QStringLiteral("Stop"));
    host.SetPanelEnabled(1, false);
    host.SetSideButtonEnabled(4, false);
    host.SetSideButtonPicture(0, QStringLiteral("B4"));
}

// Mails the queued feedback, if any. The message stays queued unless the
// server took it.
void SendQueuedFeedback()
{
    const QString message = ReadSettingText(QStringLiteral("Q_Message"));
    if (message.size() <= 2)
        return;
    ShowStatus(QStringLiteral("Sending Email.."));

    QString server = ReadSettingText(QStringLiteral("EmailServer"));
    if (server.size() < 2) {
        MsgBox(QStringLiteral("Missing mail server"), vbOKOnly | vbCritical,
               QStringLiteral("Enter mail server in options"));
        ShowStatus(QStringLiteral("No Email Server"));
        server = InputBox(QStringLiteral("Please enter your mail server address.\r\nEx.: \"")
                              + ExampleMailServer + QStringLiteral("\""),
                          QStringLiteral("Mail Server"), DefaultMailServer);
        if (server.size() < 2)
            return;
    }
    QString from = ReadSettingText(QStringLiteral("Email"));
    if (from.size() < 2)
        from = QStringLiteral("-");

    bool sent = false;
    if (SendEmailHook) {
        try {
            sent = SendEmailHook(server, from, from, FeedbackName, FeedbackAddress,
                                 FeedbackSubject, message);
        } catch (...) {
            sent = false;
        }
    }
    DoEvents();
    if (sent) {
        StoreSettingText(QStringLiteral("Q_Message"), QString());
        ShowStatus(QStringLiteral("Mail Sent"));
    } else {
        ShowStatus(QStringLiteral("Mail Not Sent"));
    }
    DoEvents();
}

// The run proper (steps up to the last box). Returns normally or throws; the
// caller runs the finish steps either way.
void PerformRun()
{
    MainHost* host = Host();
    if (!host)
        return;
    if (!CheckConnection())
        return;

    DownloadState& st = Downloads();
    AttachTransferControls(host);
    Inet* inet = host->Inet1();
    st.FetchObject = inet;
    if (!inet)
        return;
    inet->RequestTimeout = 30;
    if (inet->StillExecuting()) {
        inet->Cancel();
        host->SetPanelText(6, QStringLiteral("Please Wait.."));
        DoEvents();
    }
    if ((host = Host()) == nullptr)
        return;
    if (st.FetchObject)
        st.FetchObject->RequestTimeout = st.RunRequestTimeout;

    EnterBusyState(*host);
    host->StopFlag = 0;

    if (host->SelectedStockOnly == -1 && CurrentSymbol.isEmpty()) {
        MsgBox(QStringLiteral("You have to select one stock."), vbOKOnly | vbInformation,
               QStringLiteral("Select stock and try again"));
        return;
    }

    SendQueuedFeedback();
    if ((host = Host()) == nullptr)
        return;

    short total = 0;
    for (int box = 0; box < UpdateBoxCount; ++box) {
        if (UpdateBoxValue(box) == 1)
            ++total;
    }
    host->TasksTotal = total;
    host->TasksLeft = total;
    Panel7(host->TasksLeft);
    DoEvents();

    for (const UpdateTaskRow& row : UpdateTaskTable()) {
        if (UpdateBoxValue(row.Box) != 1)
            continue;
        if (ProgramQuitting())
            return;
        if (RunTaskHook)
            RunTaskHook(row);
        else if (row.Run)
            row.Run(row);
        if ((host = Host()) == nullptr)
            return;
        host->TasksLeft = static_cast<short>(host->TasksLeft - 1);
        Panel7(host->TasksLeft);
        DoEvents();
        if ((host = Host()) == nullptr)
            return;
    }
}

void FinishRun()
{
    MainHost* host = Host();
    if (host) {
        try {
            host->SetPanelEnabled(1, true);
            host->SetSideButtonEnabled(4, true);
            host->SetPanelText(7, QString());
            if (host->SelectedStockOnly == -1)
                host->SelectedStockOnly = 0;
            host->StopFlag = -1;
        } catch (...) {
        }
    }
    StopUpdate();
}

} // namespace

bool UpdateRunActive()
{
    return Downloads().RunActive;
}

void RunUpdate()
{
    DownloadState& st = Downloads();
    if (ProgramQuitting())
        return;
    if (st.RunActive) {
        // A stopped run is still walking its boxes; both would share the
        // stop flag, the HTTP control and the socket.
        ShowStatus(QStringLiteral("Please Wait.."));
        return;
    }
    st.RunActive = true;
    st.FailedPages = 0;
    st.UnstoredPages.clear();
    // The tasks save as they go and go on when the disk refuses a file: each such file is
    // gathered, and named once when the run is over (only those whose last save failed).
    FilesNotSavedGathering notSaved;
    try {
        PerformRun();
    } catch (...) {
        // Any failure ends the run; the finish steps put the window back.
    }
    FinishRun();
    Downloads().RunActive = false;
    int unstored = 0;
    for (const int pages : std::as_const(Downloads().UnstoredPages))
        unstored += pages;
    const QString failed = FailedPagesText(Downloads().FailedPages, unstored);
    if (!failed.isEmpty())
        ShowStatus(failed);
    // The error log may be on the disk that refused the pages: the box says them.
    if (!ProgramQuitting())
        SayRunNotSaved(notSaved.Files(), Downloads().UnstoredPages);
}

void StopUpdate()
{
    if (MainHost* host = Host())
        host->StopFlag = -1;
    for (int attempt = 0; attempt < StopAttempts; ++attempt) {
        try {
            MainHost* host = Host();
            if (!host)
                return;
            DownloadState& st = Downloads();
            st.FetchObject = host->Inet1();
            if (Inet* inet = st.FetchObject.data()) {
                inet->RequestTimeout = 1;
                if (inet->StillExecuting()) {
                    inet->Cancel();
                    host->SetPanelText(6, QStringLiteral("Please Wait.."));
                    DoEvents();
                }
                if (st.FetchObject)
                    st.FetchObject->RequestTimeout = 1;
            }
            st.FetchObject = nullptr;

            if ((host = Host()) == nullptr)
                return;
            if (st.SocketConnected == -1)
                CloseSocket();

            host->SetSideButtonCaption(0, QStringLiteral("Update"));
            host->SetTrayMenuCaption(0, QStringLiteral("Update"));
            host->SetPanelEnabled(1, true);
            host->SetSideButtonEnabled(4, true);
            host->SetSideButtonPicture(0, QStringLiteral("B1"));
            host->SetPanelText(6, QString());
            host->SetCaption(host->BaseCaption);
            if (host->SelectedStockOnly == -1)
                host->SelectedStockOnly = 0;
            return;
        } catch (...) {
            // Start again from the HTTP control; the stop flag is already set.
        }
    }
}

void Panel7(short left)
{
    try {
        if (MainHost* host = Host())
            host->SetPanelText(7, QString::number(left) + QLatin1Char('/')
                                      + QString::number(host->TasksTotal));
    } catch (...) {
    }
}
