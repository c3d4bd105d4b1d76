#include "ui/picture_file.h"

#include <QFile>
#include <QSaveFile>
#include <cstdint>
#include <vector>

namespace geomira::ui {

namespace {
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
  const std::uint32_t pixels = w * h * 4;
  std::vector<unsigned char> data;
  data.reserve(54 + pixels);
  // File header.
  data.push_back('B');
  data.push_back('M');
  Put32(data, 54 + pixels);
  Put32(data, 0);
  Put32(data, 54);
  // Info header: 40 bytes, one plane, 32 bits, no compression, 96 dpi.
  Put32(data, 40);
  Put32(data, w);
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
      data.push_back(static_cast<unsigned char>(qBlue(line[x])));
      data.push_back(static_cast<unsigned char>(qGreen(line[x])));
      data.push_back(static_cast<unsigned char>(qRed(line[x])));
      data.push_back(static_cast<unsigned char>(qAlpha(line[x])));
    }
  }
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size())) !=
      static_cast<qint64>(data.size()))
    return false;
  return file.commit();
}

bool WritePicture(const QImage& image, const QString& fileName) {
  if (fileName.endsWith(".png", Qt::CaseInsensitive)) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG")) return false;
    return file.commit();
  }
  return WriteBmp32(image, fileName);
}

}  // namespace geomira::ui
