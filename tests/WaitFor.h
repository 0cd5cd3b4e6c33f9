// Waiting for asynchronous state inside GoogleTest. QTRY_* report to QTest's own result
// log, which GoogleTest never sees, so a timed-out wait there would pass silently.
#pragma once

#include <QTest>
#include <gtest/gtest.h>

#define WAIT_TRUE(cond) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, 30000)) << #cond

#define WAIT_EQ(actual, expected)                                                   \
    do {                                                                            \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 30000);           \
        EXPECT_EQ(actual, expected);                                                \
    } while (0)
