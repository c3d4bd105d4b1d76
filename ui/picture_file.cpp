/*
 * Writes pictures as PNG or as uncompressed 32-bit BMP, both through WriteBytes and the program's
 * atomic file writer, and gives save dialogs the file ending of the chosen filter. WritePicture
 * picks the format from the name; FilterSuffix and WithFilterSuffix take the first "*.ext" of a
 * name filter and add it to a name that has no extension.
 */
#include "ui/picture_file.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QByteArray>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "io/text_file.h"

namespace geomira::ui {

namespace {
// Pictures are saved like every other file of the program (links followed,
// write-protected and special files refused, a temporary file renamed).
bool WriteBytes(const QString& fileName, std::string_view bytes) {
  try {
    WriteFileAtomically(QFile::encodeName(fileName).toStdString(), bytes);
    return true;
  } catch (const GeomiraError&) {
    return false;
  }
}

// Little-endian, as BMP headers need: Put32 of 54 appends 0x36, 0, 0, 0.
void Put16(std::vector<unsigned char>& b, std::uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
}  // namespace

bool WriteBmp32(const QImage& source, const QString& fileName) {
  if (source.isNull()) return false;
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const std::uint32_t w = static_cast<std::uint32_t>(image.width()), h = static_cast<std::uint32_t>(image.height());
  // Four bytes per pixel leave no row padding: a 2x3 picture has 24 pixel bytes and a file of 78.
  const std::uint32_t pixels = w * h * 4;
  std::vector<unsigned char> data;
  data.reserve(54 + pixels);
  // File header.
  data.push_back('B');
  data.push_back('M');
  Put32(data, 54 + pixels);
  Put32(data, 0);
  // 54 is the 14-byte file header plus the 40-byte info header, where the pixels begin.
  Put32(data, 54);
  // Info header: 40 bytes, one plane, 32 bits, no compression, 96 dpi.
  Put32(data, 40);
  Put32(data, w);
  // A positive height means rows are stored bottom-up, so the loop below starts at the last row.
  Put32(data, h);
  Put16(data, 1);
  Put16(data, 32);
  Put32(data, 0);
  Put32(data, pixels);
  Put32(data, 3780);
  Put32(data, 3780);
  Put32(data, 0);
  Put32(data, 0);
  for (int y = image.height() - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Each pixel is written as blue, green, red, alpha.
      data.push_back(static_cast<unsigned char>(qBlue(line[x])));
      data.push_back(static_cast<unsigned char>(qGreen(line[x])));
      data.push_back(static_cast<unsigned char>(qRed(line[x])));
      data.push_back(static_cast<unsigned char>(qAlpha(line[x])));
    }
  }
  return WriteBytes(fileName, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

QString FilterSuffix(const QString& filter) {
  // The first "*." pattern wins: "Bilder (*.png *.bmp)" gives png, and a filter without one gives
  // an empty suffix.
  static const QRegularExpression pattern(R"(\*\.([A-Za-z0-9]+))");
  const QRegularExpressionMatch m = pattern.match(filter);
  return m.hasMatch() ? m.captured(1) : QString();
}

QString WithFilterSuffix(const QString& fileName, const QString& filter) {
  if (fileName.isEmpty()) return fileName;
  const QString suffix = FilterSuffix(filter);
  // A name that already has an extension keeps it, even when it differs from the filter's: a.bmp
  // stays a.bmp under a PNG filter.
  if (suffix.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
  // "Stunde." has a dot but no extension.
  return fileName.endsWith('.') ? fileName + suffix : fileName + "." + suffix;
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filters) {
  QFileDialog dialog(parent, caption, directory, filters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The dialog's default suffix follows whichever filter the user chooses; WithFilterSuffix below
  // covers names the dialog returns without one.
  dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
  // Cancelling, or accepting with no file, gives an empty name.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return WithFilterSuffix(dialog.selectedFiles().first(), dialog.selectedNameFilter());
}

bool WritePicture(const QImage& image, const QString& fileName) {
  // Only a .png ending, in any case, gives PNG; every other name, .bmp or not, is written as BMP.
  if (fileName.endsWith(".png", Qt::CaseInsensitive)) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // PNG is encoded into memory first, so the file itself is written only through WriteBytes.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    return WriteBytes(fileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
  return WriteBmp32(image, fileName);
}

}  // namespace geomira::ui
