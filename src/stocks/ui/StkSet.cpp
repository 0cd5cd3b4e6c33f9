// The groups dialog's controls and handlers.
#include "stocks/ui/StkSet.h"

#include "stocks/SetNames.h"
#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/ui/ActionLabel.h"

#include "core/MainHost.h"
#include "core/mdlRegistry.h"
#include "core/settings/SettingsChange.h"
#include "core/SharedState.h"
#include "core/ui/Effects.h"
#include "core/ui/FitText.h"
#include "core/ui/ProgramImages.h"
#include "platform/controls/Twips.h"
#include "platform/events/ClosingWindows.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/OneWindow.h"
#include "platform/Hosts.h"
#include "platform/MsgBox.h"
#include "platform/runtime/Format.h"
#include "platform/Shell.h"
#include "platform/SymbolPath.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace {

// Grey, centred caption positioned in twips. Plain text, so a caption is never read as rich text.
QLabel *GreyLabel(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setStyleSheet(QStringLiteral("color: grey;"));
    MoveTwips(l, left, top, width, height);
    return l;
}

// Every button is 300 twips high; only its position and width vary.
QPushButton *Button(QWidget *parent, const QString &name, const QString &text, int left, int top, int width)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    MoveTwips(b, left, top, width, 300);
    return b;
}

// Copies the texts in list order, which is the order UpdateINI writes the stocks in; an empty list
// gives an empty result.
QStringList ListItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Gives the first row of Stocks whose Symbol matches, searching all StockRows. An empty symbol
// always gives StockNotFound, even if some rows have an empty Symbol.
int RowOfSymbol(const QString &symbol)
{
    for (int i = 0; i < StockRows; ++i)
        if (!symbol.isEmpty() && Stocks[size_t(i)].Symbol == symbol)
            return i;
    return StockNotFound;
}

} // namespace

StkSet::StkSet(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("StkSet"));
    // Shows only a title bar, so the dialog is closed through its own buttons or Esc, and both
    // reach cmdCancel_Click or cmdOK_Click.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("StkSet { background: white; }"));
    SetTwipsWidth(this, 7440);
    SetTwipsHeight(this, 3240);

    Pic = new QLabel(this);
    Pic->setObjectName(QStringLiteral("Pic"));
    MoveTwips(Pic, 0, 0, 2040, 3270);
    Pic->setPixmap(LoadResPicture(QStringLiteral("INVESTOR")));

    // The lbl1 indices do not run top to bottom: 4 heads the set list, 0 the stock list, and 3, 1
    // and 2 the alert captions.
    lbl1[4] = GreyLabel(this, QStringLiteral("Stock Groups (Double Click To Edit)"), 2160, 120, 1935, 375);
    lbl1[4]->setWordWrap(true);
    lstSets = new QListWidget(this);
    lstSets->setObjectName(QStringLiteral("lstSets"));
    lstSets->setToolTip(QStringLiteral("Stock Groups (Double Click To Change Group Name)"));
    MoveTwips(lstSets, 2160, 600, 1935, 2175);
    lbl1[0] = GreyLabel(this, QStringLiteral("Stocks List"), 4320, 240, 1215, 255);
    lstStk = new QListWidget(this);
    lstStk->setObjectName(QStringLiteral("lstStk"));
    lstStk->setToolTip(QStringLiteral("Stocks"));
    MoveTwips(lstStk, 4320, 600, 1215, 2175);
    lbl1[3] = GreyLabel(this, QStringLiteral("Alerts"), 5760, 240, 1575, 255);
    lbl1[1] = GreyLabel(this, QStringLiteral("Low"), 5760, 360, 735, 255);
    lbl1[2] = GreyLabel(this, QStringLiteral("High"), 6600, 360, 735, 255);
    // A font taller than the design's would set "Alerts" over "Low" and "High": it stands
    // one text line above them.
    lbl1[3]->move(lbl1[3]->x(), std::max(0, lbl1[1]->y() - lbl1[3]->fontMetrics().height()));
    // Index 0 is the low alert and 1 the high alert. The same order holds for txtAlert and for the
    // first and second halves of m_typedAlerts.
    const char *alertTips[2] = {"Select Stock Symbol In The Symbol List And Enter Low Price Alert",
                                "Select Stock Symbol In The Symbol List And Enter High Price Alert"};
    for (int i = 0; i < 2; ++i) {
        txtAlert[i] = new QLineEdit(this);
        txtAlert[i]->setObjectName(QStringLiteral("txtAlert%1").arg(i));
        txtAlert[i]->setToolTip(QString::fromLatin1(alertTips[i]));
        MoveTwips(txtAlert[i], i == 0 ? 5760 : 6600, 600, 735, 285);
        // textChanged also fires for setText and clear from code. txtAlert_Change ignores those
        // through m_filling, so only typing counts as an edit.
        connect(txtAlert[i], &QLineEdit::textChanged, this, [this, i] { txtAlert_Change(i); });
    }
    // The array order is the index lblAction_Click switches on: 0 add, 1 remove, 2 find, 3 rename.
    // All four sit at x 5760, with top and width in twips.
    const struct
    {
        const char *caption, *tip;
        int top, width;
    } actions[4] = {{"Add Stock", "Click To Add New Stock To Selected Group", 1080, 1275},
                    {"Remove Stock", "Select Stock Symbol In The Symbol List And Click To Remove Select Stock", 1320, 1455},
                    {"Find Stock Symbol", "Click To Find Stock Symbol", 2520, 1635},
                    {"Rename Stock", "", 1800, 1455}};
    for (int i = 0; i < 4; ++i) {
        lblAction[i] = new ActionLabel(QString::fromLatin1(actions[i].caption), this);
        lblAction[i]->setObjectName(QStringLiteral("lblAction%1").arg(i));
        lblAction[i]->setToolTip(QString::fromLatin1(actions[i].tip));
        MoveTwips(lblAction[i], 5760, actions[i].top, actions[i].width, 315);
        ActionLabel *label = lblAction[i];
        // Hovering turns every other label blue and this one red. A label that is already red
        // returns early, so repeated hover signals do not restyle anything.
        connect(label, &ActionLabel::hovered, this, [this, label] {
            if (label->look() == ActionLabel::Look::Red)
                return;
            Make_lblAction_Blue();
            label->setLook(ActionLabel::Look::Red);
        });
        connect(label, &ActionLabel::pressed, this, [this, label] {
            Make_lblAction_Blue();
            label->setLook(ActionLabel::Look::Green);
        });
        // Releasing returns all labels to blue, whether or not the release becomes a click.
        connect(label, &ActionLabel::released, this, &StkSet::Make_lblAction_Blue);
        connect(label, &ActionLabel::clicked, this, [this, i] { lblAction_Click(i); });
    }
    // Mouse tracking delivers mouseMoveEvent without a held button, so moving over the background
    // resets a red label.
    setMouseTracking(true);

    cmdOK = Button(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), 2160, 2880, 855);
    // As the default button, OK is triggered by Enter typed in an alert box.
    cmdOK->setDefault(true);
    cmdCancel = Button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3240, 2880, 855);
    cmdApply = Button(this, QStringLiteral("cmdApply"), QStringLiteral("Apply"), 4320, 2880, 855);
    cmdHelp = Button(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), 6360, 2880, 975);
    connect(cmdOK, &QPushButton::clicked, this, &StkSet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &StkSet::cmdCancel_Click);
    connect(cmdApply, &QPushButton::clicked, this, &StkSet::cmdApply_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &StkSet::cmdHelp_Click);

    // Changes from code (clear, SelectSetRow) also emit currentRowChanged. m_filling marks them,
    // so only a user's choice runs lstSets_Click.
    connect(lstSets, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            lstSets_Click();
    });
    connect(lstSets, &QListWidget::itemDoubleClicked, this, &StkSet::lstSets_DblClick);
    connect(lstStk, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            lstStk_Click();
    });
    connect(lstStk, &QListWidget::itemDoubleClicked, this, &StkSet::lstStk_DblClick);

    FitCaptions(this);

    // Opens on set 0, unless an update run is busy: then the set stays as it is.
    m_setAtOpen = CurrentSet;
    // Must run after m_setAtOpen is taken, because LoadSets goes through lstSets_Click, which
    // overwrites CurrentSet with the row it shows.
    LoadSets();
}

// Only labels that are not already blue are restyled, so the many mouse-move calls cost little.
void StkSet::Make_lblAction_Blue()
{
    for (ActionLabel *l : lblAction)
        if (l->look() != ActionLabel::Look::Blue)
            l->setLook(ActionLabel::Look::Blue);
}

void StkSet::LoadSets()
{
    m_filling = true;
    lstSets->clear();
    for (int n = 0; n < SetCount; ++n)
        lstSets->addItem(SetName(n));
    m_filling = false;
    // Picks the row to show. The set shown before a reload (after a rename) comes first; otherwise
    // the current set if an update is busy, else row 0. For example, renaming set 2 while it is
    // shown brings row 2 back.
    const int row = m_shownSet >= 0 ? m_shownSet : (IsUpdateRunBusy() ? CurrentSet : 0);
    m_shownSet = -1;  // the set is read again from its file
    SelectSetRow(row);
    // Called directly because SelectSetRow suppresses the signal. With m_shownSet at -1,
    // lstSets_Click neither asks to save nor refuses.
    lstSets_Click();
    cmdApply->setEnabled(false);
}

// Appends to lstStk without clearing it; lstSets_Click clears it first. Only symbols accepted by
// IsUsedSymbol are listed, so list row i need not be Stocks row i, and stocks are matched by
// symbol elsewhere.
void StkSet::LoadData()
{
    ReadStocks();
    m_filling = true;
    for (const StockRecord &s : Stocks)
        if (IsUsedSymbol(s.Symbol))
            lstStk->addItem(s.Symbol);
    m_filling = false;
}

// Moves the selection without running lstSets_Click. It is used to undo a refused set change and
// to place the row in LoadSets.
void StkSet::SelectSetRow(int row)
{
    m_filling = true;
    lstSets->setCurrentRow(row);
    m_filling = false;
}

// Returns true after telling the user when an update run is busy. For example, `what` "changed"
// reads "cannot be changed while an update is running".
bool StkSet::RefuseWhileUpdating(const QString &what)
{
    if (!IsUpdateRunBusy())
        return false;
    MsgBox(this, QStringLiteral("The stocks of a set cannot be ") + what +
               QStringLiteral(" while an update is running.\r\nPlease wait until it ends, or stop it."),
           vbInformation, QStringLiteral("Update running"));
    return true;
}

// Returns true when there are no edits, on No (the edits are dropped), and on Yes after writing.
// Only Cancel returns false and keeps the user on the shown set.
bool StkSet::MayLeaveSet()
{
    if (!m_edited)
        return true;
    const int answer = MsgBox(this, QStringLiteral("Save the changes to ") + SetName(m_shownSet) + QStringLiteral("?"),
                              vbYesNoCancel + vbQuestion, QStringLiteral("Unsaved changes"));
    if (answer == vbCancel)
        return false;
    if (answer == vbYes)
        UpdateINI();
    return true;
}

void StkSet::lstSets_Click()
{
    const int row = lstSets->currentRow();
    if (row < 0)
        return;
    // Leaving a shown set needs an idle update run and the user's consent. A refusal quietly puts
    // the old row back.
    if (m_shownSet >= 0 && row != m_shownSet) {
        if (RefuseWhileUpdating(QStringLiteral("changed")) || !MayLeaveSet()) {
            SelectSetRow(m_shownSet);
            return;
        }
    }
    lblAction[0]->setEnabled(true);
    lblAction[1]->setEnabled(true);
    // The global CurrentSet follows the selection here, which is why Cancel has to restore
    // m_setAtOpen.
    CurrentSet = row;
    m_shownSet = row;
    // Clearing under m_filling keeps these resets from counting as edits.
    m_filling = true;
    lstStk->clear();
    txtAlert[0]->clear();
    txtAlert[1]->clear();
    m_filling = false;
    m_typedAlerts.clear();
    m_alertsTyped = false;
    m_selectedSymbol.clear();
    SelectedRow = 0;
    LoadData();
    // Cleared after LoadData so that filling the list is not taken as a change.
    m_edited = false;
    cmdApply->setEnabled(false);
}

// Renaming goes through LoadSets, which re-reads the set and would lose unsaved edits, so
// MayLeaveSet asks first. An empty name, as from cancelling the box, does nothing.
void StkSet::lstSets_DblClick()
{
    const int row = lstSets->currentRow();
    if (row < 0)
        return;
    const QString name = InputBox(this, QStringLiteral("Enter New Name For This Set"), QStringLiteral("New Set Name"),
                                  lstSets->item(row)->text());
    if (name.isEmpty() || !MayLeaveSet())
        return;
    SettingsChange change;
    RenameSet(row, name, change);
    change.SayIfRefused();
    m_edited = false;
    LoadSets();
    // The main window names its set in the status bar, the tree and the set menu: a rename
    // of that set shows there at once.
    if (row == m_setAtOpen) {
        if (MainHost *host = Host())
            host->SetPanelText(1, SetName(row));
        if (Hooks().RecaptionStocksRoot)
            Hooks().RecaptionStocksRoot();
        if (Hooks().LoadSets)
            Hooks().LoadSets();
    }
}

// Stores the boxes' texts under the selected symbol only when they were typed since it was
// selected. The flag is cleared either way, so the same text is not stored twice.
void StkSet::KeepTypedAlerts()
{
    if (m_alertsTyped && !m_selectedSymbol.isEmpty())
        m_typedAlerts[m_selectedSymbol] = {txtAlert[0]->text(), txtAlert[1]->text()};
    m_alertsTyped = false;
}

// Stashes the previous stock's typed alerts before showing this one's. Typed values win, then the
// stored alerts found by symbol, else "0". For example, a newly added XYZ shows 0 and 0.
void StkSet::lstStk_Click()
{
    const int row = lstStk->currentRow();
    if (row < 0)
        return;
    KeepTypedAlerts();
    SelectedRow = row;
    m_selectedSymbol = lstStk->item(row)->text();
    QString low = QStringLiteral("0"), high = QStringLiteral("0");
    if (m_typedAlerts.contains(m_selectedSymbol)) {
        low = m_typedAlerts[m_selectedSymbol].first;
        high = m_typedAlerts[m_selectedSymbol].second;
    } else if (const int r = RowOfSymbol(m_selectedSymbol); r != StockNotFound) {
        low = GeneralTextSingle(Stocks[size_t(r)].LowAlert);
        high = GeneralTextSingle(Stocks[size_t(r)].HighAlert);
    }
    m_filling = true;
    txtAlert[0]->setText(low);
    txtAlert[1]->setText(high);
    m_filling = false;
}

// An empty box is allowed. Non-numeric text is cleared, and that clear re-enters here with empty
// text, which is accepted.
void StkSet::txtAlert_Change(int index)
{
    if (m_filling)
        return;
    MarkEdited();
    m_alertsTyped = true;
    const QString text = txtAlert[index]->text();
    if (!text.isEmpty() && !IsNumeric(text)) {
        MsgBox(this, QStringLiteral("Please type numbers."), vbInformation, QStringLiteral("Numbers only"));
        txtAlert[index]->clear();
        txtAlert[index]->setFocus();
    }
}

void StkSet::MarkEdited()
{
    m_edited = true;
    cmdApply->setEnabled(true);
}

// The text is trimmed and upper-cased before the checks, so " ibm " becomes "IBM". ignoreRow lets
// a rename keep its own row without being taken as a duplicate; -1 checks every row.
QString StkSet::AskSymbol(const QString &prompt, const QString &title, const QString &defaultText, int ignoreRow)
{
    const QString symbol = InputBox(this, prompt, title, defaultText).trimmed().toUpper();
    if (symbol.isEmpty())
        return {};
    if (!IsSafeSymbol(symbol)) {
        MsgBox(this,
               QStringLiteral("A stock symbol has 1 to 12 characters, each a letter A\u2013Z, a digit 0\u20139 "
                              "or one of . ^ = -, and at least one of them a letter or a digit."),
               vbInformation, QStringLiteral("Invalid stock symbol"));
        return {};
    }
    const QStringList items = ListItems(lstStk);
    for (int i = 0; i < items.size(); ++i)
        if (i != ignoreRow && items[i] == symbol) {
            MsgBox(this, QStringLiteral("You already have this symbol, Please try again"), vbInformation,
                   QStringLiteral("Duplicate stock symbol"));
            return {};
        }
    return symbol;
}

void StkSet::lstStk_DblClick()
{
    lblAction_Click(3);
}

void StkSet::lblAction_Click(int index)
{
    switch (index) {
    case 0: {
        // The limit is StockRows, the number of rows UpdateINI can write.
        if (lstStk->count() >= StockRows) {
            MsgBox(this, QStringLiteral("A set holds at most 201 stocks."), vbInformation, QStringLiteral("Set full"));
            return;
        }
        const QString symbol = AskSymbol(QStringLiteral("Type Stock Symbol"), QStringLiteral("Stock Symbol"), {}, -1);
        if (symbol.isEmpty())
            return;
        // The new symbol goes to the end of the list; Stocks is untouched until UpdateINI.
        lstStk->addItem(symbol);
        MarkEdited();
        break;
    }
    case 1: {
        const int row = lstStk->currentRow();
        if (row >= 0) {
            // Drops the removed symbol's typed alerts, so they are not written if the same symbol
            // is added again. Removing with nothing selected still marks the set edited.
            m_typedAlerts.remove(lstStk->item(row)->text());
            m_filling = true;
            delete lstStk->takeItem(row);
            lstStk->setCurrentRow(-1);
            txtAlert[0]->clear();
            txtAlert[1]->clear();
            m_filling = false;
            m_selectedSymbol.clear();
            m_alertsTyped = false;
        }
        MarkEdited();
        break;
    }
    case 2: {
        const QString company = InputBox(this, QStringLiteral("Insert a company name or any part of it."),
                                         QStringLiteral("Finding Symbol"));
        // Cancelling the box, which gives an empty name, opens nothing.
        if (company.isEmpty())
            return;
        // The name goes into the query percent-encoded, so it cannot change the address.
        ShellOpenOrSay(HostUrlText(Host::SymbolLookup, QStringLiteral("/l?s=") +
                                                           QString::fromLatin1(QUrl::toPercentEncoding(company))));
        break;
    }
    case 3: {
        const int row = lstStk->currentRow();
        if (row < 0)
            return;
        const QString old = lstStk->item(row)->text();
        const QString symbol = AskSymbol(QStringLiteral("Enter New Name For This Symbol"),
                                         QStringLiteral("New Stock Symbol"), old, row);
        if (symbol.isEmpty() || symbol == old)
            return;
        // The old symbol's typed alerts are dropped. m_selectedSymbol follows the rename, so
        // KeepTypedAlerts later files the boxes under the new symbol.
        m_typedAlerts.remove(old);
        lstStk->item(row)->setText(symbol);
        if (m_selectedSymbol == old)
            m_selectedSymbol = symbol;
        MarkEdited();
        break;
    }
    default:
        break;
    }
}

// Rebuilds Stocks in list order. The carried flags let each old row be copied at most once. For
// example, Stocks [A,B,C] and list [C,A,D] give [C's record, A's record, D empty]; B is dropped.
// Typed alerts are then applied by symbol, skipping symbols no longer listed, and list entries
// beyond StockRows are ignored.
bool StkSet::UpdateINI()
{
    KeepTypedAlerts();
    const QStringList items = ListItems(lstStk);
    std::array<StockRecord, StockRows> next{};
    std::array<bool, StockRows> carried{};
    for (int i = 0; i < items.size() && i < StockRows; ++i) {
        int from = StockNotFound;
        for (int j = 0; j < StockRows && from == StockNotFound; ++j)
            if (!carried[size_t(j)] && Stocks[size_t(j)].Symbol == items[i])
                from = j;
        if (from != StockNotFound) {
            next[size_t(i)] = Stocks[size_t(from)];
            carried[size_t(from)] = true;
        } else {
            next[size_t(i)].Symbol = items[i];
        }
    }
    Stocks = next;
    for (auto it = m_typedAlerts.cbegin(); it != m_typedAlerts.cend(); ++it) {
        const int row = RowOfSymbol(it.key());
        if (row == StockNotFound)
            continue;
        StoreAlert(Stocks[size_t(row)].LowAlert, it.value().first);
        StoreAlert(Stocks[size_t(row)].HighAlert, it.value().second);
    }
    if (!StoreStocks(QStringLiteral("The set keeps the stocks it had; your changes stay in this window.")))
        return false;
    // On failure m_edited stays set, so leaving the set still asks to save.
    m_edited = false;
    return true;
}

void StkSet::cmdOK_Click()
{
    if (RefuseWhileUpdating(QStringLiteral("written")))
        return;
    if (!UpdateINI())
        return;  // the dialog stays, with the changes the file did not take
    // Stored, the dialog goes and takes nothing more: the set switch below yields before its
    // roll-up.
    MarkLeaving(this);
    // The main window switches its set, which may yield: the dialog may be gone after.
    QPointer<StkSet> self(this);
    if (Hooks().SelectSet)
        Hooks().SelectSet(CurrentSet);
    // SelectSet may yield to the event loop, so the dialog may already be deleted; self becomes
    // null in that case.
    if (Gone(self))
        return;
    DoEvents();
    if (Gone(self) || !RollWindow(this, 25))
        return;
    // Closes only after a successful roll-up. The main window's set list is reloaded once the
    // dialog is gone.
    done(QDialog::Accepted);
    DoEvents();
    if (Hooks().LoadSets)
        Hooks().LoadSets();
}

void StkSet::cmdApply_Click()
{
    if (RefuseWhileUpdating(QStringLiteral("written")))
        return;
    // Disabled while writing and enabled again only on failure, so the user can retry. The dialog
    // stays open either way.
    cmdApply->setEnabled(false);
    if (!UpdateINI())
        cmdApply->setEnabled(true);
}

void StkSet::cmdCancel_Click()
{
    // The dialog goes and takes nothing more: an OK, Apply or second Cancel while it rolls up
    // finds it leaving, whatever route it comes by.
    MarkLeaving(this);
    // The main window still shows the set it had: make it the current one again.
    if (CurrentSet != m_setAtOpen && !IsUpdateRunBusy()) {
        // The set is restored only when it moved and no update run is busy. ReadStocks then
        // reloads Stocks after the switch.
        CurrentSet = m_setAtOpen;
        ReadStocks();
    }
    if (!RollWindow(this, 25))
        return;
    done(QDialog::Rejected);
}

void StkSet::reject()
{
    // Esc and other rejects take the same route as Cancel, so the set restore and roll-up still
    // happen.
    cmdCancel_Click();
}

void StkSet::mouseMoveEvent(QMouseEvent *e)
{
    // Moving over the background, away from every label, returns a red or green label to blue.
    Make_lblAction_Blue();
    QDialog::mouseMoveEvent(e);
}

void StkSet::cmdHelp_Click()
{
    // Nothing happens when no help hook is set.
    if (Hooks().ShowHelpTopic)
        Hooks().ShowHelpTopic(1006);
}

StkSet *ShowGroupsDialog()
{
    // The QPointer becomes null when the dialog is deleted (WA_DeleteOnClose), so a later call
    // builds a fresh dialog; otherwise the open one is brought forward.
    static QPointer<StkSet> open;
    StkSet *dialog = OpenOrNew(open, [] {
        auto *made = new StkSet(MainWindowWidget());
        made->setAttribute(Qt::WA_DeleteOnClose);
        if (QWidget *main = MainWindowWidget())
            made->move(main->geometry().center() - made->rect().center());
        made->show();
        return made;
    });
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}
