/*
 * Mirrors the workspace's object tree as a single-column Qt item model whose indexes carry
 * TreeNode pointers. The constructor registers the model as the tree's observer, and each
 * before/after pair of callbacks becomes a matching begin/end insert, remove or move; following_
 * counts the pairs under way. Renames go back through RenameObject. revision_ records the tree
 * revision the model last accounted for, so Refresh reports only changes made elsewhere. Detach
 * must run before the workspace goes, and runs at the latest in the destructor.
 */
#include "ui/tree_model.h"

#include <QBrush>
#include <QFont>

#include "input/input_text.h"
#include "construct/tree_commands.h"
#include "ui/gradient.h"

namespace geomira::ui {

ObjectTreeModel::ObjectTreeModel(Workspace& ws, QObject* parent) : QAbstractItemModel(parent), ws_(ws) {
  // Starting at the current revision, Refresh stays false until the tree changes.
  revision_ = ws_.tree().Revision();
  ws_.tree().SetObserver(this);
  attached_ = true;
}

ObjectTreeModel::~ObjectTreeModel() { Detach(); }

void ObjectTreeModel::Detach() {
  if (!attached_) return;
  attached_ = false;
  // Clears the observer only while it is still this model, so an observer set later is not
  // unhooked.
  if (ws_.tree().Observer() == this) ws_.tree().SetObserver(nullptr);
}

void ObjectTreeModel::NodeInserting(TreeNode& parent, int row) {
  // Raised before begin and lowered after end, so Following() is true throughout the view's own
  // reactions to the row change.
  ++following_;
  beginInsertRows(IndexOf(&parent), row, row);
}

void ObjectTreeModel::NodeInserted() {
  endInsertRows();
  --following_;
}

void ObjectTreeModel::NodeRemoving(TreeNode& parent, int row) {
  ++following_;
  beginRemoveRows(IndexOf(&parent), row, row);
}

void ObjectTreeModel::NodeRemoved() {
  endRemoveRows();
  --following_;
}

void ObjectTreeModel::NodeMoving(TreeNode& from, int row, TreeNode& to) {
  ++following_;
  // A last child moved to the end of its own parent stays where it is, and
  // Qt refuses such a move: then there is nothing to tell.
  moveTold_ = beginMoveRows(IndexOf(&from), row, row, IndexOf(&to), to.ChildCount());
}

void ObjectTreeModel::NodeMoved() {
  // Qt pairs endMoveRows only with a beginMoveRows that returned true.
  if (moveTold_) endMoveRows();
  moveTold_ = false;
  --following_;
}

void ObjectTreeModel::TextChanged(TreeNode& node) {
  const QModelIndex i = IndexOf(&node);
  // A node found nowhere gives an invalid index and no signal.
  if (i.isValid()) emit dataChanged(i, i);
}

void ObjectTreeModel::SetShowInputText(bool on) {
  if (on == showInputText_) return;
  showInputText_ = on;
  // Both ways the objects' rows change their text.
  ObjectRowsChanged();
}

void ObjectTreeModel::InputTextsChanged() {
  if (showInputText_) ObjectRowsChanged();
}

void ObjectTreeModel::ObjectRowsChanged() {
  // The objects' rows are the children of the group rows.
  for (int g = 0; g < ws_.tree().TopCount(); ++g) {
    const TreeNode& group = ws_.tree().Top(g);
    if (group.ChildCount() == 0) continue;
    const QModelIndex parent = index(g, 0);
    emit dataChanged(index(0, 0, parent), index(group.ChildCount() - 1, 0, parent), {Qt::DisplayRole});
  }
}

TreeNode* ObjectTreeModel::NodeAt(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex ObjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) {
    if (row >= ws_.tree().TopCount()) return {};
    // The internal pointer of every index is its TreeNode, which NodeAt reads back.
    return createIndex(row, 0, &ws_.tree().Top(row));
  }
  TreeNode* p = NodeAt(parent);
  if (!p || row >= p->ChildCount()) return {};
  return createIndex(row, 0, &p->Child(row));
}

QModelIndex ObjectTreeModel::parent(const QModelIndex& child) const {
  TreeNode* node = NodeAt(child);
  if (!node || !node->Parent()) return {};
  return IndexOf(node->Parent());
}

QModelIndex ObjectTreeModel::IndexOf(TreeNode* node) const {
  if (!node) return {};
  // Top nodes have no parent, so their row is found by scanning the tree's top list. A parentless
  // node not in that list gets an invalid index.
  if (!node->Parent()) {
    for (int i = 0; i < ws_.tree().TopCount(); ++i)
      if (&ws_.tree().Top(i) == node) return createIndex(i, 0, node);
    return {};
  }
  return createIndex(node->Parent()->IndexOf(node), 0, node);
}

int ObjectTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return ws_.tree().TopCount();
  TreeNode* node = NodeAt(parent);
  return node ? node->ChildCount() : 0;
}

int ObjectTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ObjectTreeModel::data(const QModelIndex& index, int role) const {
  TreeNode* node = NodeAt(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The display text is the name, three spaces and the input text, and an empty input text
      // leaves the name alone. The edit role always gives the name alone, so editing never starts
      // from the input text.
      if (showInputText_ && node->Object && node->Level() == 1) {
        const std::string text = input::InputText(*node->Object);
        if (!text.empty()) return QString::fromStdString(node->Text + "   " + text);
      }
      return QString::fromStdString(node->Text);
    case Qt::EditRole:
      return QString::fromStdString(node->Text);
    case Qt::ForegroundRole:
      // A hidden object is greyed, so the user finds it to show it again.
      if (node->Object && !node->Object->Visible) return QBrush(QColor(128, 128, 128));
      // Every other row, visible objects and groups alike, uses one fixed colour.
      return QBrush(QColor(0, 0, 128));
    case Qt::ToolTipRole:
      // The input line that makes the object again.
      if (node->Object && node->Level() == 1) return QString::fromStdString(input::InputText(*node->Object));
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags ObjectTreeModel::flags(const QModelIndex& index) const {
  TreeNode* node = NodeAt(index);
  if (!node) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Group labels cannot be edited; object labels can.
  // The intercept markers keep their fixed texts.
  const bool marker = node->Level() == 2 && node->Object && node->Object->Type() == ObjectKind::Point;
  // Editable only when the node has an object, sits below the top level and is not a marker, so
  // top-level rows are never editable.
  if (node->Object && node->Level() >= 1 && !marker) f |= Qt::ItemIsEditable;
  return f;
}

std::string ObjectTreeModel::RenameObject(Workspace& ws, TreeNode& node, const std::string& text) {
  RenameNode(ws, node, text);
  // The text is read after RenameNode, so the caller gets the name actually given, which can
  // differ from the text asked for.
  return node.Text;
}

bool ObjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TreeNode* node = NodeAt(index);
  // Checking flags here refuses programmatic edits of rows the view would not let the user edit.
  if (role != Qt::EditRole || !node || !(flags(index) & Qt::ItemIsEditable)) return false;
  RenameObject(ws_, *node, value.toString().toStdString());
  // Taking the revision the rename produced keeps the next Refresh from reporting the model's own
  // change.
  revision_ = ws_.tree().Revision();
  emit dataChanged(index, index);
  // The dependants' input texts name their parents.
  InputTextsChanged();
  return true;
}

bool ObjectTreeModel::Refresh() {
  // Returns true once per revision change, however many changes it spans.
  if (ws_.tree().Revision() == revision_) return false;
  revision_ = ws_.tree().Revision();
  return true;
}

}  // namespace geomira::ui
