// Sorted merging of group names into the reader's list.
#include "messaging/news/GroupList.h"

#include "reports/SpreadsheetField.h"

#include <QAbstractListModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

bool Before(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

// The names the view shows, held once: a batch is merged into them in place, so an
// arrival costs no copy of the whole list.
class GroupListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_names.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_names.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_names.at(index.row());
    }

    const QStringList& Names() const { return m_names; }
    qsizetype Chars() const { return m_chars; }

    // Merges sorted names after the ones already held (a stable merge: older names first).
    void Merge(QStringList&& added)
    {
        for (const QString& name : added)
            m_chars += name.size();
        beginResetModel();
        if (m_names.isEmpty()) {
            m_names = std::move(added);
        } else {
            const qsizetype old = m_names.size();
            m_names.reserve(old + added.size());
            for (QString& name : added)
                m_names.append(std::move(name));
            std::inplace_merge(m_names.begin(), m_names.begin() + old, m_names.end(), Before);
        }
        endResetModel();
    }

    void Clear()
    {
        beginResetModel();
        m_names.clear();
        m_chars = 0;
        endResetModel();
    }

    void Remove(int row)
    {
        beginRemoveRows({}, row, row);
        m_chars -= m_names.at(row).size();
        m_names.removeAt(row);
        endRemoveRows();
    }

private:
    QStringList m_names;
    qsizetype m_chars = 0;
};

GroupList::GroupList(QWidget* parent)
    : QListView(parent)
    , m_model(new GroupListModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

QString GroupList::FullText()
{
    return QStringLiteral("The group list holds at most %1 names (%2 MiB of names); the rest is left out")
        .arg(MaxGroups)
        .arg(MaxNameChars * 2 / (1024 * 1024));
}

int GroupList::AddNames(QStringList names)
{
    qsizetype room = std::max(0, MaxGroups - Count());
    qsizetype chars = MaxNameChars - m_model->Chars();
    qsizetype fit = 0;
    for (; fit < names.size(); ++fit) {
        const qsizetype size = names.at(fit).size();
        if (room == 0 || size > chars)
            break;
        --room;
        chars -= size;
    }
    const int dropped = int(names.size() - fit);
    // The batch itself is sorted and merged: no copy of its names.
    QStringList added = std::move(names);
    added.resize(fit);
    if (added.isEmpty())
        return dropped;
    std::stable_sort(added.begin(), added.end(), Before);
    const QString selected = SelectedText();
    m_model->Merge(std::move(added));
    if (!selected.isEmpty()) {
        const QStringList& merged = m_model->Names();
        const auto at = std::lower_bound(merged.begin(), merged.end(), selected, Before);
        if (at != merged.end())
            SelectIndex(int(at - merged.begin()));
    }
    return dropped;
}

void GroupList::Clear()
{
    m_model->Clear();
}

void GroupList::RemoveSelected()
{
    const QModelIndex index = currentIndex();
    if (index.isValid() && selectionModel()->isSelected(index))
        m_model->Remove(index.row());
}

QStringList GroupList::Names() const
{
    return m_model->Names();
}

int GroupList::Count() const
{
    return m_model->rowCount();
}

QString GroupList::SelectedText() const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !selectionModel()->isSelected(index))
        return {};
    return index.data().toString();
}

void GroupList::SelectIndex(int index)
{
    const QModelIndex at = m_model->index(index, 0);
    if (at.isValid())
        setCurrentIndex(at);
}

void GroupList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit DblClick();
}

void GroupList::keyPressEvent(QKeyEvent* event)
{
    // The view's own copy would put a name from the server on the clipboard as it came, and
    // one that starts like a formula would run in the spreadsheet it is pasted into. One
    // name per selected row, in the list's order, rows joined as the grid's copy joins them;
    // a name alone is pasted as typed, so it is never quoted.
    if (!event->matches(QKeySequence::Copy)) {
        QListView::keyPressEvent(event);
        return;
    }
    event->accept();
    QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const FieldRules& rules = PasteRules(rows.size());
    QStringList names;
    for (const QModelIndex& row : rows)
        names << GuardedField(row.data().toString(), true, rules);
    if (QClipboard* clip = QGuiApplication::clipboard())
        clip->setText(names.join(QLatin1Char('\n')));
}
