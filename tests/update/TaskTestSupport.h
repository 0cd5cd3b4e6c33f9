// Set-up of the download-task tests: every remote host sent to a loopback
// HTTP server, the run's HTTP control in place, and a small stock set.
#pragma once

#include "LoopbackHttpServer.h"
#include "UpdateTestSupport.h"

class TaskTest : public UpdateTest
{
protected:
    void SetUp() override;
    // Sends every host to 127.0.0.1:port.
    void PointSitesAt(quint16 port);
    // Fills rows 0.. of Stocks with these symbols.
    void SetStocks(const QStringList& symbols);
    // Path of a page in the cache folder.
    QString Cached(const QString& name) const;
    // The fixture file's bytes.
    static QByteArray Fixture(const QString& name);

    LoopbackHttpServer server;
};
