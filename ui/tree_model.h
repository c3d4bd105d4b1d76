#pragma once
// TreeView1's view of the core's object tree. The core keeps nodes, texts and the
// selection in selection order; this model mirrors them and sends renames back.
// It follows every change of the nodes as the core makes it (as the tree's
// observer), so the view is told before a node is freed, whatever command,
// load or undo frees it, and a repaint in between never meets a freed node.
#include <QAbstractItemModel>
#include <cstdint>
#include <functional>

#include "model/workspace.h"

namespace geomira::ui {

class ObjectTreeModel : public QAbstractItemModel, private TreeObserver {
  Q_OBJECT
 public:
  explicit ObjectTreeModel(Workspace& ws, QObject* parent = nullptr);
  ~ObjectTreeModel() override;
  // Stops following the core's tree (before the workspace goes).
  void Detach();
  // True while the core is changing the nodes: the view's own signals of
  // that moment (a removed row leaving the selection) are not the user's.
  bool Following() const { return following_ > 0; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The view option "Eingabetext anzeigen": each object's input text (the
  // line that makes it again, as in the tooltip) beside its name. Only the
  // shown text changes; renaming still edits the name alone.
  void SetShowInputText(bool on);
  bool ShowsInputText() const { return showInputText_; }
  // The objects' values may have changed (a recomputation, a slider, an
  // undo): the shown input texts are read again. Nothing when the option is off.
  void InputTextsChanged();

  QModelIndex IndexOf(TreeNode* node) const;
  TreeNode* NodeAt(const QModelIndex& index) const;
  // True when the core's tree changed (nodes, texts or selection) since the
  // last call; the rows have followed already, the selection is the caller's.
  bool Refresh();
  // The view already shows the core's tree as it is (the user changed only
  // the selection, in the view itself): nothing to bring over at the next
  // Refresh, which would drop the pressed node of a double-click under way.
  void Followed() { revision_ = ws_.tree().Revision(); }

  // Renames the object of a node as the in-place editing does (an existing name
  // gives "Name schon vorhanden" and the first free stem + number; recorded).
  // Returns the node's text afterwards.
  static std::string RenameObject(Workspace& ws, TreeNode& node, const std::string& text);

 private:
  void NodeInserting(TreeNode& parent, int row) override;
  void NodeInserted() override;
  void NodeRemoving(TreeNode& parent, int row) override;
  void NodeRemoved() override;
  void NodeMoving(TreeNode& from, int row, TreeNode& to) override;
  void NodeMoved() override;
  void TextChanged(TreeNode& node) override;
  void ObjectRowsChanged();

  Workspace& ws_;
  std::uint64_t revision_ = 0;
  bool attached_ = false;
  int following_ = 0;
  bool moveTold_ = false;
  bool showInputText_ = false;
};

}  // namespace geomira::ui
