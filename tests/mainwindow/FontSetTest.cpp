// The font set a run measures the windows at. CTest runs the caption and window tests once
// more at each set a machine may have (tests/mainwindow/CMakeLists.txt gives each run a
// fontconfig file of its own) and names the faces the set has and those it must not have:
// a set that is not installed, or a machine's own faces that came in, fail here by name
// rather than let the other tests pass at faces they were not meant to measure.
#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

namespace {
QStringList Faces(const char *variable)
{
    return qEnvironmentVariable(variable).split(QLatin1Char(','), Qt::SkipEmptyParts);
}
} // namespace

TEST(FontSet, HasTheFacesTheRunNamesAndNoneItMustNot)
{
    const QStringList present = Faces("BRIX_FONTS_PRESENT");
    const QStringList absent = Faces("BRIX_FONTS_ABSENT");
    if (present.isEmpty() && absent.isEmpty())
        GTEST_SKIP() << "a run at the machine's own fonts";
    const QStringList families = QFontDatabase::families();
    const std::string config = qEnvironmentVariable("FONTCONFIG_FILE").toStdString();
    for (const QString &face : present)
        EXPECT_TRUE(families.contains(face))
            << face.toStdString() << " is not installed where " << config
            << " looks (install the package that has it: scripts/install-deps.sh test)";
    for (const QString &face : absent)
        EXPECT_FALSE(families.contains(face))
            << face.toStdString() << " came into a run meant to be without it: " << config
            << " names folders beyond the set's";
}
