/*
 * Lays out eight check boxes from a table of caption, pointer to a bool member of TSetting, column
 * and row. Each box starts from the given settings, and a click emits the member pointer it stands
 * for. ShowSettings pushes later settings back into the boxes. FitCaptions narrows the captions'
 * font when the panel is too narrow for both columns, and it runs on each resize and font change.
 */
#include "ui/coordinate_system_panel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QSignalBlocker>

namespace geomira::ui {

CoordinateSystemPanel::CoordinateSystemPanel(const TSetting& initial, QWidget* parent) : QWidget(parent) {
  setObjectName("CoordinateSystemPanel");
  struct Box {
    const char* text;
    SettingSwitch field;
    int column, row;
  };
  // Column 0 holds the axes and the three planes; column 1 holds the labels and the three grids.
  const Box boxes[] = {{"Koordinatenkreuz", &TSetting::ShowAxes, 0, 0},   {"Beschriftungen", &TSetting::ShowLabels, 1, 0},
                       {"X1-X2-Ebene", &TSetting::ShowX1X2Plane, 0, 1},   {"X1-X3-Ebene", &TSetting::ShowX1X3Plane, 0, 2},
                       {"X2-X3-Ebene", &TSetting::ShowX2X3Plane, 0, 3},   {"X1-X2-Raster", &TSetting::ShowX1X2Grid, 1, 1},
                       {"X1-X3-Raster", &TSetting::ShowX1X3Grid, 1, 2},   {"X2-X3-Raster", &TSetting::ShowX2X3Grid, 1, 3}};
  // A grid sized by the boxes' own texts: a fixed width would cut a caption
  // as soon as the font is a little wider than planned.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 4, 6);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(6);
  for (const Box& b : boxes) {
    auto* box = new QCheckBox(b.text, this);
    box->setObjectName(b.text);
    // The pointer to member reads that one bool out of the settings.
    box->setChecked(initial.*(b.field));
    grid->addWidget(box, b.row, b.column);
    const SettingSwitch field = b.field;
    // Connecting to clicked rather than toggled means the setChecked calls in ShowSettings emit
    // nothing.
    connect(box, &QCheckBox::clicked, this, [this, field] { emit switchClicked(field); });
    boxes_.emplace_back(box, b.field);
  }
  // The empty row 4 and the second column take up the spare space, so the boxes stay packed at the
  // top left.
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(1, 1);
}

QCheckBox* CoordinateSystemPanel::checkBox(const QString& text) const {
  for (const auto& [box, field] : boxes_)
    if (box->text() == text) return box;
  return nullptr;
}

void CoordinateSystemPanel::ShowSettings(const TSetting& settings) {
  for (const auto& [box, field] : boxes_)
    if (box->isChecked() != settings.*field) box->setChecked(settings.*field);
}

}  // namespace geomira::ui

namespace geomira::ui {

void CoordinateSystemPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitCaptions();
}

void CoordinateSystemPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitCaptions();
}

void CoordinateSystemPanel::FitCaptions() {
  // fitting_ stops re-entry while the font changes below trigger further resize or font events.
  if (fitting_ || width() <= 0) return;
  fitting_ = true;
  auto* grid = static_cast<QGridLayout*>(layout());
  const QMargins m = grid->contentsMargins();
  auto needed = [&] {
    int columns[2] = {0, 0};
    for (const auto& [box, field] : boxes_) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
      // Each column needs the width of its widest box.
      columns[column] = std::max(columns[column], box->sizeHint().width());
    }
    return m.left() + columns[0] + grid->horizontalSpacing() + columns[1] + m.right();
  };
  // Start from the window's font each time, so a wider panel gets it back.
  QFont f = font();
  for (const auto& [box, field] : boxes_) box->setFont(f);
  // The first step switches the font to SemiCondensed. Each later step lowers it by half a point,
  // with at most eight steps and no size below 6. For example, a 9-point font is condensed at step
  // 0, goes down to 6 points by step 6, and step 7 stops.
  for (int step = 0; needed() > width() && step < 8; ++step) {
    if (f.stretch() == QFont::AnyStretch || f.stretch() > QFont::SemiCondensed) {
      f.setStretch(QFont::SemiCondensed);
    } else {
      // A pixel-sized font reports no point size. Its pixels are taken at 0.75 points each, so 16
      // px counts as 12 pt.
      const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
      if (size <= 6) break;
      f.setPointSizeF(size - 0.5);
    }
    for (const auto& [box, field] : boxes_) box->setFont(f);
  }
  fitting_ = false;
}

}  // namespace geomira::ui
