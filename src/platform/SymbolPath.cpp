// The symbol check and the per-stock path builder that every file name of a stock goes through.
#include "platform/SymbolPath.h"

#include <QDir>
#include <QFileInfo>

bool IsSafeSymbol(const QString &symbol)
{
    if (symbol.isEmpty() || symbol.size() > 12)
        return false;
    bool letterOrDigit = false;
    for (QChar c : symbol) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (!alnum && u != '.' && u != '^' && u != '=' && u != '-')
            return false;
        letterOrDigit = letterOrDigit || alnum;
    }
    // "." and ".." would name folders, in paths and in page addresses alike.
    return letterOrDigit;
}

std::optional<QString> SymbolFilePath(const QString &folder, const QString &symbol, const QString &suffix)
{
    if (!IsSafeSymbol(symbol) || folder.isEmpty())
        return std::nullopt;
    const QString name = symbol + suffix;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return std::nullopt;
    QString dir = QDir::cleanPath(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + name);
    // The result must be a file directly inside the folder.
    if (QFileInfo(path).path() != dir)
        return std::nullopt;
    return path;
}
