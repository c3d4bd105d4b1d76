#pragma once
// The right panel: the object tree TreeView1 under "Objekte", the properties
// pane Memo1 under "Eigenschaften", and which objects the view highlights
// (the tree's selection; the glow itself is the workspace's SceneSync). The tree is the core's (Workspace::tree); this panel
// mirrors it and sends the user's selection back.
#include <QWidget>
#include <vector>

#include "model/objects.h"
#include "construct/context_menu.h"
#include "model/workspace.h"

class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QSplitter;
class QMouseEvent;
class QTreeView;

namespace geomira::ui {

class ObjectTreeModel;

class ObjectPanel : public QWidget {
  Q_OBJECT
 public:
  ObjectPanel(Workspace& ws, QWidget* parent = nullptr);
  ~ObjectPanel() override;

  QTreeView* treeView() const { return treeView_; }
  QPlainTextEdit* memo() const { return memo_; }
  ObjectTreeModel* treeModel() const { return treeModel_; }
  QSplitter* splitter() const { return splitter_; }

  // Follows the core's tree when it changed (nodes, texts, selection).
  void SyncTree();
  // Glows the tree selection's objects and stops glowing the others.
  void HighlightSelection();
  // Stops glowing every listed object that still exists and empties the list
  // (the core asks for it after deleting or replacing objects).
  void ClearHighlightList();
  // The properties pane's lines.
  void ShowProperties(const std::vector<std::string>& lines);
  // Runs a core command on the workspace (its errors become messages), then
  // brings tree and highlighting up to date and says so.
  void RunCommand(void (*command)(Workspace&));

  // The context menu for the current selection, as a right click shows it
  // (null when the selection has none); it lives until the next one.
  QMenu* ShowContextMenu(const QPoint& viewportPos);
  QMenu* contextMenu() const { return contextMenu_; }
  // Runs a context-menu entry as a click on it does.
  void RunMenuEntry(const MenuEntry& entry);
  // A double-click on a node: a group node opens its creation dialog, an
  // object node of the first level its edit dialog; others do nothing.
  void NodeDoubleClicked(const QModelIndex& index);

 signals:
  // A group node was double-clicked, or "Neue ... erstellen" chosen.
  void creationDialogRequested(geomira::ObjectKind kind);
  // An object node was double-clicked, or its edit entry chosen.
  void editDialogRequested(const QString& objectName);
  // The document or the tree changed through this panel.
  void documentChanged();
  // The glow of some objects changed: the view must be drawn again.
  void highlightChanged();
  // The context menu's "Lösungsweg" for the selected objects.
  void solutionRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectionChangedByUser();

  Workspace& ws_;
  QSplitter* splitter_ = nullptr;
  QTreeView* treeView_ = nullptr;
  ObjectTreeModel* treeModel_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  // A mouse press in the tree, before the view handles it; true when taken.
  bool TreeMousePressed(QMouseEvent* event);
};

}  // namespace geomira::ui
