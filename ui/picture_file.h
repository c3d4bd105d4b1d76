#pragma once
// Writing a picture of the view: BMP with 32 bits per pixel, or PNG when the
// file name ends in ".png".
#include <QImage>
#include <QString>

class QWidget;

namespace geomira::ui {

// Uncompressed 32-bit BMP (bottom-up rows, BGRA). False when writing fails.
bool WriteBmp32(const QImage& image, const QString& fileName);
bool WritePicture(const QImage& image, const QString& fileName);

// The extension of a file filter such as "PNG-Bild (*.png)" ("png"); empty
// when it names none.
QString FilterSuffix(const QString& filter);
// The file name with the filter's extension added when the user typed none
// (a script saved as "Stunde" becomes "Stunde.gms", so the open dialog finds
// it; a picture with the PNG filter becomes a PNG).
QString WithFilterSuffix(const QString& fileName, const QString& filter);
// The save dialog: the extension follows the chosen filter (so the question
// before replacing a file asks about the name really written). Empty when
// cancelled.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filters);

}  // namespace geomira::ui
