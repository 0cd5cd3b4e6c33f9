// The newsgroup reader window.
#include "messaging/news/News.h"

#include "core/settings/DialogFont.h"
#include "core/settings/LinkLabel.h"
#include "core/settings/SettingsChange.h"
#include "core/SharedState.h"
#include "core/ui/Effects.h"
#include "core/ui/GridFormat.h"
#include "messaging/FirstRunWindow.h"
#include "messaging/FormKeys.h"
#include "messaging/news/GroupList.h"
#include "messaging/news/ServerListFile.h"
#include "platform/controls/ControlTag.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Twips.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/OneWindow.h"
#include "platform/files/AnsiText.h"
#include "platform/files/AppPath.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

#include <utility>

namespace {

// The guarded pointer becomes null once the window deletes itself on close, so NewsWindow knows to
// build a new one.
QPointer<News> g_window;

// The bar's height in twips, turned into pixels each time PlaceStatusBar lays it out.
constexpr int StatusBarTwips = 285;
// Server.lst is never read beyond this size (a quarter million long names).
constexpr qint64 MaxServerListBytes = 32 * 1024 * 1024;

// Every button on the Groups page is 1335 by 375 twips. Auto-default is off, so Enter in the page
// does not press it.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip, int left, int top)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    PlaceTwips(b, left, top, 1335, 375);
    SetControlTag(b, QStringLiteral("@T,L,W"));
    return b;
}

// All links sit on one row, 5280 twips down, each sized to its own text.
LinkLabel* Link(QWidget* parent, const char* name, const QString& text, const QString& tip, int left)
{
    auto* l = new LinkLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(tip);
    l->adjustSize();
    l->move(TwipsToPixels(left), TwipsToPixels(5280));
    SetControlTag(l, QStringLiteral("@T,L"));
    return l;
}

} // namespace

QString ServerListPath()
{
    return AppFile(QStringLiteral("Server.lst"));
}

// The list reader is built with the group list's own caps, so it never decodes more names or
// characters than the list holds.
News::News(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_listReader(GroupList::MaxGroups, GroupList::MaxNameChars)
{
    setObjectName(QStringLiteral("News"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Brixantello Veduda Reader"));
    // The client and the list reader are the window's: its close stops their sockets and
    // timers with its own.
    m_client.setParent(this);
    m_listReader.setParent(this);
    Build();
    // Keys the window receives are routed to OnKey.
    m_keys = new FormKeys(this, [this](int key, Qt::KeyboardModifiers m) { OnKey(key, m); });
    // Load runs after Build because it sets up the widgets Build made.
    Load();
}

News::~News() = default;

void News::Build()
{
    resize(TwipsToPixels(9300), TwipsToPixels(5805));
    // The three pages share one rectangle; lblNav_Click shows one and hides the others.
    const QStringList captions = {QStringLiteral("Groups"), QStringLiteral("Massages"), QStringLiteral("Options")};
    for (int i = 0; i < 3; ++i) {
        Frm[i] = new QGroupBox(captions[i], this);
        Frm[i]->setObjectName(QStringLiteral("Frm%1").arg(i));
        PlaceTwips(Frm[i], 120, 0, 9015, 5175);
        SetControlTag(Frm[i], QStringLiteral("@T,L,W,H"));
    }

    QGroupBox* groups = Frm[0];
    List1 = new GroupList(groups);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setToolTip(QStringLiteral("List Of Groups"));
    PlaceTwips(List1, 120, 255, 7335, 4740);
    SetControlTag(List1, QStringLiteral("@T,L,W,H"));
    cmdLocal = Button(groups, "cmdLocal", QStringLiteral("Local List"), QStringLiteral("Load list from locak disk"), 7560, 360);
    cmdServerList = Button(groups, "cmdServerList", QStringLiteral("Server List"),
                           QStringLiteral("Load group list from new server (might take time!)"), 7545, 825);
    cmdSave = Button(groups, "cmdSave", QStringLiteral("Save List"), QStringLiteral("Save list to local disk"), 7560, 1320);
    cmdListGroup = Button(groups, "cmdListGroup", QStringLiteral("List Group"),
                          QStringLiteral("Get headers from selectd gGroup"), 7560, 1800);
    cmdAdd = Button(groups, "cmdAdd", QStringLiteral("Add Group"), QString(), 7560, 2520);
    cmdRemove = Button(groups, "cmdRemove", QStringLiteral("Remove Group"), QString(), 7560, 3000);

    QGroupBox* messages = Frm[1];
    FG = new FlexGrid(messages);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setToolTip(QStringLiteral("Click On Header To View Message"));
    PlaceTwips(FG, 120, 240, 8775, 2250);
    SetControlTag(FG, QStringLiteral("@T,L,W,H"));
    // The grid starts with the header row and one data row; column 0 is fixed.
    FG->setRows(2);
    FG->setCols(6);
    FG->setFixedRows(1);
    FG->setFixedCols(1);
    Split = new QFrame(messages);
    Split->setObjectName(QStringLiteral("Split"));
    Split->setAutoFillBackground(true);
    Split->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    Split->setCursor(Qt::SplitVCursor);
    PlaceTwips(Split, 120, 2490, 8715, 35);
    Split->setMinimumHeight(3);
    // The bar is kept at least 3 pixels tall, since 35 twips may round to fewer, and a thinner bar
    // is hard to grab.
    Split->resize(Split->width(), std::max(3, Split->height()));
    SetControlTypeName(Split, QStringLiteral("PictureBox"));
    SetControlTag(Split, QStringLiteral("@T,L,W,H"));
    // The filter turns the bar's mouse events into the Split_Mouse* drag.
    Split->installEventFilter(this);
    Text2 = new QPlainTextEdit(messages);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setToolTip(QStringLiteral("Message Body"));
    Text2->setReadOnly(true);
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The message pane starts right under the 35-twip bar and fills the page's rest.
    PlaceTwips(Text2, 120, 2505 + 35, 8775, 2535 - 35);
    SetControlTag(Text2, QStringLiteral("@T,L,W,H"));

    QGroupBox* options = Frm[2];
    Label1 = new QLabel(QStringLiteral("Enter News Server Name:"), options);
    Label1->setObjectName(QStringLiteral("Label1"));
    PlaceTwips(Label1, 120, 480, 2055, 255);
    FitText(Label1); // wider than its box at this platform's fonts
    SetControlTag(Label1, QStringLiteral("@T,L"));
    txtServer = new QLineEdit(options);
    txtServer->setObjectName(QStringLiteral("txtServer"));
    txtServer->setToolTip(QStringLiteral("Server Name"));
    PlaceTwips(txtServer, 2160, 480, 2535, 285);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), options);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdApply->setToolTip(QStringLiteral("Apply Changes"));
    cmdApply->setAutoDefault(false);
    PlaceTwips(cmdApply, 3840, 4560, 1215, 375);
    SetControlTag(cmdApply, QStringLiteral("@T,L"));

    cmdClose = Link(this, "cmdClose", QStringLiteral("Exit"), QStringLiteral("Exit Veduda Explorer (Alt X)"), 120);
    cmdConnect = Link(this, "cmdConnect", QStringLiteral("Connect"), QStringLiteral("Connect to news server (Alt C)"), 900);
    cmdDisconnect = Link(this, "cmdDisconnect", QStringLiteral("Disconnect"),
                         QStringLiteral("Disconnect from news server (Alt D)"), 1620);
    // Fonts wider than the design's would run the two links together: keep a gap.
    const int linkGap = TwipsToPixels(120);
    // For example, if Connect's right edge plus the gap passes 1620 twips, Disconnect is pushed
    // right to keep the gap.
    if (cmdDisconnect->x() < cmdConnect->geometry().right() + linkGap)
        cmdDisconnect->move(cmdConnect->geometry().right() + linkGap, cmdDisconnect->y());
    lblNav[0] = Link(this, "lblNav0", QStringLiteral("Groups"), QStringLiteral("List of groups (Alt G)"), 3900);
    lblNav[1] = Link(this, "lblNav1", QStringLiteral("Messages"), QStringLiteral("List of massages (Alt M)"), 4620);
    lblNav[2] = Link(this, "lblNav2", QStringLiteral("Options"), QStringLiteral("Setting (Alt O)"), 5580);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(StatusBar1);
    m_status->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(m_status, 1);
    PlaceStatusBar();

    connect(cmdLocal, &QPushButton::clicked, this, &News::cmdLocal_Click);
    connect(cmdServerList, &QPushButton::clicked, this, &News::cmdServerList_Click);
    connect(cmdSave, &QPushButton::clicked, this, &News::cmdSave_Click);
    connect(cmdListGroup, &QPushButton::clicked, this, &News::cmdListGroup_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &News::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &News::cmdRemove_Click);
    connect(cmdApply, &QPushButton::clicked, this, &News::cmdApply_Click);
    // Any change to the server field, typed or set by code, enables Apply.
    connect(txtServer, &QLineEdit::textChanged, this, [this] { cmdApply->setEnabled(true); });
    connect(List1, &GroupList::DblClick, this, &News::List1_DblClick);
    // The end of a sort is where a Local List's end message gets said.
    connect(List1, &GroupList::Sorted, this, &News::LocalListShown);
    connect(&m_listReader, &ServerListReader::Finished, this, &News::LocalListRead);
    connect(FG, &FlexGrid::Click, this, &News::FG_Click);
    // Enter reads the current row's article as a click does, so the keys alone can read one.
    connect(FG, &FlexGrid::KeyDown, this, [this](int keyCode, int) {
        // 0x0D is the Enter key code.
        if (keyCode == 0x0D)
            FG_Click();
    });
    connect(FG, &FlexGrid::DblClick, this, &News::FG_DblClick);
    connect(cmdClose, &LinkLabel::clicked, this, &News::cmdClose_Click);
    connect(cmdConnect, &LinkLabel::clicked, this, &News::cmdConnect_Click);
    connect(cmdDisconnect, &LinkLabel::clicked, this, &News::cmdDisconnect_Click);
    for (int i = 0; i < 3; ++i)
        connect(lblNav[i], &LinkLabel::clicked, this, [this, i] { lblNav_Click(i); });

    connect(&m_client, &NewsClient::StatusText, this, &News::SetStatus);
    connect(&m_client, &NewsClient::GroupsArrived, this, &News::AddGroups);
    // The list's end says "List Download"; a cut list says so after it.
    connect(&m_client, &NewsClient::ListFinished, this, [this] {
        // The exchange also clears the flag, so the full-list text is said once per list.
        if (std::exchange(m_groupsLeftOut, false))
            SetStatus(GroupList::FullText());
    });
    connect(&m_client, &NewsClient::HeaderRowReady, this, &News::AddHeaderRow);
    connect(&m_client, &NewsClient::BodyChanged, this, [this](const QString& text) {
        Text2->setPlainText(text);
    });
    connect(&m_client, &NewsClient::ConnectOffered, this, [this](bool offered) {
        cmdConnect->setEnabled(offered);
        cmdDisconnect->setEnabled(!offered);
    });
    // Only a connection enables the list buttons; losing it leaves them as they are.
    connect(&m_client, &NewsClient::ConnectedChanged, this, [this](bool connected) {
        if (!connected)
            return;
        for (QPushButton* b : {cmdListGroup, cmdServerList, cmdSave, cmdLocal})
            b->setEnabled(true);
    });
}

void News::Load()
{
    // Save, Apply and Disconnect start off, and List Group waits for a connection.
    cmdListGroup->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdApply->setEnabled(false);
    cmdDisconnect->setEnabled(false);
    m_client.Reset();
    m_dragY = -1;
    lblNav_Click(0);
    m_client.NewsHost = SettingText(QStringLiteral("NewsServer"));
    ResetHeaderGrid();
    // A list saved earlier is read at start.
    if (QFile::exists(ServerListPath()))
        cmdLocal_Click();
    // The resizer gets its form last. Until then resizeEvent skips scaling, so the build-time
    // resize moves nothing.
    m_resize.setSourceForm(this);
}

void News::PlaceStatusBar()
{
    const int h = TwipsToPixels(StatusBarTwips);
    StatusBar1->setGeometry(0, height() - h, width(), h);
}

void News::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Controls are not rescaled while the window is closing.
    if (!m_closing && m_resize.SourceForm())
        m_resize.ScaleControls();
    PlaceStatusBar();
}

void News::SetStatus(const QString& text)
{
    m_status->setText(text);
}

QString News::StatusText() const
{
    return m_status->text();
}

void News::OnKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool alt = modifiers & Qt::AltModifier;
    // Escape and Alt+X both close; every other shortcut needs Alt.
    if (key == Qt::Key_Escape || (alt && key == Qt::Key_X)) {
        cmdClose_Click();
        return;
    }
    if (!alt)
        return;
    switch (key) {
    case Qt::Key_G: lblNav_Click(0); break;
    case Qt::Key_M: lblNav_Click(1); break;
    case Qt::Key_O: lblNav_Click(2); break;
    case Qt::Key_C: cmdConnect_Click(); break;
    case Qt::Key_D: cmdDisconnect_Click(); break;
    default: break;
    }
}

void News::lblNav_Click(int index)
{
    // An index outside 0 to 2 changes nothing.
    if (index < 0 || index > 2)
        return;
    for (int i = 0; i < 3; ++i) {
        lblNav[i]->SetRed(false);
        Frm[i]->hide();
    }
    Frm[index]->show();
    lblNav[index]->SetRed(true);
    m_page = index;
    // The four list buttons show only on the Groups page.
    for (QPushButton* b : {cmdListGroup, cmdServerList, cmdSave, cmdLocal})
        b->setVisible(index == 0);
    // Opening Options shows the host in use. If it differs from the field, textChanged fires and
    // Apply is enabled.
    if (index == 2)
        txtServer->setText(m_client.NewsHost);
}

void News::cmdConnect_Click()
{
    // With no server set, the Options page is opened so one can be entered.
    if (m_client.Connect() == NewsClient::ConnectOutcome::NoServer)
        lblNav_Click(2);
}

void News::cmdDisconnect_Click()
{
    m_client.Disconnect();
}

void News::cmdServerList_Click()
{
    // The second button, No, is the default, so Enter declines the long download.
    const int answer = MsgBox(this, QStringLiteral("This action will load all groups from the server.\r\n"
                                             "It's might take time. We recommended using the local list instead.\r\n"
                                             "Are you sure that you want to use server list?"),
                              vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Load All Groups?"));
    if (answer != vbYes)
        return;
    // A new list starts with nothing yet reported as left out.
    m_groupsLeftOut = false;
    m_client.ServerList();
}

void News::List1_DblClick()
{
    // Double-click opens the group when connected, and empties the header grid in either case.
    const QString name = List1->SelectedText();
    if (m_client.NewsConnected) {
        if (m_client.OpenGroup(name))
            lblNav_Click(1);
    } else {
        SetStatus(QStringLiteral("You have to connect to the news server."));
    }
    ResetHeaderGrid();
}

void News::cmdListGroup_Click()
{
    if (!m_client.NewsConnected) {
        SetStatus(QStringLiteral("Must Connect to News Server"));
        return;
    }
    // Unlike a double-click, this leaves the grid's rows as they are.
    if (m_client.OpenGroup(List1->SelectedText()))
        lblNav_Click(1);
}

void News::FG_Click()
{
    // A row outside the grid does nothing. Row 0's ID cell holds "ID" and the hidden row 1 is
    // empty; ReadArticle ignores both, since it takes digits only.
    const int row = FG->Row();
    if (row < 0 || row >= FG->Rows())
        return;
    m_client.ReadArticle(FG->TextMatrix(row, 5));
}

void News::FG_DblClick()
{
    SortHeaderGrid(FG);
}

void SortHeaderGrid(FlexGrid* grid)
{
    // The toggle is shared with every grid of the program.
    const int order = GridSortOrder.ToText() == QLatin1String("1") ? 2 : 1;
    GridSortOrder = Variant(order);
    grid->setSort(order);
}

void News::ResetHeaderGrid()
{
    FG->Clear();
    FG->setRows(2);
    FG->setCols(6);
    SetColumnHeaders(FG, {QString(), QStringLiteral("Subject"), QStringLiteral("Date"), QStringLiteral("From"),
                          QStringLiteral("Lines"), QStringLiteral("ID")});
    // The ID column's width of 0 hides it, while it still holds the number FG_Click reads.
    SetColumnWidths(FG, {3, 58, 15, 15, 8, 0});
    // Entry 0 is not applied; the loop sets columns 1 to 5 only.
    const int alignments[6] = {-1, 1, 1, 1, 4, 4};
    for (int c = 1; c < 6; ++c)
        FG->setColAlignment(c, alignments[c]);
    // Row 1 stays as an empty row of height 0, and article rows are appended after it.
    FG->setRowHeight(1, 0);
}

void News::AddHeaderRow(const QStringList& cells)
{
    // Rows go at the end. Cells past the sixth are ignored, and missing ones stay empty.
    const int row = FG->Rows();
    FG->setRows(row + 1);
    for (int c = 0; c < 6 && c < cells.size(); ++c)
        FG->setTextMatrix(row, c, cells[c]);
}

void News::AddGroups(const QStringList& names)
{
    // A positive count is taken to mean names that did not fit; the flag lets ListFinished repeat
    // that at the list's end.
    if (List1->AddNames(names) > 0) {
        m_groupsLeftOut = true;
        SetStatus(GroupList::FullText());
    }
}

void News::cmdAdd_Click()
{
    const QString name = InputBox(this, QStringLiteral("Inset new Group"), QStringLiteral("Add Group"));
    // An empty answer, as on cancel, adds nothing.
    if (name.isEmpty())
        return;
    if (!NewsClient::ValidGroupName(name)) {
        SetStatus(NewsClient::InvalidGroupNameText());
        return;
    }
    // The name goes through AddGroups, so a full list is reported as for server names.
    AddGroups({name});
    cmdSave->setEnabled(true);
}

void News::cmdRemove_Click()
{
    if (List1->SelectedText().isEmpty())
        return;
    List1->RemoveSelected();
    cmdSave->setEnabled(true);
}

void News::cmdSave_Click()
{
    if (m_client.NewsConnected && m_client.NewsState == QLatin1String("LIST")) {
        SetStatus(QStringLiteral("Can Not save List Until, Server Lists Ends"));
    } else if (m_listReader.Reading() || List1->Sorting()) {
        // Names are still coming into the list: saving now would leave them out of the file.
        SetStatus(QStringLiteral("The list is still being filled; save it once it is complete"));
        return;
    } else {
        QString text;
        for (const QString& name : List1->Names())
            text += name + QStringLiteral("\r\n");
        // The error starts at Failed in case the writer sets none.
        FileWriteError error = FileWriteError::Failed;
        // The file is written whole or not at all. Only success reaches the line that disables
        // Save.
        if (!WriteAnsiFileAtomic(ServerListPath(), text, &error)) {
            // The list is not on the disk: Save stays there for another try.
            SetStatus(QStringLiteral("Could not write Server.lst: ") + FileWriteErrorText(error, ServerListPath()));
            return;
        }
    }
    cmdSave->setEnabled(false);
}

void News::cmdLocal_Click()
{
    // The file is read a slice at a time and only what the list can hold is decoded: a
    // damaged file of millions of names costs no more than a full list, and the window
    // answers meanwhile.
    switch (m_listReader.Read(ServerListPath(), MaxServerListBytes)) {
    // No file: nothing is said, and the list shown stays.
    case ServerListReader::Start::NotOpened:
        return;
    case ServerListReader::Start::TooLarge:
        SetStatus(QStringLiteral("Server.lst is too large to read"));
        return;
    case ServerListReader::Start::Reading:
        break;
    }
    // The list is cleared only once reading has begun, so a file too large or missing leaves the
    // current names. An older end message is dropped.
    m_localListEnd.reset();
    SetStatus(QStringLiteral("Getting list from file"));
    List1->Clear();
}

void News::LocalListRead()
{
    ServerListRead read = m_listReader.Take();
    // The list counts as cut when it refused names or the reader left some out. For example, 3
    // refused names and no cut give "Finished getting list. 3 names … left out."
    const bool cut = List1->AddNames(std::move(read.names)) > 0 || read.leftOut > 0;
    QStringList leftOut;
    if (read.refused > 0)
        leftOut << QStringLiteral("%1 names too long or with blanks or control characters left out").arg(read.refused);
    if (cut)
        leftOut << GroupList::FullText();
    m_localListEnd = leftOut.isEmpty() ? QStringLiteral("Finished getting list.")
                                       : QStringLiteral("Finished getting list. ") + leftOut.join(QStringLiteral("; "))
                                             + QLatin1Char('.');
    // The end is said once the names are in order and shown.
    if (!List1->Sorting())
        LocalListShown();
}

void News::LocalListShown()
{
    // A sort that did not come from Local List has no message waiting and says nothing.
    if (!m_localListEnd)
        return;
    // The message is taken out as it is said, so each list ends with one beep.
    SetStatus(*std::exchange(m_localListEnd, std::nullopt));
    QApplication::beep();
}

void News::cmdApply_Click()
{
    // The reader connects to the server the settings file holds: a name the file refuses is
    // not taken, and the field shows the stored one again.
    const QString server = txtServer->text();
    // A refused name returns false, and the callback puts the stored name back and disables Apply.
    if (!StoreUserSetting(QStringLiteral("NewsServer"), server, QStringLiteral("the news server"), [this] {
            txtServer->setText(SettingText(QStringLiteral("NewsServer")));
            cmdApply->setEnabled(false);
        }))
        return;
    // The new host is used at the next Connect; a connection already open stays as it is.
    m_client.NewsHost = server;
    lblNav_Click(0);
    cmdApply->setEnabled(false);
}

void News::closeEvent(QCloseEvent* event)
{
    // A list still being read or sorted ends with the window, untold; so does the
    // connection, whichever way the window was closed (a handler may hold it a while).
    m_client.Disconnect();
    m_listReader.Stop();
    List1->StopSorting();
    m_localListEnd.reset();
    QWidget::closeEvent(event);
}

void News::cmdClose_Click()
{
    // DoEvents below can bring a second Exit or Escape; the flag makes it do nothing.
    if (m_closing)
        return;
    m_closing = true;
    // The reader goes: a reopen while it says goodbye and rolls up opens a new one.
    MarkLeaving(this);
    // The guarded pointer shows whether the window was deleted while events ran.
    QPointer<News> self(this);
    m_client.Disconnect();
    DoEvents();
    // If the window is gone or RollUp returns false, it is not closed here.
    if (Gone(self) || !RollUp(this))
        return;
    close();
    DoEvents();
}

bool News::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Split) {
        // Only mouse events are cast: the splitter also receives other events.
        auto* mouse = dynamic_cast<QMouseEvent*>(event);
        if (!mouse)
            return QWidget::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Any button but the left is passed as 2, which ends a drag under way.
            Split_MouseDown(mouse->button() == Qt::LeftButton ? 1 : 2, PixelsToTwips(mouse->position().y()));
            return true;
        case QEvent::MouseMove:
            Split_MouseMove(PixelsToTwips(mouse->position().y()));
            return true;
        case QEvent::MouseButtonRelease:
            Split_MouseUp();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void News::Split_MouseDown(int button, int y)
{
    if (button != 1) {
        if (m_dragY >= 0)
            Split_MouseUp();
        m_dragY = -1;
        return;
    }
    Split->setStyleSheet(QStringLiteral("background-color: black;"));
    m_dragY = y;
}

void News::Split_MouseMove(int y)
{
    if (m_dragY < 0 || y == m_dragY)
        return;
    // y is the pointer's offset from the bar's top, so the bar moves down by that offset, keeping
    // its left, width and height.
    MoveTwips(Split, TwipsLeft(FG), TwipsTop(Split) + y, TwipsWidth(Text2), TwipsHeight(Split));
    m_dragY = y;
}

void News::Split_MouseUp()
{
    m_dragY = -1;
    Split->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    const int pageHeight = TwipsHeight(Frm[1]);
    int top = TwipsTop(Split);
    // The bar is kept at least 400 twips down: a drop at 200 lands at 400.
    if (top < 400)
        top = 400;
    if (top > pageHeight)
        top = pageHeight - 400;
    SetTwipsTop(Split, top);
    SetTwipsTop(Text2, top + 30);
    // No room left below the bar: the pane keeps its height.
    if (pageHeight - 100 - top > 0)
        SetTwipsHeight(Text2, pageHeight - 100 - top);
    // The grid starts 240 twips down, so its bottom ends just above the bar: a bar at 2490 gives a
    // grid 2260 twips high.
    SetTwipsHeight(FG, top - 230);
}

News* NewsWindow(bool create)
{
    // With create set, the open window is reused or a new one made and tracked in g_window.
    return create ? OpenOrNew(g_window, [] { return new News; }) : OpenOne(g_window);
}
