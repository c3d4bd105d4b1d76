#pragma once
// The edit window TForm6: the definition of one object as expression fields
// laid out in its notation (one of six panels), a colour panel, and "OK",
// "Abbrechen", "Übernehmen". Applying hands the texts and the chosen colour
// to ApplyEdit.
#include <QColor>
#include <QString>
#include <array>
#include <vector>

#include "construct/edit.h"
#include "ui/dialogs/dialog_base.h"

class QLabel;
class QPushButton;

namespace geomira::ui {

// The 128 × 128 colour field: red y + 128, green x + 128, blue the rounded
// distance from (128, 128). Pressing or dragging with the left or right
// button picks the colour under the cursor.
class ColourField : public QWidget {
  Q_OBJECT
 public:
  explicit ColourField(QWidget* parent = nullptr);
  static QColor ColourAt(int x, int y);

 signals:
  void picked(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Pick(QMouseEvent* event);
  QImage image_;
};

// A square that shows one colour (the preview, the current colour, a quick pick).
class ColourSquare : public QWidget {
  Q_OBJECT
 public:
  ColourSquare(const QString& name, QColor colour, QWidget* parent = nullptr);
  QColor colour() const { return colour_; }
  void setColour(const QColor& colour);

 signals:
  void clicked(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor colour_;
};

class TForm6 : public DialogBase {
  Q_OBJECT
 public:
  explicit TForm6(Workspace& ws, QWidget* parent = nullptr);

  // Opens the window for the named object (the tree's double-click).
  void OpenFor(const QString& objectName);

  QString editedName() const { return edited_; }
  // The panel of a kind and its fields in the order ApplyEdit reads them.
  QWidget* panel(ObjectKind kind) const;
  QList<ExpressionEdit*> fields(ObjectKind kind) const;
  ExpressionEdit* field(const QString& name) const;
  ObjectKind shownKind() const { return kind_; }
  QColor initialColor() const { return initial_; }
  QColor chosenColor() const { return chosen_; }
  bool applySucceeded() const { return applySucceeded_; }
  ColourField* gamma() const { return gamma_; }
  ColourSquare* preview() const { return preview_; }
  ColourSquare* actualColor() const { return actual_; }
  ColourSquare* quickPick(int i) const { return quick_[std::size_t(i)]; }
  ColorBox* colorButton() const { return colorButton_; }
  QPushButton* setBackButton() const { return setBack_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* applyButton() const { return apply_; }

  // "Übernehmen".
  void Apply();
  // "OK": apply, and close when it went through.
  void Ok();

 signals:
  void documentChanged();

 protected:
  void Activate() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Choose(const QColor& colour);

  QString edited_;
  ObjectKind kind_ = ObjectKind::Point;
  QColor initial_, chosen_;
  bool applySucceeded_ = false;
  std::array<QWidget*, 6> panels_{};
  std::array<QList<ExpressionEdit*>, 6> fields_;
  ColourField* gamma_ = nullptr;
  ColourSquare* preview_ = nullptr;
  ColourSquare* actual_ = nullptr;
  std::array<ColourSquare*, 5> quick_{};
  ColorBox* colorButton_ = nullptr;
  QPushButton* setBack_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* apply_ = nullptr;
};

}  // namespace geomira::ui
