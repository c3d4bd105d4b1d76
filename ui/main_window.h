#pragma once
// The main window assembles its panels: the commands (menu, tool bar,
// drop-down buttons), the left panel's three sections (scale, coordinate
// system, camera), the 3D view, the object panel (tree and properties) and the
// status bar. The panels own their widgets and talk to the window by signals;
// the window holds the workspace and the settings and connects them.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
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
class QProgressBar;
class QPushButton;
class QSlider;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;

namespace geomira::ui {

class CameraPanel;
class CreationDialog;
class TForm6;
class FrameScheduler;
class CollapsibleSection;
class CommandPanel;
class InputLine;
class CoordinateSystemPanel;
class ObjectPanel;
class ScalePanel;
class SolutionPane;
class QtFrontend;
class ParameterWindowHost;
class TActTestWindow;
class TForm7;
class TForm8;
class TInfoScreen;
class TOrtsLinieTool;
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
  // "-acttest": the action test window opens with the others.
  bool actTest = false;
  // Told the start-up progress (0 to 100) as the windows are made, the
  // settings read and the start file loaded.
  std::function<void(int)> startupProgress;
  // Where the examples and the handbook are looked for (installed or built
  // beside it); empty: the program's own directory.
  std::filesystem::path programDirectory;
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
  // "Datei > Drucken…", "Datei > Beispiele" and "Hilfe > Handbuch".
  void PrintView();
  void OpenExampleFile(const std::filesystem::path& file);
  void OpenHandbook();
  // One frame of the clock: behaviours, arrow keys, ticks, camera fields.
  void AdvanceFrame(double dt);
  // The whole-scene commands of the "Datei" menu.
  void NewScene();
  void OpenScene();
  void SaveScene();
  // The open dialog of "Ö&ffnen"; empty when cancelled.
  std::string ChooseFileToOpen();
  // The caption names the file last loaded or saved.
  void RefreshCaption();
  // The panel toggles of the tool bar.
  void ToggleLeftPanel();
  void ToggleRightPanel();
  // Runs a core command on the selection; errors become messages.
  void RunCommand(void (*command)(Workspace&));
  // The creation window of a kind, and the edit window of a named object.
  void OpenCreationDialog(ObjectKind kind);
  void OpenEditDialog(const QString& objectName);

  // The panels the window is made of.
  CommandPanel* commands() const { return commands_; }
  ScalePanel* scalePanel() const { return scalePanel_; }
  CoordinateSystemPanel* coordinateSystemPanel() const { return systemPanel_; }
  CameraPanel* cameraPanel() const { return cameraPanel_; }
  ObjectPanel* objectPanel() const { return objectPanel_; }
  InputLine* inputLine() const { return inputLine_; }
  // The creation window of a kind (not the locus); made once at start.
  CreationDialog* creationDialog(ObjectKind kind) const;
  // The tool windows: parameter windows, settings, replay, locus tool, and
  // the action test window (null unless started with "-acttest").
  ParameterWindowHost* parameterWindows() const { return parameterWindows_; }
  TForm7* settingsWindow() const { return settingsWindow_; }
  TForm8* replayWindow() const { return replayWindow_; }
  TOrtsLinieTool* locusTool() const { return locusTool_; }
  TActTestWindow* actTestWindow() const { return actTest_; }
  QtFrontend& frontend() const { return *frontend_; }
  QProgressBar* workProgressBar() const { return workBar_; }
  // The edit window TForm6; made once at start.
  TForm6* editDialog() const { return editDialog_; }
  // The "Lösungsweg" pane (a dock, hidden until asked for).
  SolutionPane* solutionPane() const { return solutionPane_; }

  QAction* action(const QString& objectName) const;
  QString statusText() const;
  QLineEdit* edit1() const;
  QLineEdit* edit2() const;
  QLineEdit* edit3() const;
  QSlider* scaleSlider() const;
  QLineEdit* zoomEdit() const;
  QLineEdit* positionEdit(int i) const;
  QLabel* projectionCaption() const;
  QCheckBox* checkBox(const QString& text) const;
  CollapsibleSection* section(int index) const { return sections_[index]; }
  TMultiButton* multiButton(int index) const;
  QToolBar* toolBar() const;
  QTreeView* treeView() const;
  QPlainTextEdit* memo() const;
  QMenu* viewMenu() const;
  QWidget* leftPanel() const { return leftPanel_; }
  QWidget* rightPanel() const;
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
  void ConnectCommands();
  void AddPrintExamplesAndHandbook();
  void BuildLeftPanel();
  void SetStatus(const QString& text);
  void ViewPartOfCompensate(float k);
  void SyncTree();
  void BuildDialogs();
  void BuildToolWindows();
  void BuildSolutionPane();
  void StartupProgress(int percent);
  // After a window changed the document: tree, highlight, edit menu, view.
  void DocumentChanged();

  MainWindowOptions options_;
  std::filesystem::path settingsFile_;
  std::unique_ptr<QtFrontend> frontend_;
  std::unique_ptr<Workspace> ws_;
  TSetting settings_;
  FixedScene fixed_;
  std::unique_ptr<Navigator> navigator_;

  View3D* view_ = nullptr;
  InputLine* inputLine_ = nullptr;
  CommandPanel* commands_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* leftPanel_ = nullptr;
  CollapsibleSection* sections_[3] = {};
  ScalePanel* scalePanel_ = nullptr;
  CoordinateSystemPanel* systemPanel_ = nullptr;
  CameraPanel* cameraPanel_ = nullptr;
  ObjectPanel* objectPanel_ = nullptr;
  std::vector<CreationDialog*> creationDialogs_;
  TForm6* editDialog_ = nullptr;
  TInfoScreen* info_ = nullptr;
  ParameterWindowHost* parameterWindows_ = nullptr;
  TForm7* settingsWindow_ = nullptr;
  TForm8* replayWindow_ = nullptr;
  TOrtsLinieTool* locusTool_ = nullptr;
  TActTestWindow* actTest_ = nullptr;
  SolutionPane* solutionPane_ = nullptr;
  QProgressBar* workBar_ = nullptr;
  int parameterMoves_ = 0;
  std::uint64_t followedChanges_ = ~std::uint64_t{0};

  FrameScheduler* scheduler_ = nullptr;
  QTimer frameTimer_;
  QElapsedTimer frameClock_;
  bool arrowKeys_[4] = {};  // left, right, up, down
};

}  // namespace geomira::ui
