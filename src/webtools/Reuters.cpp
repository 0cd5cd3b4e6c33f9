// The headline query window.
#include "webtools/Reuters.h"

#include "core/Connection.h"
#include "core/settings/DialogFont.h"
#include "core/WebQueries.h"
#include "platform/events/HandlerStack.h"
#include "platform/events/OneWindow.h"
#include "webtools/WebToolUi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace WebUi;

namespace {

// The one open headline window. QPointer empties itself when the window deletes itself on close,
// so the next ShowReuters builds a fresh window.
QPointer<Reuters> g_reuters;
// Empty unless SetReutersClock installed a clock, in which case Today reads the system date.
std::function<QDate()> g_clock;

QDate Today()
{
    return g_clock ? g_clock() : QDate::currentDate();
}

// Every label gets height 255; only its parent, position and width vary.
QLabel *GreyLabel(const QString &text, const QString &name, QWidget *parent, int left, int top, int width)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    SetTextColour(l, Grey);
    Place(l, left, top, width, 255);
    return l;
}

// A centred box of fixed size 495 by 285 for one day or month number; the caller installs the
// focus-out filter.
QLineEdit *DateBox(const char *name, QWidget *parent, int left, int top)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignCenter);
    Place(box, left, top, 495, 285);
    return box;
}

// Parses the trimmed text as a double, so " 7 " and "1.5" pass while "" and "x7" fail, which
// empties a month box.
bool IsNumeric(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

void SetReutersClock(std::function<QDate()> clock)
{
    g_clock = std::move(clock);
}

Reuters::Reuters(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Reuters"));
    setAttribute(Qt::WA_DeleteOnClose);
    UseDialogFont(this);

    // Five symbol rows, 360 apart from top 240, so Stock 5 sits at 1680; each box is filtered so
    // it turns upper case when it loses focus.
    for (int i = 0; i < 5; ++i) {
        GreyLabel(QStringLiteral("Stock %1:").arg(i + 1), QStringLiteral("Label1_%1").arg(i), this, 120, 240 + 360 * i, 1095);
        txtSymbol[size_t(i)] = new QLineEdit(this);
        txtSymbol[size_t(i)]->setObjectName(QStringLiteral("txtSymbol_%1").arg(i));
        txtSymbol[size_t(i)]->setToolTip(QStringLiteral("Enter Stock Symbol"));
        Place(txtSymbol[size_t(i)], 1080, 240 + 360 * i, 975, 285);
        txtSymbol[size_t(i)]->installEventFilter(this);
    }
    auto *frame = new QGroupBox(QStringLiteral("Options"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Place(frame, 2520, 120, 2775, 1935);
    GreyLabel(QStringLiteral("Length:"), QStringLiteral("Label6"), frame, 120, 390, 855);
    cboLength = new QComboBox(frame);
    cboLength->setObjectName(QStringLiteral("cboLength"));
    Place(cboLength, 960, 360, 1095, 315);
    GreyLabel(QStringLiteral("From Day:"), QStringLiteral("Label2"), frame, 120, 1110, 855);
    txtFromDay = DateBox("txtFromDay", frame, 960, 1080);
    GreyLabel(QStringLiteral("Month:"), QStringLiteral("Label3"), frame, 1560, 1110, 615);
    txtFromMonth = DateBox("txtFromMonth", frame, 2160, 1080);
    GreyLabel(QStringLiteral("To Day:"), QStringLiteral("Label4"), frame, 120, 1590, 855);
    txt_ToDay = DateBox("txt_ToDay", frame, 960, 1560);
    GreyLabel(QStringLiteral("Month:"), QStringLiteral("Label5"), frame, 1560, 1590, 735);
    txt_ToMonth = DateBox("txt_ToMonth", frame, 2160, 1560);
    for (QLineEdit *box : {txtFromDay, txt_ToDay, txtFromMonth, txt_ToMonth})
        box->installEventFilter(this);
    // A month box that holds no number empties itself.
    for (QLineEdit *month : {txtFromMonth, txt_ToMonth})
        connect(month, &QLineEdit::textChanged, this, [month](const QString &text) {
            if (!IsNumeric(text))
                month->clear();
        });

    cmdQuery = new QPushButton(QStringLiteral("Query"), this);
    cmdQuery->setObjectName(QStringLiteral("cmdQuery"));
    // As the default button, Query runs on Enter from any box; Cancel opts out of auto-default so
    // it never takes that role.
    cmdQuery->setDefault(true);
    Place(cmdQuery, 120, 2280, 975, 300);
    connect(cmdQuery, &QPushButton::clicked, this, &Reuters::cmdQuery_Click);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    Place(cmdCancel, 4200, 2280, 1095, 300);
    connect(cmdCancel, &QPushButton::clicked, this, &Reuters::cmdCancel_Click);
    FixTwipsSize(this, 5400, 2625);

    // Load: the lengths, "7 Days" chosen, then the dates of today.
    connect(cboLength, &QComboBox::currentIndexChanged, this, &Reuters::cboLength_Click);
    // The handler is connected before the items go in. Adding to the empty combo selects "24
    // Hours", and setting index 1 fires again, so cboLength_Click runs twice. The date boxes must
    // already exist for it, and the two lines after this replace whatever those runs wrote.
    cboLength->addItems({QStringLiteral("24 Hours"), QStringLiteral("7 Days"), QStringLiteral("30 Dayes")});
    cboLength->setCurrentIndex(1);
    QueryLength = 7;
    SetDates(NewsDatesOnLoad(Today()));
}

NewsDates Reuters::Dates() const
{
    return NewsDates{txtFromDay->text(), txtFromMonth->text(), txt_ToDay->text(), txt_ToMonth->text()};
}

void Reuters::SetDates(const NewsDates &d)
{
    txtFromDay->setText(d.fromDay);
    txtFromMonth->setText(d.fromMonth);
    txt_ToDay->setText(d.toDay);
    txt_ToMonth->setText(d.toMonth);
}

void Reuters::cboLength_Click()
{
    // NewsLengthValue turns the combo text into a day count, ChooseNewsLength adjusts the current
    // dates for that count from today, and the result goes back into the boxes.
    QueryLength = NewsLengthValue(cboLength->currentText());
    NewsDates d = Dates();
    ChooseNewsLength(QueryLength, Today(), d);
    SetDates(d);
}

bool Reuters::eventFilter(QObject *watched, QEvent *event)
{
    // On focus loss, day boxes go through CheckedDay, month boxes through PaddedMonth, and any
    // other filtered box (the symbols) is upper-cased.
    if (event->type() == QEvent::FocusOut) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (box == txtFromDay || box == txt_ToDay)
            box->setText(CheckedDay(box->text()));
        else if (box == txtFromMonth || box == txt_ToMonth)
            box->setText(PaddedMonth(box->text()));
        else if (box)
            box->setText(box->text().toUpper());
    }
    return QDialog::eventFilter(watched, event);
}

QString Reuters::QueryAddress()
{
    // Empty date boxes get today's defaults and are written back, so the user sees the dates the
    // query used.
    NewsDates d = Dates();
    FillNewsDefaults(Today(), d);
    SetDates(d);
    std::array<QString, 5> symbols;
    for (size_t i = 0; i < symbols.size(); ++i)
        symbols[i] = txtSymbol[i]->text();
    return NewsAddress(symbols, QueryLength, d);
}

void Reuters::QueryNews()
{
    // The address is built first, so the date boxes get their defaults even when the connection
    // check fails and nothing opens.
    const QString address = QueryAddress();
    if (!CheckConnection())
        return;
    OpenInBrowser(address);
}

void Reuters::cmdQuery_Click()
{
    // The window closes after the query whether or not the page opened.
    QueryNews();
    cmdCancel_Click();
}

void Reuters::cmdCancel_Click()
{
    RollAndClose(this);
}

void Reuters::reject()
{
    // Esc closes through the same RollAndClose path as Cancel.
    cmdCancel_Click();
}

void Reuters::closeEvent(QCloseEvent *event)
{
    // The title-bar close accepts at once, without RollAndClose.
    event->accept();
}

Reuters *ShowReuters(QWidget *owner, const QString &symbol)
{
    // The lambda runs only when no window is open, so `owner` applies only to a new window; an
    // open one keeps its owner.
    Reuters *window = OpenOrNew(g_reuters, [owner] { return new Reuters(owner); });
    // Stock 1 is overwritten on each call, even on a window that was already open.
    window->txtSymbol[0]->setText(symbol);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

Reuters *HeadlineQueryWindow()
{
    return OpenOne(g_reuters);
}
