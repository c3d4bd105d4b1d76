/*
 * A dock that shows the worked solution for one or two objects selected in the tree, draws its
 * helpers in the 3D view, and passes the solution on as text, LaTeX, PDF, print or new
 * construction objects. FollowSelection records the chosen operands by pointer and name. Refresh
 * resolves them against the document, calls the explain function, stores the result in worked_,
 * and updates the view, the controls and the drawn helpers. One object gets the Forms question,
 * and two get pairQuestion_, the pair question picked last. ScheduleRefresh merges repeated
 * requests into one zero-timer refresh, and helpers appear only after AttachView, while the pane
 * is visible and the solution has no error.
 */
#include "ui/solution_pane.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "construct/creation.h"
#include "io/text_file.h"
#include "model/document.h"
#include "model/kinds.h"
#include "solution/output.h"
#include "ui/formula_view.h"
#include "ui/solution_helpers.h"
#include "ui/vector_export.h"
#include "ui/view_3d.h"

namespace geomira::ui {

namespace {

using solution::Question;

// These texts also serve as keys for button().
const char* kAddText = "Zur Konstruktion hinzufügen";
const char* kCopyText = "Als Text kopieren";
const char* kCopyLatex = "Als LaTeX kopieren";
const char* kPrintText = "Drucken …";
const char* kPdfText = "Als PDF speichern …";

// The choices for two objects, in the order of the box.
const Question kPairQuestions[] = {Question::Intersect, Question::Distance, Question::Angle};
// Index i of the box stands for kPairQuestions[i].
const char* kPairTexts[] = {"Schnitt", "Abstand", "Winkel"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Compares addresses only: a pointer kept from before may point at an
// object that is gone.
bool InDocument(const Workspace& ws, const TObject* object) {
  // Every object of every kind is scanned, so the cost grows with the size of the document.
  for (const KindTraits& kind : AllKinds())
    for (const TObject* o : ws.document().ObjectsOf(kind.kind))
      if (o == object) return true;
  return false;
}

}  // namespace

SolutionPane::SolutionPane(Workspace& ws, Explainer explain, QWidget* parent)
    : QDockWidget(QString::fromUtf8("Lösungsweg"), parent), ws_(ws), explain_(std::move(explain)) {
  setObjectName("SolutionPane");
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(4);

  auto* top = new QHBoxLayout();
  objectsLabel_ = new QLabel(body);
  objectsLabel_->setObjectName("SolutionObjects");
  questionBox_ = new QComboBox(body);
  questionBox_->setObjectName("SolutionQuestion");
  for (const char* t : kPairTexts) questionBox_->addItem(QString::fromUtf8(t));
  // activated fires only on a user choice; the range check keeps the index inside the three
  // entries.
  connect(questionBox_, &QComboBox::activated, this, [this](int i) {
    if (i >= 0 && i < 3) SetQuestion(kPairQuestions[i]);
  });
  top->addWidget(objectsLabel_, 1);
  top->addWidget(questionBox_);
  column->addLayout(top);

  scroll_ = new QScrollArea(body);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view_ = new WorkedView(scroll_);
  scroll_->setWidget(view_);
  column->addWidget(scroll_, 1);

  auto* grid = new QGridLayout();
  grid->setSpacing(3);
  const char* texts[] = {kAddText, kCopyText, kCopyLatex, kPrintText, kPdfText};
  // Button 0 spans row 0; the others go two to a row, so i = 4 lands in row 2, column 1.
  for (int i = 0; i < 5; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(texts[i]), body);
    buttons_.push_back(b);
    if (i == 0)
      grid->addWidget(b, 0, 0, 1, 2);
    else
      grid->addWidget(b, 1 + (i - 1) / 2, (i - 1) % 2);
  }
  column->addLayout(grid);
  // The buttons_ indices follow the order of texts above.
  connect(buttons_[0], &QPushButton::clicked, this, [this] { AddHelpersToConstruction(); });
  connect(buttons_[1], &QPushButton::clicked, this, &SolutionPane::CopyText);
  connect(buttons_[2], &QPushButton::clicked, this, &SolutionPane::CopyLatex);
  connect(buttons_[3], &QPushButton::clicked, this, &SolutionPane::Print);
  connect(buttons_[4], &QPushButton::clicked, this, &SolutionPane::SavePdf);
  setWidget(body);
  setMinimumWidth(300);
  // With no operands, the label reads "Keine Objekte markiert" and the question box is hidden.
  UpdateControls();
}

SolutionPane::~SolutionPane() = default;

QPushButton* SolutionPane::button(const QString& text) const {
  for (QPushButton* b : buttons_)
    if (b->text() == text) return b;
  return nullptr;
}

void SolutionPane::AttachView(View3D* view, SceneNode& coordinateSystem, const SceneNode& objects) {
  view3d_ = view;
  // A new SolutionHelpers replaces any earlier one, whose destructor removes its group from the
  // scene.
  helpers_ = std::make_unique<SolutionHelpers>(coordinateSystem, objects, ws_.scene().camera);
  ShowHelpers();
}

// ------------------------------------------------------------ operands ----

void SolutionPane::FollowSelection() {
  std::vector<Operand> chosen;
  // Null nodes and nodes without an object are skipped, and an object selected twice counts once.
  for (const TreeNode* node : ws_.tree().Selection()) {
    if (!node || !node->Object) continue;
    if (std::any_of(chosen.begin(), chosen.end(), [&](const Operand& o) { return o.object == node->Object; }))
      continue;
    chosen.push_back({node->Object, node->Object->Name});
  }
  // No selection, or more than the pane can ask about: it keeps what it
  // shows, so a click into the empty view does not take the solution away.
  if (chosen.empty() || chosen.size() > 2) return;
  // The same objects again (a highlight after every change of the
  // document): the change itself asks for the refresh.
  const bool same = chosen.size() == operands_.size() &&
                    std::equal(chosen.begin(), chosen.end(), operands_.begin(), [](const Operand& x, const Operand& y) {
                      return x.object == y.object && x.name == y.name;
                    });
  if (same) return;
  operands_ = std::move(chosen);
  // A change between one and two objects switches between Forms and the stored pair question.
  question_ = operands_.size() == 1 ? Question::Forms : pairQuestion_;
  // A hidden pane only updates its controls; showEvent refreshes it when it is shown.
  if (isVisible()) Refresh();
  else UpdateControls();
}

void SolutionPane::OpenForSelection(std::optional<Question> question) {
  // Forms is never stored as the pair question.
  if (question && *question != Question::Forms) pairQuestion_ = *question;
  FollowSelection();
  // FollowSelection may return early on an unchanged selection, so the pair question is set here
  // as well.
  if (operands_.size() == 2) question_ = pairQuestion_;
  show();
  raise();
  Refresh();
}

void SolutionPane::SetQuestion(Question question) {
  // Forms cannot be chosen this way and is ignored.
  if (question == Question::Forms) return;
  pairQuestion_ = question;
  if (operands_.size() == 2) question_ = question;
  Refresh();
}

std::vector<std::string> SolutionPane::objectNames() const {
  std::vector<std::string> names;
  for (const Operand& o : operands_) names.push_back(o.name);
  return names;
}

bool SolutionPane::Operands(const TObject*& a, const TObject*& b, std::string& missing) const {
  const TObject* found[2] = {nullptr, nullptr};
  for (std::size_t i = 0; i < operands_.size() && i < 2; ++i) {
    const Operand& o = operands_[i];
    // The pointer is used only while it is still in the document under the same name; otherwise
    // the object is looked up by its stored name.
    if (o.object && InDocument(ws_, o.object) && o.object->Name == o.name)
      found[i] = o.object;
    else
      found[i] = FindObject(o.name, ws_.document());
    // The first operand that cannot be found stops the search and leaves a and b untouched; with
    // one operand, b stays nullptr.
    if (!found[i]) {
      missing = o.name;
      return false;
    }
  }
  a = found[0];
  b = found[1];
  return true;
}

// ------------------------------------------------------------- refresh ----

void SolutionPane::ScheduleRefresh() {
  // Nothing is scheduled while a refresh is pending or the pane is hidden.
  if (refreshPending_ || !isVisible()) return;
  refreshPending_ = true;
  // A zero timer runs before the next paint: one computation per change of
  // the document, however many recomputations announced it.
  QTimer::singleShot(0, this, [this] {
    // A direct Refresh in the meantime clears the flag, and then the timer does nothing.
    if (refreshPending_) Refresh();
  });
}

void SolutionPane::Refresh() {
  // Cleared first, so a request made while this refresh runs schedules a new one.
  refreshPending_ = false;
  solution::Worked worked;
  if (operands_.empty()) {
    worked.error = "Bitte ein Objekt (Darstellungsformen) oder zwei Objekte (Schnitt, Abstand, Winkel) markieren.";
  } else {
    const TObject* a = nullptr;
    const TObject* b = nullptr;
    std::string missing;
    if (!Operands(a, b, missing)) {
      worked.error = "Das Objekt \"" + missing + "\" gibt es nicht mehr.";
    } else {
      // Each object of the pair is refreshed by pointer again, so renaming
      // does not lose it.
      operands_[0] = {a, a->Name};
      if (b) operands_[1] = {b, b->Name};
      try {
        // Without an explain function, the result is an empty Worked with no error.
        worked = explain_ ? explain_(ws_, question_, a, b) : solution::Worked{};
      } catch (const std::exception& e) {
        // The Worked is reset so that no partial result stays next to the error.
        worked = {};
        worked.error = std::string("Der Lösungsweg kann nicht angegeben werden: ") + e.what();
      }
    }
  }
  worked_ = std::move(worked);
  view_->SetWorked(worked_);
  UpdateControls();
  ShowHelpers();
}

void SolutionPane::UpdateControls() {
  QStringList names;
  for (const Operand& o : operands_) names << Q(o.name);
  objectsLabel_->setText(names.isEmpty() ? QString::fromUtf8("Keine Objekte markiert")
                                         : names.join(QString::fromUtf8(" und ")));
  const bool pair = operands_.size() == 2;
  questionBox_->setEnabled(pair);
  questionBox_->setVisible(pair);
  for (int i = 0; i < 3; ++i)
    if (kPairQuestions[i] == pairQuestion_ && questionBox_->currentIndex() != i) questionBox_->setCurrentIndex(i);
  const bool shown = worked_.error.empty() && !operands_.empty();
  // Adding needs a shown solution with at least one helper that is not an arc.
  buttons_[0]->setEnabled(shown && !HelperCreations(worked_.helpers).empty());
  // Copy, print and PDF are also enabled for an error text, so that the error itself can be passed
  // on.
  for (int i = 1; i < 5; ++i) buttons_[i]->setEnabled(shown || !worked_.error.empty());
}

void SolutionPane::ShowHelpers() {
  if (!helpers_) return;
  // When hidden or showing an error, an empty list is drawn, which removes the helpers.
  const bool draw = isVisible() && worked_.error.empty();
  const std::vector<solution::Helper> none;
  const auto& wanted = draw ? worked_.helpers : none;
  // If nothing is drawn and nothing is wanted, there is no rebuild and no viewChanged.
  if (wanted.empty() && helpers_->helpers().empty()) return;
  helpers_->Show(wanted);
  emit viewChanged();
}

void SolutionPane::ScaleChanged() {
  // viewChanged is emitted only when Follow rebuilt for a new scale.
  if (helpers_ && helpers_->Follow()) emit viewChanged();
}

void SolutionPane::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  // Refreshes are skipped while hidden, so the pane catches up when shown.
  Refresh();
}

void SolutionPane::hideEvent(QHideEvent* event) {
  QDockWidget::hideEvent(event);
  // After the base handler, isVisible is false, so ShowHelpers removes the drawn helpers.
  ShowHelpers();
}

// ---------------------------------------------------------- hand over ----

// The same texts as the console's plain and LaTeX output.
QString SolutionPane::PlainText() const { return Q(solution::WorkedText(worked_)); }
QString SolutionPane::LatexText() const { return Q(solution::WorkedLatex(worked_)); }

void SolutionPane::CopyText() { QApplication::clipboard()->setText(PlainText()); }
void SolutionPane::CopyLatex() { QApplication::clipboard()->setText(LatexText()); }

int SolutionPane::AddHelpersToConstruction() {
  int made = 0;
  for (const HelperCreation& h : HelperCreations(worked_.helpers)) {
    CreationInput input;
    input.kind = h.kind;
    // A line is created as point and vector, the field order HelperCreations writes.
    input.lineMode = LineMode::PunktVektor;
    input.fields = h.fields;
    // The helper's own label when it is free and can be stored.
    const bool usable = !h.name.empty() && NameProblem(h.name).empty() && !FindObject(h.name, ws_.document());
    input.name = usable ? h.name : ProposeName(h.kind, ws_.document());
    const BoxColour proposed = ProposeColour(ws_);
    input.colour = proposed;
    const CreationResult result = CreateObject(ws_, input);
    // Only created objects count; a failed creation is passed over.
    if (result.status == CreationStatus::Created) ++made;
  }
  if (made > 0) emit documentChanged();
  return made;
}

// ----------------------------------------------------------- worksheet ----

void SolutionPane::PaintWorksheet(QPainter& painter, QPagedPaintDevice& device) const {
  const QRectF page(0, 0, device.width(), device.height());
  // The solution is laid out on a page 500 units wide (about points), then
  // scaled to the device.
  constexpr double kLayoutWidth = 500;
  // For example, a device 2000 wide gives scale 4.
  const double scale = page.width() / kLayoutWidth;
  double y = 0;
  if (view3d_ && view3d_->width() > 0 && view3d_->height() > 0) {
    const QSize size = view3d_->size();
    // The picture takes the page width at the view's aspect ratio, capped at 45% of the page
    // height. For example, a page of 2000 × 2800 and a view of 800 × 600 give h 1500, capped to
    // 1260, and w 1680.
    double w = page.width(), h = w * size.height() / size.width();
    if (h > page.height() * 0.45) {
      h = page.height() * 0.45;
      w = h * size.width() / size.height();
    }
    const QRectF target((page.width() - w) / 2, 0, w, h);
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(w / size.width(), h / size.height());
    PaintSceneVectors(painter, ws_.scene(), size, view3d_->background());
    painter.restore();
    // The text starts 20 layout units below the picture.
    y = h + 20 * scale;
  }
  const QtFontMetrics& metrics = view_->metrics();
  // The text is laid out at the 500-unit width and then scaled like the rest.
  const formula::Box sheet = formula::LayoutWorked(worked_, 11, kLayoutWidth, metrics);
  double s = scale;
  if (sheet.Height() * s > page.height() - y) {
    // Too tall below the picture: a page of its own, made smaller when even
    // that is not enough.
    if (y > 0) {
      device.newPage();
      y = 0;
    }
    // The scale does not fall below half the page scale. For example, a sheet 1000 tall on a page
    // 2800 tall with scale 4 gives s = max(2, 2.8) = 2.8.
    if (sheet.Height() * s > page.height()) s = std::max(scale * 0.5, page.height() / sheet.Height());
  }
  painter.save();
  painter.translate(0, y);
  painter.scale(s, s);
  PaintBox(painter, sheet, QPointF(0, 0), metrics, Qt::black);
  painter.restore();
}

bool SolutionPane::WritePdf(const QString& fileName, QString* error) const {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setTitle(worked_.title.empty() ? QString::fromUtf8("Lösungsweg") : Q(worked_.title));
    writer.setCreator("Geomira");
    QPainter painter(&writer);
    PaintWorksheet(painter, writer);
  }
  try {
    // The bytes are written in one call, and a thrown error becomes the error text.
    WriteFileAtomically(fileName.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())));
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
  return true;
}

void SolutionPane::SavePdf() {
  QString name = QFileDialog::getSaveFileName(this, QString::fromUtf8("Lösungsweg als PDF speichern"), QString(),
                                              "PDF-Dokument (*.pdf)");
  if (name.isEmpty()) return;
  // .pdf is added unless the name already ends with it, in any case.
  if (!name.endsWith(".pdf", Qt::CaseInsensitive)) name += ".pdf";
  QString error;
  if (!WritePdf(name, &error))
    QMessageBox::critical(this, "Geomira",
                          error.isEmpty() ? QString::fromUtf8("Die Datei %1 kann nicht geschrieben werden.").arg(name)
                                          : error);
}

void SolutionPane::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromUtf8("Lösungsweg"));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QString::fromUtf8("Lösungsweg drucken"));
  // A cancelled dialog prints nothing.
  if (dialog.exec() != QDialog::Accepted) return;
  QPainter painter(&printer);
  PaintWorksheet(painter, printer);
}

}  // namespace geomira::ui
