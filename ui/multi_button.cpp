#include "ui/multi_button.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>

namespace geomira::ui {

// The top button draws the fold marker, a small blue triangle pointing down in
// its lower right corner, each time the draw timer asks for it.
class MultiButtonTop : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::blue);
    const int w = width(), h = height();
    for (int i = 0; i < 8; ++i) painter.drawLine(w + i / 2 - 16, h + i - 10, w - i / 2 - 8, h + i - 10);
  }
};

TMultiButton::TMultiButton(int buttonWidth, int buttonHeight, QWidget* parent)
    : QWidget(parent), buttonWidth_(buttonWidth), buttonHeight_(buttonHeight) {
  auto* top = new MultiButtonTop(this);
  top->setAutoRaise(true);
  top->setIconSize(QSize(32, 32));
  top->setGeometry(0, 0, buttonWidth_, buttonHeight_);
  top->setObjectName("MultiButtonTop");
  top->installEventFilter(this);
  connect(top, &QToolButton::clicked, this, &TMultiButton::RunTop);
  buttons_.push_back(top);
  choices_.push_back({});
  setAutoFillBackground(true);
  resize(buttonWidth_, buttonHeight_);

  pollTimer_.setInterval(10);
  connect(&pollTimer_, &QTimer::timeout, this, [this] { Poll(mapFromGlobal(QCursor::pos())); });
  pollTimer_.start();
  drawTimer_.setInterval(10);
  connect(&drawTimer_, &QTimer::timeout, this, [this] {
    // The marker changes only while the button opens, closes or is under the
    // mouse. Repainting it when nothing changed would recompose the whole
    // window, the 3D view included, a hundred times a second.
    if (state_ != FoldState::Idle || !folded() || underMouse()) buttons_[0]->update();
  });
  drawTimer_.start();
}

void TMultiButton::SetChoices(std::vector<Choice> choices, int defaultButton) {
  for (std::size_t i = 1; i < buttons_.size(); ++i) delete buttons_[i];
  buttons_.resize(1);
  choices_.resize(1);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setAutoRaise(true);
    b->setIconSize(QSize(32, 32));
    b->setIcon(choices[i].icon);
    b->setToolTip(choices[i].hint);
    b->setGeometry(0, static_cast<int>(i + 1) * buttonHeight_, buttonWidth_, buttonHeight_);
    b->installEventFilter(this);
    const int index = static_cast<int>(i + 1);
    connect(b, &QToolButton::clicked, this, [this, index] { Select(index); });
    buttons_.push_back(b);
    choices_.push_back(std::move(choices[i]));
  }
  resize(buttonWidth_, buttonHeight_);
  state_ = FoldState::Idle;
  if (defaultButton >= 1 && defaultButton < buttonCount()) {
    current_ = defaultButton;
    buttons_[0]->setIcon(choices_[current_].icon);
    buttons_[0]->setToolTip(choices_[current_].hint);
    buttons_[0]->setEnabled(buttons_[current_]->isEnabled());
  }
}

void TMultiButton::setChoiceEnabled(int index, bool enabled) {
  if (index < 1 || index >= buttonCount()) return;
  buttons_[index]->setEnabled(enabled);
  if (index == current_) buttons_[0]->setEnabled(enabled);
}

void TMultiButton::Select(int index) {
  if (index < 1 || index >= buttonCount()) return;
  current_ = index;
  buttons_[0]->setIcon(choices_[index].icon);
  buttons_[0]->setToolTip(choices_[index].hint);
  buttons_[0]->setEnabled(buttons_[index]->isEnabled());
  if (choices_[index].command) choices_[index].command();
}

void TMultiButton::RunTop() {
  if (current_ >= 1 && choices_[current_].command) choices_[current_].command();
}

void TMultiButton::ShowStatus(int index) {
  if (index >= 1 && index < static_cast<int>(choices_.size()) && !choices_[index].statusText.isEmpty())
    emit statusTextChanged(choices_[index].statusText);
}

// The timers run only while the mouse may be over the button or it is
// opening or closing: an idle program must not wake two hundred times a second.
void TMultiButton::Wake() {
  if (!pollTimer_.isActive()) pollTimer_.start();
  if (!drawTimer_.isActive()) drawTimer_.start();
}

void TMultiButton::Sleep() {
  pollTimer_.stop();
  drawTimer_.stop();
}

void TMultiButton::enterEvent(QEnterEvent* event) {
  Wake();
  QWidget::enterEvent(event);
}

bool TMultiButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) Wake();
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
    for (int i = 0; i < buttonCount(); ++i)
      if (watched == buttons_[i]) ShowStatus(i == 0 ? current_ : i);
  }
  return QWidget::eventFilter(watched, event);
}

void TMultiButton::Poll(const QPoint& local) {
  const bool inside = local.x() >= 0 && local.x() <= width() && local.y() >= 0 && local.y() <= height();
  const int full = buttonCount() * buttonHeight_;
  if (!inside && state_ == FoldState::Unfolding && folded()) {
    state_ = FoldState::Idle;  // a hover shorter than the start delay does nothing
    Sleep();
    return;
  }
  if (inside && height() < full && state_ != FoldState::Unfolding) {
    state_ = FoldState::Unfolding;
    pollTimer_.setInterval(folded() ? 500 : 10);
    return;
  }
  if (!inside && folded() && state_ == FoldState::Idle) {
    Sleep();  // until the mouse enters again
    return;
  }
  if (inside || folded() || state_ == FoldState::Folding) {
    if (state_ == FoldState::Unfolding) {
      if (height() >= full - 15) {
        resize(width(), full);
        state_ = FoldState::Idle;
      } else {
        resize(width(), height() + 15);
      }
    } else if (state_ == FoldState::Folding) {
      if (buttonHeight_ + 15 >= height()) {
        resize(width(), buttonHeight_);
        state_ = FoldState::Idle;
      } else {
        resize(width(), height() - 15);
      }
    }
    pollTimer_.setInterval(10);
    return;
  }
  state_ = FoldState::Folding;
  pollTimer_.setInterval(10);
}

}  // namespace geomira::ui
