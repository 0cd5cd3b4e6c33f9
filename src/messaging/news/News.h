// The newsgroup reader window: Groups, Messages and Options pages, the sorted group list
// kept in Server.lst, the header grid over the message pane with a movable splitter, and
// the status bar; the news client behind it does the exchange.
#pragma once

#include "core/ui/clsFormResize.h"
#include "messaging/news/NewsClient.h"
#include "messaging/news/ServerListFile.h"

#include <QWidget>
#include <array>
#include <optional>

class FlexGrid;
class FormKeys;
class GroupList;
class LinkLabel;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

class News : public QWidget
{
    Q_OBJECT
public:
    explicit News(QWidget* parent = nullptr);
    ~News() override;

    NewsClient& Client() { return m_client; }

    // User actions.
    void lblNav_Click(int index);
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdServerList_Click();
    void cmdListGroup_Click();
    void List1_DblClick();
    void FG_Click();
    void FG_DblClick();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdSave_Click();
    void cmdLocal_Click();
    void cmdApply_Click();
    void cmdClose_Click();

    // Empties the header grid and lays out its columns.
    void ResetHeaderGrid();
    QString StatusText() const;
    int CurrentPage() const { return m_page; }
    // The splitter's drag, with the pointer's offset from the bar's top in twips.
    void Split_MouseDown(int button, int y);
    void Split_MouseMove(int y);
    void Split_MouseUp();

    std::array<QGroupBox*, 3> Frm{};
    GroupList* List1 = nullptr;
    QPushButton* cmdLocal = nullptr;
    QPushButton* cmdServerList = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdListGroup = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    FlexGrid* FG = nullptr;
    QFrame* Split = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtServer = nullptr;
    QPushButton* cmdApply = nullptr;
    LinkLabel* cmdClose = nullptr;
    LinkLabel* cmdConnect = nullptr;
    LinkLabel* cmdDisconnect = nullptr;
    std::array<LinkLabel*, 3> lblNav{};
    QStatusBar* StatusBar1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Load();
    void SetStatus(const QString& text);
    void OnKey(int key, Qt::KeyboardModifiers modifiers);
    void AddGroups(const QStringList& names);
    void LocalListRead();
    void LocalListShown();
    void AddHeaderRow(const QStringList& cells);
    void PlaceStatusBar();

    NewsClient m_client;
    ServerListReader m_listReader;
    // What the end of Local List says, once the names read are shown.
    std::optional<QString> m_localListEnd;
    clsFormResize m_resize;
    FormKeys* m_keys = nullptr;
    QLabel* m_status = nullptr;
    bool m_closing = false;
    bool m_groupsLeftOut = false;   // names of this list did not fit the group list
    int m_page = 0;
    int m_dragY = -1;    // -1: no drag under way
};

// The reader's one window, created when needed; shown modeless by the main window.
News* NewsWindow(bool create = true);

// The group list the reader keeps, Server.lst in the program folder.
QString ServerListPath();

// The grid's double-click sort, one place for every caller of this window.
void SortHeaderGrid(FlexGrid* grid);
