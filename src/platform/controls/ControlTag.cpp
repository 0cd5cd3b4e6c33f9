// Tag and type name of a control.
#include "platform/controls/ControlTag.h"

#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTextEdit>

// Keeps a control's tag and type name as the widget's dynamic properties "Tag" and "TypeName", so
// any widget can carry them without a subclass. ControlTypeName prefers a set "TypeName";
// otherwise it maps the widget's Qt class to a name in the program's vocabulary through an ordered
// chain of casts, and falls back to the raw class name. A null widget reads as an empty string and
// is ignored by both setters.
QString ControlTag(const QWidget* w)
{
    return w ? w->property("Tag").toString() : QString();
}

void SetControlTag(QWidget* w, const QString& tag)
{
    if (w)
        w->setProperty("Tag", tag);
}

void SetControlTypeName(QWidget* w, const QString& typeName)
{
    if (w)
        w->setProperty("TypeName", typeName);
}

QString ControlTypeName(const QWidget* w)
{
    if (!w)
        return {};
    const QVariant named = w->property("TypeName");
    // An unset property gives an invalid QVariant, so a name set to an empty string still wins
    // over the derived one.
    if (named.isValid())
        return named.toString();
    // Order matters: subclasses are tested before their bases. A QCheckBox is a QAbstractButton
    // and would otherwise read "CommandButton", and a QLabel is a QFrame and would read "Frame".
    if (qobject_cast<const FlexGrid*>(w)) return QStringLiteral("MSFlexGrid");
    if (qobject_cast<const TreeView*>(w)) return QStringLiteral("TreeView");
    if (qobject_cast<const QLabel*>(w)) return QStringLiteral("Label");
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QCheckBox*>(w)) return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton*>(w)) return QStringLiteral("OptionButton");
    if (qobject_cast<const QAbstractButton*>(w)) return QStringLiteral("CommandButton");
    if (qobject_cast<const QComboBox*>(w)) return QStringLiteral("ComboBox");
    if (qobject_cast<const QListView*>(w)) return QStringLiteral("ListBox");
    if (qobject_cast<const QStatusBar*>(w)) return QStringLiteral("StatusBar");
    if (qobject_cast<const QSlider*>(w)) return QStringLiteral("Slider");
    if (qobject_cast<const QProgressBar*>(w)) return QStringLiteral("ProgressBar");
    if (qobject_cast<const QGroupBox*>(w)) return QStringLiteral("Frame");
    if (qobject_cast<const QFrame*>(w)) return QStringLiteral("Frame");
    // Only a plain QWidget, with no subclass of its own, reads as "PictureBox"; any other class
    // left unmatched keeps its Qt class name.
    if (QString::fromLatin1(w->metaObject()->className()) == QLatin1String("QWidget"))
        return QStringLiteral("PictureBox");
    return QString::fromLatin1(w->metaObject()->className());
}
