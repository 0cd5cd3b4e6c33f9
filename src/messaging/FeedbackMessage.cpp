// Composition of the feedback message; every label is 17 characters wide.
#include "messaging/FeedbackMessage.h"

#include "messaging/MailConfig.h"

#include <QStringList>

// Builds fourteen lines: a title, its indented underline, a blank line, eight answers behind
// labels padded with dots to 17 characters, and the comments between two 52-character rules.
// Answers go in unchanged, so comments containing CR LF run over further lines. Lines are joined
// with CR LF and no break is added after the last one.
QString ComposeFeedbackMessage(const FeedbackAnswers& a)
{
    const QString rule(52, QChar('_'));
    const QStringList lines = {
        QStringLiteral("    Brixantello ") + MailConfig::VersionText + QStringLiteral(" First Time User Feedback"),
        QStringLiteral("    ") + QString(40, QChar('_')),
        QString(),
        QStringLiteral("Date............ ") + a.Date,
        QStringLiteral("From............ ") + a.From,
        QStringLiteral("Group age....... ") + a.Group,
        QStringLiteral("Gender.......... ") + a.Gender,
        QStringLiteral("Country......... ") + a.Country,
        QStringLiteral("Zip............. ") + a.Zip,
        QStringLiteral("Parchase........ ") + a.Purchase,
        QStringLiteral("Heard........... ") + a.Heard,
        rule,
        QStringLiteral("Comments: ") + a.Comments,
        rule,
    };
    return lines.join(QStringLiteral("\r\n"));
}
