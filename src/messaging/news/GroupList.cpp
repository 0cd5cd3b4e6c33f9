// Sorted merging of group names into the reader's list.
#include "messaging/news/GroupList.h"

#include <QMouseEvent>
#include <QStringListModel>
#include <algorithm>

namespace {

bool Before(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

GroupList::GroupList(QWidget* parent)
    : QListView(parent)
    , m_model(new QStringListModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

int GroupList::AddNames(const QStringList& names)
{
    QStringList current = m_model->stringList();
    const int room = std::max(0, MaxGroups - int(current.size()));
    QStringList added = names.mid(0, room);
    const int dropped = int(names.size()) - int(added.size());
    if (added.isEmpty())
        return dropped;
    std::stable_sort(added.begin(), added.end(), Before);
    QStringList merged;
    merged.reserve(current.size() + added.size());
    std::merge(current.begin(), current.end(), added.begin(), added.end(), std::back_inserter(merged), Before);
    const QString selected = SelectedText();
    m_model->setStringList(merged);
    if (!selected.isEmpty()) {
        const auto at = std::lower_bound(merged.begin(), merged.end(), selected, Before);
        if (at != merged.end())
            SelectIndex(int(at - merged.begin()));
    }
    return dropped;
}

void GroupList::Clear()
{
    m_model->setStringList({});
}

void GroupList::RemoveSelected()
{
    const QModelIndex index = currentIndex();
    if (index.isValid() && selectionModel()->isSelected(index))
        m_model->removeRows(index.row(), 1);
}

QStringList GroupList::Names() const
{
    return m_model->stringList();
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
