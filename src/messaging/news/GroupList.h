// The reader's sorted group list: names in order without regard to letter case, duplicates
// kept, at most MaxGroups names. Large arrivals merge into the list in one step.
#pragma once

#include <QListView>
#include <QStringList>

class QStringListModel;

class GroupList : public QListView
{
    Q_OBJECT
public:
    static constexpr int MaxGroups = 250000;

    explicit GroupList(QWidget* parent = nullptr);

    // Adds names in sorted places; returns how many did not fit under the cap.
    int AddNames(const QStringList& names);
    void Clear();
    void RemoveSelected();
    QStringList Names() const;
    int Count() const;
    // The selected name, "" when none.
    QString SelectedText() const;
    void SelectIndex(int index);

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStringListModel* m_model;
};
