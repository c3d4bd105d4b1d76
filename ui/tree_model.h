#pragma once
// TreeView1's view of the core's object tree. The core keeps nodes, texts and the
// selection in selection order; this model mirrors them and sends renames back.
#include <QAbstractItemModel>
#include <cstdint>
#include <functional>

#include "model/workspace.h"

namespace geomira::ui {

class ObjectTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit ObjectTreeModel(Workspace& ws, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QModelIndex IndexOf(TreeNode* node) const;
  TreeNode* NodeAt(const QModelIndex& index) const;
  // Resets the model when the core's tree changed; true when it did.
  bool Refresh();
  // The view already shows the core's tree as it is (the user changed only
  // the selection, in the view itself): no reset at the next Refresh, which
  // would drop the pressed node of a double-click under way.
  void Followed() { revision_ = ws_.tree().Revision(); }

  // Renames the object of a node as the in-place editing does (an existing name
  // gives "Name schon vorhanden" and the first free stem + number; recorded).
  // Returns the node's text afterwards.
  static std::string RenameObject(Workspace& ws, TreeNode& node, const std::string& text);

 private:
  Workspace& ws_;
  std::uint64_t revision_ = 0;
};

}  // namespace geomira::ui
