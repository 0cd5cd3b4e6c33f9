// The stock properties window.
#include "stocks/ui/Properties.h"

#include "stocks/Stock.h"
#include "stocks/StocksHooks.h"
#include "stocks/ui/DialogPlacement.h"

#include "core/FileNotSaved.h"
#include "core/settings/DialogFont.h"
#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "core/ui/Effects.h"
#include "core/ui/FitText.h"
#include "core/ui/ProgramImages.h"
#include "platform/controls/Twips.h"
#include "platform/events/DoEvents.h"
#include "platform/events/HandlerStack.h"
#include "platform/MsgBox.h"
#include "platform/runtime/Format.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

// PropertiesWidth and PropertiesHeight hold the full size, measured when a window is first shown.
// They are shared by every properties window, and ToggleRollUp compares the current width against
// them to tell a rolled window from an unrolled one.
int PropertiesWidth = 0;
int PropertiesHeight = 0;

namespace {

// Index i here is also index i of DataTexts and of lblData. Index 2 is the percent change that
// ShowChangePicture reads, and 17 is the industry.
const char *const DataCaptions[18] = {"Last Sale:", "Change:", "% Change:", "Volume:", "Today's High:",
                                      "Today's Low:", "Bid:", "Ask:", "Last Trade Size:", "Open:",
                                      "Previous Close:", "52 Week High :", "52 Week Low:", "EPS:", "P/E Ratio:",
                                      "Dividend Per Share:", "Exchange:", "Industry:"};

// A display setting as read: only the number 1 switches it on; a hand-edited text that is
// not a number counts as off.
bool SwitchedOn(const Variant &flag)
{
    // For example, 1 switches the setting on, while 2, an empty value or a word leaves it off.
    return flag.IsNumeric() && !flag.IsEmpty() && flag.ToDouble() == 1;
}

// A price as the strip shows it: converted from a fraction when fractions are switched on.
QString PriceText(const QString &stored)
{
    return SwitchedOn(FractionsFlag) ? FormatP(stored, false) : stored;
}

QString VolumeText(const QString &stored)
{
    return SwitchedOn(VolumeFlag) ? Format(ToNumber(Variant(stored)), QStringLiteral("#,##;")) : stored;
}

QStringList DataTexts(const StockRecord &s)
{
    // The order must follow DataCaptions. Fraction conversion applies only to the price fields;
    // the percent change, trade size, 52-week values and ratios are shown as stored.
    return {PriceText(s.LastSale), PriceText(s.DChange), s.PChange, VolumeText(s.Volume), PriceText(s.TodayHigh),
            PriceText(s.TodayLow), PriceText(s.Bid), PriceText(s.Ask), s.LTS, PriceText(s.Opens),
            PriceText(s.PreClose), s.High52, s.Low52, s.EPS, s.PE, s.DPS, s.Exchange, s.Industry};
}

QLabel *PlainLabel(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    MoveTwips(l, left, top, width, height);
    return l;
}

// AlertsKept is the sentence passed to the "File not read" and "File not saved" boxes to say what
// stays.
const QString AlertsKept = QStringLiteral("The stock keeps the alerts it had; the ones you typed stay in this window.");

int RowOfSymbol(const std::array<StockRecord, StockRows> &table, const QString &symbol)
{
    // The first match in all 201 rows wins. An empty symbol matches no row, so it ends in
    // StockNotFound after the full scan.
    for (int i = 0; i < StockRows; ++i)
        if (!symbol.isEmpty() && table[size_t(i)].Symbol == symbol)
            return i;
    return StockNotFound;
}

} // namespace

Properties::Properties(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetTwipsWidth(this, 6750);
    SetTwipsHeight(this, 4695);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Click To Minimize / Restore"));
    MoveTwips(Command1, 0, 0, 6735, 135);

    frm = new QGroupBox(QStringLiteral("General"), this);
    frm->setFlat(true);
    frm->setStyleSheet(QStringLiteral("QGroupBox { background: white; border: none; }"));
    MoveTwips(frm, 120, 180, 6480, 735);
    Label1 = PlainLabel(frm, QStringLiteral("Name:"), 120, 240, 1000, 255);
    lblName = PlainLabel(frm, QString(), 1200, 240, 4200, 255);
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    Label2 = PlainLabel(frm, QStringLiteral("Last Update:"), 120, 480, 1000, 255);
    lblTime = PlainLabel(frm, QString(), 1200, 480, 4200, 255);
    pic1 = new QLabel(frm);
    pic1->setObjectName(QStringLiteral("pic1"));
    MoveTwips(pic1, 6120, 240, 165, 195);

    Frame1 = new QGroupBox(QStringLiteral("Current Data"), this);
    MoveTwips(Frame1, 120, 960, 6480, 2520);
    // The 18 fields form two columns of nine: 0..8 at left 120 and 9..17 at left 3360, with top
    // 240 + 240 x (i % 9). For example, i = 10 falls in the right column at top 480.
    for (int i = 0; i < 18; ++i) {
        const int left = i < 9 ? 120 : 3360;
        const int top = 240 + (i % 9) * 240;
        lbl1[i] = PlainLabel(Frame1, QString::fromLatin1(DataCaptions[i]), left, top, 1500, 240);
        lbl1[i]->setStyleSheet(QStringLiteral("color: grey;"));
        // The industry takes two lines, as far down as the frame's inside reaches.
        lblData[i] = PlainLabel(Frame1, QStringLiteral("-"), left + 1560, top, 1500, i == 17 ? 330 : 240);
    }
    // Captions wider than their design box at this platform's fonts ("Dividend Per Share:")
    // take a smaller type; all of them take the smallest one, so the column reads as one.
    QList<QWidget *> captions{Label1, Label2};
    FitText(Label1);
    FitText(Label2);
    for (QLabel *caption : lbl1) {
        FitText(caption);
        captions << caption;
    }
    // Each caption is first fitted alone, then all of them take the smallest type any of them
    // ended with.
    UseSmallestType(captions);
    lblData[17]->setWordWrap(true);
    lblData[17]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *line = new QFrame(Frame1);
    line->setFrameShape(QFrame::VLine);
    MoveTwips(line, 3240, 240, 30, 2160);

    frmTarget = new QGroupBox(QStringLiteral("Enter Target Prices:"), this);
    MoveTwips(frmTarget, 120, 3540, 3600, 675);
    const char *tips[2] = {"Enter Low Price Alert", "Enter High Price Alert"};
    for (int i = 0; i < 2; ++i) {
        lblTarget[i] = PlainLabel(frmTarget, QString::fromLatin1(i == 0 ? "Low" : "High"), 120 + i * 1740, 300, 500, 255);
        txtTarget[i] = new QLineEdit(frmTarget);
        txtTarget[i]->setObjectName(QStringLiteral("txtTarget%1").arg(i));
        txtTarget[i]->setToolTip(QString::fromLatin1(tips[i]));
        MoveTwips(txtTarget[i], 660 + i * 1740, 270, 1000, 285);
        // The check runs on every change, including the texts FillFromRow sets and the reset to
        // "0".
        connect(txtTarget[i], &QLineEdit::textChanged, this, [this, i] { txtTarget_Change(i); });
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Confirm"));
    cmdOK->setDefault(true);
    MoveTwips(cmdOK, 3840, 3780, 855, 375);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Close"));
    MoveTwips(cmdCancel, 4800, 3780, 855, 375);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    MoveTwips(cmdHelp, 5760, 3780, 855, 375);

    FitCaptions(this);

    connect(Command1, &QPushButton::clicked, this, &Properties::Command1_Click);
    connect(cmdOK, &QPushButton::clicked, this, &Properties::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Properties::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        // Help topic 86 opens only when the hook is filled; otherwise the button does nothing.
        if (Hooks().ShowHelpTopic)
            Hooks().ShowHelpTopic(86);
    });
}

void Properties::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the first show measures the window. A later show, after a roll-up, would measure the
    // rolled size.
    if (m_loaded)
        return;
    // Measured once shown, so the frame is part of it as it is of every later measure.
    m_loaded = true;
    PropertiesWidth = TwipsWidth(this);
    PropertiesHeight = TwipsHeight(this);
}

void Properties::SetStockRow(int row)
{
    m_row = row;
    // The set and symbol are remembered so that WriteAlerts can find the stock after the user
    // switches sets or the set is read again.
    m_set = CurrentSet;
    m_symbol = row >= 0 && row < StockRows ? Stocks[size_t(row)].Symbol : QString();
}

void Properties::FillFromRow(int row)
{
    SetStockRow(row);
    // An out-of-range row records an empty symbol and leaves every label at its "-" start.
    if (row < 0 || row >= StockRows)
        return;
    const StockRecord &s = Stocks[size_t(row)];
    setWindowTitle(s.Name);
    lblName->setText(s.Name);
    lblTime->setText(s.LastUpdate);
    const QStringList texts = DataTexts(s);
    for (int i = 0; i < 18; ++i)
        lblData[i]->setText(texts[i]);
    // A long industry takes a smaller type rather than losing its end below the frame.
    lblData[17]->setFont(lblData[16]->font());
    FitText(lblData[17]);
    txtTarget[0]->setText(GeneralTextSingle(s.LowAlert));
    txtTarget[1]->setText(GeneralTextSingle(s.HighAlert));
}

void Properties::ShowChangePicture()
{
    // The picture follows the shown percent change (index 2). A text starting with neither '+' nor
    // '-' leaves the picture as it was.
    const QString change = lblData[2]->text();
    if (change.startsWith(QLatin1Char('+')))
        pic1->setPixmap(LoadResPicture(QStringLiteral("UP")));
    else if (change.startsWith(QLatin1Char('-')))
        pic1->setPixmap(LoadResPicture(QStringLiteral("DN")));
}

void Properties::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        QPointer<Properties> self(this);
        // The window yields before drawing the picture, and it may be closed meanwhile, hence the
        // check.
        DoEvents();
        if (!Gone(self))
            ShowChangePicture();
    }
}

void Properties::mouseDoubleClickEvent(QMouseEvent *)
{
    TintForm(this, 0x00FF00);
}

void Properties::txtTarget_Change(int index)
{
    const QString text = txtTarget[index]->text();
    // Empty text is allowed, so the box can be cleared while typing; anything else must read as a
    // number.
    if (text.isEmpty() || IsNumeric(text))
        return;
    QPointer<Properties> self(this);
    MsgBox(this, QStringLiteral("Please type numbers."), vbInformation, QStringLiteral("Numbers only"));
    if (Gone(self))
        return;
    // Setting "0" fires this handler again, but "0" is numeric, so no second message appears.
    txtTarget[index]->setText(QStringLiteral("0"));
    txtTarget[index]->setFocus();
}

void Properties::Command1_Click()
{
    // The roll yields at each step: a second click meanwhile is refused.
    if (m_toggling)
        return;
    // If the window goes during the roll, the flag is never reset, but no window is left to click.
    m_toggling = true;
    QPointer<Properties> self(this);
    ToggleRollUp();
    if (Gone(self))
        return;
    m_toggling = false;
    ArrangeMinimized(this);
}

void Properties::ToggleRollUp()
{
    const int left = TwipsLeft(this), top = TwipsTop(this);
    // A width other than the measured full width means the window is rolled up, so it is restored
    // in one step.
    if (TwipsWidth(this) != PropertiesWidth) {
        MoveTwips(this, left, top, PropertiesWidth, PropertiesHeight);
        return;
    }
    // The steps come from the starting size. For example, 6750 x 4695 gives dw 675 and dh 470.
    // Each of the nine steps takes 555 off the width (675 - 120) and 470 off the height, ending at
    // 1755 x 465.
    const int dw = int(RoundHalfAway(TwipsWidth(this) / 10.0, 0));
    const int dh = int(RoundHalfAway(TwipsHeight(this) / 10.0, 0));
    QPointer<Properties> self(this);
    for (int i = 0; i < 9; ++i) {
        MoveTwips(this, left, top, TwipsWidth(this) - dw + 120, TwipsHeight(this) - dh);
        DoEvents();
        if (Gone(self))
            return;
    }
}

bool Properties::WriteAlerts()
{
    const QString low = txtTarget[0]->text(), high = txtTarget[1]->text();
    FileWriteError error = FileWriteError::Failed;
    // While the window's own set is still current, the change goes into Stocks and the whole
    // current set is saved.
    if (CurrentSet == m_set) {
        int row = m_row;
        // If the remembered row no longer holds the symbol, the stock is looked up by symbol
        // instead.
        if (row < 0 || row >= StockRows || Stocks[size_t(row)].Symbol != m_symbol)
            row = RowOfSymbol(Stocks, m_symbol);  // the set was read again meanwhile
        // A stock no longer in the set leaves nothing to write. The result is true, so OK still
        // closes the window.
        if (row == StockNotFound)
            return true;
        // The row is copied first so that its alerts can be put back if the save is refused.
        const StockRecord before = Stocks[size_t(row)];
        // StoreAlert skips an empty or non-numeric text, so that alert keeps its stored value.
        StoreAlert(Stocks[size_t(row)].LowAlert, low);
        StoreAlert(Stocks[size_t(row)].HighAlert, high);
        if (SaveStocks(&error))
            return true;
        // The set keeps the alerts it had, in the table as in its file.
        StockRecord &stock = Stocks[size_t(row)];
        // The old alerts go back only if the row still holds the same symbol.
        if (stock.Symbol == m_symbol) {
            stock.LowAlert = before.LowAlert;
            stock.HighAlert = before.HighAlert;
        }
    } else {
        // Another set is current: change the window's own set on disk, leaving Stocks alone.
        // Read as the set's own reader reads it, a damaged file kept aside before the save.
        std::array<StockRecord, StockRows> table{};
        FileReadError unread = FileReadError::None;
        if (!ReadSetFile(m_set, table, &unread)) {
            // The file could not be read, so nothing is saved and the window stays open.
            SayFileNotRead(StockSetPath(m_set), AlertsKept, unread);
            return false;
        }
        const int row = RowOfSymbol(table, m_symbol);
        if (row == StockNotFound)
            return true;
        StoreAlert(table[size_t(row)].LowAlert, low);
        StoreAlert(table[size_t(row)].HighAlert, high);
        if (SaveSetFile(m_set, table, &error))
            return true;
    }
    // This is reached only when SaveStocks or SaveSetFile refused the save; `error` holds the
    // cause the save reported.
    SayFileNotSaved(StockSetPath(m_set), AlertsKept, error);
    return false;
}

void Properties::cmdOK_Click()
{
    QPointer<Properties> self(this);
    // The window is checked again because the message boxes shown by WriteAlerts may let it close.
    if (!WriteAlerts() || !self)
        return;  // the window stays open with the alerts the file did not take
    // When RollWindow returns false, the window is not closed here.
    if (!RollWindow(this, 10))
        return;
    close();
    DoEvents();
    DoEvents();
}

void Properties::cmdCancel_Click()
{
    if (!RollWindow(this, 25))
        return;
    close();
    DoEvents();
    DoEvents();
}

Properties *ShowProperties(int row)
{
    auto *window = new Properties(MainWindowWidget());
    // The window deletes itself on close, so a caller must not keep the returned raw pointer past
    // that point; a QPointer is the way to hold it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->FillFromRow(row);
    PlaceBelowTicker(window);
    window->show();
    // The window yields once so that it can paint before control returns to the caller.
    DoEvents();
    return window;
}
