// Sorted merging of group names into the reader's list.
#include "messaging/news/GroupList.h"

#include "reports/SpreadsheetField.h"

#include <QAbstractListModel>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

// Names put into their places one by one when they come into a list that is not sorting:
// a name is a binary search and a move of the names after it.
constexpr qsizetype FewNames = 16;
// The time one turn of the event loop gives the sort; the rest of the turn is the
// window's.
constexpr int SliceMs = 10;

} // namespace

// The names the view shows, held once: a sorted batch replaces them whole, a few names are
// inserted in place.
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

    // After the equal names already held: the older first.
    void Insert(const QString& name)
    {
        const int row = int(std::upper_bound(m_names.cbegin(), m_names.cend(), name, GroupBefore) - m_names.cbegin());
        beginInsertRows({}, row, row);
        m_names.insert(row, name);
        m_chars += name.size();
        endInsertRows();
    }

    void Replace(QStringList names, qsizetype chars)
    {
        beginResetModel();
        m_names = std::move(names);
        m_chars = chars;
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
    // A quarter of a million rows are laid out a batch a turn, not in one go.
    setLayoutMode(QListView::Batched);
    setBatchSize(20000);
    // The list's own, so that its window stops the sort when it closes.
    m_slices.setParent(this);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &GroupList::SortSome);
}

QString GroupList::FullText()
{
    return QStringLiteral("The group list holds at most %1 names (%2 MiB of names); the rest is left out")
        .arg(MaxGroups)
        .arg(MaxNameChars * 2 / (1024 * 1024));
}

int GroupList::AddNames(QStringList names)
{
    qsizetype room = std::max<qsizetype>(0, MaxGroups - Count() - m_waitingNames);
    qsizetype chars = MaxNameChars - m_model->Chars() - m_waitingChars;
    qsizetype fit = 0;
    qsizetype fitChars = 0;
    for (; fit < names.size(); ++fit) {
        const qsizetype size = names.at(fit).size();
        if (room == 0 || size > chars)
            break;
        --room;
        chars -= size;
        fitChars += size;
    }
    const int dropped = int(names.size() - fit);
    // The batch goes on as it came: no copy of its names.
    QStringList added = std::move(names);
    added.resize(fit);
    if (added.isEmpty())
        return dropped;
    if (!Sorting() && added.size() <= FewNames) {
        InsertNames(added);
        return dropped;
    }
    // The names shown go in first, as one run: equal names keep the older first.
    if (!Sorting())
        m_sort.AddSorted(m_model->Names());
    m_sort.Add(std::move(added));
    m_waitingNames += fit;
    m_waitingChars += fitChars;
    m_slices.start();
    return dropped;
}

void GroupList::InsertNames(const QStringList& names)
{
    for (const QString& name : names)
        m_model->Insert(name);
}

bool GroupList::Sorting() const
{
    return m_slices.isActive();
}

void GroupList::SortSome()
{
    // The sort's last merge and the showing of its names (with the view's new layout) go in
    // turns of their own: each costs about a slice on a full list.
    if (!m_sort.Sorted()) {
        m_sort.Step(QDeadlineTimer(SliceMs));
        return;
    }
    m_slices.stop();
    ShowSorted();
    emit Sorted();
}

void GroupList::ShowSorted()
{
    QStringList sorted = m_sort.Take();
    // What the user removed meanwhile is in the sort still: one equal name each.
    for (const QString& removed : std::exchange(m_removedWhileSorting, {})) {
        auto [from, to] = std::equal_range(sorted.cbegin(), sorted.cend(), removed, GroupBefore);
        const auto at = std::find(from, to, removed);
        if (at != to)
            sorted.removeAt(at - sorted.cbegin());
    }
    const qsizetype chars = m_model->Chars() + m_waitingChars;
    m_waitingNames = 0;
    m_waitingChars = 0;
    const QString selected = SelectedText();
    m_model->Replace(std::move(sorted), chars);
    if (!selected.isEmpty()) {
        const QStringList& shown = m_model->Names();
        const auto at = std::lower_bound(shown.begin(), shown.end(), selected, GroupBefore);
        if (at != shown.end())
            SelectIndex(int(at - shown.begin()));
    }
}

void GroupList::StopSorting()
{
    m_slices.stop();
    m_sort.Clear();
    m_waitingNames = 0;
    m_waitingChars = 0;
    m_removedWhileSorting.clear();
}

void GroupList::Clear()
{
    StopSorting();
    m_model->Replace({}, 0);
}

void GroupList::RemoveSelected()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !selectionModel()->isSelected(index))
        return;
    if (Sorting())
        m_removedWhileSorting << index.data().toString();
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
