// Per-stock and market-wide page tasks: the URL each asks for, the cache file
// it writes, its caption, its size limit and what a failure or Stop does.
#include "TaskTestSupport.h"

#include <QFileInfo>

#include "core/SharedState.h"
#include "stocks/StockRecords.h"
#include "update/DownloadState.h"
#include "update/UpdateTasks.h"

namespace {

using PageTasksTest = TaskTest;

struct HttpCase
{
    const char* name;
    std::function<void()> run;
    QList<QByteArray> paths;
    QStringList files;
};

// Each case runs one per-stock task over the stocks "MSFT" and "ibm". It expects exactly the
// listed paths, in set order, and a 3000-byte cache file per stock. The expected paths show the
// symbol is sent as given, except the profile task, whose second path carries "IBM" in capitals.
// The EE and IT paths also add a folder made of the symbol's first letter in lower case, as in
// "/z/a/m/MSFT.html".
TEST_F(PageTasksTest, PerStockHttpTasksAskForTheirPagesAndWriteTheirFiles)
{
    SetStocks({"MSFT", "ibm"});
    const HttpCase cases[] = {
        {"ABS", [] { UpdateStatement("ABS", "   Updating Annual Balance Sheet..."); },
         {"/cgi-bin/JMFR/FreeReport?ref=DEF&ticker=MSFT&hist=2", "/cgi-bin/JMFR/FreeReport?ref=DEF&ticker=ibm&hist=2"},
         {"MSFT_ABS.Sh", "ibm_ABS.Sh"}},
        {"AIS", [] { UpdateStatement("AIS", "   Updating Annual Income Statement..."); },
         {"/cgi-bin/JMFR/FreeReport?ref=DEF&ticker=MSFT&hist=1", "/cgi-bin/JMFR/FreeReport?ref=DEF&ticker=ibm&hist=1"},
         {"MSFT_AIS.Sh", "ibm_AIS.Sh"}},
        {"EE", UpdateEE, {"/z/a/m/MSFT.html", "/z/a/i/ibm.html"}, {"MSFT_ee.Sh", "ibm_ee.Sh"}},
        {"QR", UpdateQR, {"/brand/yahoo/search/?sym=MSFT", "/brand/yahoo/search/?sym=ibm"}, {"MSFT_qr.Sh", "ibm_qr.Sh"}},
        {"IT", UpdateIT, {"/t/m/MSFT.html", "/t/i/ibm.html"}, {"MSFT_it.Sh", "ibm_it.Sh"}},
        {"Profile", UpdateProfile,
         {"/cgi-bin/brand_newsalert_mlist.cgi?symbol=MSFT", "/cgi-bin/brand_newsalert_mlist.cgi?symbol=IBM"},
         {"MSFT_P.Sh", "ibm_P.Sh"}},
    };
    for (const HttpCase& c : cases) {
        // The server keeps every path it was asked for across all cases, so mid(before) isolates
        // the requests of this case alone.
        const qsizetype before = server.RequestedPaths().size();
        c.run();
        // Placed after the run, so it labels only the expectations below with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(server.RequestedPaths().mid(before), c.paths);
        for (const QString& file : c.files)
            EXPECT_EQ(FileBytes(Cached(file)).size(), 3000) << file.toStdString();
    }
}

TEST_F(PageTasksTest, CaptionsOfThePerStockTasks)
{
    SetStocks({"MSFT"});
    UpdateEE();
    UpdateQR();
    UpdateStatement("ABS", "   Updating Annual Balance Sheet...");
    // Each expected caption is this base caption plus the task's own text; the statement task's
    // caption embeds the text passed to it verbatim, leading spaces included.
    const QString base = host->BaseCaption;
    EXPECT_TRUE(host->captionHistory.contains(base + "     Getting MSFT Earnings Estimates & Recommendations"));
    EXPECT_TRUE(host->captionHistory.contains(base + "    Getting MSFT Quarterly Report. "));
    EXPECT_TRUE(host->captionHistory.contains(base + "    Getting MSFT   Updating Annual Balance Sheet..."));
    EXPECT_EQ(host->caption, base);   // the statement task restores it after its loop
}

TEST_F(PageTasksTest, EmptyUnsafeAndShortSymbolsGetNoPage)
{
    // Of these six symbols only "^DJI" and "X" are expected to be fetched; the slash, empty, "..",
    // and "." symbols get no request at all.
    SetStocks({"A/B", "", "..", "^DJI", ".", "X"});
    UpdateIT();
    // "^" is percent-encoded as %5E in both the folder and the file name of the path, while the
    // cache file below keeps the raw "^".
    EXPECT_EQ(server.RequestedPaths(), QList<QByteArray>({"/t/%5E/%5EDJI.html", "/t/x/X.html"}));
    EXPECT_TRUE(QFileInfo::exists(Cached("^DJI_it.Sh")));

    const qsizetype before = server.RequestedPaths().size();
    UpdateProfile();   // a one-letter symbol is skipped by the profile task
    EXPECT_EQ(server.RequestedPaths().mid(before), QList<QByteArray>({"/cgi-bin/brand_newsalert_mlist.cgi?symbol=%5EDJI"}));
}

TEST_F(PageTasksTest, HttpSizeLimitAndMissingPages)
{
    SetStocks({"AAA", "BBB", "CCC"});
    // 999 bytes is expected to leave no file and 1000 bytes to be stored, so the insider task's
    // limit sits between these two sizes.
    server.Route("/t/a/AAA.html", CannedReply{"200 OK", QByteArray(999, 'x')});
    server.Route("/t/b/BBB.html", CannedReply{"200 OK", QByteArray(1000, 'x')});
    server.Route("/t/c/CCC.html", CannedReply{"404 Not Found", QByteArray(1200, 'e')});
    UpdateIT();
    EXPECT_FALSE(QFileInfo::exists(Cached("AAA_it.Sh")));
    EXPECT_EQ(FileBytes(Cached("BBB_it.Sh")).size(), 1000);
    EXPECT_FALSE(QFileInfo::exists(Cached("CCC_it.Sh")));   // an error page is no page

    // A failed first fetch with no earlier file ends the insider task; the
    // statement task goes on with the next stock.
    server.Route("/t/a/AAA.html", CannedReply{"200 OK", QByteArray(4000, 'x'), CannedReply::CloseMidBody});
    server.Route("/cgi-bin/JMFR/FreeReport?ref=DEF&ticker=AAA&hist=2",
                 CannedReply{"200 OK", QByteArray(4000, 'x'), CannedReply::CloseMidBody});
    // A preset older file for BBB shows that the insider task, ending at AAA's broken reply,
    // neither asks for BBB nor rewrites its file.
    WriteBytes(Cached("BBB_it.Sh"), "older");
    qsizetype before = server.RequestedPaths().size();
    UpdateIT();
    EXPECT_EQ(server.RequestedPaths().mid(before), QList<QByteArray>({"/t/a/AAA.html"}));
    EXPECT_EQ(FileBytes(Cached("BBB_it.Sh")), QByteArray("older"));
    before = server.RequestedPaths().size();
    UpdateStatement("ABS", "   Updating Annual Balance Sheet...");
    // Three requests: AAA's broken page, then BBB and CCC, because the statement task keeps going
    // past the failure.
    EXPECT_EQ(server.RequestedPaths().size() - before, 3);
}

TEST_F(PageTasksTest, SocketTasksSendTheirRequestsAndTestSizes)
{
    // replySize is the whole raw reply, header included; kept says whether the cache file must
    // exist afterwards. Each limit is probed at the edge, e.g. options keep 998 bytes but not 997,
    // and splits keep 2498 but not 2497.
    struct Case { const char* name; void (*run)(); QByteArray request; const char* file; int replySize; bool kept; };
    const Case cases[] = {
        {"Options", UpdateOptions, "/QuoteTable.dat?TICKER=IBM", "ibm_op.Sh", 998, true},
        {"Options small", UpdateOptions, "/QuoteTable.dat?TICKER=IBM", "ibm_op.Sh", 997, false},
        {"Split", UpdateSplit, "/quote.asp?Symbol=ibm&Whattoget=splits", "ibm_sp.Sh", 2498, true},
        {"Split small", UpdateSplit, "/quote.asp?Symbol=ibm&Whattoget=splits", "ibm_sp.Sh", 2497, false},
        {"UPH", UpdateUPH, "/quote.asp?Symbol=ibm&Whattoget=upgrades", "ibm_uph.Sh", 2600, true},
        {"DNH", UpdateDNH, "/quote.asp?Symbol=ibm&Whattoget=downgrades", "ibm_dnh.Sh", 2600, true},
        {"NMR", UpdateNMR, "/quote.asp?Symbol=ibm&Whattoget=momentum", "ibm_mr.Sh", 2600, true},
        {"BRP", UpdateBRP, "/quote.asp?Symbol=ibm&Whattoget=reports", "ibm_brp.Sh", 2398, false},
    };
    SetStocks({"ibm"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // leftJustified pads the 19-byte header "HTTP/1.0 200 OK\r\n\r\n" with 'x' up to
        // replySize, so the reply is exactly that long.
        RawTcpPeer peer(QByteArray("HTTP/1.0 200 OK\r\n\r\n").leftJustified(c.replySize, 'x'));
        PointSitesAt(peer.Port());
        // Removing the file first stops one case's stored page from making a later case with kept
        // false pass.
        QFile::remove(Cached(c.file));
        c.run();
        // ASSERT ends the case on any other count, so Requests()[0] below is always valid.
        ASSERT_EQ(peer.Requests().size(), 1);
        const QByteArray url = "http://127.0.0.1:" + QByteArray::number(peer.Port()) + c.request;
        // The expected request line carries the absolute URL with host and port, then HTTP/1.0,
        // then two Accept headers, then the empty line.
        EXPECT_EQ(peer.Requests()[0], "GET " + url + " HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n");
        EXPECT_EQ(QFileInfo::exists(Cached(c.file)), c.kept);
        if (c.kept) {
            // The stored file is the reply plus two bytes; for example, 998 bytes received gives a
            // 1000-byte file.
            EXPECT_EQ(FileBytes(Cached(c.file)).size(), c.replySize + 2);
        }
    }
}

TEST_F(PageTasksTest, SingleStockModeFetchesOnlyTheSelectedSymbol)
{
    SetStocks({"AAA", "BBB"});
    // With single-stock mode on and BBB current, both tasks are expected to fetch only BBB; AAA is
    // never requested.
    host->SelectedStockOnly = -1;
    CurrentSymbol = QStringLiteral("BBB");
    UpdateIT();
    UpdateEE();
    EXPECT_EQ(server.RequestedPaths(), QList<QByteArray>({"/t/b/BBB.html", "/z/a/b/BBB.html"}));
}

TEST_F(PageTasksTest, MarketTasksAskForTheirPagesAndWriteTheirFiles)
{
    struct Case { const char* name; std::function<void()> run; QByteArray path; const char* file; const char* caption; };
    const Case cases[] = {
        {"Surp", UpdateSurp, "/cgi-bin/25_surp", "25_surp.Sh", "    Updating Top 25 Daily Earnings Surprises"},
        {"Winners", UpdateWinners, "/dljd/mwwinners.htm", "mwwinners.Sh", "    Updating Top Winners"},
        {"Losers", UpdateLosers, "/dljd/mwlosers.htm", "mwlosers.Sh", "   Updating Lossers"},
        {"UpDown", UpdateUpDown, "/c/u.html", "UpDown.Sh", "    Getting Upgrades/Downgrades"},
        {"BR 41", [] { UpdateBR(8, "LMM_Q", 2, "Largest Money Movers (NASDAQ)"); },
         "/reports/bigmovers.asp?date=19990721&data=2&start=1&report=8", "BrLMM_Q.Sh",
         "    Updating Largest Money Movers (NASDAQ)"},
        {"BR 37", [] { UpdateBR(6, "52-WPL_A", 3, "52-Week Price Lows (AMEX)"); },
         "/reports/bigmovers.asp?date=19990721&data=3&start=1&report=6", "Br52-WPL_A.Sh",
         "    Updating 52-Week Price Lows (AMEX)"},
        {"US", UpdateUS, "/m1?u", "US.Sh", "    Updating U.S. Market Data"},
        {"World", UpdateWMarket, "/m2?u", "Market.Sh", "    Updating International Market Data"},
        {"IPO Last", Update_IPO_Last, "/ipo/index.html", "IPO_lts.sh", "    Updating Latest IPO Events"},
        {"IPO News", Update_IPO_News, "/reports/ipo.html", "IPO_News.sh", "    Updating IPO News"},
        {"IPO Gain", Update_IPO_Gain, "/ipo/perf_g3.html", "IPO_G3.sh", "    Updating IPO Gainers"},
        {"IPO Loss", Update_IPO_Loss, "/ipo/perf_l3.html", "IPO_L3.sh", "    Updating IPO Lossers"},
        {"IPO Reg", Update_IPO_Reg, "/ipo/reg_cal.html", "IPO_Reg.sh", "    Updating IPO Registrations"},
        {"IPO Price", Update_IPO_Price, "/ipo/prc_cal.html", "IPO_Prc.sh", "    Updating IPO Pricings"},
        {"IPO With", Update_IPO_With, "/ipo/wp.html", "IPO_wp.sh", "    Updating IPO Withdrawals"},
        {"OptSum", Update_OptSum, "/cgi-bin/htx.exe/dbcfiles/optiont.html?SOURCE=blq/ASK", "OptSum.Sh",
         "    Updating Options Market Summary"},
        {"F_T", [] { UpdateFunds("F_T"); }, "/cgi-bin/htx.exe/dbcfiles/trpmmt.html?SOURCE=blq/ASK", "F_T.Sh",
         "    Updating T. Rowe Price Mutual and Money Market Funds"},
        {"F_Stagecoach", [] { UpdateFunds("F_Stagecoach"); },
         "/cgi-bin/htx.exe/dbcfiles/Ssgcmmt.htmls?SOURCE=blq/ASK", "F_Stagecoach.Sh",
         "    Updating Stagecoach Mutual and Money Market Funds"},
    };
    // Every market task is expected to make exactly one request, write a 3000-byte file, and leave
    // its caption in the history.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = server.RequestedPaths().size();
        c.run();
        EXPECT_EQ(server.RequestedPaths().mid(before), QList<QByteArray>({c.path}));
        EXPECT_EQ(FileBytes(Cached(c.file)).size(), 3000);
        EXPECT_TRUE(host->captionHistory.contains(host->BaseCaption + c.caption));
    }
    // The lower-case key is expected to match no fund, so the total stays at one request per case:
    // 18.
    UpdateFunds("f_t");   // keys compare exactly
    EXPECT_EQ(server.RequestedPaths().size(), qsizetype(std::size(cases)));
}

TEST_F(PageTasksTest, MarketSizeLimitsAtTheirEdges)
{
    struct Case { void (*run)(); QByteArray path; const char* file; int size; bool kept; };
    const Case cases[] = {
        {UpdateLosers, "/dljd/mwlosers.htm", "mwlosers.Sh", 2499, false},
        {UpdateLosers, "/dljd/mwlosers.htm", "mwlosers.Sh", 2500, true},
        {UpdateUpDown, "/c/u.html", "UpDown.Sh", 2499, false},
        {UpdateUS, "/m1?u", "US.Sh", 999, false},
        {UpdateUS, "/m1?u", "US.Sh", 1000, true},
        {UpdateWMarket, "/m2?u", "Market.Sh", 999, false},
        {Update_IPO_Gain, "/ipo/perf_g3.html", "IPO_G3.sh", 2499, false},
        {Update_IPO_Gain, "/ipo/perf_g3.html", "IPO_G3.sh", 2500, true},
        {UpdateSurp, "/cgi-bin/25_surp", "25_surp.Sh", 10, true},
        {Update_OptSum, "/cgi-bin/htx.exe/dbcfiles/optiont.html?SOURCE=blq/ASK", "OptSum.Sh", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.size));
        // Each file's refused size runs before its kept size, so no file stored by an earlier case
        // in this loop can make a kept-false case pass. The 10-byte pages show that Surp and
        // OptSum store even a page this small.
        server.Route(c.path, CannedReply{"200 OK", QByteArray(c.size, 'm')});
        c.run();
        EXPECT_EQ(QFileInfo::exists(Cached(c.file)), c.kept);
    }
}

TEST_F(PageTasksTest, SplitCalendarsOverTheSocket)
{
    struct Case { int index; QByteArray path; const char* file; int replySize; bool kept; };
    // The index picks the calendar: 4 maps to mostsplits, 0 to splits_day, and 2 to splits_nw. The
    // 2498-kept and 2497-refused edges match the split task's.
    const Case cases[] = {{4, "/mostsplits.asp", "FMS_Tech.Sh", 2498, true},
                          {0, "/splits_day.asp", "FMS_Today.Sh", 2497, false},
                          {2, "/splits_nw.asp", "FMS_Next.Sh", 3000, true}};
    for (const Case& c : cases) {
        // The stored file is the whole reply plus CR LF; the size test counts all of it.
        const QByteArray head = "HTTP/1.0 200 OK\r\n\r\n";
        // The fill is replySize minus the header's length, so the whole reply is exactly replySize
        // bytes.
        RawTcpPeer peer(head + QByteArray(c.replySize - head.size(), 's'));
        PointSitesAt(peer.Port());
        UpdateFMS(c.index);
        ASSERT_EQ(peer.Requests().size(), 1);
        // Only the request line is checked here; startsWith lets the headers after it vary.
        EXPECT_TRUE(peer.Requests()[0].startsWith("GET http://127.0.0.1:" + QByteArray::number(peer.Port()) + c.path + " HTTP/1.0\r\n"));
        EXPECT_EQ(QFileInfo::exists(Cached(c.file)), c.kept) << c.file;
    }
}

TEST_F(PageTasksTest, StopFlagLeavesCaptionsAndFilesAlone)
{
    // With the stop flag set before any task, each task is expected to send nothing and add no
    // caption.
    host->StopFlag = -1;
    SetStocks({"MSFT"});
    RawTcpPeer peer("HTTP/1.0 200 OK\r\n\r\nsplits");
    for (auto run : {UpdateSurp, UpdateLosers, UpdateUS, Update_IPO_Last, Update_OptSum, UpdateIT, UpdateEE,
                     UpdateSplit})
        run();
    UpdateBR(1, "PG_N", 1, "Price-Gain (NYSE)");
    UpdateFunds("F_Conv");
    // The peer is only targeted from here on, so its empty request list covers UpdateFMS; the
    // earlier socket task is covered by the caption check.
    PointSitesAt(peer.Port());
    UpdateFMS(1);
    EXPECT_TRUE(server.RequestedPaths().isEmpty());
    EXPECT_TRUE(peer.Requests().isEmpty());
    EXPECT_TRUE(host->captionHistory.isEmpty());
}

TEST_F(PageTasksTest, AdviserTipIsStoredOutsideARunAndNotCutByTheNextSocketTask)
{
    // The tip task is expected to fetch and store even with the flag set, unlike the tasks in the
    // test above.
    host->StopFlag = -1;   // no run active
    RawTcpPeer peer("HTTP/1.0 200 OK\r\n\r\nBuy Brixantello 5.1 now");
    PointSitesAt(peer.Port());
    WriteBytes(dir.filePath("Tip.Sh"), "old tip");
    UpdateAdvise();
    host->StopFlag = 0;
    // ASSERT_GE rather than an exact count, because this task may also connect to the same peer.
    UpdateFMS(0);   // the next socket task starts with a close of the socket
    ASSERT_GE(peer.Requests().size(), 1);
    EXPECT_TRUE(peer.Requests()[0].startsWith("GET http://127.0.0.1:" + QByteArray::number(peer.Port())
                                              + "/telvor/tip.txt HTTP/1.0\r\n"));
    // The tip file is expected to be the whole reply plus CR LF, in the folder itself rather than
    // the cache, with nothing cut off by the next task's socket close.
    EXPECT_EQ(FileBytes(dir.filePath("Tip.Sh")), QByteArray("HTTP/1.0 200 OK\r\n\r\nBuy Brixantello 5.1 now\r\n"));
}

} // namespace
