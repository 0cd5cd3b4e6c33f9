// Asks the maker's web host whether a newer version exists: one raw HTTP/1.0 request
// for the version file on a socket of its own, the whole reply kept as "Bri511.txt".
#pragma once

#include "platform/events/YieldWait.h"
#include "platform/net/Winsock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

enum class VersionAnswer {
    NewVersion,     // status 200 and the phrase in the body
    Latest,         // any other complete reply
    Failed,         // socket error or no complete reply within the bound (already told)
    Abandoned,      // the window the check worked for closed, or the program quits, while it
                    // waited (nothing told)
};

// True when the reply's status is 200 and its body (after the empty line that ends
// the headers) holds "New version Available", in that letter case.
bool ReplyAnnouncesNewVersion(const QString& reply);

class VersionCheck : public QObject
{
    Q_OBJECT
public:
    // window: the window the check works for, or null. The check is the window's (its QObject
    // child), so that the window's retire closes its socket with the window's others. Make it
    // on the heap and hold it by a QPointer: a window freed takes its children along. The
    // check waits with the event loop running, so the window may close meanwhile (by any
    // route: hidden, released while shown, freed at once or later) and the program may quit:
    // then the wait ends, the socket is closed, nothing more is shown (ShowInfo included), no
    // reply is judged and Run answers Abandoned.
    explicit VersionCheck(QWidget* window = nullptr);

    // Bound of each wait, seconds; tests shorten it.
    double TimeoutSeconds = 30.0;
    // Shows the progress text of the settings window's status label.
    std::function<void(const QString&)> ShowInfo;

    // Fetches, stores the reply as VersionFile and judges it. Socket errors and the
    // time-out are shown in a message box before Failed is returned.
    VersionAnswer Run();

    QString VersionFile;
    QString VersionUrl;
    QByteArray VersionReply;

private:
    bool WaitUntilClosed();
    bool Abandoned() const;
    void Tell(const QString& text);

    Winsock Winsock1;
    bool m_failed = false;
    YieldWait m_wait;
};
