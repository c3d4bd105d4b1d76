/*
 * Shows a parameter window's model in a small tool window, and owns those windows. Each user edit
 * or slider move calls the matching ParameterWindow method, then Handled runs Sync, which copies
 * the model's fields back into the widgets with their signals blocked, and then onChanged. A
 * ParameterAnimation per widget steps the parameter when the owner calls Advance each frame.
 * ParameterWindowHost keeps the core's ParameterWindows together with a map from parameter name to
 * widget, makes widgets lazily, deletes them before their core windows, rebuilds the two menus on
 * demand and forwards every widget's onChanged to its own.
 */
#include "ui/param_tool.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <algorithm>

#include "ui/gradient.h"

namespace geomira::ui {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void SetText(QLineEdit* edit, const std::string& text) {
  const QString t = Q(text);
  // Skipping an unchanged text keeps the cursor and selection of a field being typed in, since the
  // Sync after each keystroke writes the model's text back; the blocker keeps textChanged
  // listeners quiet when the text does change.
  if (edit->text() == t) return;
  const QSignalBlocker block(edit);
  edit->setText(t);
}

void SetText(QLabel* label, const std::string& text) {
  const QString t = Q(text);
  if (label->text() != t) label->setText(t);
}

}  // namespace

// Builds the widgets at fixed positions, wires each control to the model or the animation, and
// ends with Sync so the first show already holds the model's fields.
TParamTool::TParamTool(ParameterWindow& model, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model), animation_(model) {
  // A tool window stays above the main window, but not above every window:
  // the program's own questions must not disappear behind it.
  setObjectName(Q(model.Name()));
  setWindowTitle(Q(model.Caption()));
  setFixedSize(336, 180);

  varName_ = new QLabel(this);
  varName_->setObjectName("VarName");
  QFont bold = font();
  bold.setBold(true);
  bold.setPixelSize(14);
  varName_->setFont(bold);
  varName_->setGeometry(10, 6, 180, 22);

  // The value field is edits_[3], named Edit4, beside the parameter's name; Edit(4) returns it.
  edits_[3] = new QLineEdit(this);
  edits_[3]->setObjectName("Edit4");
  edits_[3]->setGeometry(236, 6, 90, 22);

  trackBar_ = new QSlider(Qt::Horizontal, this);
  trackBar_->setObjectName("TrackBar");
  trackBar_->setTickPosition(QSlider::TicksBelow);
  // A page step of 1 makes a click beside the handle move the slider by one position.
  trackBar_->setPageStep(1);
  trackBar_->setGeometry(6, 34, 324, 28);

  const char* labelNames[3] = {"MinLabel", "ZeroLabel", "MaxLabel"};
  for (int i = 0; i < 3; ++i) {
    labels_[i] = new QLabel(this);
    labels_[i]->setObjectName(labelNames[i]);
    labels_[i]->setGeometry(6 + i * 108, 64, 108, 18);
  }
  labels_[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  labels_[1]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  labels_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  const char* captions[3] = {"Min", "Max", "Schritt"};
  for (int i = 0; i < 3; ++i) {
    auto* caption = new QLabel(captions[i], this);
    caption->setGeometry(8 + i * 110, 92, 46, 22);
    edits_[i] = new QLineEdit(this);
    edits_[i]->setObjectName(QString("Edit%1").arg(i + 1));
    edits_[i]->setGeometry(8 + i * 110, 114, 96, 22);
  }

  // The run: play and pause, the speed in slider steps per second, the mode.
  play_ = new QPushButton("Abspielen", this);
  play_->setObjectName("PlayButton");
  play_->setCheckable(true);
  speed_ = new QComboBox(this);
  speed_->setObjectName("SpeedBox");
  speed_->setToolTip("Tempo: Schritte des Reglers pro Sekunde");
  // Each item's data is its speed; the default's item is made current while the list fills, before
  // the currentIndexChanged connection exists, so animation_.speed is left untouched.
  for (int speed : kAnimationSpeeds) {
    speed_->addItem(QString("%1 %2/s").arg(speed).arg(speed == 1 ? "Schritt" : "Schritte"), speed);
    if (speed == kDefaultAnimationSpeed) speed_->setCurrentIndex(speed_->count() - 1);
  }
  mode_ = new QComboBox(this);
  mode_->setObjectName("ModeBox");
  for (AnimationMode m : {AnimationMode::Once, AnimationMode::Repeat, AnimationMode::BackAndForth})
    mode_->addItem(QString::fromUtf8(AnimationModeText(m)), static_cast<int>(m));
  // The item is picked by the mode's integer value, which names the right item only while this
  // list keeps the enum's order of values.
  mode_->setCurrentIndex(static_cast<int>(animation_.mode));
  // The row takes the room its texts need at the running font; the window
  // grows when the design's width is not enough.
  int x = 8;
  for (QWidget* control : std::initializer_list<QWidget*>{play_, speed_, mode_}) {
    // Each control gets its design width or its size hint, whichever is larger: hints of 70, 120
    // and 90 give widths 84, 120 and 98, and x runs 8, 98, 224, 328.
    const int w = std::max(control == play_ ? 84 : 98, control->sizeHint().width());
    control->setGeometry(x, 148, w, 24);
    x += w + 6;
  }
  // The window only ever widens here; in the example above 330 fits the design width of 336.
  if (x + 2 > width()) setFixedSize(x + 2, height());
  connect(play_, &QPushButton::clicked, this, [this](bool on) { on ? Play() : Pause(); });
  // Speed and mode only change the animation, not the document, so they skip Handled.
  connect(speed_, &QComboBox::currentIndexChanged, this,
          [this] { animation_.speed = speed_->currentData().toInt(); });
  connect(mode_, &QComboBox::currentIndexChanged, this,
          [this] { animation_.mode = static_cast<AnimationMode>(mode_->currentData().toInt()); });

  // Sync sets the slider with its signals blocked, so only the user's moves reach MoveSlider.
  connect(trackBar_, &QSlider::valueChanged, this, [this](int p) {
    model_.MoveSlider(p);
    Handled();
  });
  connect(edits_[0], &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.TypeMin(t.toStdString());
    Handled();
  });
  connect(edits_[1], &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.TypeMax(t.toStdString());
    Handled();
  });
  connect(edits_[2], &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.TypeStep(t.toStdString());
    Handled();
  });
  connect(edits_[3], &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.TypeValue(t.toStdString());
    Handled();
  });
  // Only Min and Max report leaving the field; Schritt and the value field have no such call.
  for (int i = 0; i < 2; ++i)
    connect(edits_[i], &QLineEdit::editingFinished, this, [this] {
      model_.LeaveRangeField();
      Handled();
    });
  Sync();
}

// Out-of-range numbers are clamped: Edit(0) gives the Min field, Edit(9) the value field.
QLineEdit* TParamTool::Edit(int number) const { return edits_[std::clamp(number, 1, 4) - 1]; }
QLabel* TParamTool::Label(int index) const { return labels_[std::clamp(index, 0, 2)]; }

void TParamTool::Sync() {
  SetText(varName_, model_.VarName);
  {
    const QSignalBlocker block(trackBar_);
    if (trackBar_->minimum() != model_.TrackBarMin || trackBar_->maximum() != model_.TrackBarMax)
      trackBar_->setRange(model_.TrackBarMin, model_.TrackBarMax);
    if (trackBar_->value() != model_.TrackBarPosition) trackBar_->setValue(model_.TrackBarPosition);
    // Never more tick marks than one every four pixels: a slider of a
    // million positions would otherwise paint a million lines.
    const long long range = static_cast<long long>(model_.TrackBarMax) - model_.TrackBarMin;
    const long long room = std::max(1, trackBar_->width() / 4);
    // long long holds a span across the whole int range, and room is at least 1 when the slider is
    // narrower than four pixels.
    const long long interval = std::max<long long>(model_.TickInterval, (range + room - 1) / room);
    if (trackBar_->tickInterval() != interval) trackBar_->setTickInterval(static_cast<int>(interval));
  }
  SetText(labels_[0], model_.MinLabel);
  SetText(labels_[1], model_.ZeroLabel);
  SetText(labels_[2], model_.MaxLabel);
  SetText(edits_[0], model_.Edit1);
  SetText(edits_[1], model_.Edit2);
  SetText(edits_[2], model_.Edit3);
  SetText(edits_[3], model_.Edit4);
}

void TParamTool::Play() {
  animation_.Play();
  ShowRunning();
  // The window's owner hears of it, so the frame clock runs.
  Handled();
}

void TParamTool::Pause() {
  animation_.Pause();
  ShowRunning();
}

void TParamTool::ShowRunning() {
  const bool running = animation_.Running();
  // The blocker keeps setChecked from emitting toggled, so the button follows the animation's
  // state without feeding back into Play or Pause.
  const QSignalBlocker block(play_);
  play_->setChecked(running);
  play_->setText(running ? "Anhalten" : "Abspielen");
}

void TParamTool::Advance(double seconds) {
  if (!animation_.Running()) return;
  // Advance reports whether the value moved; the owner only hears of frames that moved it.
  const bool moved = animation_.Advance(seconds);
  if (!animation_.Running()) ShowRunning();  // "einmal" came to its end
  if (moved) Handled();
}

void TParamTool::Handled() {
  Sync();
  if (onChanged) onChanged();
}

bool TParamTool::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // Activating the window tells its model first, then the widgets are refreshed from it.
    model_.Activate();
    Sync();
  }
  return QWidget::event(e);
}

void TParamTool::closeEvent(QCloseEvent* event) {
  // Closing only hides the window; the menu shows it again. A hidden
  // parameter does not run on.
  Pause();
  model_.shown = false;
  event->accept();
}

void TParamTool::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintGradient(painter, rect(), kMoneyGreen, kGreen, GradientDirection::Horizontal);
}

// ------------------------------------------------------------- the host ----

ParameterWindowHost::ParameterWindowHost(Workspace& ws, QWidget* mainWindow)
    : QObject(mainWindow), ws_(ws), mainWindow_(mainWindow), windows_(ws) {}

ParameterWindowHost::~ParameterWindowHost() {
  // The widgets refer to the core's windows: they go first.
  for (auto& [name, widget] : widgets_) delete widget;
  widgets_.clear();
}

TParamTool* ParameterWindowHost::WidgetFor(ParameterWindow& window) {
  auto it = widgets_.find(window.Name());
  // One widget per parameter name, made on first use and kept in widgets_ until Destroy or
  // DestroyAll.
  if (it != widgets_.end()) return it->second;
  auto* widget = new TParamTool(window, mainWindow_);
  // The lambda reads the host's onChanged at each call, so a handler set on the host later still
  // reaches widgets made earlier.
  widget->onChanged = [this] {
    if (onChanged) onChanged();
  };
  // A new window comes beside the others rather than on top of them.
  const int index = static_cast<int>(widgets_.size());
  // Offsets repeat every ten windows: index 3 is placed 332 by 192 pixels from the main window's
  // corner, index 10 back at 260 by 120.
  if (mainWindow_) widget->move(mainWindow_->geometry().topLeft() + QPoint(260 + 24 * (index % 10), 120 + 24 * (index % 10)));
  widgets_[window.Name()] = widget;
  return widget;
}

TParamTool* ParameterWindowHost::Open(const std::string& name) {
  ParameterWindow* window = windows_.Open(name);
  // Null when the core gives no window for this name; no widget is made then.
  if (!window) return nullptr;
  TParamTool* widget = WidgetFor(*window);
  widget->Sync();
  widget->show();
  widget->raise();
  return widget;
}

TParamTool* ParameterWindowHost::Find(const std::string& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

void ParameterWindowHost::Destroy(const std::string& name) {
  auto it = widgets_.find(name);
  if (it != widgets_.end()) {
    // The widget goes before the core window it refers to, as in the destructor.
    delete it->second;
    widgets_.erase(it);
  }
  windows_.Destroy(name);
}

void ParameterWindowHost::DestroyAll() {
  for (auto& [name, widget] : widgets_) delete widget;
  widgets_.clear();
  windows_.DestroyAll();
}

void ParameterWindowHost::FollowAll() {
  for (ParameterWindow* window : windows_.FollowAll())
    if (TParamTool* widget = Find(window->Name())) widget->Sync();
}

bool ParameterWindowHost::Animating() const {
  for (const auto& [name, widget] : widgets_)
    if (widget->animation().Running()) return true;
  return false;
}

void ParameterWindowHost::AdvanceAnimations(double seconds) {
  // A step may drop a parameter (and its window) through the document:
  // the names are taken first, the windows found again one by one.
  std::vector<std::string> running;
  for (const auto& [name, widget] : widgets_)
    if (widget->animation().Running()) running.push_back(name);
  for (const std::string& name : running)
    if (TParamTool* widget = Find(name)) widget->Advance(seconds);
}

TParamTool* ParameterWindowHost::BringForward(const std::string& name) {
  TParamTool* widget = Open(name);
  if (!widget) return nullptr;
  // Beyond Open's show and raise, the window also becomes the active one.
  widget->activateWindow();
  return widget;
}

void ParameterWindowHost::RebuildWindowMenu(QMenu* menu) {
  menu->clear();
  // Without variables the menu holds a single disabled entry.
  if (ws_.vars().empty()) {
    menu->addAction("Keine Variablen")->setEnabled(false);
    return;
  }
  for (const TVariable& parameter : ws_.vars()) {
    QAction* action = menu->addAction(Q("Variable - " + parameter.Name));
    action->setObjectName("ActWindow_" + Q(parameter.Name));
    // The name is copied into the lambda, because the action is triggered long after this loop's
    // reference into ws_.vars() is gone.
    const std::string name = parameter.Name;
    connect(action, &QAction::triggered, this, [this, name] { BringForward(name); });
  }
}

void ParameterWindowHost::RebuildMenu(QMenu* menu) {
  // A window the user closed is only hidden: the model learns it here too.
  for (auto& [name, widget] : widgets_)
    if (!widget->isVisible()) widget->model().shown = false;
  menu->clear();
  const std::vector<VariableMenuEntry> entries = windows_.Menu();
  for (const VariableMenuEntry& entry : entries) {
    QAction* action = menu->addAction(Q(entry.caption));
    // An entry without a parameter gets the object name ActAllVariables; the others are named
    // after their parameter.
    action->setObjectName(entry.parameter.empty() ? QString("ActAllVariables") : "ActVariable_" + Q(entry.parameter));
    connect(action, &QAction::triggered, this, [this, entry] {
      // Choose may return several windows, and each is made if needed, filled and shown.
      for (ParameterWindow* window : windows_.Choose(entry)) {
        TParamTool* widget = WidgetFor(*window);
        widget->Sync();
        widget->show();
        widget->raise();
      }
    });
  }
}

}  // namespace geomira::ui
