/*
 * Builds the info dialog and keeps its figures current. QueryMemoryStatus reads the machine's
 * memory totals, MemoryLines turns them into three display strings, and Refresh writes the version
 * and these strings into the labels, shrinking their font until every line fits. The constructor
 * calls Refresh once and every showEvent calls it again, so the figures are read anew each time
 * the dialog appears. versionLine and memoryLines read back exactly what the labels currently
 * show.
 */
#include "ui/info_screen.h"

#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "base/version.h"
#include "ui/splash_screen.h"
#include "ui/text_fit.h"

namespace geomira::ui {

MemoryStatus QueryMemoryStatus() {
  MemoryStatus status;
  QFile file("/proc/meminfo");
  // An unreadable file returns both fields at zero, so all three lines then show 0,00MB.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return status;
  const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
  for (const QString& line : lines) {
    // simplified collapses runs of spaces, so a line such as "MemTotal:   16384 kB" splits into
    // key, number and unit; the number is in KiB and is multiplied by 1024 to give bytes.
    const QStringList parts = line.simplified().split(' ');
    if (parts.size() < 2) continue;
    const std::uint64_t kib = parts[1].toULongLong();
    if (parts[0] == "MemTotal:") status.total = kib * 1024;
    if (parts[0] == "MemAvailable:") status.available = kib * 1024;
  }
  return status;
}

QStringList MemoryLines(const MemoryStatus& status) {
  // Bytes to mebibytes with two decimals: 1572864 bytes gives 1.50, shown as 1,50.
  auto mb = [](std::uint64_t bytes) {
    // Always the decimal comma, whatever the user's locale.
    return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 2).replace('.', ',');
  };
  // The third line is total minus available, clamped at zero so an available figure above the
  // total cannot wrap the unsigned subtraction.
  const std::uint64_t used = status.total >= status.available ? status.total - status.available : 0;
  return {QString::fromUtf8("Physikalischer Speicher:        %1MB").arg(mb(status.total)),
          QString::fromUtf8("Verfügbarer Speicher:            %1MB").arg(mb(status.available)),
          QString::fromUtf8("Verschwendeter Speicher:    %1MB").arg(mb(used))};
}

QString VersionText() { return QString::fromLatin1(kVersionText); }

TInfoScreen::TInfoScreen(QWidget* parent) : QDialog(parent, Qt::WindowStaysOnTopHint) {
  setObjectName("InfoScreen");
  setWindowTitle("Info");
  setFixedSize(429, 305);
  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap::fromImage(MakeTitlePicture(215, 287)));
  picture->setGeometry(8, 9, 215, 287);
  auto* name = new QLabel("Geomira", this);
  QFont big("Arial");
  big.setPixelSize(30);
  big.setBold(true);
  name->setFont(big);
  name->setGeometry(236, 14, 185, 40);
  version_ = new QLabel(this);
  version_->setObjectName("VersionLabel");
  version_->setGeometry(236, 60, 185, 20);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(236, 92, 185, 4);
  for (int i = 0; i < 3; ++i) {
    memory_[i] = new QLabel(this);
    memory_[i]->setGeometry(230, 110 + 26 * i, 196, 20);
  }
  auto* ok = new QPushButton("OK", this);
  ok->setGeometry(300, 262, 75, 25);
  // OK only hides the dialog, so the same instance is shown again later.
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);
  Refresh();
}

void TInfoScreen::Refresh() {
  version_->setText("Version " + VersionText());
  const QStringList lines = MemoryLines(QueryMemoryStatus());
  // The lines are long for the column: the largest type that fits them.
  QFont font = memory_[0]->font();
  // Tries 11, 10, … 7 pixels and keeps the first size at which all three lines fit the first
  // label's width; the labels share one width, and if none fits the font ends at 7 pixels.
  for (int pixels = 11; pixels >= 7; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    bool fits = true;
    for (const QString& line : lines) fits = fits && metrics.horizontalAdvance(line) <= memory_[0]->width();
    if (fits) break;
  }
  for (int i = 0; i < 3; ++i) {
    memory_[i]->setFont(font);
    memory_[i]->setText(lines[i]);
  }
}

void TInfoScreen::showEvent(QShowEvent* event) {
  Refresh();
  // Refresh comes first so the fitting pass works on the texts just set.
  FitTexts(this);
  QDialog::showEvent(event);
}

QString TInfoScreen::versionLine() const { return version_->text(); }
QStringList TInfoScreen::memoryLines() const {
  return {memory_[0]->text(), memory_[1]->text(), memory_[2]->text()};
}

}  // namespace geomira::ui
