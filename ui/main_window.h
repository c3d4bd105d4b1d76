#pragma once
// The main window: menu, tool bar, the left panel of view settings, the 3D view,
// the object tree with the properties pane, and the status bar.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/settings.h"
#include "model/workspace.h"
#include "ui/fixed_scene.h"
#include "ui/navigation.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;

namespace geomira::ui {

class CollapsibleSection;
class ObjectTreeModel;
class QtFrontend;
class TInfoScreen;
class TMultiButton;
class View3D;

struct MainWindowOptions {
  // Where the settings are read at start and written at close; empty: the
  // usual place (next to the program, or the user's configuration directory).
  std::filesystem::path settingsFile;
  bool readSettings = true;
  bool writeSettings = true;
  // A file named on the command line, loaded after the settings.
  std::string startFile;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr, MainWindowOptions options = {});
  ~MainWindow() override;

  Workspace& workspace() { return *ws_; }
  TSetting& settings() { return settings_; }
  FixedScene& fixedScene() { return fixed_; }
  Navigator& navigator() { return *navigator_; }
  View3D* view() const { return view_; }
  std::filesystem::path settingsFile() const { return settingsFile_; }

  // Brings the view in line with the settings.
  void ApplySettings();
  // The whole CompensateSizes: the objects, then grids, ticks, fields, circles.
  void CompensateSizes(float k);
  // Glows the tree selection's objects and stops glowing the others.
  void HighlightSelection();
  void ClearHighlightList();
  // Asks for a file name and writes the view as a picture.
  void SaveViewPicture();
  // Writes the current view: PNG when the name ends in ".png", else BMP with
  // 32 bits per pixel. False when the file cannot be written.
  bool SaveViewPictureTo(const QString& fileName);
  // One frame of the clock: behaviours, arrow keys, ticks, camera fields.
  void AdvanceFrame(double dt);
  // The whole-scene commands of the "Datei" menu.
  void NewScene();
  void OpenScene();
  void SaveScene();
  // The caption names the file last loaded or saved.
  void RefreshCaption();
  // The panel toggles of the tool bar.
  void ToggleLeftPanel();
  void ToggleRightPanel();

  QAction* action(const QString& objectName) const;
  QString statusText() const;
  QLineEdit* edit1() const { return edit1_; }
  QLineEdit* edit2() const { return edit2_; }
  QLineEdit* edit3() const { return edit3_; }
  QSlider* scaleSlider() const { return slider_; }
  QLineEdit* zoomEdit() const { return zoomEdit_; }
  QLineEdit* positionEdit(int i) const { return positionEdits_[i]; }
  QLabel* projectionCaption() const { return projectionCaption_; }
  QCheckBox* checkBox(const QString& text) const;
  CollapsibleSection* section(int index) const { return sections_[index]; }
  TMultiButton* multiButton(int index) const { return index == 0 ? multi1_ : multi2_; }
  QToolBar* toolBar() const { return toolBar_; }
  QTreeView* treeView() const { return treeView_; }
  QPlainTextEdit* memo() const { return memo_; }
  QMenu* viewMenu() const { return viewMenu_; }
  QWidget* leftPanel() const { return leftPanel_; }
  QWidget* rightPanel() const { return rightPanel_; }
  TInfoScreen* infoScreen();
  QTimer* frameTimer() { return &frameTimer_; }

  // The texts of the vertically set side captions: a line break (line feed,
  // carriage return) before every odd position from the end down to 5.
  static QString VerticalCaption(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenu();
  void BuildToolBar();
  void BuildLeftPanel();
  void BuildRightPanel();
  void BuildCameraSection(QWidget* body);
  void PlaceMultiButtons();
  void SetStatus(const QString& text);
  // Runs a core command on the workspace; its errors become messages.
  void RunCommand(void (*command)(Workspace&));
  void SetFieldText(QLineEdit* edit, const QString& text);
  void Edit1Changed(const QString& text);
  void Edit2Changed(const QString& text);
  void Edit3Changed(const QString& text);
  void SliderMoved(int position);
  void CheckBoxClicked(bool TSetting::* field);
  void ViewPartOfCompensate(float k);
  void RefreshCameraFields();
  void SyncTree();

  MainWindowOptions options_;
  std::filesystem::path settingsFile_;
  std::unique_ptr<QtFrontend> frontend_;
  std::unique_ptr<Workspace> ws_;
  TSetting settings_;
  FixedScene fixed_;
  std::unique_ptr<Navigator> navigator_;

  View3D* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* leftPanel_ = nullptr;
  QWidget* rightPanel_ = nullptr;
  CollapsibleSection* sections_[3] = {};
  QLineEdit* edit1_ = nullptr;
  QLineEdit* edit2_ = nullptr;
  QLineEdit* edit3_ = nullptr;
  QString edit1Accepted_ = "1";
  QSlider* slider_ = nullptr;
  std::vector<QCheckBox*> checkBoxes_;
  QLineEdit* positionEdits_[3] = {};
  QLineEdit* zoomEdit_ = nullptr;
  QLabel* projectionCaption_ = nullptr;
  QAction* toggleLeft_ = nullptr;
  QAction* toggleRight_ = nullptr;
  TMultiButton* multi1_ = nullptr;
  TMultiButton* multi2_ = nullptr;
  QTreeView* treeView_ = nullptr;
  ObjectTreeModel* treeModel_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  TInfoScreen* info_ = nullptr;

  std::vector<TObject*> highlighted_;
  QTimer frameTimer_;
  QElapsedTimer frameClock_;
  bool arrowKeys_[4] = {};  // left, right, up, down
};

}  // namespace geomira::ui
