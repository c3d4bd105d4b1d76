/*
 * Builds the settings dialog TForm7 from fixed-position gradient panels and connects each control
 * to a SettingsDialogModel that holds the values being edited. Each user edit writes into model_,
 * and Sync copies model_ back into the controls with their signals blocked, so the write-back does
 * not re-enter the handlers. The constructor, Activate and PressStandard load or reset the model
 * from the shared TSetting and then call Sync. PressOk passes the settings and the apply callback
 * to the model's Ok and hides the dialog only when no error text comes back. An event filter lets
 * a click on two of the panels or their labels toggle the matching check box.
 */
#include "ui/settings_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "ui/dialogs/colour_box.h"

namespace geomira::ui {
namespace {

const QColor kPanelDark{109, 177, 124};
const QColor kPanelLight{191, 221, 198};

// Only red, green and blue pass between ColorValue and QColor; the QColor built here is fully
// opaque.
QColor ToQColor(ColorValue c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
ColorValue ToValue(const QColor& c) { return MakeColorValue(c.red(), c.green(), c.blue()); }

// A panel painted as a horizontal gradient; the colour panel also paints
// its one-pixel dividing lines.
class SettingsPanel : public QWidget {
 public:
  SettingsPanel(QColor from, QColor to, QWidget* parent) : QWidget(parent), from_(from), to_(to) {}
  // Y offsets of the one-pixel lines, each drawn 4 pixels in from both sides; an empty list paints
  // only the gradient.
  std::vector<int> dividers;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintGradient(painter, rect(), from_, to_, GradientDirection::Horizontal);
    // The lines are painted after the background gradient so they stay on top of it.
    for (int y : dividers) PaintGradient(painter, QRect(4, y, width() - 8, 1), kGreen, kMoneyGreen, GradientDirection::Horizontal);
  }

 private:
  QColor from_, to_;
};

// The label is owned by its Qt parent and placed at an absolute position; for bold, the label's
// font is copied, changed and set back.
QLabel* Caption(const QString& text, QWidget* parent, QRect geometry, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  if (bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  return label;
}

}  // namespace

TForm7::TForm7(Workspace& ws, TSetting& settings, std::function<void()> apply, QWidget* parent)
    : DialogBase(ws, "Einstellungen", parent), settings_(settings), apply_(std::move(apply)) {
  setObjectName("Form7");
  // A single fixed border with only the system menu.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The size matches the absolute geometries below; no layout is used, so the contents would not
  // reflow at another size.
  setFixedSize(632, 266);
  setAutoFillBackground(false);

  // Anti-aliasing.
  auto* anti = new SettingsPanel(kPanelDark, kPanelLight, this);
  // Kept so that eventFilter can tell which panel a click landed on.
  antiPanel_ = anti;
  anti->setGeometry(8, 8, 265, 75);
  antiAliasing_ = new QCheckBox(anti);
  antiAliasing_->setObjectName("AntiAliasing");
  antiAliasing_->setGeometry(10, 14, 20, 20);
  QLabel* antiText = Caption("AntiAliasing = Kantenglättung", anti, {34, 14, 220, 20}, true);
  QLabel* antiNote = Caption("(funktioniert nicht mit allen Grafikkarten) ", anti, {34, 40, 226, 20});
  // The filter goes on the panel and its two labels but not on the check box, so a click on the
  // box is handled only by the box itself.
  for (QWidget* w : {static_cast<QWidget*>(anti), static_cast<QWidget*>(antiText), static_cast<QWidget*>(antiNote)})
    w->installEventFilter(this);
  // toggled fires for user clicks and for toggle() from eventFilter alike; Sync blocks it while
  // writing the model's value back.
  connect(antiAliasing_, &QCheckBox::toggled, this, [this](bool on) { model_.AntiAliasing = on; });

  // Mouse sensitivity.
  auto* mouse = new SettingsPanel(kPanelLight, kPanelDark, this);
  mouse->setGeometry(8, 91, 265, 75);
  Caption("Mausempfindlichkeit", mouse, {10, 6, 200, 20}, true);
  sensityBar_ = new QSlider(Qt::Horizontal, mouse);
  sensityBar_->setObjectName("SensityBar");
  sensityBar_->setRange(kSensitivityMin, kSensitivityMax);
  sensityBar_->setTickPosition(QSlider::TicksBelow);
  sensityBar_->setTickInterval(1);
  sensityBar_->setPageStep(1);
  sensityBar_->setGeometry(8, 30, 249, 32);
  // The value goes through MoveSensitivity rather than a direct write; Sync later shows
  // model_.SensityBar.
  connect(sensityBar_, &QSlider::valueChanged, this, [this](int p) { model_.MoveSensitivity(p); });

  // School notation of exact values in the properties and measurements.
  auto* school = new SettingsPanel(kPanelDark, kPanelLight, this);
  schoolPanel_ = school;
  school->setGeometry(8, 174, 265, 44);
  schoolNotation_ = new QCheckBox(school);
  schoolNotation_->setObjectName("Schulschreibweise");
  schoolNotation_->setGeometry(10, 12, 20, 20);
  QLabel* schoolText = Caption("Schulschreibweise", school, {34, 4, 220, 18}, true);
  QLabel* schoolNote = Caption(QString::fromUtf8("(exakte Werte mit √ und Brüchen)"), school, {34, 22, 226, 18});
  for (QWidget* w : {static_cast<QWidget*>(school), static_cast<QWidget*>(schoolText), static_cast<QWidget*>(schoolNote)})
    w->installEventFilter(this);
  connect(schoolNotation_, &QCheckBox::toggled, this, [this](bool on) { model_.SchoolNotation = on; });

  // Colours.
  auto* colours = new SettingsPanel(kPanelLight, kPanelDark, this);
  colours->setGeometry(303, 16, 321, 210);
  // Each divider sits 6 pixels above the caption of groups 1 to 3, whose tops are 50, 104 and 158.
  colours->dividers = {44, 98, 152};
  const char* boxNames[4] = {"Background", "GrPlaneColor", "GridColor", "TicksColor"};
  const char* groups[4] = {"Hintergrundfarbe", "Koordinatenebenen", "Koordinatenraster", "Beschriftung"};
  const char* alphaNames[3] = {"GrPlaneAlpha", "GridAlpha", "TicksAlpha"};
  for (int i = 0; i < 4; ++i) {
    // Group 0 is a single row at y 10 with its box to the right of the caption; groups 1 to 3
    // start at 50 and are 54 apart, with their row 22 below the caption. For example, i = 2 gives
    // top 104 and row 126.
    const int top = i == 0 ? 10 : 50 + (i - 1) * 54;
    Caption(groups[i], colours, {8, top, 140, 20}, true);
    const int row = i == 0 ? top : top + 22;
    if (i > 0) Caption("Farbe", colours, {8, row, 40, 22});
    colours_[i] = new ColorBox(colours);
    colours_[i]->setObjectName(boxNames[i]);
    colours_[i]->setGeometry(i == 0 ? 150 : 48, row, i == 0 ? 160 : 130, 22);
    // i is captured by value and indexes a fresh array of field addresses, so the order of
    // boxNames, this array and the array in Sync must agree.
    connect(colours_[i], &ColorBox::colourPicked, this, [this, i](const QColor& c) {
      ColorValue* fields[4] = {&model_.Background, &model_.GrPlaneColor, &model_.GridColor, &model_.TicksColor};
      *fields[i] = ToValue(c);
    });
    if (i == 0) continue;
    // The background has no opacity, so group i uses alpha index i - 1, and the AlphaField with
    // value a.
    const int a = i - 1;
    const AlphaField field = static_cast<AlphaField>(a);
    Caption("Durchsichtigkeit", colours, {186, row, 86, 22});
    alpha_[a] = new QLineEdit(colours);
    alpha_[a]->setObjectName(alphaNames[a]);
    alpha_[a]->setGeometry(272, row, 30, 22);
    connect(alpha_[a], &QLineEdit::textEdited, this, [this, field](const QString& text) {
      // Sync runs before the message is shown, so the field already shows the text the model kept.
      // Sync rewrites the field only when that text differs from what was typed.
      const std::optional<std::string> message = model_.TypeAlpha(field, text.toStdString());
      Sync();
      if (message) workspace().Message(MessageKind::Error, "Einstellungen", *message);
    });
    // up 0 is the up arrow at the row, and up 1 is the down arrow 11 pixels lower; this matches
    // alphaArrow's up ? 0 : 1.
    for (int up = 0; up < 2; ++up) {
      auto* arrow = new QToolButton(colours);
      arrow->setArrowType(up == 0 ? Qt::UpArrow : Qt::DownArrow);
      arrow->setObjectName(QString("%1%2").arg(alphaNames[a], up == 0 ? "Up" : "Down"));
      arrow->setGeometry(303, row + up * 11, 14, 11);
      // Holding an arrow repeats clicked, and each click steps the model by one.
      arrow->setAutoRepeat(true);
      arrows_[a][up] = arrow;
      connect(arrow, &QToolButton::clicked, this, [this, field, up] {
        model_.StepAlpha(field, up == 0 ? 1 : -1);
        Sync();
      });
    }
  }

  auto* ok = MakeButton("OK", "OK", this);
  ok->setDefault(true);
  ok->setGeometry(8, 228, 80, 28);
  auto* cancel = MakeButton("Abbrechen", "Abbrechen", this);
  cancel->setGeometry(96, 228, 84, 28);
  auto* standard = MakeButton("Standard", "Standard", this);
  standard->setGeometry(188, 228, 85, 28);
  connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
  // Cancel only hides the dialog; the model keeps its edits until Activate reloads it from
  // settings_.
  connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
  connect(standard, &QPushButton::clicked, this, [this] { PressStandard(); });

  // Initial load, so the controls show the current settings before the first Activate.
  model_.Activate(settings_);
  Sync();
}

// Searches only the four colour boxes by object name; an unknown name gives nullptr.
ColorBox* TForm7::colorBox(const QString& name) const {
  for (ColorBox* box : colours_)
    if (box->objectName() == name) return box;
  return nullptr;
}

// The first descendant push button whose text matches exactly, or nullptr.
QPushButton* TForm7::button(const QString& text) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Reloads the model from settings_, so edits left behind by Cancel are dropped.
void TForm7::Activate() {
  model_.Activate(settings_);
  Sync();
}

void TForm7::Sync() {
  {
    // Each blocker lives in its own scope and releases its check box before the next control is
    // written.
    const QSignalBlocker block(antiAliasing_);
    antiAliasing_->setChecked(model_.AntiAliasing);
  }
  {
    const QSignalBlocker block(schoolNotation_);
    schoolNotation_->setChecked(model_.SchoolNotation);
  }
  const ColorValue values[4] = {model_.Background, model_.GrPlaneColor, model_.GridColor, model_.TicksColor};
  for (int i = 0; i < 4; ++i)
    if (colours_[i]->colour() != ToQColor(values[i]) || colours_[i]->currentIndex() < 0) colours_[i]->setColour(ToQColor(values[i]));
  for (int a = 0; a < 3; ++a) {
    const QString text = QString::fromStdString(model_.AlphaText(static_cast<AlphaField>(a)));
    // Rewriting only on a difference leaves the cursor alone while the model keeps exactly what
    // was typed.
    if (alpha_[a]->text() != text) {
      const QSignalBlocker block(alpha_[a]);
      alpha_[a]->setText(text);
    }
  }
  // This blocker holds until the function returns.
  const QSignalBlocker block(sensityBar_);
  sensityBar_->setValue(model_.SensityBar);
}

bool TForm7::PressOk() {
  // An error text from the model is shown; the dialog stays open and the call returns false.
  if (std::optional<std::string> error = model_.Ok(settings_, apply_)) {
    workspace().Message(MessageKind::Error, "Einstellungen", *error);
    return false;
  }
  hide();
  return true;
}

void TForm7::PressStandard() {
  model_.Standard(settings_);
  Sync();
}

void TForm7::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintGradient(painter, rect(), kMoneyGreen, kGreen, GradientDirection::Vertical);
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
  // A click on the anti-aliasing panel or its labels toggles the check box;
  // the same for the school notation.
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The check box is also a child of the panel, so the extra test keeps it out; returning true
    // consumes the release.
    if (widget && (widget == antiPanel_ || widget->parentWidget() == antiPanel_) && widget != antiAliasing_) {
      antiAliasing_->toggle();
      return true;
    }
    if (widget && (widget == schoolPanel_ || widget->parentWidget() == schoolPanel_) && widget != schoolNotation_) {
      schoolNotation_->toggle();
      return true;
    }
  }
  // Every other event goes to the base class.
  return DialogBase::eventFilter(watched, event);
}

}  // namespace geomira::ui
