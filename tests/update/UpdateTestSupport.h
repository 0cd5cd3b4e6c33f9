// Common set-up of the download tests: a temporary program folder and settings
// file, a fake main window, and the engine back in its start-up state.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "FakeMainHost.h"
#include "platform/MsgBox.h"

class UpdateTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file in the temporary program folder.
    QString TempFile(const QString& name) const;
    // Stores the settings text value.
    void Store(const QString& name, const QString& text);
    // Ticks exactly the given boxes (all others stored as "0").
    void TickOnly(std::initializer_list<int> boxes);
    void TickOnly(const QList<int>& boxes);

    QTemporaryDir dir;
    std::unique_ptr<FakeMainHost> host;
    std::unique_ptr<MsgBoxScript> boxes;
};

// Bytes of a file, or a null array when it cannot be read.
QByteArray FileBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
