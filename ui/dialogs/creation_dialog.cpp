/*
 * Builds the input dialog for one object kind: a name and colour bar, one or more panels of
 * expression fields, and "Zeichnen"/"Abbrechen" buttons. PanelsOf describes each kind's panels,
 * and radio buttons switch between them when there are several, storing the chosen index as the
 * line or plane mode. Draw gathers the shown panel's texts with name, colour and mode into a
 * CreationInput and passes it to the core. It then hides, proposes a name, reverts the radius or
 * stays, as Conclude decides. The dialog is hidden rather than closed, and Activate refreshes the
 * proposed name and colour for each new use.
 */
#include "ui/dialogs/creation_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/dialogs/colour_box.h"

namespace geomira::ui {

namespace {

constexpr int kFieldWidth = 64;

// One column vector of a panel: its formula label and its fields' numbers.
struct VectorDecl {
  const char* formula;
  int first, count;  // Edit<first> .. Edit<first + count - 1>
};
// One input panel; a mode text makes it one of several, chosen by radio button.
struct PanelDecl {
  const char* mode;
  std::vector<VectorDecl> vectors;
  bool equation = false;  // the coordinate equation: Edit1 x1 + Edit2 x2 + Edit3 x3 + Edit4 =0
};

// The field numbers run on across a kind's panels, so every field in the dialog has its own name.
// A plane, for example, uses Edit1..4, Edit5..13 and Edit14..19. A panel's position is later cast
// to LineMode or PlaneMode, so the order here follows those values.
std::vector<PanelDecl> PanelsOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Point: return {{nullptr, {{"P =", 1, 3}}}};
    case ObjectKind::Segment: return {{nullptr, {{"P1=", 1, 3}, {"P2=", 4, 3}}}};
    case ObjectKind::Line:
      return {{"Punkt-Vektor", {{"X=", 1, 3}, {"+l ", 4, 3}}}, {"Punkt-Punkt", {{"P1=", 7, 3}, {"P2=", 10, 3}}}};
    case ObjectKind::Plane:
      return {{"Koordinatengleichung", {}, true},
              {"Parameterform", {{"X=", 5, 3}, {"+l", 8, 3}, {"+m", 11, 3}}},
              {"Punkt-Normale", {{"P =", 14, 3}, {"n =", 17, 3}}}};
    case ObjectKind::Circle: return {{nullptr, {{"M=", 1, 3}, {"n =", 4, 3}, {"r =", 7, 1}}}};
    case ObjectKind::Sphere: return {{nullptr, {{"M =", 1, 3}, {"r =", 4, 1}}}};
    case ObjectKind::Locus: break;
  }
  return {};
}

// For example, (4, 3) gives Edit4, Edit5 and Edit6.
QStringList FieldNames(int first, int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names << QString("Edit%1").arg(first + i);
  return names;
}

}  // namespace

// Locus has no caption and gets an empty string.
QString CreationDialog::Caption(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Point: return "Punkte - Werkzeug";
    case ObjectKind::Segment: return "Strecken - Werkzeug";
    case ObjectKind::Line: return "Geraden - Werkzeug";
    case ObjectKind::Plane: return "Ebenen - Werkzeug";
    case ObjectKind::Circle: return "Kreis-Werkzeug";
    case ObjectKind::Sphere: return "Kugel - Werkzeug";
    case ObjectKind::Locus: break;
  }
  return {};
}

CreationDialog::CreationDialog(Workspace& ws, ObjectKind kind, QWidget* parent)
    : DialogBase(ws, Caption(kind), parent), kind_(kind) {
  setObjectName(QString("CreationDialog%1").arg(static_cast<int>(kind)));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // SetFixedSize makes the dialog take its contents' size, so showing another panel resizes it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Name and colour on the top paint box.
  auto* top = new GradientBox(GradientDirection::FromTopLeft, kGreen, kMoneyGreen, this);
  auto* topGrid = new QGridLayout(top);
  topGrid->setContentsMargins(12, 10, 12, 8);
  QLabel* nameCaption = nullptr;
  QLabel* colourCaption = nullptr;
  name_ = MakeNameBox(top, &nameCaption);
  colour_ = MakeColorBox(top, &colourCaption);
  name_->setMinimumWidth(120);
  topGrid->addWidget(nameCaption, 0, 0);
  topGrid->addWidget(name_, 1, 0);
  topGrid->addWidget(colourCaption, 0, 1);
  topGrid->addWidget(colour_, 1, 1);
  layout->addWidget(top);

  // The input panels, with their mode buttons when there are several.
  const std::vector<PanelDecl> decls = PanelsOf(kind);
  auto* modes = new QWidget(this);
  auto* modeRow = new QHBoxLayout(modes);
  modeRow->setContentsMargins(12, 6, 12, 0);
  auto* body = new QWidget(this);
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(12, 8, 12, 8);
  for (const PanelDecl& decl : decls) {
    Panel panel;
    panel.widget = new QWidget(body);
    auto* row = new QHBoxLayout(panel.widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (decl.equation) {
      // The equation's four fields come first in the panel's list, in the order of the equation's
      // terms.
      auto* equation = new EquationFields(FieldNames(1, 4), {"x1 + ", "x2 +", "x3 +", "=0 "}, kFieldWidth, panel.widget);
      row->addWidget(equation);
      panel.fields = equation->fields();
    }
    for (const VectorDecl& v : decl.vectors) {
      auto* vector = new VectorFields(v.formula, FieldNames(v.first, v.count), kFieldWidth, panel.widget);
      row->addWidget(vector);
      // Fields are appended in declaration order. That order is the order the core receives them
      // in through fields().
      panel.fields += vector->fields();
    }
    row->addStretch(1);
    if (decl.mode) {
      panel.mode = new QRadioButton(decl.mode, modes);
      panel.mode->setObjectName(decl.mode);
      modeRow->addWidget(panel.mode);
      // The panel has not been pushed yet, so the size is the index it is about to get.
      const int index = static_cast<int>(panels_.size());
      connect(panel.mode, &QRadioButton::clicked, this, [this, index] { ShowPanel(index); });
    }
    bodyLayout->addWidget(panel.widget);
    panels_.push_back(panel);
  }
  modeRow->addStretch(1);
  // The mode row is shown only when the kind has more than one panel.
  modes->setVisible(decls.size() > 1);
  layout->addWidget(modes);
  layout->addWidget(body);

  // The buttons on the bottom paint box.
  auto* bottom = new GradientBox(GradientDirection::FromBottomRight, kGreen, kMoneyGreen, this);
  auto* buttons = new QHBoxLayout(bottom);
  buttons->setContentsMargins(12, 8, 12, 10);
  buttons->addStretch(1);
  const bool point = kind == ObjectKind::Point;
  draw_ = MakeButton(point ? "Zeichnen" : "&Zeichnen", "Button1", bottom);
  // As the default button, Zeichnen is pressed by Enter in a field.
  draw_->setDefault(true);
  draw_->setAutoDefault(true);
  cancel_ = MakeButton(point ? "Abbrechen" : "&Abbrechen", "Button2", bottom);
  cancel_->setAutoDefault(false);
  buttons->addWidget(draw_);
  buttons->addWidget(cancel_);
  layout->addWidget(bottom);
  connect(draw_, &QPushButton::clicked, this, &CreationDialog::Draw);
  // Cancel only hides the dialog, so its fields keep their texts for the next use.
  connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);

  ShowPanel(0);
}

QRadioButton* CreationDialog::modeButton(const QString& text) const {
  for (const Panel& p : panels_)
    if (p.mode && p.mode->text() == text) return p.mode;
  return nullptr;
}

int CreationDialog::CheckedPanel() const {
  // The stored mode doubles as the shown panel's index; other kinds have only panel 0.
  if (kind_ == ObjectKind::Line) return static_cast<int>(lineMode_);
  if (kind_ == ObjectKind::Plane) return static_cast<int>(planeMode_);
  return 0;
}

// Only the shown panel's fields count as input.
QList<ExpressionEdit*> CreationDialog::fields() const { return panels_[std::size_t(CheckedPanel())].fields; }

// Unlike fields(), this searches every panel, including hidden ones.
ExpressionEdit* CreationDialog::field(const QString& name) const {
  for (const Panel& p : panels_)
    for (ExpressionEdit* e : p.fields)
      if (e->objectName() == name) return e;
  return nullptr;
}

// ShowPanel stores the mode before showing the panel, so fields() and Draw follow the chosen
// panel. It checks the matching radio button itself, which keeps the buttons right when called
// from code.
void CreationDialog::ShowPanel(int index) {
  if (kind_ == ObjectKind::Line) lineMode_ = static_cast<LineMode>(index);
  if (kind_ == ObjectKind::Plane) planeMode_ = static_cast<PlaneMode>(index);
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    const bool shown = static_cast<int>(i) == index;
    panels_[i].widget->setVisible(shown);
    if (panels_[i].mode) panels_[i].mode->setChecked(shown);
  }
  if (!panels_[std::size_t(index)].fields.isEmpty()) panels_[std::size_t(index)].fields.front()->setFocus();
}

// A fresh colour and name are proposed each time. The field texts stay as they were.
void CreationDialog::Activate() {
  const BoxColour c = ProposeColour(workspace());
  colour_->setColour(QColor(c.red, c.green, c.blue));
  name_->setText(QString::fromStdString(ProposeName(kind_, workspace().document())));
  const QList<ExpressionEdit*> visible = fields();
  if (!visible.isEmpty()) visible.front()->setFocus();
}

void CreationDialog::Draw() {
  CreationInput input;
  input.kind = kind_;
  input.lineMode = lineMode_;
  input.planeMode = planeMode_;
  input.name = name_->text().toStdString();
  const QList<ExpressionEdit*> inputs = fields();
  // The texts go over unparsed, one per field of the shown panel in its order.
  for (ExpressionEdit* e : inputs) input.fields.push_back(e->text().toStdString());
  const QColor colour = colour_->colour();
  input.colour = {colour.red(), colour.green(), colour.blue()};

  bool reported = false;
  CreationResult result;
  try {
    // An exception from the core call counts as bad input, so the dialog still reacts and stays
    // open or not by the usual rules.
    result = CallCore([&] { return CreateObject(workspace(), input); }, reported);
  } catch (const std::exception&) {
    result.status = CreationStatus::BadInput;
  }
  // The status is passed as a plain number, together with whether it was already reported.
  switch (Conclude(StatusFamily::Creation, static_cast<int>(result.status), reported)) {
    case DialogReaction::Hide:
      hide();
      break;
    case DialogReaction::ProposeName:
      name_->setText(QString::fromStdString(result.proposedName));
      break;
    case DialogReaction::RevertRadius:
      inputs.back()->RevertLastEdit();  // the radius is the last field
      break;
    case DialogReaction::Stay:
      break;
  }
  // The next typing starts a new edit step in every field.
  for (ExpressionEdit* e : inputs) e->Settle();
  // The signal is sent after every attempt, successful or not.
  emit documentChanged();
}

}  // namespace geomira::ui
