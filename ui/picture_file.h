#pragma once
// Writing a picture of the view: BMP with 32 bits per pixel, or PNG when the
// file name ends in ".png".
#include <QImage>
#include <QString>

namespace geomira::ui {

// Uncompressed 32-bit BMP (bottom-up rows, BGRA). False when writing fails.
bool WriteBmp32(const QImage& image, const QString& fileName);
bool WritePicture(const QImage& image, const QString& fileName);

}  // namespace geomira::ui
