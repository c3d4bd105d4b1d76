#pragma once
// The "Lösungsweg" pane: the worked solution for the selection of one object
// (its forms) or two (intersection, distance or angle), typeset as in a
// school book. It follows the document live, draws the solution's helpers
// in the view while shown, adds them to the construction on request, and
// hands the solution on as text, as LaTeX, on paper or as a PDF worksheet
// with the picture of the view.
#include <QDockWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "solution/worked.h"

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPainter;
class QPushButton;
class QScrollArea;

namespace geomira::ui {

class SolutionHelpers;
class View3D;
class WorkedView;

// How a worked solution is obtained; the window passes the core's.
using Explainer =
    std::function<solution::Worked(const Workspace&, solution::Question, const TObject*, const TObject*)>;

class SolutionPane : public QDockWidget {
  Q_OBJECT
 public:
  SolutionPane(Workspace& ws, Explainer explain, QWidget* parent = nullptr);
  ~SolutionPane() override;

  // The view whose picture goes on the worksheet, and where the helpers are
  // drawn (beside "Objects" in the coordinate system).
  void AttachView(View3D* view, SceneNode& coordinateSystem, const SceneNode& objects);

  // The tree's selection changed: one or two objects are taken over.
  void FollowSelection();
  // The entry "Lösungsweg": shows the pane for the selection, asking
  // `question` of two objects (the pane's choice when none is given).
  void OpenForSelection(std::optional<solution::Question> question = std::nullopt);
  // The document changed: the solution is computed again before the next
  // paint, once however many changes come in between.
  void ScheduleRefresh();
  // Computes and shows the solution now.
  void Refresh();

  // Another source of solutions (tests use their own).
  void SetExplainer(Explainer explain) { explain_ = std::move(explain); }

  solution::Question question() const { return question_; }
  void SetQuestion(solution::Question question);
  // The names of the objects asked about.
  std::vector<std::string> objectNames() const;

  // The solution as plain text in school notation and as LaTeX.
  QString PlainText() const;
  QString LatexText() const;
  void CopyText();
  void CopyLatex();
  // Adds the helpers to the construction as objects (recorded, undoable);
  // the number made.
  int AddHelpersToConstruction();
  // The worksheet: the picture of the view and the solution.
  void PaintWorksheet(QPainter& painter, QPagedPaintDevice& device) const;
  bool WritePdf(const QString& fileName, QString* error = nullptr) const;
  void SavePdf();
  void Print();

  WorkedView* view() const { return view_; }
  QComboBox* questionBox() const { return questionBox_; }
  QPushButton* button(const QString& text) const;
  const SolutionHelpers* helpers() const { return helpers_.get(); }
  // Follows a change of the view scale at once.
  void ScaleChanged();

 signals:
  // Objects were added to the document.
  void documentChanged();
  // The helpers in the view changed: it must be drawn again.
  void viewChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The objects asked about; false with the name of the first one gone.
  bool Operands(const TObject*& a, const TObject*& b, std::string& missing) const;
  void ShowHelpers();
  void UpdateControls();

  Workspace& ws_;
  Explainer explain_;
  solution::Question question_ = solution::Question::Intersect;
  solution::Question pairQuestion_ = solution::Question::Intersect;
  // Kept by pointer and name: a pointer whose object has gone (or has been
  // replaced by another of the same address) is looked up by name.
  struct Operand {
    const TObject* object = nullptr;
    std::string name;
  };
  std::vector<Operand> operands_;
  solution::Worked worked_;
  bool refreshPending_ = false;

  QComboBox* questionBox_ = nullptr;
  QLabel* objectsLabel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  WorkedView* view_ = nullptr;
  std::vector<QPushButton*> buttons_;
  View3D* view3d_ = nullptr;
  std::unique_ptr<SolutionHelpers> helpers_;
};

}  // namespace geomira::ui
