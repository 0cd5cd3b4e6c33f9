// TreeView: the navigation tree on QTreeWidget, with the Nodes collection (keys, 1-based
// indexes in add order, images from an ImageList) that the program addresses.
//
// - Nodes.Add fails with run-time error 35602 on a key already in the tree and with 35601
//   when the relative key names no node; Nodes(key) with an unknown key raises 35601 and
//   Nodes(index) outside 1..Count raises 35600. Find() returns null instead of raising.
// - Keys compare exactly (letter case included) and are looked up through a hash, so a tree of
//   tens of thousands of nodes adds and finds in constant time.
// - A node shows ExpandedImage while it is expanded (when one is set), Image otherwise.
// - Expand is raised whenever a node opens, by the user or by code (Expanded = true).
// - NodeClick is raised for a left-button click on a node only.
// - ToolTipText is shown as plain text, never as rich text.
#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QTreeWidget>
#include <QVector>
#include <memory>

class TreeView;
class QTreeWidgetItem;

// Numbered pictures (1-based), optionally keyed, all of one size (16 x 16 by default).
class ImageList
{
public:
    explicit ImageList(int width = 16, int height = 16);

    // Adds a picture at the end (scaled to the list's size); returns its number.
    int Add(const QPixmap& picture, const QString& key = {});
    void Clear();
    int Count() const;
    // The picture with that number (1-based) or key; a null picture when there is none.
    QPixmap Picture(int index) const;
    QPixmap Picture(const QString& key) const;
    QIcon Icon(int index) const;
    int IndexOf(const QString& key) const; // 0 when the key is unknown
    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }

private:
    int m_width, m_height;
    QVector<QPixmap> m_pictures;
    QVector<QIcon> m_icons;
    QHash<QString, int> m_keys;
};

// Where Nodes.Add puts a node relative to the node named by relative.
enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class Node
{
public:
    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    QString Text() const;
    void setText(const QString& text);
    int Image() const { return m_image; }
    void setImage(int image);
    int ExpandedImage() const { return m_expandedImage; }
    void setExpandedImage(int image);
    bool Expanded() const;
    void setExpanded(bool expanded);
    bool Selected() const;
    void setSelected(bool selected);
    Node* Parent() const;
    int Children() const;
    // First child, next and previous sibling (null when none).
    Node* Child() const;
    Node* Next() const;
    Node* Previous() const;
    // Opens the parents and scrolls the node into view.
    void EnsureVisible();
    QTreeWidgetItem* Item() const { return m_item; }

private:
    friend class TreeNodes;
    friend class TreeView;
    Node(TreeView* tree, QTreeWidgetItem* item, int index, const QString& key);
    void refreshIcon();

    TreeView* m_tree;
    QTreeWidgetItem* m_item;
    int m_index;
    QString m_key;
    int m_image = 0;
    int m_expandedImage = 0;
};

class TreeNodes
{
public:
    explicit TreeNodes(TreeView* tree);
    ~TreeNodes();

    // Adds a node: with an empty relative it becomes the last root; otherwise placed by
    // relationship (tvwChild: last child of relative). Returns the new node.
    Node* Add(const QString& relative, int relationship, const QString& key, const QString& text,
              int image = 0);
    void Clear();
    int Count() const;
    // Nodes(index), 1-based in add order, and Nodes(key); both raise when absent.
    Node* Item(int index) const;
    Node* Item(const QString& key) const;
    Node* operator()(int index) const { return Item(index); }
    Node* operator()(const QString& key) const { return Item(key); }
    // Null instead of an error.
    Node* Find(int index) const;
    Node* Find(const QString& key) const;
    bool Exists(const QString& key) const;

private:
    friend class TreeView;
    TreeView* m_tree;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QHash<QString, Node*> m_byKey;
};

class TreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    TreeNodes& Nodes() { return m_nodes; }
    const TreeNodes& Nodes() const { return m_nodes; }

    // The pictures behind the node images (not owned; must outlive the tree or be reset).
    ImageList* GetImageList() const { return m_imageList; }
    void setImageList(ImageList* list);

    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString& text);

    // The selected node, or null.
    Node* SelectedItem() const;
    Node* NodeOf(const QTreeWidgetItem* item) const;
    // The node under a viewport point in pixels, or null.
    Node* HitTest(const QPoint& pos) const;

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag)
    {
        m_tag = tag;
        setProperty("Tag", tag); // the window resizer reads tags as a property
    }

signals:
    void NodeClick(Node* node);
    void Expand(Node* node);
    void Collapse(Node* node);
    // keyCode: virtual key code; shift 1, ctrl 2, alt 4.
    void KeyDown(int keyCode, int shift);
    // button 1 left, 2 right, 4 middle; x and y in twips.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    friend class Node;
    friend class TreeNodes;
    void onExpanded(QTreeWidgetItem* item);
    void onCollapsed(QTreeWidgetItem* item);

    TreeNodes m_nodes;
    ImageList* m_imageList = nullptr;
    QString m_toolTip;
    QString m_tag;
    QTreeWidgetItem* m_pressItem = nullptr;
    bool m_leftPress = false;
};
