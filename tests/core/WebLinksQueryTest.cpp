// Addresses of the stock screen, chart explorer, technical graphs and headline query.
#include "WebLinksSites.h"
#include "core/WebQueries.h"

#include <map>
#include <vector>

namespace {

// Every screen address starts with this prefix and ends with "&name=Select".
const QString Screen = QStringLiteral("http://screen.stockfilter.example/basicscreen.asp?noofrecs=25");

// Fields left at their defaults are omitted, and the chosen groups come out in a fixed order
// whatever their values. The industry code always follows sandp.
TEST_F(WebLinksTest, ScreenSendsChosenGroupsInFixedOrderAroundTheIndustry)
{
    EXPECT_EQ(ScreenAddress({}), Screen + "&industry=0&name=Select");
    ScreenChoice reset;
    reset.sandp = 1;
    EXPECT_EQ(ScreenAddress(reset), Screen + "&sandp=1&industry=0&name=Select");
    // The aggregate order is sandp, book, pe, est, analyst, peg, hist, yield, then industryRow.
    // Row 96 maps to code 83 in the industry table, hence industry=83.
    ScreenChoice all{2, 5, 4, 3, 1, 6, 2, 1, 96};
    EXPECT_EQ(ScreenAddress(all), Screen + "&sandp=2&industry=83&book=5&pe=4&est=3&analyst=1&peg=6&hist=2&yield=1&name=Select");
    ScreenChoice noRow;
    // An industry row of -1 drops the industry parameter altogether, which leaves only the yield
    // group.
    noRow.industryRow = -1;
    noRow.yield = 5;
    EXPECT_EQ(ScreenAddress(noRow), Screen + "&yield=5&name=Select");
}

// Each row's name and code are checked, and the code is also checked through the screen address it
// produces.
TEST_F(WebLinksTest, IndustryRowsAndTheirCodes)
{
    const std::vector<const char *> names = {
        "All Industries", "ADVERTISING", "AEROSP/DEF EQP", "AEROSP/DEFENSE", "AGRI OPERATIONS", "APPLIANCE-HSHLD",
        "AUDIO/VIDEO PRD", "AUTO -DOMESTIC", "AUTO -FOREIGN", "AUTO PTS-RT/WHL", "AUTO/TRUCK-ORIG", "AUTO/TRUCK-REPL",
        "BANKS-FOREIGN", "BANKS-MAJ REG'L", "BANKS-MIDWEST", "BANKS-MONEY CTR", "BANKS-NORTHEAST", "BANKS-SOUTHEAST",
        "BANKS-SOUTHWEST", "BANKS-WEST", "BEVERAGES-ALCOH", "BEVERAGES-SOFT", "BLDG PRD-AIR/HT", "BLDG PRD-DRS&TR",
        "BLDG PRD-LTG FX", "BLDG PRD-RT/WHL", "BLDG PRD-WOOD", "BLDG&CONST-MISC", "BLDG-CMT/CNT/AG",
        "BLDG-HEAVY CNST", "BLDG-MAINT&SVCS", "BLDG-MBL/MFG&RV", "BLDG-RSDNT/COML", "BRDCST-RADIO/TV",
        "BUS.INFO SERVCS", "BUSINESS SERVCS", "CABLE TV", "CHEM-DIVERSIFD", "CHEM-FIBERS", "CHEM-PLASTICS",
        "CHEM-SPECIALTY", "COAL", "COMP-GRAPHICS", "COMP-INTEGR SYS", "COMP-MAINFRAME", "COMP-MICRO", "COMP-MINI",
        "COMP-NETWORKS", "COMP-PERIPH EQP", "COMP-SERVICES", "COMP-SOFTWARE", "COMP-STORAGE DV", "CONS PRD/STAPLS",
        "CONS PROD-DISCR", "CONTNRS-METAL", "CONTNRS-PPR/PLS", "COSMETICS&TLTRS", "DIVERSIFIED OPS", "ELEC COMP-MISC",
        "ELEC COMP-SEMIC", "ELEC MSRNG INST", "ELEC PARTS DIST", "ELEC PRODS-MISC", "ELEC-CONNECTORS",
        "ELEC-MANUF.MACH", "ELEC-MILITARY", "ENERGY-ALT SRCS", "ENGINES-INT CMB", "ENGINRG/R&D SVS", "FERTILIZERS",
        "FIBER OPTICS", "FIN-CONS LOANS", "FIN-INVEST BKRS", "FIN-INVEST MGMT", "FIN-LEASING COS", "FIN-MTG&REL SVS",
        "FIN-SBIC&COMMRL", "FIN-SVGS & LOAN", "FINL SVCS-OTHER", "FOOD ITEMS-WHLE", "FOOD-CANNED", "FOOD-CONFECTNRY",
        "FOOD-DAIRY PRDS", "FOOD-FLOUR&GRN", "FOOD-MEAT PRODS", "FOOD-MISC PREP", "FUNERAL SVS&REL", "FURNITURE",
        "GLASS PRODUCTS", "HOTELS & MOTELS", "INDL AUTO/RBTCS", "INS-ACC & HLTH", "INS-BROKERS", "INS-LIFE",
        "INS-MULTI LINE", "INS-PROP&CASLTY", "INSTRU-CONTROL", "INSTRU-SCIENTFC", "LASERS-SYS/COMP",
        "LEISURE&REC PRD", "LEISURE&REC SVS", "LEISURE&REC/GMG", "LINEN SPLY &REL", "MACH TLS&RL PRD",
        "MACH-CONST/MNG", "MACH-ELEC UTILS", "MACH-ELECTRICAL", "MACH-FARM", "MACH-GENL INDL", "MACH-MATL HDLG",
        "MACH-PRINT TRAD", "MACH-THRML PROC", "MED INSTRUMENTS", "MED PRODUCTS", "MED-BIOMED/GENE", "MED-DRUGS",
        "MED-GENERIC DRG", "MED-HMO", "MED-HOSPITALS", "MED-NURSING HMS", "MED-OUTP/HM CRE", "MED-WHSL DRG/SN",
        "MED/DENTAL-SUPP", "MEDIA CONGLMRTE", "METAL PRD-DISTR", "METAL PRD-FSTRS", "METAL PROC&FABR", "MINING-GOLD",
        "MINING-IRON", "MINING-MISC", "MINING-NON FERR", "MINING-SILVER", "MOVIE/TV PRD/DS", "OFFICE AUTOMATN",
        "OFFICE EQP&SUPP", "OIL FLD MCH&EQP", "OIL REFING&MKTG", "OIL-C$ EXP&PROD", "OIL-C$ INTEGRTD", "OIL-DRILLNG",
        "OIL-FIELD SVCS", "OIL-INTL INTGD", "OIL-INTL SPCLTY", "OIL-PROD/PIPELN", "OIL-US EXP&PROD",
        "OIL-US INTEGRTD", "OIL-US RYLTY TR", "OPTICL CHAR REC", "PAINTS&REL PRDS", "PAPER &REL PRDS",
        "PHOTO EQP &SUPP", "POLLUTION CNTRL", "PREC MTLS/JWLRY", "PRINTING-COMMRL", "PROTECTION-SFTY",
        "PUBLSHG-BOOKS", "PUBLSHG-NEWSPRS", "PUBLSHG-PRDCALS", "REAL ESTATE DEV", "REAL ESTATE OPS",
        "REIT-EQTY TRUST", "REIT-MTGE TRUST", "RETAIL-APP/SHOE", "RETAIL-CATLG SH", "RETAIL-CNV STRS",
        "RETAIL-CONS ELC", "RETAIL-DISCOUNT", "RETAIL-DRUG STR", "RETAIL-HOME FRN", "RETAIL-JEWELRY",
        "RETAIL-MAIL ORD", "RETAIL-MISC/DIV", "RETAIL-MJR DEPT", "RETAIL-RESTRNTS", "RETAIL-RGN DEPT",
        "RETAIL-SUPERMKT", "RETAIL-VENDING", "RETAIL/WHSL CMP", "RUBBER&PLASTICS", "RUBBER-TIRES", "SCHOOLS",
        "SHOES&REL APPRL", "SOAP&CLNG PREPS", "STEEL-PIPE&TUBE", "STEEL-PRODUCERS", "STEEL-SPECIALTY",
        "TELECOM-WIRELSS", "TELECOMM EQUIP", "TELECOMM SVCS", "TEXTILE-APPAREL", "TEXTILE-HME FRN", "TEXTILE-PRDUCTS",
        "TOBACCO", "TOOLS-HAND HELD", "TOYS/GAME/HOBBY", "TRANS-AIR FRGHT", "TRANS-AIRLINE", "TRANS-EQP&LSNG",
        "TRANS-RAIL", "TRANS-SERVICES", "TRANS-SHIP", "TRANS-TRUCK", "UTIL-ELEC PWR", "UTIL-GAS DISTR",
        "UTIL-TELEPHONE", "UTIL-WATER SPLY", "WIRE & CABLE PRDS",
    };
    // Codes count up by one from the previous row except at these rows.
    const std::map<int, int> own = {
        {0, 0}, {13, 204}, {14, 13}, {22, 22}, {27, 21}, {28, 27}, {34, 206}, {35, 205}, {36, 33}, {43, 203}, {44, 40}, {46, 199}, {47, 198}, {48, 42}, {51, 202}, {52, 207}, {53, 123}, {54, 45}, {58, 50}, {59, 49}, {60, 51}, {61, 54}, {62, 52}, {64, 209}, {65, 55}, {67, 58}, {68, 57}, {69, 59}, {76, 76}, {77, 67}, {78, 69}, {86, 78}, {91, 85}, {96, 83}, {98, 90}, {101, 200}, {102, 93}, {123, 208}, {124, 120}, {126, 119}, {127, 114}, {132, 122}, {133, 124}, {135, 127}, {139, 134}, {140, 131}, {143, 135}, {146, 126}, {147, 138}, {150, 142}, {158, 152}, {160, 150}, {162, 154}, {164, 157}, {165, 156}, {166, 158}, {168, 161}, {171, 165}, {172, 164}, {173, 160}, {174, 166}, {186, 201}, {187, 179}, {188, 178}, {189, 180}, {193, 164}, {194, 185}, {199, 191}, {200, 190}, {201, 192}
    };
    const std::vector<IndustryRow> &rows = IndustryRows();
    // This check guards the indexing of names by i below.
    ASSERT_EQ(rows.size(), names.size());
    // code carries the previous row's code forward. For example, row 13 is 204 and row 14 is 13,
    // so row 15 becomes 14 and so on up to row 21 (20), and row 22 resets to 22. Codes are not
    // unique: rows 172 and 193 both give 164.
    int code = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto it = own.find(int(i));
        code = it != own.end() ? it->second : code + 1;
        EXPECT_STREQ(rows[i].name, names[i]) << i;
        EXPECT_EQ(rows[i].code, code) << names[i];
        ScreenChoice c;
        c.industryRow = int(i);
        EXPECT_EQ(ScreenAddress(c), Screen + "&industry=" + QString::number(code) + "&name=Select");
    }
}

const QString Chart = QStringLiteral("http://charts.chartexplorer.example/intchart/frames/chart.asp?symb=");

// A baseline choice whose captions each appear in the chart lists tested below. Each test case
// then changes only the fields it exercises.
ChartChoice DefaultChart()
{
    ChartChoice c;
    c.symbol = QStringLiteral("ibm");
    c.disp = QStringLiteral("OHLC");
    c.back = QStringLiteral("Default");
    c.size = QStringLiteral("Medium");
    c.low = c.move = c.up = QStringLiteral("<None>");
    c.index = QStringLiteral("NASDAQ");
    c.freq = QStringLiteral("1-Minute");
    c.maval = QStringLiteral("9");
    return c;
}

// The symbol is upper-cased (ibm becomes IBM) and the period left at its default gives time=1, the
// code of the first period row. The rand value stays fixed at 881.
TEST_F(WebLinksTest, ChartAddressOfTheDefaultsAndOfTypedTexts)
{
    EXPECT_EQ(ChartAddress(DefaultChart()),
              Chart + "IBM&time=1&freq=9&compidx=nasdaq:3291&comp=&uf=0&lf=0&ma=0&maval=9&type=2&style=1&size=2&state=0&rand=881");
    // An empty symbol leaves symb= empty. Position 14 maps to time code 20, Daily gives an empty
    // freq, an unknown move caption gives ma=0, Black gives style=0, the compare symbol is
    // encoded, and a non-numeric maval gives 0.
    ChartChoice c = DefaultChart();
    c.symbol.clear();
    c.periodPosition = 14;
    c.freq = QStringLiteral("Daily");
    c.move = QStringLiteral("typed text");
    c.back = QStringLiteral("Black");
    c.compareSymbol = QStringLiteral("msft&uf=4#x");
    c.maval = QStringLiteral("x");
    EXPECT_EQ(ChartAddress(c),
              Chart + "&time=20&freq=&compidx=nasdaq:3291&comp=msft%26uf%3D4%23x&uf=0&lf=0&ma=0&maval=0&type=2&style=0&size=2&state=0&rand=881");
    // Blanks are trimmed and a sign is accepted. "1e2" is read as 100, while "70000" and the empty
    // text both give 0.
    for (const auto &[text, value] : std::vector<std::pair<const char *, int>>{
             {"9", 9}, {" 12 ", 12}, {"-3", -3}, {"70000", 0}, {"", 0}, {"1e2", 100}})
        EXPECT_EQ(MovingAverageValue(QLatin1String(text)), value) << text;
}

TEST_F(WebLinksTest, EveryChartListValue)
{
    using P = std::vector<std::pair<const char *, const char *>>;
    // The last pair of each list is a caption that is not listed (other case, empty, or unknown).
    // It gives the list's fallback value: "0" for most lists, and the empty string for Index and
    // Frq.
    const std::vector<std::pair<ChartListId, P>> lists = {
        {ChartListId::Disp, {{"Hide Price", "0"}, {"HLC", "1"}, {"OHLC", "2"}, {"Candlestick", "4"}, {"Mountain", "8"},
                             {"Bar Charts", "16"}, {"Dot", "32"}, {"Close", "64"}, {"Logarithmic", "128"}, {"ohlc", "0"}}},
        {ChartListId::Back, {{"Default", "1"}, {"Black Grids", "3"}, {"B & W", "9"}, {"Black", "0"}, {"Three Tone", "7"},
                             {"Presentation", "8"}, {"Blue", "10"}, {"", "0"}}},
        {ChartListId::Size, {{"Small", "1"}, {"Medium", "2"}, {"Large", "3"}, {"Huge", "0"}}},
        {ChartListId::Move, {{"<None>", "0"}, {"SMA", "1"}, {"SMA (2-Line)", "3"}, {"SMA (3-Line)", "4"}, {"EMA", "2"},
                             {"EMA (2-Line)", "5"}, {"EMA (3-Line)", "6"}, {"sma", "0"}}},
        {ChartListId::Up, {{"<None>", "0"}, {"MA Envelopes", "4"}, {"Bollinger Bands", "8"}, {"Parabolic SAR", "16"},
                           {"Volume by Price", "32"}, {"Price Channel", "128"}, {"Show Splits", "1024"},
                           {"Show Earnings", "2048"}, {"Show Dividends", "4096"}, {"Show All Events", "7168"},
                           {"A/D Line", "512"}, {"x", "0"}}},
        {ChartListId::Low, {{"<None>", "0"}, {"Volume", "1"}, {"Volume+", "268435456"}, {"RSI", "2"}, {"MACD", "4"},
                            {"OBV", "8"}, {"Fast Stochastic", "16"}, {"Slow Stochastic", "32"}, {"ROC", "128"},
                            {"Williams %R", "256"}, {"Money Flow", "512"}, {"Vol Accumulation", "4096"},
                            {"Volatility Fast", "8192"}, {"Volatility Slow", "16384"}, {"Momentum", "65536"},
                            {"Ult Oscillator", "131072"}, {"% Short Interest", "1073741824"}, {"Rolling EPS", "67108864"},
                            {"P/E Ratio", "16777216"}, {"P/E Ranges", "8388608"}, {"Rolling Dividend", "134217728"},
                            {"Yield", "33554432"}, {"Up/Down Ratio", "262144"}, {"Arms Index (TRIN)", "524288"},
                            {"A/D Line (Breadth)", "1048576"}, {"A/D Line (Daily)", "2097152"}, {"% Compare", "4194304"},
                            {"", "0"}}},
        {ChartListId::Index, {{"<None>", "aaaaa:0"}, {"S&P 500", "sp500:3377"}, {"DJIA", "djia:1643"},
                              {"NASDAQ", "nasdaq:3291"}, {"----------", "zzzzz:0"}, {"Russell 2000", "rut:4166"},
                              {"Technology", "xci:565"}, {"Internet", "iix:144590"}, {"Broker/Dealers", "xbd:12400"},
                              {"Oil & Gas", "xoi:567"}, {"Gold & Silver", "xau:3599"}, {"Utilities", "djua:1645"},
                              {"Transportation", "djta:1644"}, {"Airlines", "xal:13882"}, {"Nasdaq", ""}}},
        {ChartListId::Frq, {{"1-Minute", "9"}, {"5-Minute", "6"}, {"15-Minute", "7"}, {"Hourly", "8"}, {"Daily", ""},
                            {"Weekly", ""}, {"Monthly", ""}, {"Quarterly", ""}, {"Yearly", ""}, {"", ""}}},
    };
    // listed moves forward only when a pair's caption equals the next item of the list. Ending at
    // items.size() therefore proves that every listed caption appears in this order. The unlisted
    // fallback pairs never move it forward.
    for (const auto &[id, pairs] : lists) {
        size_t listed = 0;
        for (const auto &[caption, value] : pairs) {
            EXPECT_EQ(ChartValue(id, QLatin1String(caption)), QLatin1String(value)) << caption;
            // The size check comes first so that items[listed] is never read past the end.
            listed += ChartLists(id).items.size() > listed && QLatin1String(ChartLists(id).items[listed].caption) == QLatin1String(caption);
        }
        EXPECT_EQ(listed, ChartLists(id).items.size()) << "list order of " << int(id);
    }
    // DailyFrequencies must return exactly the five frequencies whose value is empty, in list
    // order.
    QStringList daily;
    for (const ChartItem &i : DailyFrequencies())
        daily.push_back(QLatin1String(i.caption));
    EXPECT_EQ(daily, (QStringList{"Daily", "Weekly", "Monthly", "Quarterly", "Yearly"}));
}

TEST_F(WebLinksTest, PeriodTableGivesTipsFrequencySetsAndTimeCodes)
{
    using F = FrequencySet;
    // Most time codes are the position plus one. YTD at position 7 uses 19 and All at position 14
    // uses 20. Rows 6 and 14 leave the frequency set unchanged.
    const std::vector<PeriodRow> expected = {
        {"5 Mintues", "5 Mintues", F::Intraday, 1}, {"15 Mintues", "15 Mintues", F::Intraday, 2},
        {"5 Days", "5 Dayes", F::Intraday, 3},      {"Month", "Month", F::Daily, 4},
        {"2 Month", "2 Month", F::Daily, 5},        {"3 Month", "3 Month", F::Daily, 6},
        {"6 Month", "6 Month", F::Unchanged, 7},    {"YTD", "YTD", F::Daily, 19},
        {"Year", "Year", F::Daily, 9},              {"2 Year", "2 Years", F::Daily, 10},
        {"3 Years", "3 Years", F::Daily, 11},       {"4 Years", "4 Years", F::Daily, 12},
        {"5 Years", "5 Years", F::Daily, 13},       {"Decade", "Decade", F::Daily, 14},
        {"All", "All", F::Unchanged, 20}};
    for (size_t p = 0; p < expected.size(); ++p) {
        const PeriodRow &row = ChartPeriods()[p];
        EXPECT_STREQ(row.label, expected[p].label);
        EXPECT_STREQ(row.tip, expected[p].tip);
        EXPECT_EQ(row.set, expected[p].set) << p;
        ChartChoice c = DefaultChart();
        c.periodPosition = int(p);
        // The time code is searched with an ampersand on both sides, so time=1 cannot match inside
        // time=19.
        EXPECT_TRUE(ChartAddress(c).contains(QStringLiteral("&time=%1&").arg(expected[p].timeCode))) << p;
    }
}

TEST_F(WebLinksTest, ChartOptionsTextRoundTripAndShortTexts)
{
    // Eight list positions, then the moving-average text, then the period position. The text is
    // written with a leading comma and a comma after each value.
    const ChartOptions defaults{{0, 2, 0, 3, 0, 0, 1, 0}, QStringLiteral("9"), 0};
    EXPECT_EQ(FormatChartOpt(defaults), QStringLiteral(",0,2,0,3,0,0,1,0,9,0,"));
    const ChartOptions some{{6, 8, -1, 13, 12, 2, 2, 10}, QStringLiteral("21"), 14};
    const std::vector<std::optional<int>> all = {6, 8, -1, 13, 12, 2, 2, 10, 21, 14};
    // Parsing the formatted text gives all ten values back as integers.
    EXPECT_EQ(ParseChartOpt(FormatChartOpt(some)), all);
    // The last value is kept only when a comma closes it, so this text yields nine values.
    EXPECT_EQ(ParseChartOpt(QStringLiteral(",0,2,0,3,0,0,1,0,9,0")).size(), 9u); // no closing comma
    // Values after the tenth are ignored.
    EXPECT_EQ(ParseChartOpt(QStringLiteral(",6,8,-1,13,12,2,2,10,21,14,99,")), all);
    const std::vector<std::optional<int>> odd = {1, std::nullopt, std::nullopt, 4};
    // Text before the first comma is skipped. A non-numeric or empty field keeps its place as
    // nullopt.
    EXPECT_EQ(ParseChartOpt(QStringLiteral("junk,1,x,,4,")), odd);
    EXPECT_TRUE(ParseChartOpt(QString()).empty());
    EXPECT_TRUE(ParseChartOpt(QStringLiteral(",")).empty());
}

const QString Graph = QStringLiteral("http://www.chartsignals.example/wsc/Technical.html?ind=s,");

// Each key reads its own subset of the boxes and sell flags, and upper-cases the symbol. Bollinger
// uses the first box (16), MACD the first two (16 and 11), and Insider turns the three flags into
// Oval1 to Oval3 as 0, 1 and 0. "Moving" and a key in the wrong case give empty text.
TEST_F(WebLinksTest, EveryGraphIndicatorText)
{
    const std::array<QString, 3> boxes = {QStringLiteral("16"), QStringLiteral("11"), QStringLiteral("0")};
    const std::array<bool, 3> sells = {false, true, false};
    struct IndicatorCase
    {
        const char *key, *indicator;
    };
    const std::vector<IndicatorCase> cases = {
        {"Bollinger", "216,16,0,0,0&TESelect=216&Symbol=IBM"},
        {"CCI", "200,16,0,0,0&TESelect=200&Symbol=IBM"},
        {"Insider", "103,1,1,0,0&TESelect=103&Symbol=IBM&Oval1=0&Oval2=1&Oval3=0"},
        {"MACD", "204,16,11,0,0&TESelect=204&nocache=85874&PH=2&Symbol=IBM"},
        {"Momentum", "206,16,11,0,0&TESelect=206&nocache=85922&PH=2&Symbol=IBM"},
        {"Moving", ""},
        {"Negative", "161,0,0,0,0&TESelect=161&Symbol=IBM"},
        {"Balance", "160,0,0,0,d&TESelect=160&Symbol=IBM"},
        {"Positive", "162,0,0,0,0&TESelect=162&Symbol=IBM"},
        {"Stochastics", "210,16,11,0,0&TESelect=210&Symbol=IBM"},
        {"Wilder", "213,0,0,0,0&TESelect=213&Symbol=IBM&Oval1=0&Oval2=0"},
        {"bollinger", ""},
    };
    for (const IndicatorCase &s : cases)
        EXPECT_EQ(GraphIndicator(QLatin1String(s.key), QStringLiteral("ibm"), boxes, sells), QLatin1String(s.indicator)) << s.key;
    // The example: Bollinger Bands with its initial length over a year.
    EXPECT_EQ(GraphAddress(GraphIndicator(QStringLiteral("Bollinger"), QStringLiteral("ibm"), {QStringLiteral("30")}, {}), 260),
              Graph + "216,30,0,0,0&TESelect=216&Symbol=IBM&Timespan=260");
    // An empty indicator still gives a usable address that carries only the timespan.
    EXPECT_EQ(GraphAddress(GraphIndicator(QStringLiteral("Moving"), QString(), boxes, sells), 1), Graph + "&Timespan=1");
    // A missing box leaves its field empty and an empty symbol leaves "Symbol=" bare. The other
    // fields keep their fixed values.
    EXPECT_EQ(GraphIndicator(QStringLiteral("Bollinger"), QString(), {}, {}), QStringLiteral("216,,0,0,0&TESelect=216&Symbol="));
    // Box texts and the symbol are percent-encoded, including the comma, so "2,3" stays a single
    // field as 2%2C3.
    EXPECT_EQ(GraphIndicator(QStringLiteral("MACD"), QStringLiteral("a&b"), {"1&Symbol=x", "#", "2,3"}, {}),
              QStringLiteral("204,1%26Symbol%3Dx,%23,2%2C3,0&TESelect=204&nocache=85874&PH=2&Symbol=A%26B"));
}

TEST_F(WebLinksTest, GraphTablesHoldPagesAndSpans)
{
    // The eleven spans and their tips come in table order, ending with 99999 for Max.
    const std::vector<int> spans = {1, 2, 5, 10, 21, 130, 260, 520, 1300, 2600, 99999};
    const std::vector<const char *> tips = {"Day", "2 Dayes", "5 Dayes", "10 Dayes", "Month", "6 Month",
                                            "Year", "2 Years", "5 Years", "10 Years", "Max"};
    for (size_t p = 0; p < spans.size(); ++p) {
        EXPECT_EQ(GraphSpans()[p].span, spans[p]);
        EXPECT_STREQ(GraphSpans()[p].tip, tips[p]);
    }
    // MACD's default first box text is "28", which differs from the box texts passed in above.
    const GraphRow &macd = GraphTable()[3];
    EXPECT_STREQ(macd.key, "MACD");
    ASSERT_EQ(macd.boxes.size(), 3u);
    EXPECT_STREQ(macd.boxes[0].text, "28");
    EXPECT_STREQ(GraphTable()[9].boxes[2].caption, "2st. MA");
    EXPECT_EQ(GraphTable()[2].checks.size(), 3u);
    // Row 6 is the one row checked here that has neither boxes nor checks.
    EXPECT_TRUE(GraphTable()[6].boxes.empty() && GraphTable()[6].checks.empty());
}

// Headline addresses start with this prefix and the joined symbols follow it directly.
const QString News = QStringLiteral("http://headlines.newsquery.example/content/MONEYNET/News/NewsHeadlines.asp?FLUSH=Y&symbol=");

// The fields are from day, from month, to day and to month. On load the to date is today and the
// from date is seven days earlier: 12 July gives 5/07 to 12/07, 3 March 2026 gives 24/02, and 1
// January gives 25/12. The from day is not zero-padded.
TEST_F(WebLinksTest, HeadlineDatesOnLoadAndOnEachLength)
{
    const QDate july12(2026, 7, 12);
    EXPECT_EQ(NewsDatesOnLoad(july12), (NewsDates{"5", "07", "12", "07"}));
    EXPECT_EQ(NewsDatesOnLoad(QDate(2026, 3, 3)), (NewsDates{"24", "02", "03", "03"}));
    EXPECT_EQ(NewsDatesOnLoad(QDate(2026, 1, 1)), (NewsDates{"25", "12", "01", "01"}));

    struct Choice
    {
        int length;
        QDate today;
        NewsDates before, after;
    };
    // For 24 hours, the from date becomes the day before the to date, using today's year for
    // February: 01/03 gives 28/02 in 2026 and 29/02 in 2024. An empty to date counts back from
    // today. For 30 days, the from day is kept and padded and the month steps back one (01 becomes
    // 12). For 7 days, the from day is taken from seven days before today.
    const std::vector<Choice> choices = {
        {24, july12, {"5", "07", "15", "03"}, {"14", "03", "15", "03"}},
        {24, july12, {"5", "07", "10", "03"}, {"09", "03", "10", "03"}},
        {24, july12, {"5", "07", "01", "03"}, {"28", "02", "01", "03"}},
        {24, QDate(2024, 7, 12), {"5", "07", "01", "03"}, {"29", "02", "01", "03"}},
        {24, july12, {"5", "07", "01", "01"}, {"31", "12", "01", "01"}},
        {24, july12, {"5", "07", "", ""}, {"11", "07", "", ""}},
        {30, july12, {"5", "07", "15", "03"}, {"05", "02", "15", "03"}},
        {30, july12, {"5", "07", "15", "01"}, {"05", "12", "15", "01"}},
        {30, july12, {"5", "07", "15", "11"}, {"05", "10", "15", "11"}},
        {7, july12, {"14", "03", "15", "03"}, {"05", "03", "15", "03"}},
        {7, QDate(2026, 3, 3), {"1", "03", "03", "03"}, {"24", "02", "03", "03"}},
    };
    for (const Choice &c : choices) {
        NewsDates d = c.before;
        // ChooseNewsLength changes the dates in place. Fields it does not set keep their earlier
        // values.
        ChooseNewsLength(c.length, c.today, d);
        EXPECT_EQ(d, c.after) << c.length << " " << c.before.toDay.toStdString() << "/" << c.before.toMonth.toStdString();
    }
    // The length is the leading number of the caption.
    EXPECT_EQ(NewsLengthValue(QStringLiteral("24 Hours")), 24);
    EXPECT_EQ(NewsLengthValue(QStringLiteral("7 Days")), 7);
    EXPECT_EQ(NewsLengthValue(QStringLiteral("30 Dayes")), 30);
}

TEST_F(WebLinksTest, HeadlineBoxesAndDefaults)
{
    // Text that is not a number, or empty text, gives an empty day. A single digit is zero-padded
    // to two.
    EXPECT_EQ(CheckedDay(QStringLiteral("x")), QString());
    EXPECT_EQ(CheckedDay(QString()), QString());
    EXPECT_EQ(CheckedDay(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(CheckedDay(QStringLiteral("17")), QStringLiteral("17"));
    EXPECT_EQ(PaddedMonth(QStringLiteral("3")), QStringLiteral("03"));
    NewsDates d{"", "", "", ""};
    // Empty fields are filled as on load. In the second case the to month already set (03) is
    // kept, and 2 March gives a from date of 23/02.
    FillNewsDefaults(QDate(2026, 7, 12), d);
    EXPECT_EQ(d, (NewsDates{"5", "07", "12", "07"}));
    NewsDates early{"", "", "", "03"};
    FillNewsDefaults(QDate(2026, 3, 2), early);
    EXPECT_EQ(early, (NewsDates{"23", "02", "02", "03"}));
}

TEST_F(WebLinksTest, HeadlineSymbolsAndAddress)
{
    using S = std::array<QString, 5>;
    // Symbols are joined with '+'.
    EXPECT_EQ(NewsSymbols(S{"IBM", "MS", "", "DELL", "INTC"}), QStringLiteral("IBM+DELL+INTC"));
    EXPECT_EQ(NewsSymbols(S{"", "ABC"}), QStringLiteral("+ABC"));
    // Because '+' is the separator, a '+' inside a box is encoded as %2B, just as '&', '=' and '#'
    // are.
    EXPECT_EQ(NewsSymbols(S{"A+B", "X&symbol=Y", "#frag"}), QStringLiteral("A%2BB+X%26symbol%3DY+%23frag"));
    // The parameter order is month then day for each end. That differs from the field order of
    // NewsDates.
    EXPECT_EQ(NewsAddress(S{"IBM", "MSFT"}, 7, NewsDates{"5", "07", "12", "07"}),
              News + "IBM+MSFT&prev_symbol=&length=7&time=range&month_from=07&day_from=5&month_to=07&day_to=12");
    // Every date field is percent-encoded, so blanks, '&', '#' and CR/LF cannot add parameters.
    EXPECT_EQ(NewsAddress(S{}, 24, NewsDates{"1 2", "&", "#", "\r\n"}),
              News + "&prev_symbol=&length=24&time=range&month_from=%26&day_from=1%202&month_to=%0D%0A&day_to=%23");
}

} // namespace
