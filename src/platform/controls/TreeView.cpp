// TreeView, its Nodes collection and the ImageList of node pictures.
#include "platform/controls/TreeView.h"

#include "platform/controls/Twips.h"
#include "platform/controls/VbInput.h"
#include "platform/runtime/VbError.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {
constexpr int ErrIndexOutOfBounds = 35600;
constexpr int ErrElementNotFound = 35601;
constexpr int ErrKeyNotUnique = 35602;
// Each item carries its node's 1-based index under this role, and NodeOf reads it back to find the
// Node.
constexpr int NodeIndexRole = Qt::UserRole + 1;
} // namespace

// ---- ImageList ----

ImageList::ImageList(int width, int height) : m_width(width), m_height(height) {}

int ImageList::Add(const QPixmap& picture, const QString& key)
{
    QPixmap p = picture;
    // Pictures not of the list's size are stretched to it, ignoring aspect. A null picture is
    // appended as it is, so every index still lines up with Icon.
    if (!p.isNull() && (p.width() != m_width || p.height() != m_height))
        p = p.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pictures.append(p);
    m_icons.append(QIcon(p));
    // Indexes are 1-based: the first picture added returns 1, which Picture and Icon read back
    // from element 0.
    const int index = int(m_pictures.size());
    if (!key.isEmpty())
        m_keys.insert(key, index);
    return index;
}

void ImageList::Clear()
{
    m_pictures.clear();
    m_icons.clear();
    m_keys.clear();
}

int ImageList::Count() const { return int(m_pictures.size()); }

QPixmap ImageList::Picture(int index) const
{
    // Index 0 or one past the end gives an empty pixmap. IndexOf returns 0 for an unknown key, so
    // Picture(key) with a missing key is empty too.
    return index >= 1 && index <= m_pictures.size() ? m_pictures[index - 1] : QPixmap();
}

QPixmap ImageList::Picture(const QString& key) const { return Picture(IndexOf(key)); }

QIcon ImageList::Icon(int index) const
{
    return index >= 1 && index <= m_icons.size() ? m_icons[index - 1] : QIcon();
}

int ImageList::IndexOf(const QString& key) const { return m_keys.value(key, 0); }

// ---- Node ----

Node::Node(TreeView* tree, QTreeWidgetItem* item, int index, const QString& key)
    : m_tree(tree), m_item(item), m_index(index), m_key(key)
{
}

QString Node::Text() const { return m_item->text(0); }
void Node::setText(const QString& text) { m_item->setText(0, text); }

void Node::setImage(int image)
{
    m_image = image;
    refreshIcon();
}

void Node::setExpandedImage(int image)
{
    m_expandedImage = image;
    refreshIcon();
}

void Node::refreshIcon()
{
    const ImageList* list = m_tree->m_imageList;
    // The expanded image shows only while it is above 0 and the item is open; otherwise the plain
    // image shows. With image 2 and expanded image 3, an open node shows picture 3 and a closed
    // one picture 2. Without an image list the icon is cleared.
    const int shown = (m_expandedImage > 0 && m_item->isExpanded()) ? m_expandedImage : m_image;
    m_item->setIcon(0, list ? list->Icon(shown) : QIcon());
}

bool Node::Expanded() const { return m_item->isExpanded(); }
void Node::setExpanded(bool expanded) { m_item->setExpanded(expanded); }
bool Node::Selected() const { return m_item->isSelected(); }

void Node::setSelected(bool selected)
{
    // Selecting makes the item current, which under single selection also selects it. Deselecting
    // only clears the flag and leaves the current item in place.
    if (selected)
        m_tree->setCurrentItem(m_item);
    else
        m_item->setSelected(false);
}

Node* Node::Parent() const { return m_tree->NodeOf(m_item->parent()); }
int Node::Children() const { return m_item->childCount(); }
Node* Node::Child() const { return m_item->childCount() ? m_tree->NodeOf(m_item->child(0)) : nullptr; }

static QTreeWidgetItem* sibling(QTreeWidget* tree, QTreeWidgetItem* item, int step)
{
    QTreeWidgetItem* parent = item->parent();
    // Top-level items have no parent item, so their position and count come from the tree itself.
    // A step past either end gives null, which NodeOf turns into a null Node.
    const int at = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    const int to = at + step;
    if (to < 0 || to >= count)
        return nullptr;
    return parent ? parent->child(to) : tree->topLevelItem(to);
}

Node* Node::Next() const { return m_tree->NodeOf(sibling(m_tree, m_item, 1)); }
Node* Node::Previous() const { return m_tree->NodeOf(sibling(m_tree, m_item, -1)); }

void Node::EnsureVisible()
{
    // A row under a collapsed ancestor cannot be scrolled to, so every ancestor is opened first.
    for (QTreeWidgetItem* p = m_item->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_tree->scrollToItem(m_item);
}

// ---- TreeNodes ----

TreeNodes::TreeNodes(TreeView* tree) : m_tree(tree) {}
TreeNodes::~TreeNodes() = default;

Node* TreeNodes::Add(const QString& relative, int relationship, const QString& key, const QString& text, int image)
{
    // Duplicate keys and unknown relatives are checked before any item is made.
    if (!key.isEmpty() && m_byKey.contains(key))
        RaiseError(ErrKeyNotUnique, QStringLiteral("TreeView"), QStringLiteral("Key is not unique in collection"));
    Node* rel = nullptr;
    if (!relative.isEmpty()) {
        rel = m_byKey.value(relative, nullptr);
        if (!rel)
            RaiseError(ErrElementNotFound, QStringLiteral("TreeView"), QStringLiteral("Element not found"));
    }

    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    // Text and picture go in before the item joins the tree, so adding costs one insertion.
    if (image && m_tree->m_imageList)
        item->setIcon(0, m_tree->m_imageList->Icon(image));
    if (!rel) {
        m_tree->addTopLevelItem(item);
    } else {
        QTreeWidgetItem* r = rel->m_item;
        QTreeWidgetItem* parent = r->parent();
        auto insertAt = [&](int pos) {
            if (parent)
                parent->insertChild(pos, item);
            else
                m_tree->insertTopLevelItem(pos, item);
        };
        // The relationship places the item among the relative's siblings. With the relative at
        // position 2 of 5: first inserts at 0, last at 5, next at 3, and previous at 2, which
        // moves the relative to 3. Any other value makes the item the relative's last child.
        const int at = parent ? parent->indexOfChild(r) : m_tree->indexOfTopLevelItem(r);
        const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
        switch (relationship) {
        case tvwFirst: insertAt(0); break;
        case tvwLast: insertAt(count); break;
        case tvwNext: insertAt(at + 1); break;
        case tvwPrevious: insertAt(at); break;
        default: r->addChild(item); break;
        }
    }
    // The index is the node count after adding, so nodes are numbered 1, 2, 3 in the order they
    // were created, whatever their place in the tree.
    const int index = int(m_nodes.size()) + 1;
    item->setData(0, NodeIndexRole, index);
    m_nodes.push_back(std::unique_ptr<Node>(new Node(m_tree, item, index, key)));
    Node* node = m_nodes.back().get();
    if (!key.isEmpty())
        m_byKey.insert(key, node);
    // Stored after the icon was set directly, so a later refreshIcon shows the same picture, or
    // the expanded one once set.
    node->m_image = image;
    return node;
}

void TreeNodes::Clear()
{
    m_byKey.clear();
    // Clearing deletes every item, so the remembered pressed item is dropped first. The Node
    // objects go only after their items.
    m_tree->m_pressItem = nullptr;
    m_tree->QTreeWidget::clear();
    m_nodes.clear();
}

int TreeNodes::Count() const { return int(m_nodes.size()); }

Node* TreeNodes::Find(int index) const
{
    // Indexes are 1-based into the creation order, and anything else gives null; Item raises an
    // error in that case instead.
    return index >= 1 && index <= int(m_nodes.size()) ? m_nodes[size_t(index - 1)].get() : nullptr;
}

Node* TreeNodes::Find(const QString& key) const { return m_byKey.value(key, nullptr); }
bool TreeNodes::Exists(const QString& key) const { return m_byKey.contains(key); }

Node* TreeNodes::Item(int index) const
{
    Node* n = Find(index);
    if (!n)
        RaiseError(ErrIndexOutOfBounds, QStringLiteral("TreeView"), QStringLiteral("Index out of bounds"));
    return n;
}

Node* TreeNodes::Item(const QString& key) const
{
    Node* n = Find(key);
    if (!n)
        RaiseError(ErrElementNotFound, QStringLiteral("TreeView"), QStringLiteral("Element not found"));
    return n;
}

// ---- TreeView ----

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent), m_nodes(this)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Whole captions: the column takes the width of its widest caption and the tree scrolls
    // sideways instead of cutting captions short.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformRowHeights(true);
    setMouseTracking(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemExpanded, this, &TreeView::onExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &TreeView::onCollapsed);
}

TreeView::~TreeView()
{
    // Items go with the widget; drop the nodes first so none points at a deleted item.
    disconnect(this, nullptr, this, nullptr);
    // The handlers are disconnected first so expand and collapse handling does not run while the
    // items go. Then the keys are dropped, then the items, then the nodes that pointed at them.
    m_nodes.m_byKey.clear();
    QTreeWidget::clear();
    m_nodes.m_nodes.clear();
}

void TreeView::setImageList(ImageList* list)
{
    m_imageList = list;
    // The tree's icon size follows the list's picture size. Every node then re-reads its icon from
    // the new list, or loses it when the list is null.
    if (list)
        setIconSize(QSize(list->ImageWidth(), list->ImageHeight()));
    for (auto& n : m_nodes.m_nodes)
        n->refreshIcon();
}

void TreeView::setToolTipText(const QString& text)
{
    m_toolTip = text;
}

Node* TreeView::SelectedItem() const { return NodeOf(currentItem()); }

Node* TreeView::NodeOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    // An item without the role reads as 0, which Find turns into null.
    return m_nodes.Find(item->data(0, NodeIndexRole).toInt());
}

Node* TreeView::HitTest(const QPoint& pos) const { return NodeOf(itemAt(pos)); }

void TreeView::onExpanded(QTreeWidgetItem* item)
{
    Node* n = NodeOf(item);
    if (!n)
        return;
    // The handler may set the expanded image; show whatever it leaves.
    emit Expand(n);
    n->refreshIcon();
}

void TreeView::onCollapsed(QTreeWidgetItem* item)
{
    Node* n = NodeOf(item);
    if (!n)
        return;
    // On collapse the icon falls back to the plain image before Collapse fires, the reverse of the
    // order used for Expand.
    n->refreshIcon();
    emit Collapse(n);
}

static double twips(int pixels) { return PixelsToTwips(pixels); }

void TreeView::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    m_pressItem = itemAt(p);
    m_leftPress = e->button() == Qt::LeftButton;
    // Only the left button moves the selection, as the program expects of its tree.
    if (e->button() == Qt::LeftButton)
        QTreeWidget::mousePressEvent(e);
    // p is in viewport coordinates. Adding the viewport's offset reports the position relative to
    // the tree widget itself, converted to twips.
    emit MouseDown(VbButton(e->button()), VbShift(e->modifiers()), twips(p.x() + viewport()->x()),
                   twips(p.y() + viewport()->y()));
}

void TreeView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // The base class sees a move only while the left button is held, so only a left drag changes
    // the selection. MouseMove still reports every held button.
    if (e->buttons() & Qt::LeftButton)
        QTreeWidget::mouseMoveEvent(e);
    emit MouseMove(VbButton(e->buttons()), VbShift(e->modifiers()), twips(p.x() + viewport()->x()),
                   twips(p.y() + viewport()->y()));
}

void TreeView::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        QTreeWidget::mouseReleaseEvent(e);
    emit MouseUp(VbButton(e->button()), VbShift(e->modifiers()), twips(p.x() + viewport()->x()),
                 twips(p.y() + viewport()->y()));
    QTreeWidgetItem* item = itemAt(p);
    // A node click needs a left press and a left release over the same item.
    const bool click = m_leftPress && e->button() == Qt::LeftButton && item && item == m_pressItem;
    m_pressItem = nullptr;
    m_leftPress = false;
    if (click) {
        // A click on the expand arrow opens the branch but is no node click.
        const QRect r = visualItemRect(item);
        // The item rect starts after the indentation and the branch arrow, so only releases from
        // its left edge onwards count as node clicks.
        if (p.x() >= r.left())
            if (Node* n = NodeOf(item))
                emit NodeClick(n);
    }
}

void TreeView::keyPressEvent(QKeyEvent* e)
{
    // KeyDown fires before the base class moves the current item, so its handler sees the node
    // that was current when the key went down.
    emit KeyDown(VbKeyCode(e), VbShift(e->modifiers()));
    QTreeWidget::keyPressEvent(e);
}

bool TreeView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        if (m_toolTip.isEmpty()) {
            QToolTip::hideText();
        } else {
            // Profile passages come from downloaded pages: never let them be read as markup.
            QString shown = m_toolTip.toHtmlEscaped();
            // Runs after escaping, so the inserted breaks are the only markup. "\r\n" is replaced
            // before a lone "\n", so "a\r\nb" becomes "a<br>b" with no stray carriage return. The
            // <qt> wrapper makes the tooltip render as rich text so the breaks apply.
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QChar('\n'), QStringLiteral("<br>"));
            QToolTip::showText(he->globalPos(), QStringLiteral("<qt>") + shown + QStringLiteral("</qt>"), viewport());
        }
        // Returning true ends the event here in both branches, so the base class shows no tooltip
        // of its own.
        return true;
    }
    return QTreeWidget::viewportEvent(e);
}
