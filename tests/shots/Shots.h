// Where the pictures go: the folder BRIX_SHOT_DIR names (scripts/shot-windows.sh sets it).
// A picture that cannot be written, or no folder named, fails the run.
#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

inline QString ShotFolder()
{
    return qEnvironmentVariable("BRIX_SHOT_DIR");
}

// Saves what the widget shows as <folder>/<name>; false, with the reason, when it could not.
inline ::testing::AssertionResult SaveShot(QWidget* widget, const QString& name)
{
    const QString folder = ShotFolder();
    if (folder.isEmpty())
        return ::testing::AssertionFailure() << "BRIX_SHOT_DIR names no folder for the pictures";
    if (!QDir().mkpath(folder))
        return ::testing::AssertionFailure() << "cannot make " << folder.toStdString();
    const QString path = QDir(folder).filePath(name);
    if (!widget->grab().save(path))
        return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    return ::testing::AssertionSuccess();
}
