// Research-link tests read addresses on the real host table: BRIX_SITES is unset for them.
#pragma once

#include "platform/Hosts.h"

#include <QByteArray>
#include <gtest/gtest.h>

class WebLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_had = qEnvironmentVariableIsSet("BRIX_SITES");
        m_old = qgetenv("BRIX_SITES");
        qunsetenv("BRIX_SITES");
        ReloadHostOverride();
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("BRIX_SITES", m_old);
        ReloadHostOverride();
    }

private:
    QByteArray m_old;
    bool m_had = false;
};
