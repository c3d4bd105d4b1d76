/*
 * A combo box whose entries store their QColor as item data. Entry 0 holds any colour without a
 * name, and the named colours follow. setColour selects an entry without emitting signals, while a
 * user's choice updates colour_ and emits colourPicked. Choosing entry 0 opens the replaceable
 * colour chooser.
 */
#include "ui/dialogs/colour_box.h"

#include <QColorDialog>
#include <QPixmap>

#include "model/document.h"

namespace geomira::ui {

namespace {

QIcon Swatch(const QColor& colour) {
  QPixmap pixmap(14, 14);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

}  // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
  setObjectName("ColorBox1");
  addItem(Swatch(Qt::black), QString::fromUtf8(kCustomColorEntry), QColor(Qt::black));
  for (const ColorName& c : ColorNames) {
    const QColor colour(c.red, c.green, c.blue);
    addItem(Swatch(colour), QString::fromUtf8(c.name), colour);
  }
  chooseCustomColour = [this](const QColor& current) {
    return QColorDialog::getColor(current, window(), QString::fromUtf8("Farbe"));
  };
  connect(this, &QComboBox::activated, this, &ColorBox::EntryActivated);
}

void ColorBox::SetCustomEntry(const QColor& colour) {
  setItemData(0, colour);
  setItemIcon(0, Swatch(colour));
}

void ColorBox::setColour(const QColor& colour) {
  colour_ = colour.toRgb();
  // The blocker silences every signal of the box, including currentIndexChanged, while the entry
  // is chosen in code.
  const QSignalBlocker block(this);
  for (int i = 1; i < count(); ++i) {
    // The search starts at 1, so entry 0 never matches. rgb() ignores alpha, and the first
    // matching name wins.
    if (itemData(i).value<QColor>().rgb() == colour_.rgb()) {
      setCurrentIndex(i);
      return;
    }
  }
  SetCustomEntry(colour_);
  setCurrentIndex(0);
}

void ColorBox::EntryActivated(int index) {
  if (index == 0) {
    // A missing chooser and a cancelled dialog both give an invalid colour.
    const QColor chosen = chooseCustomColour ? chooseCustomColour(colour_) : QColor();
    if (!chosen.isValid()) {
      setColour(colour_);  // cancelled: the box shows the colour it had
      return;
    }
    setColour(chosen);
  } else {
    colour_ = itemData(index).value<QColor>();
  }
  emit colourPicked(colour_);
}

}  // namespace geomira::ui
