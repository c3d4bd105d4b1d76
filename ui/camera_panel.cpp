/*
 * Builds a fixed-layout camera control panel whose buttons, edits and picture all forward to the
 * Navigator passed in, which is held by reference and must outlive the panel. Rotation buttons
 * report both press and release, the release with a millisecond timestamp. Edits push what the
 * user types into the navigator. RefreshFields pulls the navigator's texts back into any edit that
 * lacks focus. An event filter on the camera picture sets the navigator's rollDirection for as
 * long as a mouse button is held on it.
 */
#include "ui/camera_panel.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/icons.h"
#include "ui/navigation.h"

namespace geomira::ui {

// Walks backwards from the end down to index 5 and inserts "\n\r" before each odd index. Working
// from the back keeps earlier positions unchanged. For "X1-   Rotation" (14 characters) the breaks
// go at 12, 10, 8, 6 and 4, giving the lines "X1- ", "  ", "Ro", "ta", "ti" and "on". Texts
// shorter than 5 characters come back unchanged.
QString CameraPanel::VerticalCaption(const QString& text) {
  QString s = text;
  for (int i = static_cast<int>(s.size()); i >= 5; --i)
    if (i % 2 == 1) s.insert(i - 1, QStringLiteral("\n\r"));
  return s;
}

CameraPanel::CameraPanel(Navigator& navigator, QWidget* parent) : QWidget(parent), navigator_(navigator) {
  setObjectName("CameraPanel");
  // Every widget is parented to the panel and placed at absolute pixel geometry; there is no
  // layout, so moving one means editing its rectangle by hand.
  auto makeButton = [this](const QString& text, const QString& hint, QRect geometry) {
    auto* b = new QPushButton(text, this);
    b->setToolTip(hint);
    b->setGeometry(geometry);
    return b;
  };
  auto* picture = new QLabel(this);
  picture->setObjectName("CameraPicture");
  picture->setPixmap(MakeToolPixmap(ToolIcon::Camera, 48));
  picture->setToolTip("Kamera rotieren");
  picture->setGeometry(94, 6, 48, 48);
  // Routes the picture's mouse events through eventFilter below, which turns press and release
  // into rolling.
  picture->installEventFilter(this);

  // The callers strip the '\r', so only the '\n' line breaks remain in the label.
  auto* x1Caption = new QLabel(VerticalCaption("X1-   Rotation").remove('\r'), this);
  x1Caption->setObjectName("X1RotationCaption");
  x1Caption->setGeometry(6, 4, 22, 112);
  x1Caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  auto* x3Caption = new QLabel(VerticalCaption("X3-   Rotation").remove('\r'), this);
  x3Caption->setObjectName("X3RotationCaption");
  x3Caption->setGeometry(204, 4, 22, 112);
  x3Caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  auto* x2Caption = new QLabel("X2 - Rotation", this);
  x2Caption->setAlignment(Qt::AlignCenter);
  x2Caption->setGeometry(62, 58, 112, 18);

  struct Rot {
    const char* text;
    const char* hint;
    RotationAxis axis;
    bool positive;
    QRect geometry;
  };
  // Each axis gets one positive and one negative button; the X2 pair sits side by side below its
  // caption, and the X1 and X3 pairs are stacked at the left and right edges.
  const Rot rotations[] = {
      {"+", "in X1-Richtung rotieren", RotationAxis::X1, true, {32, 22, 26, 26}},
      {"-", "in X1-Richtung rotieren", RotationAxis::X1, false, {32, 56, 26, 26}},
      {"+", "in X3-Richtung rotieren", RotationAxis::X3, true, {176, 22, 26, 26}},
      {"-", "in X3-Richtung rotieren", RotationAxis::X3, false, {176, 56, 26, 26}},
      {"  -", "in X2-Richtung rotieren", RotationAxis::X2, false, {74, 80, 42, 26}},
      {"+  ", "in X2-Richtung rotieren", RotationAxis::X2, true, {120, 80, 42, 26}}};
  for (const Rot& r : rotations) {
    QPushButton* b = makeButton(r.text, r.hint, r.geometry);
    // The name is built from the axis's integer value plus one and "Plus" or "Minus".
    b->setObjectName(QString("Rot%1%2").arg(static_cast<int>(r.axis) + 1).arg(r.positive ? "Plus" : "Minus"));
    // The values are copied out because r refers into a local array that is gone once the
    // constructor returns, while the lambdas live on.
    const RotationAxis axis = r.axis;
    const bool positive = r.positive;
    connect(b, &QPushButton::pressed, this, [this, axis, positive] { navigator_.RotationPressed(axis, positive); });
    connect(b, &QPushButton::released, this, [this, axis, positive] {
      navigator_.RotationReleased(axis, positive, QDateTime::currentMSecsSinceEpoch());
    });
  }

  auto* positionCaption = new QLabel(QStringLiteral("Kamera - \nPosition"), this);
  positionCaption->setObjectName("CameraPositionCaption");
  positionCaption->setGeometry(8, 124, 70, 36);
  const char* names[3] = {"X1", "X2", "X3"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(names[i], this);
    label->setGeometry(96, 118 + 26 * i, 22, 22);
    positionEdits_[i] = new QLineEdit(this);
    positionEdits_[i]->setObjectName(QString("Camera%1").arg(names[i]));
    positionEdits_[i]->setGeometry(120, 118 + 26 * i, 90, 22);
    // textEdited fires only on user edits, not on setText, so RefreshFields writing these fields
    // does not feed back into the navigator.
    connect(positionEdits_[i], &QLineEdit::textEdited, this, [this](const QString& text) {
      // An empty field or a lone minus sign is an unfinished entry while typing and is not sent;
      // otherwise all three fields are sent together.
      if (text.isEmpty() || text == "-") return;
      navigator_.SetPositionFromTexts(positionEdits_[0]->text().toStdString(), positionEdits_[1]->text().toStdString(),
                                      positionEdits_[2]->text().toStdString());
    });
  }

  auto* zoomCaption = new QLabel("Zoom", this);
  zoomCaption->setGeometry(8, 200, 40, 22);
  zoomEdit_ = new QLineEdit(this);
  zoomEdit_->setObjectName("ZoomEdit");
  zoomEdit_->setGeometry(56, 200, 80, 22);
  connect(zoomEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const std::string shown = navigator_.SetZoomFromText(text.toStdString());
    // The edit is rewritten only when the navigator returns a non-empty text that differs, so
    // plain typing keeps its cursor.
    if (!shown.empty() && QString::fromStdString(shown) != text) zoomEdit_->setText(QString::fromStdString(shown));
  });
  QPushButton* zoomIn = makeButton("+", {}, {144, 199, 26, 24});
  zoomIn->setObjectName("ZoomPlus");
  connect(zoomIn, &QPushButton::clicked, this, [this] { navigator_.ZoomStep(0.1f); });
  QPushButton* zoomOut = makeButton("-", {}, {174, 199, 26, 24});
  zoomOut->setObjectName("ZoomMinus");
  connect(zoomOut, &QPushButton::clicked, this, [this] { navigator_.ZoomStep(-0.1f); });

  QPushButton* style = makeButton("Darstellungsart", {}, {8, 234, 110, 26});
  style->setObjectName("Darstellungsart");
  projectionCaption_ = new QLabel("perspektivisch", this);
  projectionCaption_->setObjectName("ProjectionCaption");
  projectionCaption_->setGeometry(126, 236, 100, 22);
  connect(style, &QPushButton::clicked, this,
          [this] { projectionCaption_->setText(QString::fromStdString(navigator_.ToggleProjection())); });

  QPushButton* reset = makeButton("Standardposition wiederherstellen", {}, {8, 270, 216, 28});
  reset->setObjectName("StandardPosition");
  connect(reset, &QPushButton::clicked, this, [this] { navigator_.StandardView(); });
}

// Fields the user is typing in are left alone, so a periodic refresh cannot overwrite half-typed
// input; the three position edits count as one group. Texts are set only when they differ.
void CameraPanel::RefreshFields() {
  const bool positionFocus = positionEdits_[0]->hasFocus() || positionEdits_[1]->hasFocus() || positionEdits_[2]->hasFocus();
  if (!positionFocus) {
    const auto texts = navigator_.PositionTexts();
    for (int i = 0; i < 3; ++i) {
      const QString t = QString::fromStdString(texts[static_cast<std::size_t>(i)]);
      if (positionEdits_[i]->text() != t) positionEdits_[i]->setText(t);
    }
  }
  if (!zoomEdit_->hasFocus()) {
    const QString t = QString::fromStdString(navigator_.ZoomText());
    if (zoomEdit_->text() != t) zoomEdit_->setText(t);
  }
}

bool CameraPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched->objectName() == "CameraPicture") {
    // Held down, the picture rolls the camera: left one way, right the other.
    if (event->type() == QEvent::MouseButtonPress) {
      const auto button = static_cast<QMouseEvent*>(event)->button();
      // Left gives 1, right gives -1 and any other button gives 0. The press is consumed, so the
      // label does nothing else with it.
      navigator_.rollDirection = button == Qt::LeftButton ? 1 : (button == Qt::RightButton ? -1 : 0);
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      navigator_.rollDirection = 0;
      return true;
    }
  }
  // Everything else, including all events of other watched objects, goes to the base class.
  return QWidget::eventFilter(watched, event);
}

}  // namespace geomira::ui
