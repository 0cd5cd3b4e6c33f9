// The read-only news client behind the newsgroup reader: one connection, one command at
// a time, the awaited reply named by NewsState. Replies are read line by line whatever
// the pieces they arrive in; every text it hands out is plain text for the window.
#pragma once

#include "messaging/news/NntpLineReader.h"
#include "platform/net/Winsock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class NewsClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultPort = 119;
    static constexpr int DefaultIdleTimeoutMs = 60 * 1000;
    static constexpr qsizetype MaxHeaderChars = 64 * 1024;
    static constexpr qsizetype MaxBodyChars = 4 * 1024 * 1024;
    static constexpr int MaxGroups = 250000;
    // A GROUP command line is at most 512 octets with its CR LF, so a longer name could
    // never be opened.
    static constexpr qsizetype MaxGroupNameChars = 512 - 8;
    // Articles (so header rows) one walk through a group visits at most.
    static constexpr int MaxHeaderRows = 10000;

    explicit NewsClient(QObject* parent = nullptr);

    // Where to connect and how long a due reply may stay silent; tests change them.
    int Port = DefaultPort;
    int IdleTimeoutMs = DefaultIdleTimeoutMs;

    // The reader's state.
    QString NewsHost;
    QString NewsState = QStringLiteral("None");
    bool NewsConnected = false;
    QString GroupFirst;
    QString GroupLast;
    QString HeaderText;
    QString BodyText() const { return m_body; }
    bool ReplyDue() const { return m_replyDue; }

    // The window's load: no reply awaited, nothing pending, not connected.
    void Reset();

    enum class ConnectOutcome { AlreadyConnected, NoServer, Connecting };
    ConnectOutcome Connect();
    void Disconnect();
    // Starts the group list; false (with a status text) when not connected.
    bool ServerList();
    // Sends "GROUP name"; false (with a status text) for a name with blanks or control
    // characters, or when not connected (no text then: the caller says what fits).
    bool OpenGroup(const QString& name);
    // Sends "BODY number" for an article number; anything else sends nothing.
    void ReadArticle(const QString& id);

    // Handles arriving bytes as if the socket had delivered them.
    void Feed(const QByteArray& piece);

    // A group name the reader accepts: not empty, no blank, no control character, short
    // enough to be sent back in a GROUP command.
    static bool ValidGroupName(const QString& name);
    static QString InvalidGroupNameText();

    Winsock& Socket() { return m_socket; }

signals:
    void StatusText(const QString& text);
    // Names of one arrival of the group list, in arrival order.
    void GroupsArrived(const QStringList& names);
    void ListFinished();
    void HeaderRowReady(const QStringList& cells);
    void BodyChanged(const QString& text);
    // The connection came up (true) or went away (false).
    void ConnectedChanged(bool connected);
    // Connect offered (true) or Disconnect offered (false).
    void ConnectOffered(bool offered);
    // Every command line handed to the socket, without its line end.
    void CommandSent(const QString& line);

private:
    bool SendCommand(const QString& line, const QString& state);
    void HandleLine(const NntpLine& line);
    void HandleListLine(const NntpLine& line);
    void HandleHeaderLine(const QString& text);
    void HandleBodyLine(const QString& text, bool lineCut);
    void ReplyDone();
    void NextArticle();
    void EndWalk(const QString& why);
    QString CutHeaderText() const;
    void FlushArrivals();
    void EndConnection();

    void OnConnect();
    void OnDataArrival();
    void OnPeerClose();
    void OnError(int number, const QString& description);
    void OnIdle();

    Winsock m_socket;
    NntpLineReader m_reader;
    QTimer m_idle;
    bool m_replyDue = false;
    bool m_greetingDue = false;
    bool m_listStatusPassed = false;
    int m_listCount = 0;
    qsizetype m_listChars = 0;
    int m_listRefused = 0;
    bool m_listCutNoted = false;
    qint64 m_walkLast = -1;      // the group's last article number; -1 when not given
    qint64 m_walkArticle = -1;   // the current article, from the latest STAT or NEXT reply
    int m_walkArticles = 0;      // articles visited by this walk
    int m_walkCutHeaders = 0;    // headers of this walk longer than the cap
    bool m_bodyStatusPassed = false;
    bool m_bodyCut = false;
    bool m_bodyDirty = false;
    bool m_headerCut = false;
    QString m_body;
    QStringList m_arrivedGroups;
};
