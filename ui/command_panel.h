#pragma once
// The main window's commands: the menu, the tool bar with its status texts,
// the two drop-down buttons over the construction buttons, and the view's
// context menu. The panel owns the actions and says by signals what the user
// chose; the main window connects them to the workspace, dialogs and views.
#include <QObject>
#include <QString>

#include "model/objects.h"
#include "model/workspace.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace geomira::ui {

class TMultiButton;

// A command of the core that works on the tree's selection.
using CoreCommand = void (*)(Workspace&);

class CommandPanel : public QObject {
  Q_OBJECT
 public:
  // Fills the window's menu bar and adds the tool bar to it.
  explicit CommandPanel(QMainWindow* window);

  QAction* action(const QString& objectName) const;
  QToolBar* toolBar() const { return toolBar_; }
  QMenu* viewMenu() const { return viewMenu_; }
  TMultiButton* multiButton(int index) const { return index == 0 ? multi1_ : multi2_; }
  QString statusText() const { return status_; }

  // Puts the drop-down buttons exactly over the third and fourth construction
  // buttons (after every layout change of the tool bar).
  void PlaceMultiButtons();
  // "Rückgängig machen" and "Wiederherstellen" follow the action list.
  void UpdateEditActions(const TActionsList& actions);

 signals:
  void newSceneRequested();
  void openSceneRequested();
  void saveSceneRequested();
  void saveScriptRequested();
  void savePictureRequested();
  void quitRequested();
  // Undo, redo, constructions and measurements.
  void coreCommandRequested(geomira::ui::CoreCommand command);
  // A creation button or an entry of "Neues Objekt erstellen".
  void creationDialogRequested(geomira::ObjectKind kind);
  void settingsRequested();
  void replayRequested();
  void allVariablesRequested();
  void locusRequested();
  void infoRequested();
  void toggleLeftRequested();
  void toggleRightRequested();
  void standardViewRequested();
  void lookAlongRequested(int axis);
  // The status bar's text: set while the mouse moves over a button, kept after.
  void statusTextChanged(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void BuildToolBar();
  void SetStatus(const QString& text);

  QMainWindow* window_;
  QToolBar* toolBar_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  TMultiButton* multi1_ = nullptr;
  TMultiButton* multi2_ = nullptr;
  QString status_;
};

}  // namespace geomira::ui
