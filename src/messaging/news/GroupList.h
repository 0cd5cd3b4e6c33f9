// The reader's sorted group list: names in order without regard to letter case, duplicates
// kept, at most MaxGroups names and MaxNameChars characters of names in all. Arrivals merge
// into the list in place.
#pragma once

#include <QListView>
#include <QStringList>

class GroupListModel;

class GroupList : public QListView
{
    Q_OBJECT
public:
    static constexpr int MaxGroups = 250000;
    // About 32 MiB of text; real lists hold a few MiB.
    static constexpr qsizetype MaxNameChars = 16 * 1024 * 1024;

    explicit GroupList(QWidget* parent = nullptr);

    // Adds names in sorted places; returns how many did not fit under the caps.
    int AddNames(QStringList names);
    void Clear();
    void RemoveSelected();
    QStringList Names() const;
    int Count() const;
    // The selected name, "" when none.
    QString SelectedText() const;
    void SelectIndex(int index);
    // The text telling how many names the caps leave room for.
    static QString FullText();

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Copy puts the selected names on the clipboard through the spreadsheet field guard.
    void keyPressEvent(QKeyEvent* event) override;

private:
    GroupListModel* m_model;
};
