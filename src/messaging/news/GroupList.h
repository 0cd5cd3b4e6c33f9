// The reader's sorted group list: names in order without regard to letter case, duplicates
// kept, at most MaxGroups names and MaxNameChars characters of names in all. A few names
// arriving go into their places at once; a batch of more is sorted in a slice at a time on
// the event loop (GroupSort) and shown once it is in order, so that no list, however long,
// stops the window.
#pragma once

#include "messaging/news/GroupSort.h"

#include <QListView>
#include <QStringList>
#include <QTimer>

class GroupListModel;

class GroupList : public QListView
{
    Q_OBJECT
public:
    static constexpr int MaxGroups = 250000;
    // About 32 MiB of text; real lists hold a few MiB.
    static constexpr qsizetype MaxNameChars = 16 * 1024 * 1024;

    explicit GroupList(QWidget* parent = nullptr);

    // Adds names in sorted places; returns how many did not fit under the caps (counted
    // with the names still being sorted in). A batch of more than a few is shown once it
    // is sorted in: Sorting() until then.
    int AddNames(QStringList names);
    void Clear();
    void RemoveSelected();
    // Names added are still being sorted in, so the names shown are not the whole list.
    bool Sorting() const;
    // Drops the names not sorted in yet: the window closes.
    void StopSorting();
    // The names shown.
    QStringList Names() const;
    int Count() const;
    // The selected name, "" when none.
    QString SelectedText() const;
    void SelectIndex(int index);
    // The text telling how many names the caps leave room for.
    static QString FullText();

signals:
    void DblClick();
    // Every name added is sorted in and shown.
    void Sorted();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Copy puts the selected names on the clipboard through the spreadsheet field guard.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InsertNames(const QStringList& names);
    void SortSome();
    void ShowSorted();

    GroupListModel* m_model;
    // The names shown and those added since, while they are sorted together.
    GroupSort m_sort;
    QTimer m_slices;
    // Names added, and their characters, that the sort has not shown yet.
    qsizetype m_waitingNames = 0;
    qsizetype m_waitingChars = 0;
    // Names removed from the list shown while the sort still holds them.
    QStringList m_removedWhileSorting;
};
