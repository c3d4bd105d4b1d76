/*
 * Keeps a scale as a ratio a : b in two fields, a slider of powers of ten and a step field, and
 * reports user edits as scaleChosen(a/b, b/a) and stepChosen. Text written through ShowScale goes
 * in with signals blocked, so only typing and the slider reach the change handlers. The first
 * field falls back to its last accepted text in edit1Accepted_ when an edit cannot be read; the
 * other fields ignore unreadable text.
 */
#include "ui/scale_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "io/settings.h"

namespace geomira::ui {

namespace {

QString G(double v, int digits) { return QString::fromStdString(GeneralText(v, digits)); }
bool ReadField(const QString& text, double& v) { return ParseDecimal(text.toStdString(), v); }
// A number still being typed: its first comma is its last character.
bool EndsInFirstComma(const QString& text) {
  // "3," counts as half typed, while "3,5," does not, because its first comma is at index 1 of 4.
  const int comma = text.indexOf(',');
  return comma >= 0 && comma == text.size() - 1;
}
// Scale and step must stay positive and finite in single precision.
bool UsableRatio(double a, double b) {
  // The quotients are tested as floats because floats are emitted: a = 1, b = 1e50 gives a/b =
  // 1e-50, which is 0 as a float, so the pair is refused.
  return a > 0 && b > 0 && std::isfinite(a / b) && float(a / b) > 0 && float(b / a) > 0;
}

}  // namespace

ScalePanel::ScalePanel(QWidget* parent) : QWidget(parent) {
  setObjectName("ScalePanel");
  edit1_ = new QLineEdit("1", this);
  edit1_->setObjectName("Edit1");
  edit1_->setGeometry(16, 8, 70, 22);
  auto* colon = new QLabel(":", this);
  colon->setGeometry(92, 8, 10, 22);
  edit2_ = new QLineEdit("1", this);
  edit2_->setObjectName("Edit2");
  edit2_->setGeometry(104, 8, 70, 22);
  auto* k = new QLabel("k", this);
  k->setGeometry(16, 36, 12, 20);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName("TrackBar1");
  // Position p is a power of ten: below zero it means 10^-p : 1 and above zero 1 : 10^p, so -4 is
  // 10000 : 1 and 4 is 1 : 10000.
  slider_->setRange(-4, 4);
  slider_->setValue(0);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(1);
  slider_->setPageStep(1);
  slider_->setGeometry(30, 34, 190, 24);
  auto* stepCaption = new QLabel("Schritt", this);
  stepCaption->setGeometry(16, 60, 50, 20);
  edit3_ = new QLineEdit("1", this);
  edit3_->setObjectName("Edit3");
  edit3_->setGeometry(70, 59, 70, 22);
  connect(edit1_, &QLineEdit::textChanged, this, &ScalePanel::Edit1Changed);
  connect(edit2_, &QLineEdit::textChanged, this, &ScalePanel::Edit2Changed);
  connect(edit3_, &QLineEdit::textChanged, this, &ScalePanel::Edit3Changed);
  connect(slider_, &QSlider::valueChanged, this, &ScalePanel::SliderMoved);
}

void ScalePanel::SetFieldText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  // The program's own writes agree with the settings already; they raise no
  // change handling.
  const QSignalBlocker block(edit);
  edit->setText(text);
  if (edit == edit1_) edit1Accepted_ = text;
}

bool ScalePanel::ReadRatio(double& a, double& b) const {
  return ReadField(edit1_->text(), a) && ReadField(edit2_->text(), b);
}

void ScalePanel::ShowScale(float k, float step) {
  // The side below one is shown as its reciprocal: k = 0.25 is shown as 1 : 4.
  if (k >= 1) {
    SetFieldText(edit1_, G(k, 5));
    SetFieldText(edit2_, "1");
  } else {
    SetFieldText(edit1_, "1");
    SetFieldText(edit2_, G(1 / k, 5));
  }
  SetFieldText(edit3_, G(step, 5));
}

void ScalePanel::EmitRatio(double a, double b) {
  if (UsableRatio(a, b)) emit scaleChosen(float(a / b), float(b / a));
}

void ScalePanel::Edit1Changed(const QString& text) {
  // Empty, "0" and half-typed texts stay in the field unread, neither reverted nor reported.
  if (text.isEmpty() || text == "0" || EndsInFirstComma(text)) return;
  double a = 0, b = 0;
  // An unreadable second field also sends the first field back.
  if (!ReadField(text, a) || !ReadField(edit2_->text(), b)) {
    // Undo the last change of the field.
    const QSignalBlocker block(edit1_);
    edit1_->setText(edit1Accepted_);
    return;
  }
  edit1Accepted_ = text;
  EmitRatio(a, b);
}

void ScalePanel::Edit2Changed(const QString& text) {
  if (text.isEmpty() || text == "0") return;
  double a = 0, b = 0;
  // The second field keeps any text; if either field cannot be read, nothing is reported.
  if (!ReadField(edit1_->text(), a) || !ReadField(text, b)) return;
  EmitRatio(a, b);
}

void ScalePanel::Edit3Changed(const QString& text) {
  if (text.isEmpty() || EndsInFirstComma(text)) return;
  double v = 0;
  if (!ReadField(text, v) || v == 0) return;
  // !(v > 0) also rejects NaN; the float test rejects values that round to zero in single
  // precision.
  if (!(v > 0) || !(float(v) > 0) || !std::isfinite(v)) return;
  emit stepChosen(float(v));
}

void ScalePanel::SliderMoved(int p) {
  // Both fields count as changed; their handling then sets the scale from the
  // new pair (handled once, so the first field never meets the old second one).
  const QString a = p < 0 ? QString::number(static_cast<long long>(std::llround(std::pow(10.0, -p)))) : "1";
  const QString b = p < 0 ? "1" : QString::number(static_cast<long long>(std::llround(std::pow(10.0, p))));
  {
    const QSignalBlocker block1(edit1_), block2(edit2_);
    edit1_->setText(a);
    edit2_->setText(b);
  }
  edit1Accepted_ = a;
  // One call covers both fields, since Edit2Changed reads the first field from the widget.
  Edit2Changed(b);
}

}  // namespace geomira::ui
