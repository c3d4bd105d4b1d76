#pragma once
// The layer every tool window of the program is built on: the name box, the
// colour box, expression fields laid out as vectors or as an equation, the
// buttons, the gradient backgrounds, the keyboard hook (Escape hides; Up and
// Down move the focus among the focused control's siblings, cyclically in
// tab order) and the reaction to a core function's status from one table.
// A window declares its fields, collects their texts and calls one core
// function; it holds no geometry.
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "ui/dialogs/status_table.h"
#include "ui/gradient.h"

class QLabel;
class QPushButton;

namespace geomira::ui {

class ColorBox;

// An expression field. It remembers the text it had before the user's last
// editing, so a window can take that edit back (a refused radius).
class ExpressionEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit ExpressionEdit(const QString& name, QWidget* parent = nullptr);
  // The program's own write; the text counts as settled.
  void SetText(const QString& text);
  // The current text counts as settled: the next typing starts a new edit.
  void Settle();
  // Back to the text before the last edit.
  void RevertLastEdit();

 private:
  QString settled_, before_;
  bool editing_ = false;
};

// A paint box whose whole area is a two-colour gradient; other controls may
// sit on it.
class GradientBox : public QWidget {
  Q_OBJECT
 public:
  GradientBox(GradientDirection direction, QColor from, QColor to, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  GradientDirection direction_;
  QColor from_, to_;
};

// A column vector: formula label, "(", the fields one below the other, ")".
class VectorFields : public QWidget {
  Q_OBJECT
 public:
  VectorFields(const QString& formula, const QStringList& fieldNames, int fieldWidth, QWidget* parent = nullptr);
  const QList<ExpressionEdit*>& fields() const { return fields_; }

 private:
  QList<ExpressionEdit*> fields_;
};

// A row of fields and labels such as «n1 x1 + n2 x2 + n3 x3 + d =0»: the
// pieces alternate, starting with a field; `labels` follow the fields.
class EquationFields : public QWidget {
  Q_OBJECT
 public:
  EquationFields(const QStringList& fieldNames, const QStringList& labels, int fieldWidth, QWidget* parent = nullptr);
  const QList<ExpressionEdit*>& fields() const { return fields_; }

 private:
  QList<ExpressionEdit*> fields_;
};

class DialogBase : public QDialog {
  Q_OBJECT
 public:
  DialogBase(Workspace& ws, const QString& caption, QWidget* parent = nullptr);
  ~DialogBase() override;

  Workspace& workspace() { return ws_; }
  // Shows the window (not modal) and activates it, also when it is shown
  // already: every opening proposes afresh.
  void Open();

  // The large font of formula labels and brackets.
  static QFont FormulaFont(int pixelSize = 20);
  // A money green window background, as all tool windows have.
  static void UseMoneyGreen(QWidget* widget);

 protected:
  // Called on every opening, after the window is shown.
  virtual void Activate() {}

  // "Bezeichnung" with the name box `ObjectName`.
  QLineEdit* MakeNameBox(QWidget* parent, QLabel** caption = nullptr);
  // "Farbe" with the colour box `ColorBox1`.
  ColorBox* MakeColorBox(QWidget* parent, QLabel** caption = nullptr);
  // Button1 (the default button) and Button2.
  QPushButton* MakeButton(const QString& text, const QString& name, QWidget* parent);

  // Runs the core function and reacts as the status table says: shows the
  // table's message unless the core reported the case itself, and returns
  // the reaction for the window to carry out.
  DialogReaction Conclude(StatusFamily family, int status, bool coreReported);
  // Runs `call` with a counter between the core and the frontend, so that
  // Conclude knows whether the core has said something to the user.
  template <class F>
  auto CallCore(F&& call, bool& coreReported) {
    MessageCounter counter(ws_);
    struct Restore {
      MessageCounter& c;
      bool& reported;
      ~Restore() { reported = c.Finish(); }
    } restore{counter, coreReported};
    return call();
  }

  // The keyboard hook, installed while the window is shown.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Stands between the core and the frontend for one call and counts the
  // messages that pass.
  class MessageCounter : public ForwardingFrontend {
   public:
    explicit MessageCounter(Workspace& ws);
    ~MessageCounter() override;
    bool Finish();  // true when a message passed; puts the frontend back
    void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override;
    Answer Ask(const std::string& caption, const std::string& text, bool withCancel) override;

   private:
    Workspace& ws_;
    int messages_ = 0;
    bool finished_ = false;
  };

  void MoveFocusAmongSiblings(QWidget* focused, int step);

  Workspace& ws_;
  bool hooked_ = false;
};

}  // namespace geomira::ui
