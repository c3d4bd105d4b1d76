#pragma once
// The colour box of the dialogs ("Farbe"): entry 0 "benutzerdefiniert..."
// (any colour, chosen in the colour dialog) and the 20 named colours. A
// colour that has no name is kept in entry 0.
#include <QColor>
#include <QComboBox>

namespace geomira::ui {

class ColorBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ColorBox(QWidget* parent = nullptr);

  QColor colour() const { return colour_; }
  // Selects the named entry of this colour, or entry 0 holding it.
  void setColour(const QColor& colour);

  // Asks for a free colour (the platform's colour dialog); replaceable for tests.
  std::function<QColor(const QColor& current)> chooseCustomColour;

 signals:
  // The user picked a colour (not raised by setColour).
  void colourPicked(const QColor& colour);

 private:
  void EntryActivated(int index);
  void SetCustomEntry(const QColor& colour);

  QColor colour_ = Qt::black;
};

}  // namespace geomira::ui
