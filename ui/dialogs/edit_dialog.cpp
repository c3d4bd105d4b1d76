/*
 * Builds the window that edits one existing object: a stack of six definition panels beside a
 * colour panel with a picking field, quick-pick squares, a colour box and a reset button. Activate
 * shows the panel that matches the object's kind. OpenFor records the object name and opens the
 * window, and Activate fills the fields and colours from EditDialogView. Every colour source goes
 * through Choose, which updates only chosen_ and the preview. Apply sends the shown panel's texts
 * and chosen_ to ApplyEdit, and the status table decides whether to hide, revert a field or stay.
 * Ok also hides the window when the edit was applied.
 */
#include "ui/dialogs/edit_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "ui/dialogs/colour_box.h"

namespace geomira::ui {

namespace {

constexpr int kFieldWidth = 40;

// The kind's enum value serves directly as the index into the six-slot panel and field arrays;
// panel and fields keep Locus out before indexing.
int Index(ObjectKind kind) { return static_cast<int>(kind); }

// Alpha is dropped in both directions: only red, green and blue cross between Qt and the core's
// colour type.
BoxColour ToBox(const QColor& c) { return {c.red(), c.green(), c.blue()}; }
QColor ToQColor(BoxColour c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

// ------------------------------------------------------------ ColourField

ColourField::ColourField(QWidget* parent) : QWidget(parent), image_(128, 128, QImage::Format_RGB32) {
  setObjectName("Gamma1");
  setFixedSize(128, 128);
  setCursor(Qt::CrossCursor);
  // The picture is computed once here and only copied on each paint.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) image_.setPixelColor(x, y, ColourAt(x, y));
}

QColor ColourField::ColourAt(int x, int y) {
  // From the two callers here, x and y lie in 0..127, so red and green run from 128 to 255.
  // Example: (0, 0) gives red 128, green 128 and blue round(sqrt(128² + 128²)) = round(181.02) =
  // 181; (127, 127) gives 255, 255 and round(1.41) = 1.
  const double distance = std::sqrt(double((128 - x) * (128 - x) + (128 - y) * (128 - y)));
  return QColor(y + 128, x + 128, static_cast<int>(std::lround(distance)));
}

void ColourField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void ColourField::Pick(QMouseEvent* event) {
  // buttons() holds every button that is down during the event, so a drag keeps picking; with
  // neither the left nor the right button down, nothing happens.
  if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
  const QPoint p = event->position().toPoint();
  // Dragging past the edge would read outside the 128-pixel field, so such points are ignored.
  if (!rect().contains(p)) return;
  emit picked(ColourAt(p.x(), p.y()));
}

void ColourField::mousePressEvent(QMouseEvent* event) { Pick(event); }
void ColourField::mouseMoveEvent(QMouseEvent* event) { Pick(event); }

// ----------------------------------------------------------- ColourSquare

ColourSquare::ColourSquare(const QString& name, QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) {
  setObjectName(name);
}

void ColourSquare::setColour(const QColor& colour) {
  colour_ = colour;
  update();
}

void ColourSquare::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
  painter.setPen(Qt::black);
  // Shrinking the rectangle by one pixel keeps the right and bottom border lines inside the
  // widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSquare::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked(colour_);
}

// ----------------------------------------------------------------- TForm6

TForm6::TForm6(Workspace& ws, QWidget* parent) : DialogBase(ws, "Punkt-Eigenschaften", parent) {
  setObjectName("TForm6");
  setFixedSize(637, 317);

  // The six definition panels lie on top of each other.
  struct Piece {
    const char* formula;
    QStringList names;
  };
  struct PanelDecl {
    ObjectKind kind;
    const char* name;
    std::vector<std::vector<Piece>> rows;  // vectors per row
  };
  const PanelDecl decls[] = {
      {ObjectKind::Point, "PointOptions", {{{"P =", {"PosX1P", "PosX2P", "PosX3P"}}}}},
      {ObjectKind::Segment,
       "StreckenOptions",
       {{{"P1=", {"P1X1S", "P1X2S", "P1X3S"}}, {"P2=", {"P2X1S", "P2X2S", "P2X3S"}}}}},
      {ObjectKind::Line,
       "LineOptions",
       {{{"X=", {"PosX1G", "PosX2G", "PosX3G"}}, {"+l ", {"DirX1G", "DirX2G", "DirX3G"}}}}},
      {ObjectKind::Plane, "PlaneOptions", {}},
      {ObjectKind::Circle,
       "CircleOptions",
       {{{"M=", {"km1", "km2", "km3"}}, {"n=", {"kn1", "kn2", "kn3"}}}, {{"r =", {"kr"}}}}},
      {ObjectKind::Sphere, "SphereOptions", {{{"M=", {"m1", "m2", "m3"}}, {"r =", {"r"}}}}},
  };
  // All panels share one rectangle and start hidden; Activate makes the panel of the edited kind
  // visible.
  for (const PanelDecl& decl : decls) {
    auto* panel = new QWidget(this);
    panel->setObjectName(decl.name);
    panel->setGeometry(8, 8, 401, 257);
    UseMoneyGreen(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->addStretch(1);
    QList<ExpressionEdit*>& fields = fields_[std::size_t(Index(decl.kind))];
    // The plane has no vector rows. Its four fields n1, n2, n3 and n0 form the equation n1 x1 + n2
    // x2 + n3 x3 + n0 = 0.
    if (decl.kind == ObjectKind::Plane) {
      auto* equation =
          new EquationFields({"n1", "n2", "n3", "n0"}, {"x1 + ", "x2 +", "x3 +", "=0 "}, kFieldWidth, panel);
      column->addWidget(equation);
      fields = equation->fields();
    }
    // Fields are appended left to right and top to bottom, which fixes the order sent to
    // ApplyEdit. Example: a circle gives km1..km3, then kn1..kn3, then kr, seven texts in all.
    for (const auto& row : decl.rows) {
      auto* line = new QHBoxLayout;
      line->setSpacing(10);
      for (const Piece& piece : row) {
        auto* vector = new VectorFields(piece.formula, piece.names, kFieldWidth, panel);
        line->addWidget(vector);
        fields += vector->fields();
      }
      line->addStretch(1);
      column->addLayout(line);
    }
    column->addStretch(1);
    panel->hide();
    panels_[std::size_t(Index(decl.kind))] = panel;
  }

  // The colour panel.
  auto* colours = new GradientBox(GradientDirection::Vertical, kGreen, kMoneyGreen, this);
  colours->setObjectName("ColorOptions");
  colours->setGeometry(412, 8, 217, 257);
  gamma_ = new ColourField(colours);
  gamma_->move(8, 8);
  auto caption = [colours](const QString& text, QRect at) {
    auto* label = new QLabel(text, colours);
    label->setGeometry(at);
    return label;
  };
  preview_ = new ColourSquare("ColorPreview1", Qt::black, colours);
  preview_->setGeometry(146, 8, 62, 40);
  caption("Vorschau", {146, 48, 70, 16});
  actual_ = new ColourSquare("ActualColor", Qt::black, colours);
  actual_->setGeometry(146, 70, 62, 40);
  caption("Akuelle Farbe", {140, 110, 77, 16});
  // Example: the fifth square sits at 8 + 4·26 = 112 and ends at 134, left of the preview squares
  // at 146.
  const QColor picks[5] = {Qt::black, Qt::white, Qt::red, Qt::yellow, Qt::blue};
  for (int i = 0; i < 5; ++i) {
    quick_[std::size_t(i)] = new ColourSquare(QString("FastColorPick%1").arg(i + 1), picks[i], colours);
    quick_[std::size_t(i)]->setGeometry(8 + i * 26, 142, 22, 22);
    connect(quick_[std::size_t(i)], &ColourSquare::clicked, this, &TForm6::Choose);
  }
  colorButton_ = new ColorBox(colours);
  colorButton_->setObjectName("ColorButton");
  colorButton_->setGeometry(8, 174, 201, 24);
  setBack_ = MakeButton("Farbe\nzurücksetzen", "SetBackButton", colours);
  setBack_->setGeometry(8, 206, 110, 42);
  connect(gamma_, &ColourField::picked, this, &TForm6::Choose);
  connect(colorButton_, &ColorBox::colourPicked, this, &TForm6::Choose);
  // The reset button chooses the colour read at activation again. Like every choice, it changes
  // the preview but not the current-colour square.
  connect(setBack_, &QPushButton::clicked, this, [this] { Choose(initial_); });

  ok_ = MakeButton("OK", "OKButton", this);
  ok_->setGeometry(370, 278, 80, 28);
  ok_->setDefault(true);
  cancel_ = MakeButton("Abbrechen", "CancelButton", this);
  cancel_->setGeometry(458, 278, 80, 28);
  apply_ = MakeButton(QString::fromUtf8("Ü&bernehmen"), "ApplyButton", this);
  apply_->setGeometry(546, 278, 84, 28);
  connect(ok_, &QPushButton::clicked, this, &TForm6::Ok);
  // Cancel just hides the window: nothing reaches the core, and the next opening reloads the
  // object.
  connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
  connect(apply_, &QPushButton::clicked, this, &TForm6::Apply);
}

void TForm6::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintGradient(painter, rect(), kGreen, kMoneyGreen, GradientDirection::Horizontal);
}

QWidget* TForm6::panel(ObjectKind kind) const {
  // Locus has no panel, so it yields null here and an empty list in fields, instead of reading an
  // array slot.
  return kind == ObjectKind::Locus ? nullptr : panels_[std::size_t(Index(kind))];
}

QList<ExpressionEdit*> TForm6::fields(ObjectKind kind) const {
  return kind == ObjectKind::Locus ? QList<ExpressionEdit*>() : fields_[std::size_t(Index(kind))];
}

ExpressionEdit* TForm6::field(const QString& name) const {
  // Searches every panel, not just the shown one; the first field with a matching object name
  // wins.
  for (const auto& list : fields_)
    for (ExpressionEdit* e : list)
      if (e->objectName() == name) return e;
  return nullptr;
}

void TForm6::OpenFor(const QString& objectName) {
  edited_ = objectName;
  Open();
}

void TForm6::Activate() {
  const std::optional<EditView> view = EditDialogView(workspace(), edited_.toStdString());
  if (!view) {
    // Nothing editable bears the name (deleted meanwhile, a locus, a marker).
    hide();
    return;
  }
  kind_ = view->kind;
  setWindowTitle(QString::fromStdString(view->caption));
  // Hides every panel except the one of the edited kind.
  for (int i = 0; i < 6; ++i) panels_[std::size_t(i)]->setVisible(i == Index(kind_));
  const QList<ExpressionEdit*>& edits = fields_[std::size_t(Index(kind_))];
  // Only as many fields are filled as both the panel and the view have. SetText settles each one,
  // so a later revert comes back to the loaded value.
  for (int i = 0; i < edits.size() && i < static_cast<int>(view->fields.size()); ++i)
    edits[i]->SetText(QString::fromStdString(view->fields[std::size_t(i)]));
  initial_ = chosen_ = ToQColor(view->colour);
  actual_->setColour(initial_);
  colorButton_->setColour(initial_);
  // The preview starts black rather than in the object's colour. applySucceeded_ is cleared so
  // that Ok judges only the coming apply.
  preview_->setColour(Qt::black);
  applySucceeded_ = false;
  if (!edits.isEmpty()) edits.front()->setFocus();
}

void TForm6::Choose(const QColor& colour) {
  chosen_ = colour;
  preview_->setColour(colour);
}

void TForm6::Apply() {
  setWindowTitle(QString::fromUtf8(kEditBusyCaption));
  const QList<ExpressionEdit*>& edits = fields_[std::size_t(Index(kind_))];
  std::vector<std::string> texts;
  for (ExpressionEdit* e : edits) texts.push_back(e->text().toStdString());
  bool reported = false;
  EditResult result;
  // CallCore reports through reported whether the core spoke to the user itself. A std::exception
  // from the core is treated as bad input instead of escaping the click.
  try {
    result = CallCore([&] { return ApplyEdit(workspace(), edited_.toStdString(), texts, ToBox(chosen_)); }, reported);
  } catch (const std::exception&) {
    result.status = EditStatus::BadInput;
  }
  applySucceeded_ = result.status == EditStatus::Applied;
  switch (Conclude(StatusFamily::Edit, static_cast<int>(result.status), reported)) {
    case DialogReaction::Hide:
      hide();
      break;
    case DialogReaction::RevertRadius:
      // revertField indexes the shown panel's fields; values out of range, including negative
      // ones, leave every field alone.
      if (result.revertField >= 0 && result.revertField < edits.size()) edits[result.revertField]->RevertLastEdit();
      break;
    case DialogReaction::ProposeName:
    case DialogReaction::Stay:
      break;
  }
  // Settling after the reaction makes the next typing a fresh edit, so a later revert goes back
  // only to the text as it stood after this apply.
  for (ExpressionEdit* e : edits) e->Settle();
  // Emitted whatever the status was.
  emit documentChanged();
}

void TForm6::Ok() {
  Apply();
  // A Hide reaction may already have closed the window inside Apply; this hides it again only when
  // the status was Applied.
  if (applySucceeded_) hide();
}

}  // namespace geomira::ui
