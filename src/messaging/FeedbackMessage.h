// The text of the queued feedback message: fourteen lines joined by CR LF.
#pragma once

#include <QString>

struct FeedbackAnswers
{
    QString Date;        // the current date in the short date format
    QString From;        // the stored "Email" setting
    QString Group;
    QString Gender;
    QString Country;
    QString Zip;
    QString Purchase;
    QString Heard;
    QString Comments;    // line breaks as CR LF
};

QString ComposeFeedbackMessage(const FeedbackAnswers& answers);
