/*
 * Builds the right panel: a splitter with the object tree above and a read-only properties text
 * below. The view's user selection is copied into the workspace tree's selection, while SyncTree
 * copies that selection back with the view's signals blocked, so the two do not feed each other.
 * Menu entries, keys and mouse presses run against the workspace, and errors are shown as
 * messages. Afterwards the panel resyncs the tree, relights the selected objects through
 * ws_.sync() and emits documentChanged. Dialogs and the worked solution are only requested through
 * signals.
 */
#include "ui/object_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "construct/context_menu.h"
#include "construct/deletion.h"
#include "construct/tree_commands.h"
#include "input/input_text.h"
#include "model/document.h"
#include "ui/gradient.h"
#include "ui/panels.h"
#include "ui/tree_model.h"

namespace geomira::ui {

namespace {

// The tree font is Arial, 13 px, bold and italic.
QFont TreeFont() {
  QFont f("Arial");
  f.setPixelSize(13);
  f.setBold(true);
  f.setItalic(true);
  return f;
}


}  // namespace

ObjectPanel::ObjectPanel(Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  setObjectName("RightPanel");
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName("Splitter1");
  splitter_->setChildrenCollapsible(false);

  auto* top = new QWidget(splitter_);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(0);
  topLayout->addWidget(new TitleBox("Objekte", top));
  treeView_ = new QTreeView(top);
  treeView_->setObjectName("TreeView1");
  treeView_->setHeaderHidden(true);
  treeView_->setIndentation(35);
  treeView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Labels can be edited only with the edit key or by clicking an already selected row, because
  // double clicks open dialogs.
  treeView_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  treeView_->setFont(TreeFont());
  QPalette tp = treeView_->palette();
  tp.setColor(QPalette::Base, kMoneyGreen);
  tp.setColor(QPalette::Text, QColor(0, 0, 128));
  treeView_->setPalette(tp);
  // Key presses reach the view itself, but mouse presses reach its viewport, so both need the
  // filter.
  treeView_->installEventFilter(this);
  treeView_->viewport()->installEventFilter(this);
  // Menus are built from the selection on every right click; the view's own
  // double-click expansion is replaced by the dialogs.
  treeView_->setContextMenuPolicy(Qt::CustomContextMenu);
  treeView_->setExpandsOnDoubleClick(false);
  connect(treeView_, &QTreeView::customContextMenuRequested, this, [this](const QPoint& pos) { ShowContextMenu(pos); });
  connect(treeView_, &QTreeView::doubleClicked, this, &ObjectPanel::NodeDoubleClicked);
  treeModel_ = new ObjectTreeModel(ws_, this);
  treeView_->setModel(treeModel_);
  treeView_->expandAll();
  topLayout->addWidget(treeView_);
  // This 269 + title height matches the first splitter size set below.
  top->resize(width(), 269 + CollapsibleSection::kTitleHeight);

  connect(treeView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // Rows the core is removing leave the view's selection; the
            // core's own selection has already let them go.
            if (treeModel_->Following()) return;
            // Deselections are applied before additions, as both come from the same signal.
            for (const QModelIndex& i : deselected.indexes()) ws_.tree().Deselect(treeModel_->NodeAt(i));
            for (const QModelIndex& i : selected.indexes()) ws_.tree().AddToSelection(treeModel_->NodeAt(i));
            treeModel_->Followed();
            SelectionChangedByUser();
          });

  auto* bottom = new QWidget(splitter_);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(0);
  bottomLayout->addWidget(new TitleBox("Eigenschaften", bottom));
  memo_ = new QPlainTextEdit(bottom);
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  bottomLayout->addWidget(memo_);
  splitter_->addWidget(top);
  splitter_->addWidget(bottom);
  splitter_->setSizes({269 + CollapsibleSection::kTitleHeight, 400});
  layout->addWidget(splitter_);
}

ObjectPanel::~ObjectPanel() {
  // The tree view's model refers to the workspace; drop it first.
  treeView_->setModel(nullptr);
}

void ObjectPanel::SelectionChangedByUser() {
  HighlightSelection();
  // A description appears only when exactly one node is selected and it carries an object; every
  // other selection clears the properties text.
  if (ws_.tree().SelectionCount() == 1 && ws_.tree().Selected()->Object) {
    try {
      ws_.Describe(*ws_.tree().Selected()->Object);
    } catch (const std::exception&) {
      // The lines written before the failure stay.
    }
  } else {
    ws_.ClearMemo();
  }
}

void ObjectPanel::ShowProperties(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& l : lines) list << QString::fromStdString(l);
  // The text is replaced as a whole, one line per entry.
  memo_->setPlainText(list.join('\n'));
}

void ObjectPanel::SyncTree() {
  // When Refresh returns false, the view and its selection are left as they are.
  if (!treeModel_->Refresh()) return;
  treeView_->expandAll();
  QItemSelectionModel* sel = treeView_->selectionModel();
  // Blocking the selection model's signals stops the selectionChanged lambda from writing these
  // changes back into the core.
  const QSignalBlocker block(sel);
  sel->clearSelection();
  for (TreeNode* node : ws_.tree().Selection()) sel->select(treeModel_->IndexOf(node), QItemSelectionModel::Select);
  treeView_->viewport()->update();
}

void ObjectPanel::RunCommand(void (*command)(Workspace&)) {
  try {
    // After a failure the tree is still resynced, so any changes made before the error are shown.
    command(ws_);
  } catch (const std::exception& e) {
    ws_.Message(MessageKind::Error, "Geomira", e.what());
  }
  SyncTree();
  HighlightSelection();
  // Showing and hiding changes no node, but the greyed labels.
  treeView_->viewport()->update();
  emit documentChanged();
}

QMenu* ObjectPanel::ShowContextMenu(const QPoint& viewportPos) {
  // Only one context menu is kept; the previous one is released with deleteLater.
  if (contextMenu_) contextMenu_->deleteLater();
  contextMenu_ = nullptr;
  // A press outside every node removes the menu.
  if (!treeView_->indexAt(viewportPos).isValid()) return nullptr;
  // The entries come from the core's current selection, and an empty list shows no menu.
  const ContextMenu menu = BuildContextMenu(ws_);
  if (menu.entries.empty()) return nullptr;
  contextMenu_ = new QMenu(treeView_);
  // Any kind that is neither Multi nor Single is named "GroupMenu".
  contextMenu_->setObjectName(menu.kind == MenuKind::Multi    ? "MultiSelectMenu"
                              : menu.kind == MenuKind::Single ? "SingleSelectMenu"
                                                              : "GroupMenu");
  for (const MenuEntry& entry : menu.entries) {
    if (entry.IsSeparator()) {
      contextMenu_->addSeparator();
      continue;
    }
    QAction* action = contextMenu_->addAction(QString::fromStdString(entry.text));
    // The entry is captured by value, so it outlives this menu description.
    connect(action, &QAction::triggered, this, [this, entry] { RunMenuEntry(entry); });
  }
  // One or two objects: their worked solution.
  int objects = 0;
  // Only nodes that carry an object are counted, so group nodes add nothing.
  for (const TreeNode* node : ws_.tree().Selection()) objects += node->Object ? 1 : 0;
  if (objects == 1 || objects == 2) {
    contextMenu_->addSeparator();
    QAction* action = contextMenu_->addAction(QString::fromUtf8("Lösungsweg"));
    action->setObjectName("ActSolution");
    connect(action, &QAction::triggered, this, &ObjectPanel::solutionRequested);
  }
  // The popup does not block; the menu is returned, or null whenever none was shown.
  contextMenu_->popup(treeView_->viewport()->mapToGlobal(viewportPos));
  return contextMenu_;
}

void ObjectPanel::RunMenuEntry(const MenuEntry& entry) {
  // New objects are not created here; the request goes out as a signal.
  if (entry.command == MenuCommand::NewObject) {
    emit creationDialogRequested(entry.kind);
    return;
  }
  try {
    geomira::RunMenuEntry(ws_, entry);
  } catch (const std::exception& e) {
    ws_.Message(MessageKind::Error, "Geomira", e.what());
  }
  // After a deletion the highlight list is cleared, because the lit objects may be gone.
  if (entry.command == MenuCommand::DeleteObject || entry.command == MenuCommand::DeleteAll) ClearHighlightList();
  SyncTree();
  HighlightSelection();
  treeView_->viewport()->update();
  emit documentChanged();
}

void ObjectPanel::NodeDoubleClicked(const QModelIndex& index) {
  TreeNode* node = treeModel_->NodeAt(index);
  if (!node) return;
  if (node->IsGroup()) {
    treeView_->expand(index);
    // A group node of one of these six kinds also asks for that kind's creation dialog; any other
    // group is only expanded.
    for (ObjectKind kind : {ObjectKind::Point, ObjectKind::Segment, ObjectKind::Line, ObjectKind::Plane,
                            ObjectKind::Circle, ObjectKind::Sphere})
      if (ws_.tree().GroupNode(kind) == node) emit creationDialogRequested(kind);
    return;
  }
  // Markers and loci (level 2) have no dialog.
  if (node->Level() != 1 || !node->Object || node->Object->Type() == ObjectKind::Locus) return;
  treeView_->collapse(index);
  // The edit dialog is requested by the object's name.
  emit editDialogRequested(QString::fromStdString(node->Object->Name));
}

// Returns true when the press is consumed, so the view does not handle it as well.
bool ObjectPanel::TreeMousePressed(QMouseEvent* event) {
  TreeNode* node = treeModel_->NodeAt(treeView_->indexAt(event->position().toPoint()));
  const Qt::KeyboardModifiers mods = event->modifiers();
  // plain means neither Ctrl nor Shift is held.
  const bool plain = !(mods & (Qt::ControlModifier | Qt::ShiftModifier));
  bool taken = false;
  if (!node) {
    // Outside every node: the first selected node is unselected.
    if (ws_.tree().SelectionCount() == 0) return true;
    TreeMousePress(ws_, nullptr, MouseButton::Left, false);
    taken = true;
  } else if (event->button() == Qt::RightButton) {
    // A right press adds the node; the others stay selected.
    TreeMousePress(ws_, node, MouseButton::Right, false);
    // The current index is moved without changing the view's selection; SyncTree below copies in
    // the core's selection.
    treeView_->selectionModel()->setCurrentIndex(treeView_->indexAt(event->position().toPoint()),
                                                  QItemSelectionModel::NoUpdate);
    taken = true;
  } else if (event->button() == Qt::LeftButton && plain && ws_.tree().SelectionCount() > 1 &&
             ws_.tree().IsSelected(node)) {
    // A plain click on a node of a multi-selection makes it the only one;
    // the view then goes on with the press (current node, dragging).
    TreeMousePress(ws_, node, MouseButton::Left, false);
  } else {
    // Every other press goes to the view unchanged, and its selection change reaches the core
    // through selectionChanged.
    return false;
  }
  SyncTree();
  HighlightSelection();
  return taken;
}

void ObjectPanel::ClearHighlightList() {
  // An object that is still there must stop glowing: a construction that
  // selects its result alone would otherwise leave the old selection lit.
  ws_.sync().ClearHighlights();
  // highlightChanged lets listeners redraw.
  emit highlightChanged();
}

void ObjectPanel::HighlightSelection() {
  std::vector<TObject*> wanted;
  for (TreeNode* node : ws_.tree().Selection()) {
    // Nodes without an object or with empty text are skipped, and the object is looked up by the
    // node's text; names not found in the document are dropped.
    if (!node->Object || node->Text.empty()) continue;
    if (TObject* o = FindObject(node->Text, ws_.document())) wanted.push_back(o);
  }
  ws_.sync().Highlight(wanted);
  emit highlightChanged();
}

bool ObjectPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == treeView_->viewport() && event->type() == QEvent::MouseButtonPress &&
      TreeMousePressed(static_cast<QMouseEvent*>(event)))
    return true;
  // Delete and Space in the tree (while a label is edited, the editor has the keys).
  if (watched == treeView_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Space toggles visibility through RunCommand, which also resyncs the tree and emits
    // documentChanged.
    if (key->key() == Qt::Key_Space) {
      RunCommand(&ToggleVisibility);
      return true;
    }
    // Ctrl+C copies the selected object's input line, to share a
    // construction as text (the context menus stay as they are).
    if (key->matches(QKeySequence::Copy)) {
      if (ws_.tree().SelectionCount() == 1) {
        const TreeNode* node = ws_.tree().Selection().front();
        if (node->Object && node->Level() == 1)
          if (const std::string text = input::InputText(*node->Object); !text.empty())
            QGuiApplication::clipboard()->setText(QString::fromStdString(text));
      }
      // Copy is consumed even when nothing was put on the clipboard, for example with several
      // nodes selected or an empty input line.
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      bool deleted = false;
      try {
        deleted = DeleteSelection(ws_);
      } catch (const std::exception& e) {
        ws_.Message(MessageKind::Error, "Geomira", e.what());
      }
      // Highlights, tree and documentChanged are refreshed even when nothing was deleted. The key
      // is consumed only after a deletion and otherwise goes on to the view.
      ClearHighlightList();
      SyncTree();
      emit documentChanged();
      if (deleted) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace geomira::ui
