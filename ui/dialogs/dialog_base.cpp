/*
 * Builds the shared pieces of the tool windows: expression fields that remember their text from
 * before the user's last edit, gradient boxes, vector and equation field layouts, and the
 * DialogBase window itself. A DialogBase installs an application-wide key filter while it is shown
 * and removes it when hidden or destroyed, so Escape and the arrow keys act on its own controls.
 * Core calls go through CallCore. Its MessageCounter temporarily replaces the workspace frontend
 * and counts the messages that pass. Conclude then uses that count so it does not repeat a message
 * the core already showed.
 */
#include "ui/dialogs/dialog_base.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/colour_box.h"
#include "ui/text_fit.h"

namespace geomira::ui {

// ---------------------------------------------------------- ExpressionEdit

ExpressionEdit::ExpressionEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
  setObjectName(name);
  // textEdited fires for the user's typing but not for setText, so the program's own writes never
  // open an edit. Only the first keystroke after settling records before_. Later keystrokes of the
  // same edit return early, so before_ keeps the text from before the whole edit.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (editing_) return;
    before_ = settled_;
    editing_ = true;
  });
}

void ExpressionEdit::SetText(const QString& text) {
  setText(text);
  Settle();
}

void ExpressionEdit::Settle() {
  settled_ = text();
  editing_ = false;
}

// Without an open edit, the current text stays and is merely settled; with one, the text from
// before the edit comes back. Either way the field ends settled, so a second call changes nothing.
void ExpressionEdit::RevertLastEdit() {
  if (editing_) setText(before_);
  Settle();
}

// ------------------------------------------------------------ GradientBox

GradientBox::GradientBox(GradientDirection direction, QColor from, QColor to, QWidget* parent)
    : QWidget(parent), direction_(direction), from_(from), to_(to) {}

void GradientBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintGradient(painter, rect(), from_, to_, direction_);
}

// ------------------------------------------------------ fields as vectors

DialogBase::~DialogBase() {
  // hideEvent normally removes the filter; this covers a window destroyed while it is still shown.
  if (hooked_) qApp->removeEventFilter(this);
}

QFont DialogBase::FormulaFont(int pixelSize) {
  QFont f("Arial");
  f.setPixelSize(pixelSize);
  f.setBold(true);
  return f;
}

void DialogBase::UseMoneyGreen(QWidget* widget) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, kMoneyGreen);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

VectorFields::VectorFields(const QString& formula, const QStringList& fieldNames, int fieldWidth, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  if (!formula.isEmpty()) {
    auto* label = new QLabel(formula, this);
    label->setFont(DialogBase::FormulaFont());
    row->addWidget(label);
  }
  // The brackets span the column of fields.
  const int bracketSize = 14 + 22 * static_cast<int>(fieldNames.size());
  auto bracket = [&](const char* text) {
    auto* label = new QLabel(text, this);
    QFont f = DialogBase::FormulaFont(bracketSize);
    f.setBold(false);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
  };
  // A single number (a radius) stands without brackets.
  const bool brackets = fieldNames.size() > 1;
  if (brackets) row->addWidget(bracket("("));
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  for (const QString& name : fieldNames) {
    // Each field takes its name as its object name, which is how the windows' field lookups find
    // it again.
    auto* edit = new ExpressionEdit(name, this);
    edit->setFixedWidth(fieldWidth);
    column->addWidget(edit);
    fields_.push_back(edit);
  }
  row->addLayout(column);
  if (brackets) row->addWidget(bracket(")"));
  row->addStretch(1);
}

EquationFields::EquationFields(const QStringList& fieldNames, const QStringList& labels, int fieldWidth,
                               QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  // Fields and labels alternate. When labels run short, the remaining fields follow each other
  // with no label between them, and labels beyond the number of fields are never used.
  for (int i = 0; i < fieldNames.size(); ++i) {
    auto* edit = new ExpressionEdit(fieldNames[i], this);
    edit->setFixedWidth(fieldWidth);
    row->addWidget(edit);
    fields_.push_back(edit);
    if (i < labels.size()) {
      auto* label = new QLabel(labels[i], this);
      label->setFont(DialogBase::FormulaFont());
      row->addWidget(label);
    }
  }
  row->addStretch(1);
}

// ------------------------------------------------------------- DialogBase

DialogBase::DialogBase(Workspace& ws, const QString& caption, QWidget* parent) : QDialog(parent), ws_(ws) {
  setWindowTitle(caption);
  // A fixed border: the size follows the contents and the user cannot drag it.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setModal(false);
  UseMoneyGreen(this);
}

void DialogBase::Open() {
  // show is skipped for a window that is already visible, but raising, activating and Activate run
  // on every call, so reopening refreshes the contents.
  if (!isVisible()) show();
  raise();
  activateWindow();
  Activate();
  // Activation may set other captions (the edit window's per kind).
  FitTexts(this);
}

QLineEdit* DialogBase::MakeNameBox(QWidget* parent, QLabel** caption) {
  auto* label = new QLabel("Bezeichnung", parent);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName("ObjectName");
  label->setBuddy(edit);
  // A name that records and files could not hold is marked while it is typed;
  // "Zeichnen" refuses it with the same reason.
  connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
    // An empty name is not checked and leaves the box unmarked. Otherwise the tool tip carries
    // NameProblem's reason, and an empty reason clears both the tool tip and the tint.
    const std::string problem = text.isEmpty() ? std::string() : NameProblem(text.toStdString());
    edit->setToolTip(QString::fromStdString(problem));
    edit->setStyleSheet(problem.empty() ? QString() : QStringLiteral("QLineEdit { background: #ffc8c8; }"));
  });
  if (caption) *caption = label;
  return edit;
}

ColorBox* DialogBase::MakeColorBox(QWidget* parent, QLabel** caption) {
  auto* label = new QLabel("Farbe", parent);
  auto* box = new ColorBox(parent);
  label->setBuddy(box);
  if (caption) *caption = label;
  return box;
}

QPushButton* DialogBase::MakeButton(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

DialogReaction DialogBase::Conclude(StatusFamily family, int status, bool coreReported) {
  const StatusOutcome outcome = OutcomeOf(family, status);
  // coreReported comes from CallCore's MessageCounter. When the core has already shown or asked
  // something, the table's message would be a second one for the same case, so it is skipped; the
  // reaction is returned either way.
  if (!coreReported && outcome.message) ws_.Message(outcome.kind, "Geomira", outcome.message);
  return outcome.reaction;
}

// ---------------------------------------------------------- keyboard hook

void DialogBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitTexts(this);
  // hooked_ keeps the filter from being installed twice when show events repeat. It also tells
  // hideEvent and the destructor whether there is a filter to remove.
  if (!hooked_) {
    qApp->installEventFilter(this);
    hooked_ = true;
  }
}

void DialogBase::hideEvent(QHideEvent* event) {
  if (hooked_) {
    qApp->removeEventFilter(this);
    hooked_ = false;
  }
  QDialog::hideEvent(event);
}

bool DialogBase::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the application, so it sees key presses for every object; all other event
  // types pass through unchanged.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // Only keys meant for this window's own controls; an open drop-down list
  // or a message box over the window keeps its keys.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Escape:
      // Returning true consumes the key, so it reaches neither the focused control nor QDialog's
      // own Escape handling.
      hide();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Without a focused control the arrow key falls through to normal handling.
      if (QWidget* focused = focusWidget()) {
        MoveFocusAmongSiblings(focused, key->key() == Qt::Key_Up ? -1 : 1);
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void DialogBase::MoveFocusAmongSiblings(QWidget* focused, int step) {
  // The siblings that take the focus by tab, in tab order.
  QWidget* container = focused->parentWidget();
  QList<QWidget*> order;
  QWidget* w = this;
  // Walks the whole focus chain from the dialog until it comes back round or ends. The contains
  // test keeps a widget met twice from being listed twice.
  do {
    if (w->parentWidget() == container && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) &&
        w->isEnabled() && !order.contains(w))
      order.push_back(w);
    w = w->nextInFocusChain();
  } while (w && w != this);
  const int n = static_cast<int>(order.size());
  const int t = static_cast<int>(order.indexOf(focused));
  // A focused widget missing from the list, such as one that takes no tab focus, leaves the focus
  // where it is. Adding n keeps the index non-negative: with n = 4, Up from index 0 gives (0 - 1 +
  // 4) % 4 = 3, the last sibling, and Down from index 3 gives 0.
  if (n == 0 || t < 0) return;
  order[(t + step + n) % n]->setFocus(Qt::TabFocusReason);
}

// --------------------------------------------------------- MessageCounter

DialogBase::MessageCounter::MessageCounter(Workspace& ws) : ForwardingFrontend(ws.frontend()), ws_(ws) {
  // The counter takes over as the workspace frontend and forwards to the frontend it replaced.
  ws_.SetFrontend(this);
}

// Restoring here as well means a core call that throws cannot leave the counter installed.
DialogBase::MessageCounter::~MessageCounter() { Finish(); }

bool DialogBase::MessageCounter::Finish() {
  // finished_ makes the restore happen once; later calls just report the count.
  if (!finished_) {
    ws_.SetFrontend(Inner());
    finished_ = true;
  }
  return messages_ > 0;
}

void DialogBase::MessageCounter::ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) {
  ++messages_;
  ForwardingFrontend::ShowMessage(kind, caption, text);
}

Answer DialogBase::MessageCounter::Ask(const std::string& caption, const std::string& text, bool withCancel) {
  // Questions count like messages, because the user has already heard from the core.
  ++messages_;
  return ForwardingFrontend::Ask(caption, text, withCancel);
}

}  // namespace geomira::ui
