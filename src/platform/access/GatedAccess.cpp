// The forwarding interface in front of every widget's own, and the factory that hands it out.
//
// How it stands with Qt's cache of interfaces: Qt's factory for its widgets is not exported,
// so the interface it would make is had by asking Qt for the widget's interface again from
// inside this factory, which then declines for that widget. Qt registers that inner interface
// under the widget, and then the forwarding one under the same widget; a later query finds the
// one registered last, the forwarding one, and the widget's end (or the cache's, when the
// application ends) frees both, in either order. The forwarding interface therefore never
// holds the inner one by its pointer alone: it looks it up by its id each time and acts only
// while the cache still has it. The parts (cells, tabs) get forwarding interfaces of their
// own, registered with the cache as Qt registers its parts; the one of a part that is gone is
// dropped once a new part takes its place, or when the stale ones are swept.
#include "platform/access/GatedAccess.h"

#include "platform/access/AccessGate.h"
#include "platform/access/ButtonPress.h"
#include "platform/access/ItemViewSelection.h"
#include "platform/events/AfterTheCall.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QGroupBox>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class GatedInterface;

// The forwarding interfaces of the parts, by the part each stands for.
using Parts = QHash<const QAccessibleInterface *, GatedInterface *>;
Q_GLOBAL_STATIC(Parts, g_parts)

QAccessibleInterface *Handed(QAccessibleInterface *own);

class GatedInterface final : public QAccessibleInterface,
                             public QAccessibleActionInterface,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface,
                             public QAccessibleValueInterface,
                             public QAccessibleImageInterface,
                             public QAccessibleTableInterface,
                             public QAccessibleTableCellInterface
{
public:
    // own is registered with the cache already (a part is registered here if it is not yet);
    // object is the widget the forwarding interface is registered under, null for a part.
    GatedInterface(QAccessibleInterface *own, QObject *object)
        : m_own(own), m_ownId(QAccessible::uniqueId(own)), m_object(object), m_part(!object)
    {
    }

    ~GatedInterface() override
    {
        if (m_part && !g_parts.isDestroyed()) {
            const auto it = g_parts->constFind(m_own);
            if (it != g_parts->cend() && it.value() == this)
                g_parts->erase(it);
        }
    }

    // The interface forwarded to, while the cache still has it.
    QAccessibleInterface *Own() const
    {
        return QAccessible::accessibleInterface(m_ownId) == m_own ? m_own : nullptr;
    }
    bool IsPart() const { return m_part; }

    // The gate: a change is made only where a user's click could make it.
    bool Open() const
    {
        QAccessibleInterface *own = Own();
        return own && !own->state().disabled && UserCouldReach(ControlOf(own));
    }

    // QAccessibleInterface
    bool isValid() const override
    {
        QAccessibleInterface *own = Own();
        return own && own->isValid();
    }
    QObject *object() const override { return m_object.data(); }
    QWindow *window() const override
    {
        QAccessibleInterface *own = Own();
        return own ? own->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface *, QAccessible::Relation>> related;
        if (QAccessibleInterface *own = Own()) {
            related = own->relations(match);
            for (auto &r : related)
                r.first = Handed(r.first);
        }
        return related;
    }
    QAccessibleInterface *focusChild() const override
    {
        QAccessibleInterface *own = Own();
        return own ? Handed(own->focusChild()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *own = Own();
        return own ? Handed(own->childAt(x, y)) : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        QAccessibleInterface *own = Own();
        return own ? Handed(own->parent()) : nullptr;
    }
    QAccessibleInterface *child(int index) const override
    {
        QAccessibleInterface *own = Own();
        return own ? Handed(own->child(index)) : nullptr;
    }
    int childCount() const override
    {
        QAccessibleInterface *own = Own();
        return own ? own->childCount() : 0;
    }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override
    {
        QAccessibleInterface *own = Own();
        return own ? own->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        Take([t, text](GatedInterface &me) { me.Own()->setText(t, text); });
    }
    QRect rect() const override
    {
        QAccessibleInterface *own = Own();
        return own ? own->rect() : QRect();
    }
    QAccessible::Role role() const override
    {
        QAccessibleInterface *own = Own();
        return own ? own->role() : QAccessible::NoRole;
    }
    // As the wrapped one reads, but a field the gate would refuse reads as taking no text now:
    // the bus's bridge answers every edit of a text true without asking (Qt 6.4), so what the
    // state says is all a screen reader learns of whether its edit is taken.
    QAccessible::State state() const override
    {
        QAccessibleInterface *own = Own();
        if (!own) {
            QAccessible::State gone;
            gone.invalid = true;
            return gone;
        }
        QAccessible::State s = own->state();
        if (s.editable && !Open())
            s.editable = false;
        return s;
    }
    QColor foregroundColor() const override
    {
        QAccessibleInterface *own = Own();
        return own ? own->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override
    {
        QAccessibleInterface *own = Own();
        return own ? own->backgroundColor() : QColor();
    }
    void virtual_hook(int id, void *data) override
    {
        if (QAccessibleInterface *own = Own())
            own->virtual_hook(id, data);
    }

    // What the wrapped interface offers is offered here, each behind the gate; a kind of
    // interface not known here is not offered, so nothing passes around the gate. A link in
    // a text changes nothing and is handed out as it is.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        QAccessibleInterface *own = Own();
        void *offered = own ? own->interface_cast(t) : nullptr;
        if (!offered)
            return nullptr;
        switch (t) {
        case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface *>(this);
        case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface *>(this);
        case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface *>(this);
        case QAccessible::ImageInterface: return static_cast<QAccessibleImageInterface *>(this);
        case QAccessible::TableInterface: return static_cast<QAccessibleTableInterface *>(this);
        case QAccessible::TableCellInterface: return static_cast<QAccessibleTableCellInterface *>(this);
        case QAccessible::HyperlinkInterface: return offered;
        }
        return nullptr;
    }

    // QAccessibleActionInterface: only the actions taken now are offered, none where the gate
    // refuses, as a disabled control offers none. The bus's bridge answers an action true when
    // the names hold it, after passing it on, and fails one they do not hold, so a press the
    // program would not take is not answered as done.
    QStringList actionNames() const override
    {
        QAccessibleActionInterface *a = Action();
        if (!a || !Open())
            return {};
        QStringList names = a->actionNames();
        names.removeIf([this](const QString &name) { return !Offers(name); });
        return names;
    }
    QString localizedActionName(const QString &name) const override
    {
        QAccessibleActionInterface *a = Action();
        return a ? a->localizedActionName(name) : QString();
    }
    QString localizedActionDescription(const QString &name) const override
    {
        QAccessibleActionInterface *a = Action();
        return a ? a->localizedActionDescription(name) : QString();
    }
    void doAction(const QString &name) override
    {
        if (actionNames().contains(name))
            Take([name](GatedInterface &me) {
                if (me.actionNames().contains(name))
                    me.Act(name);
            });
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        QAccessibleActionInterface *a = Action();
        return a ? a->keyBindingsForAction(name) : QStringList();
    }

    // QAccessibleTextInterface: read as the wrapped one reads; the selection and the cursor
    // move only behind the gate.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (QAccessibleTextInterface *t = Text())
            t->selection(index, start, end);
    }
    int selectionCount() const override
    {
        QAccessibleTextInterface *t = Text();
        return t ? t->selectionCount() : 0;
    }
    void addSelection(int start, int end) override
    {
        TakeText([start, end](QAccessibleTextInterface *t) { t->addSelection(start, end); });
    }
    void removeSelection(int index) override
    {
        TakeText([index](QAccessibleTextInterface *t) { t->removeSelection(index); });
    }
    void setSelection(int index, int start, int end) override
    {
        TakeText([index, start, end](QAccessibleTextInterface *t) { t->setSelection(index, start, end); });
    }
    int cursorPosition() const override
    {
        QAccessibleTextInterface *t = Text();
        return t ? t->cursorPosition() : 0;
    }
    void setCursorPosition(int position) override
    {
        TakeText([position](QAccessibleTextInterface *t) { t->setCursorPosition(position); });
    }
    QString text(int start, int end) const override
    {
        QAccessibleTextInterface *t = Text();
        return t ? t->text(start, end) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        *start = *end = -1;
        QAccessibleTextInterface *t = Text();
        return t ? t->textBeforeOffset(offset, type, start, end) : QString();
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        *start = *end = -1;
        QAccessibleTextInterface *t = Text();
        return t ? t->textAfterOffset(offset, type, start, end) : QString();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        *start = *end = -1;
        QAccessibleTextInterface *t = Text();
        return t ? t->textAtOffset(offset, type, start, end) : QString();
    }
    int characterCount() const override
    {
        QAccessibleTextInterface *t = Text();
        return t ? t->characterCount() : 0;
    }
    QRect characterRect(int offset) const override
    {
        QAccessibleTextInterface *t = Text();
        return t ? t->characterRect(offset) : QRect();
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        QAccessibleTextInterface *t = Text();
        return t ? t->offsetAtPoint(point) : -1;
    }
    void scrollToSubstring(int start, int end) override
    {
        TakeText([start, end](QAccessibleTextInterface *t) { t->scrollToSubstring(start, end); });
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = -1;
        QAccessibleTextInterface *t = Text();
        return t ? t->attributes(offset, start, end) : QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override
    {
        TakeEdit([start, end](QAccessibleEditableTextInterface *e) { e->deleteText(start, end); });
    }
    void insertText(int offset, const QString &text) override
    {
        TakeEdit([offset, text](QAccessibleEditableTextInterface *e) { e->insertText(offset, text); });
    }
    void replaceText(int start, int end, const QString &text) override
    {
        TakeEdit([start, end, text](QAccessibleEditableTextInterface *e) { e->replaceText(start, end, text); });
    }

    // QAccessibleValueInterface: read as the wrapped one reads, but for the step and the
    // minimum of a control the gate refuses. The bus's bridge offers an increase and a
    // decrease on every control with a value and carries them out by setting the value a step
    // on, answering true, unless it knows neither the step nor the minimum to work one out
    // from: so neither is known while the value is not taken, and the call fails.
    QVariant currentValue() const override
    {
        QAccessibleValueInterface *v = Value();
        return v ? v->currentValue() : QVariant();
    }
    void setCurrentValue(const QVariant &value) override
    {
        if (Value())
            Take([value](GatedInterface &me) {
                if (QAccessibleValueInterface *v = me.Value())
                    v->setCurrentValue(value);
            });
    }
    QVariant maximumValue() const override
    {
        QAccessibleValueInterface *v = Value();
        return v ? v->maximumValue() : QVariant();
    }
    QVariant minimumValue() const override
    {
        QAccessibleValueInterface *v = Value();
        return v && Open() ? v->minimumValue() : QVariant();
    }
    QVariant minimumStepSize() const override
    {
        QAccessibleValueInterface *v = Value();
        return v && Open() ? v->minimumStepSize() : QVariant();
    }

    // QAccessibleImageInterface
    QString imageDescription() const override
    {
        QAccessibleImageInterface *i = Image();
        return i ? i->imageDescription() : QString();
    }
    QSize imageSize() const override
    {
        QAccessibleImageInterface *i = Image();
        return i ? i->imageSize() : QSize();
    }
    QPoint imagePosition() const override
    {
        QAccessibleImageInterface *i = Image();
        return i ? i->imagePosition() : QPoint();
    }

    // QAccessibleTableInterface: the cells handed out are wrapped; rows and columns are
    // selected only behind the gate, and a selection is answered as the view's own table
    // would answer it (ItemViewSelection.h): true only where it is taken and the row or column
    // is there and the view's selection allows it. A change of the model is passed on as it
    // is: it keeps the wrapped table's own cells in step with the model.
    QAccessibleInterface *caption() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? Handed(t->caption()) : nullptr;
    }
    QAccessibleInterface *summary() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? Handed(t->summary()) : nullptr;
    }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? Handed(t->cellAt(row, column)) : nullptr;
    }
    int selectedCellCount() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->selectedCellCount() : 0;
    }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? HandedAll(t->selectedCells()) : QList<QAccessibleInterface *>();
    }
    QString columnDescription(int column) const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->columnDescription(column) : QString();
    }
    QString rowDescription(int row) const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->rowDescription(row) : QString();
    }
    int selectedColumnCount() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->selectedColumnCount() : 0;
    }
    int selectedRowCount() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->selectedRowCount() : 0;
    }
    int columnCount() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->columnCount() : 0;
    }
    int rowCount() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->rowCount() : 0;
    }
    QList<int> selectedColumns() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->selectedColumns() : QList<int>();
    }
    QList<int> selectedRows() const override
    {
        QAccessibleTableInterface *t = Table();
        return t ? t->selectedRows() : QList<int>();
    }
    bool isColumnSelected(int column) const override
    {
        QAccessibleTableInterface *t = Table();
        return t && t->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override
    {
        QAccessibleTableInterface *t = Table();
        return t && t->isRowSelected(row);
    }
    bool selectRow(int row) override { return TakeSelection(SelectionRequest::SelectRow, row); }
    bool selectColumn(int column) override { return TakeSelection(SelectionRequest::SelectColumn, column); }
    bool unselectRow(int row) override { return TakeSelection(SelectionRequest::UnselectRow, row); }
    bool unselectColumn(int column) override { return TakeSelection(SelectionRequest::UnselectColumn, column); }
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        if (QAccessibleTableInterface *t = Table())
            t->modelChange(event);
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        QAccessibleTableCellInterface *c = Cell();
        return c && c->isSelected();
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleTableCellInterface *c = Cell();
        return c ? HandedAll(c->columnHeaderCells()) : QList<QAccessibleInterface *>();
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        QAccessibleTableCellInterface *c = Cell();
        return c ? HandedAll(c->rowHeaderCells()) : QList<QAccessibleInterface *>();
    }
    int columnIndex() const override
    {
        QAccessibleTableCellInterface *c = Cell();
        return c ? c->columnIndex() : -1;
    }
    int rowIndex() const override
    {
        QAccessibleTableCellInterface *c = Cell();
        return c ? c->rowIndex() : -1;
    }
    int columnExtent() const override
    {
        QAccessibleTableCellInterface *c = Cell();
        return c ? c->columnExtent() : 0;
    }
    int rowExtent() const override
    {
        QAccessibleTableCellInterface *c = Cell();
        return c ? c->rowExtent() : 0;
    }
    QAccessibleInterface *table() const override
    {
        QAccessibleTableCellInterface *c = Cell();
        return c ? Handed(c->table()) : nullptr;
    }

private:
    // Takes a change a screen reader asks for where the gate lets it, and makes it right after
    // the call (platform/events/AfterTheCall.h), judged by the gate again then: the screen
    // reader has its answer before any handler the change runs (a box it asks, a loop it
    // runs), and nothing reaches the window in between. The interface is looked up again by
    // its id: it may have gone with its control meanwhile. True when taken: the answer is
    // what the gate found at the call. Nothing of the user's lands before the change, but the
    // program's own work may (a timer's box, a window it closes); then the change is dropped,
    // as a click under that box would be.
    bool Take(std::function<void(GatedInterface &)> change)
    {
        if (!Open())
            return false;
        const QAccessible::Id id = QAccessible::uniqueId(this);
        RunAfterTheCall(ControlOf(Own()), [id, self = this, change = std::move(change)] {
            if (QAccessible::accessibleInterface(id) == self && self->Open())
                change(*self);
        });
        return true;
    }
    bool TakeText(std::function<void(QAccessibleTextInterface *)> change)
    {
        return Text() && Take([change = std::move(change)](GatedInterface &me) {
                   if (QAccessibleTextInterface *t = me.Text())
                       change(t);
               });
    }
    bool TakeEdit(std::function<void(QAccessibleEditableTextInterface *)> change)
    {
        return Editable() && Take([change = std::move(change)](GatedInterface &me) {
                   if (QAccessibleEditableTextInterface *e = me.Editable())
                       change(e);
               });
    }
    // A row's or column's selection is answered by the view's own rules; when it is made, the
    // view's table judges it again.
    bool TakeSelection(SelectionRequest request, int index)
    {
        if (!ViewTakesSelection(View(), Table(), request, index))
            return false;
        return Take([request, index](GatedInterface &me) {
            QAccessibleTableInterface *t = me.Table();
            if (!t)
                return;
            switch (request) {
            case SelectionRequest::SelectRow: t->selectRow(index); break;
            case SelectionRequest::SelectColumn: t->selectColumn(index); break;
            case SelectionRequest::UnselectRow: t->unselectRow(index); break;
            case SelectionRequest::UnselectColumn: t->unselectColumn(index); break;
            }
        });
    }

    // An action of the wrapped interface the program would carry out now (the gate aside): a
    // button's press or toggle only where it clicks (ButtonPress.h: not a press that would
    // only hold the one still showing), an item's toggle only in a view that selects.
    bool Offers(const QString &name) const
    {
        if (const QAbstractButton *button = ClickedBy(name))
            return PressClicks(button);
        if (name == QAccessibleActionInterface::toggleAction() && m_part && Cell())
            return ViewSelectsItems(qobject_cast<const QAbstractItemView *>(ControlOf(Own())));
        return true;
    }

    // An action, as a click does it where Qt's own would not.
    void Act(const QString &name)
    {
        if (QAbstractButton *button = ClickedBy(name)) {
            PressButton(button);
            return;
        }
        if (ToggleOfGroupBox(name))
            return;
        if (QAccessibleActionInterface *a = Action())
            a->doAction(name);
    }

    // The button the program clicks for a screen reader's action (ButtonPress.h): a press (or
    // show-menu) of any button but a tool button (whose press Qt clicks at once) and a push
    // button with a menu (which opens it at once), which Qt would carry out as an animated
    // click landing later; and a toggle of any checkable button, which Qt carries out by
    // flipping the state alone, so that no handler of a click runs.
    QAbstractButton *ClickedBy(const QString &name) const
    {
        auto *button = qobject_cast<QAbstractButton *>(m_object.data());
        if (!button)
            return nullptr;
        if (name == QAccessibleActionInterface::toggleAction())
            return button->isCheckable() ? button : nullptr;
        if (qobject_cast<QToolButton *>(button))
            return nullptr;
        if (const auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
            return nullptr;
        const bool press =
            name == QAccessibleActionInterface::pressAction() || name == QAccessibleActionInterface::showMenuAction();
        return press ? button : nullptr;
    }

    // A checkable group box's toggle, as a click on its title's box does it: the state flips,
    // then `clicked` comes (Qt's interface flips the state alone). True when it was one.
    bool ToggleOfGroupBox(const QString &name) const
    {
        auto *group = qobject_cast<QGroupBox *>(m_object.data());
        if (!group || !group->isCheckable() || name != QAccessibleActionInterface::toggleAction())
            return false;
        const QPointer<QGroupBox> box(group);
        group->setChecked(!group->isChecked());
        if (box)
            emit box->clicked(box->isChecked());
        return true;
    }

    // The widget an interface is, or the nearest one it is a part of.
    static const QWidget *ControlOf(QAccessibleInterface *iface)
    {
        for (; iface; iface = iface->parent())
            if (QObject *o = iface->object(); o && o->isWidgetType())
                return static_cast<const QWidget *>(o);
        return nullptr;
    }

    static QList<QAccessibleInterface *> HandedAll(QList<QAccessibleInterface *> list)
    {
        for (QAccessibleInterface *&i : list)
            i = Handed(i);
        return list;
    }

    QAccessibleActionInterface *Action() const
    {
        QAccessibleInterface *own = Own();
        return own ? own->actionInterface() : nullptr;
    }
    QAccessibleTextInterface *Text() const
    {
        QAccessibleInterface *own = Own();
        return own ? own->textInterface() : nullptr;
    }
    QAccessibleEditableTextInterface *Editable() const
    {
        QAccessibleInterface *own = Own();
        return own ? own->editableTextInterface() : nullptr;
    }
    QAccessibleValueInterface *Value() const
    {
        QAccessibleInterface *own = Own();
        return own ? own->valueInterface() : nullptr;
    }
    QAccessibleImageInterface *Image() const
    {
        QAccessibleInterface *own = Own();
        return own ? own->imageInterface() : nullptr;
    }
    QAccessibleTableInterface *Table() const
    {
        QAccessibleInterface *own = Own();
        return own ? own->tableInterface() : nullptr;
    }
    QAccessibleTableCellInterface *Cell() const
    {
        QAccessibleInterface *own = Own();
        return own ? own->tableCellInterface() : nullptr;
    }
    const QAbstractItemView *View() const { return qobject_cast<const QAbstractItemView *>(m_object.data()); }

    QAccessibleInterface *const m_own;
    const QAccessible::Id m_ownId;
    const QPointer<QObject> m_object;
    const bool m_part;
};

int GatedInterface::indexOfChild(const QAccessibleInterface *child) const
{
    QAccessibleInterface *own = Own();
    if (!own || !child)
        return -1;
    const auto *gated = dynamic_cast<const GatedInterface *>(child);
    if (!gated || !gated->IsPart())
        return own->indexOfChild(child);
    // A part is known to its own parent by the part Qt made.
    QAccessibleInterface *part = gated->Own();
    if (!part)
        return -1;
    if (const int index = own->indexOfChild(part); index >= 0)
        return index;
    // Some of Qt's interfaces know a part only as one whose parent is themselves (a tab bar's
    // tabs), which the forwarding parent is not: the parts are looked through.
    for (int i = 0, count = own->childCount(); i < count; ++i)
        if (own->child(i) == part)
            return i;
    return -1;
}

// Forwarding interfaces of parts whose part is gone are freed once the list has doubled since
// the last sweep, so that the list stays in proportion to the parts alive.
void SweepParts()
{
    static qsizetype sweepAt = 64;
    if (g_parts->size() < sweepAt)
        return;
    QList<GatedInterface *> stale;
    for (GatedInterface *wrapper : std::as_const(*g_parts))
        if (!wrapper->Own())
            stale.append(wrapper);
    for (GatedInterface *wrapper : std::as_const(stale))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(wrapper));
    sweepAt = std::max<qsizetype>(64, 2 * g_parts->size());
}

// The forwarding interface of a part: one for each part, made and registered the first time
// the part is handed out.
QAccessibleInterface *PartInterface(QAccessibleInterface *part)
{
    if (GatedInterface *known = g_parts->value(part)) {
        if (known->Own() == part)
            return known;
        // The part it stood for is gone and a new one took its place.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
    SweepParts();
    auto *wrapper = new GatedInterface(part, nullptr);
    QAccessible::registerAccessibleInterface(wrapper);
    g_parts->insert(part, wrapper);
    return wrapper;
}

// What a wrapped interface hands out, as a screen reader gets it: a widget's interface as the
// cache has it (the forwarding one), a part behind a forwarding interface of its own. Another
// object's interface (a menu item's, the application's) keeps the rule itself and is handed
// out as it is.
QAccessibleInterface *Handed(QAccessibleInterface *own)
{
    if (!own || dynamic_cast<GatedInterface *>(own))
        return own;
    if (QObject *object = own->object()) {
        if (!object->isWidgetType())
            return own;
        QAccessibleInterface *registered = QAccessible::queryAccessibleInterface(object);
        return registered ? registered : own;
    }
    return PartInterface(own);
}

// The widgets whose own interface is being made: the factory declines them meanwhile.
std::vector<const QObject *> g_making;

QAccessibleInterface *GateFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType() || std::find(g_making.begin(), g_making.end(), object) != g_making.end())
        return nullptr;
    g_making.push_back(object);
    QAccessibleInterface *own = QAccessible::queryAccessibleInterface(object);
    g_making.pop_back();
    if (!own || dynamic_cast<GatedInterface *>(own))
        return nullptr;
    return new GatedInterface(own, object);
}

} // namespace

void UseGatedAccess()
{
    QAccessible::installFactory(GateFactory);
}
