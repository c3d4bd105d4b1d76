/*
 * Wires a line edit, a message label and a completer into the input line. Each edit rebuilds the
 * completion popup from the word before the cursor; Enter, unless the popup is open, calls Run,
 * which records the line in history_, hands it to the core and either clears the edit or marks the
 * reported range and shows the error. The event filter takes Escape, Up and Down, with historyAt_
 * equal to history_.size() meaning the line being typed. Every Run that gets past the empty check
 * emits documentChanged, whether the line succeeded or not.
 */
#include "ui/input_line.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QStringListModel>
#include <QVBoxLayout>

#include "input/input_line.h"
#include "model/document.h"

namespace geomira::ui {
namespace {

// The word before the cursor: letters, digits, '_' and apostrophes.
int WordStart(const QString& text, int cursor) {
  // Walks left from the cursor: with the cursor at the end of "g=Ab_1" it stops at index 2; when
  // the character before the cursor is none of these, the cursor itself is returned.
  int start = cursor;
  while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == '_' || text[start - 1] == '\''))
    --start;
  return start;
}

}  // namespace

InputLine::InputLine(Workspace& ws, QWidget* parent) : QWidget(parent), ws_(ws) {
  setObjectName("InputLine");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  edit_ = new QLineEdit(this);
  edit_->setObjectName("Eingabezeile");
  edit_->setPlaceholderText(QStringLiteral("Eingabe, ") + QString::fromUtf8(input::kInputHint));
  edit_->setToolTip(QString::fromUtf8(
      "Eingabezeile (Enter führt aus, Esc leert, \xE2\x86\x91/\xE2\x86\x93 frühere Eingaben)\n"
      "Punkte: A(1|2|3), A=(1|2|3), P(a|1|0)\n"
      "Geraden: g: X=(1|2|3)+r*(1|0|0), g: X=A+r*(B-A), g=Gerade(A,B), s=Strecke(A,B)\n"
      "Ebenen: E: 2x1+x2+2x3=6, E: X=(1|0|0)+r*(1|1|0)+s*(0|1|1), E: (X-(1|2|3))*(2|1|2)=0, "
      "E=Ebene(A,B,C), E=Ebene(A,g)\n"
      "Kugeln und Kreise: K: (X-(1|1|1))^2=9, K=Kugel((1|1|1),3), k=Kreis((0|0|2),(0|0|1),2)\n"
      "Parameter: a=2\n"
      "Konstruktionen: Schnitt(g,E), Abstand(A,E), Winkel(g,E), Lot(A,E), Lotfußpunkt(A,E), "
      "Spurpunkte(g), Spurgeraden(E), Endpunkte(s)\n"
      "x, y, z statt x1, x2, x3; Dezimalkomma; Argumente mit „,“ oder „;“ getrennt"));
  // The filter sees the edit's key presses first, so Escape, Up and Down can be taken before the
  // line edit handles them.
  edit_->installEventFilter(this);
  message_ = new QLabel(this);
  message_->setObjectName("EingabeMeldung");
  message_->setStyleSheet("color: #a00000;");
  message_->setWordWrap(true);
  message_->hide();
  layout->addWidget(edit_);
  layout->addWidget(message_);

  words_ = new QStringListModel(this);
  completer_ = new QCompleter(words_, this);
  completer_->setWidget(edit_);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setCompletionMode(QCompleter::PopupCompletion);
  // qOverload picks the QString form of the overloaded activated signal; the chosen word replaces
  // the partial one.
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &InputLine::CompleteWord);
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    if (!message_->isHidden()) message_->hide();
    const QString text = edit_->text();
    const int cursor = edit_->cursorPosition();
    // The prefix is the word ending at the cursor; an empty prefix or one starting with a digit,
    // as while typing a number, gets no popup.
    const QString prefix = text.mid(WordStart(text, cursor), cursor - WordStart(text, cursor));
    if (prefix.isEmpty() || prefix[0].isDigit()) {
      completer_->popup()->hide();
      return;
    }
    // The word list is rebuilt on each edit, so objects made since the last keystroke are offered.
    UpdateCompletion();
    completer_->setCompletionPrefix(prefix);
    // No popup when nothing matches or when the single match is exactly what was typed.
    if (completer_->completionCount() == 0 ||
        (completer_->completionCount() == 1 && completer_->currentCompletion() == prefix)) {
      completer_->popup()->hide();
      return;
    }
    completer_->complete();
  });
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    // While the popup is open, Enter chooses the completion instead of running the line.
    if (!completer_->popup()->isVisible()) Run();
  });
}

std::pair<int, int> InputLine::Utf16Range(const QString& text, std::size_t fromByte, std::size_t toByte) {
  // The core reports UTF-8 byte offsets; decoding the first n bytes and taking the length gives
  // the UTF-16 index. In "ä=1" byte 2 maps to index 1. Offsets past the end are clamped to the
  // text's length first.
  const QByteArray utf8 = text.toUtf8();
  auto at = [&](std::size_t byte) {
    byte = std::min<std::size_t>(byte, static_cast<std::size_t>(utf8.size()));
    return static_cast<int>(QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(byte)).size());
  };
  return {at(fromByte), at(toByte)};
}

void InputLine::Run() {
  const QString text = edit_->text();
  if (text.trimmed().isEmpty()) return;
  // A repeat of the last entry is not stored twice; the index is then set past the end, at the
  // line being typed.
  if (history_.isEmpty() || history_.back() != text) history_.append(text);
  historyAt_ = static_cast<int>(history_.size());
  try {
    const input::InputOutcome outcome = input::RunInput(ws_, text.toStdString());
    // A line that is not done stays in the edit for further typing.
    if (outcome.done) {
      edit_->clear();
      message_->hide();
    }
  } catch (const input::InputError& error) {
    auto [from, to] = Utf16Range(text, error.span.from, error.span.to);
    // An empty or reversed span is widened to one character so the place is still selected; at the
    // very end of the text no character remains, and only the cursor is moved there.
    if (to <= from) to = std::min(static_cast<int>(text.size()), from + 1);
    if (to > from) edit_->setSelection(from, to - from);
    else edit_->setCursorPosition(from);
    ShowMessage(QString::fromStdString(error.what()));
  } catch (const std::exception& error) {
    ShowMessage(QString::fromStdString(error.what()));
  }
  // Emitted after success, refusal and error alike, since even a refused line may have changed the
  // document.
  emit documentChanged();
}

void InputLine::ShowMessage(const QString& text) {
  message_->setText(text);
  message_->show();
}

void InputLine::UpdateCompletion() {
  QStringList words;
  for (const std::string& word : input::CompletionWords()) words << QString::fromStdString(word);
  for (TreeNode* node : ws_.tree().AllNodes())
    if (node->Object && node->Level() == 1) words << QString::fromStdString(node->Text);
  words.removeDuplicates();
  words.sort(Qt::CaseInsensitive);
  // The model is replaced only when the sorted list actually differs from the current one.
  if (words != words_->stringList()) words_->setStringList(words);
}

void InputLine::CompleteWord(const QString& word) {
  QString text = edit_->text();
  const int cursor = edit_->cursorPosition();
  const int start = WordStart(text, cursor);
  // Replaces the partial word before the cursor with the chosen word and puts the cursor right
  // after it.
  text.replace(start, cursor - start, word);
  edit_->setText(text);
  edit_->setCursorPosition(start + static_cast<int>(word.size()));
}

bool InputLine::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // With the popup open, every key goes on to the completer untouched.
    if (completer_->popup()->isVisible()) return false;
    switch (key->key()) {
      case Qt::Key_Escape:
        edit_->clear();
        message_->hide();
        historyAt_ = static_cast<int>(history_.size());
        return true;
      case Qt::Key_Up:
        if (historyAt_ > 0) {
          // Leaving the line being typed for the first time saves it in typing_, so Down past the
          // newest entry brings it back.
          if (historyAt_ == history_.size()) typing_ = edit_->text();
          edit_->setText(history_[--historyAt_]);
        }
        return true;
      case Qt::Key_Down:
        if (historyAt_ < history_.size()) {
          ++historyAt_;
          // Stepping onto history_.size() restores what was typed before walking the history.
          edit_->setText(historyAt_ == history_.size() ? typing_ : history_[historyAt_]);
        }
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace geomira::ui
