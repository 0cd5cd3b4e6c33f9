// The font set a run measures the windows at. CTest runs the caption and window tests once
// more at each set a machine may have (tests/mainwindow/CMakeLists.txt gives each run a
// fontconfig file of its own) and names the faces the set has and those it must not have:
// a set that is not installed, or a machine's own faces that came in, fail here by name
// rather than let the other tests pass at faces they were not meant to measure.
#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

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
    // Nor any face of the machine's own, whichever the machine has: every family is one of
    // the set's makes (DejaVu Sans Mono comes with DejaVu Sans), or a generic name Qt lists
    // for whatever face stands behind it.
    QStringList makes{QStringLiteral("Sans Serif"), QStringLiteral("Serif"), QStringLiteral("Monospace")};
    for (const QString &face : present)
        makes << face.section(QLatin1Char(' '), 0, 0);
    for (const QString &family : families) {
        const bool ofTheSet = std::any_of(makes.cbegin(), makes.cend(), [&](const QString &make) {
            return family == make || family.startsWith(make + QLatin1Char(' '));
        });
        EXPECT_TRUE(ofTheSet) << family.toStdString() << " came into the run from beyond " << config;
    }
}
