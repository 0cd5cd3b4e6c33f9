// Age groups and sources of the feedback questionnaire.
#include "messaging/QuestionnaireLists.h"

// Built on first call and returned by reference after that. The questionnaire adds these without
// sorting, so the age box shows them in this order.
const QStringList& AgeGroups()
{
    static const QStringList groups = {QStringLiteral("16-24"), QStringLiteral("25-33"), QStringLiteral("34-42"),
                                       QStringLiteral("43-51"), QStringLiteral("52-60"), QStringLiteral("61+")};
    return groups;
}

// Built once, like the age groups. These go into the "where did you hear about us" box unsorted,
// so this order is the order the user sees.
const QStringList& HeardSources()
{
    static const QStringList sources = {
        QStringLiteral("I saw a commercial banner"),       QStringLiteral("I read a magazine article"),
        QStringLiteral("I read a newspaper article"),      QStringLiteral("I have seen it in a software site"),
        QStringLiteral("I heard about it in a chat"),      QStringLiteral("I heard in the newsgroups"),
        QStringLiteral("I heard in the message board"),    QStringLiteral("A friend recommends me"),
        QStringLiteral("I'm long time Brixantello user"), QStringLiteral("I forced to use it."),
    };
    return sources;
}
