#pragma once
// "Hilfe" > "Info...": product, version and the memory figures of this machine.
#include <QDialog>
#include <cstdint>

class QLabel;

namespace geomira::ui {

struct MemoryStatus {
  std::uint64_t total = 0;      // bytes
  std::uint64_t available = 0;  // bytes
};

// Reads /proc/meminfo; zeros when it cannot be read.
MemoryStatus QueryMemoryStatus();
// The three memory lines as shown, values in mebibytes with two decimals.
QStringList MemoryLines(const MemoryStatus& status);
// The program's version as four numbers joined by ".".
QString VersionText();

class TInfoScreen : public QDialog {
  Q_OBJECT
 public:
  explicit TInfoScreen(QWidget* parent = nullptr);
  QString versionLine() const;
  QStringList memoryLines() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Refresh();
  QLabel* version_;
  QLabel* memory_[3];
};

}  // namespace geomira::ui
