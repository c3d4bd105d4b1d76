/*
 * Builds the replay tool window and the action test window. The replay window owns a TReplay and
 * shows seven toolbar actions whose icons are painted at run time. Each action calls one TReplay
 * member and then onChanged. A QtReplayTimer drives TReplay::Tick the same way, skipping a tick
 * while busy reports true or a step is still running. The action test window polls a TActTest on
 * its own timer and copies its memo into a read-only, unwrapped text view when the poll reports a
 * change.
 */
#include "ui/replay_window.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace geomira::ui {
namespace {

enum class Glyph { Play, Pause, Stop, AllBack, StepBack, StepForward, AllForward };

// The buttons' 30 by 30 pictures, drawn here: triangles, bars and a square.
QIcon ReplayIcon(Glyph glyph) {
  QPixmap pixmap(30, 30);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 100, 0));
  // Each triangle has its base at x0, from y 6 to 24, and its tip at x1, y 15: Play's triangle(9,
  // 23) points right and StepBack's triangle(21, 9) points left.
  auto triangle = [&p](double x0, double x1) {  // pointing from x0 towards x1
    QPainterPath path;
    path.moveTo(x0, 6);
    path.lineTo(x1, 15);
    path.lineTo(x0, 24);
    path.closeSubpath();
    p.drawPath(path);
  };
  switch (glyph) {
    case Glyph::Play: triangle(9, 23); break;
    case Glyph::Pause:
      p.drawRect(QRectF(8, 6, 5, 18));
      p.drawRect(QRectF(17, 6, 5, 18));
      break;
    case Glyph::Stop: p.drawRect(QRectF(8, 8, 14, 14)); break;
    case Glyph::AllBack:
      p.drawRect(QRectF(5, 6, 3, 18));
      triangle(17, 8);
      triangle(26, 17);
      break;
    case Glyph::StepBack: triangle(21, 9); break;
    case Glyph::StepForward: triangle(9, 21); break;
    case Glyph::AllForward:
      triangle(4, 13);
      triangle(13, 22);
      p.drawRect(QRectF(22, 6, 3, 18));
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

QtReplayTimer::QtReplayTimer(int intervalMs) {
  timer_.setInterval(intervalMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // A tick that finds busy true is dropped, not queued; the next timeout tries again.
    if (busy && busy()) return;
    if (onTick) onTick();
  });
}

void QtReplayTimer::SetEnabled(bool enabled) {
  if (enabled)
    timer_.start();
  else
    timer_.stop();
}

TForm8::TForm8(Workspace& ws, QWidget* parent) : DialogBase(ws, QString::fromUtf8("Rückblende - Werkzeug"), parent) {
  setObjectName("Form8");
  replay_ = std::make_unique<TReplay>(ws);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QToolBar(this);
  bar->setObjectName("ToolBar1");
  bar->setIconSize(QSize(30, 30));
  layout->addWidget(bar);

  struct Button {
    const char* name;
    const char* hint;
    Glyph glyph;
    void (TReplay::*press)();
  };
  const Button buttons[] = {
      {"Play", "Play", Glyph::Play, &TReplay::Play},
      {"Pause", "Pause", Glyph::Pause, &TReplay::Pause},
      {"Stop", "Stop", Glyph::Stop, &TReplay::Stop},
      {"AllBack", "Zum Anfang", Glyph::AllBack, &TReplay::AllBack},
      {"StepBack", "Schritt zurück", Glyph::StepBack, &TReplay::StepBack},
      {"StepForward", "Schritt vorwärts", Glyph::StepForward, &TReplay::StepForward},
      {"AllForward", "Zum Ende", Glyph::AllForward, &TReplay::AllForward},
  };
  for (const Button& b : buttons) {
    QAction* action = bar->addAction(ReplayIcon(b.glyph), QString::fromUtf8(b.hint));
    action->setObjectName(b.name);
    action->setToolTip(QString::fromUtf8(b.hint));
    // The tool button gets the action's object name so that button() can find it with findChild.
    bar->widgetForAction(action)->setObjectName(b.name);
    // The member pointer is copied out of the array entry so the lambda holds it by value after
    // the constructor returns.
    const auto press = b.press;
    connect(action, &QAction::triggered, this, [this, press] {
      ((*replay_).*press)();
      if (onChanged) onChanged();
    });
  }
  // A step whose error message is still open is not stepped again by the
  // next tick (the boxes would pile up every three seconds).
  timer_.onTick = [this] {
    if (inStep_) return;
    inStep_ = true;
    replay_->Tick();
    inStep_ = false;
    // inStep_ is already cleared here, so a tick reached from inside onChanged may step again.
    if (onChanged) onChanged();
  };
  adjustSize();
}

TForm8::~TForm8() {
  // No tick may reach the replay once it is gone.
  timer_.SetEnabled(false);
  replay_.reset();
}

QToolButton* TForm8::button(const QString& name) const { return findChild<QToolButton*>(name); }

// ------------------------------------------------------------ ActTest ----

TActTestWindow::TActTestWindow(const Workspace& ws, QWidget* parent)
    : QWidget(parent, Qt::Tool), ws_(ws) {
  setObjectName("ActTest");
  setWindowTitle("ActTest");
  setGeometry(139, 750, 909, 111);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(memo_);
  timer_.setInterval(kActTestIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TActTestWindow::Tick);
  timer_.start();
  show();
}

void TActTestWindow::Tick() {
  // When TActTest::Tick reports no change, the memo keeps its text.
  if (!test_.Tick(ws_.actions())) return;
  // The memo shows lines; the text keeps its CR LF ends.
  QString text = QString::fromStdString(test_.Memo1());
  text.replace("\r\n", "\n");
  // One trailing line end is dropped so the view shows no empty last line.
  if (text.endsWith('\n')) text.chop(1);
  memo_->setPlainText(text);
}

}  // namespace geomira::ui
