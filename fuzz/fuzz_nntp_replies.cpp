// Fuzzes the news client with arbitrary server bytes cut into arbitrary pieces: the line
// reader and the collected texts keep their caps, and no command it sends carries a line
// break or control character. The first bytes choose the command the replies answer and
// where the pieces are cut.
#include <QApplication>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "messaging/news/HeaderRow.h"
#include "messaging/news/NewsClient.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int command = data[0] % 4;
    const int step = 1 + data[1] % 64;
    const QByteArray replies(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    NewsClient client;
    client.IdleTimeoutMs = 0;
    client.NewsConnected = true;
    qsizetype groups = 0;
    QObject::connect(&client, &NewsClient::CommandSent, [](const QString& line) {
        for (QChar c : line)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                std::abort();
    });
    QObject::connect(&client, &NewsClient::GroupsArrived, [&groups](const QStringList& names) {
        groups += names.size();
        for (const QString& name : names)
            if (!NewsClient::ValidGroupName(name))
                std::abort();
    });
    QObject::connect(&client, &NewsClient::HeaderRowReady, [](const QStringList& cells) {
        if (cells.size() != 6)
            std::abort();
        for (QChar c : cells[5])
            if (c < QChar('0') || c > QChar('9'))
                std::abort();
    });
    switch (command) {
    case 0: client.ServerList(); break;
    case 1: client.OpenGroup(QStringLiteral("brix.test")); break;
    case 2: client.ReadArticle(QStringLiteral("1")); break;
    default: break;
    }
    for (qsizetype at = 0; at < replies.size(); at += step) {
        client.Feed(replies.mid(at, step));
        if (client.HeaderText.size() > NewsClient::MaxHeaderChars)
            std::abort();
        if (client.BodyText().size() > NewsClient::MaxBodyChars + 200)
            std::abort();
    }
    if (groups > NewsClient::MaxGroups)
        std::abort();
    (void)HeaderRowCells(QString::fromLatin1(replies));
    client.NewsConnected = false;
    return 0;
}
