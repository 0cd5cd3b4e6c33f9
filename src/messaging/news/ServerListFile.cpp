// Reading the names of Server.lst without copying a damaged file's long lines.
#include "messaging/news/ServerListFile.h"

#include "messaging/news/NewsClient.h"
#include "platform/AnsiText.h"

QStringList ServerListNames(const QByteArray& bytes, int* refused)
{
    QStringList names;
    int bad = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        qsizetype length = end - at;
        if (length > 0 && bytes.at(at + length - 1) == '\r')
            --length;
        // A line too long for a name is refused before it is decoded or copied.
        if (length > NewsClient::MaxGroupNameChars) {
            ++bad;
        } else if (length > 0) {
            const QString name = DecodeAnsi(QByteArrayView(bytes).sliced(at, length).toByteArray());
            if (NewsClient::ValidGroupName(name))
                names << name;
            else
                ++bad;
        }
        at = end + 1;
    }
    if (refused)
        *refused = bad;
    return names;
}
