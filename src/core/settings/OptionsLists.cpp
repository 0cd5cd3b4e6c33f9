// Entries of the skin, interval and voice lists.
#include "core/settings/OptionsLists.h"

// Built once, on the first call, as a function-local static, so the returned reference stays valid
// for the rest of the run; the entry index is the number stored as PicBar, so 0..10 here.
const QStringList& SkinEntries()
{
    // Skin 9 draws the green plastic picture pair, so its entry names that.
    static const QStringList entries = {
        QStringLiteral("Blue Neon"),   QStringLiteral("Green Neon"),   QStringLiteral("Red Neon"),
        QStringLiteral("Gold Metal"),  QStringLiteral("Green Metal"),  QStringLiteral("Blue Glass"),
        QStringLiteral("Green Glass"), QStringLiteral("Red Glass"),    QStringLiteral("Blue Plastic"),
        QStringLiteral("Green Plastic"), QStringLiteral("Violet Plastic"),
    };
    return entries;
}

const QStringList& IntervalEntries()
{
    // Entry i stands for IntervalMinutes()[i], so both lists must gain or lose entries together;
    // for example entry 8 is 90 minutes.
    static const QStringList entries = {
        QStringLiteral("Manually"),    QStringLiteral("5    Minutes"), QStringLiteral("10  Minutes"),
        QStringLiteral("15  Minutes"), QStringLiteral("20  Minutes"),  QStringLiteral("30  Minutes"),
        QStringLiteral("45  Minutes"), QStringLiteral("1     Hour"),   QStringLiteral("1.5   Hour"),
        QStringLiteral("2     Hour"),  QStringLiteral("4     Hour"),   QStringLiteral("6     Hour"),
        QStringLiteral("12    Hour"),  QStringLiteral("24    Hour"),
    };
    return entries;
}

const QList<int>& IntervalMinutes()
{
    static const QList<int> minutes = {0, 5, 10, 15, 20, 30, 45, 60, 90, 120, 240, 360, 720, 1440};
    return minutes;
}

// Compares exactly against each stored minute count and returns the first match: 90.0 gives index
// 8, while 7 or 90.5 gives -1.
int IntervalIndexOfMinutes(double minutes)
{
    const QList<int>& all = IntervalMinutes();
    for (int i = 0; i < all.size(); ++i)
        if (all[i] == minutes)
            return i;
    return -1;
}

const QStringList& VoiceEntries()
{
    // Twelve entries, so stored VoiceMode values 0..11 are the only ones the loader accepts.
    static const QStringList entries = {
        QStringLiteral("Irsa"),           QStringLiteral("Irsa in phone"),      QStringLiteral("Oskel"),
        QStringLiteral("Oskel in phone"), QStringLiteral("Tarnu"),              QStringLiteral("Gaspo"),
        QStringLiteral("Wenla (Robo)"),   QStringLiteral("Gaspo (Robo)"),       QStringLiteral("Ruel Pardey (Robo)"),
        QStringLiteral("Tarnu in hall"),  QStringLiteral("Tarnu in stadium"),   QStringLiteral("Tarnu in Space"),
    };
    return entries;
}
