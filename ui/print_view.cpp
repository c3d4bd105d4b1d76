/*
 * Prints the 3D view and, optionally, a list of every object with its description. ObjectList
 * evaluates the descriptions on a copy of the parameter table. PrintPages paints the view on the
 * first page and the list on the pages after it. PrintWithDialog ties both to Qt's print dialog,
 * which gets an extra option tab. Any QPagedPaintDevice can be the target, so a PDF writer can
 * take a printer's place.
 */
#include "ui/print_view.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "analysis/descriptions.h"
#include "model/kinds.h"
#include "model/workspace.h"
#include "ui/vector_export.h"

namespace geomira::ui {

std::vector<PrintedObject> ObjectList(const Workspace& ws) {
  std::vector<PrintedObject> list;
  TVarsArray table = ws.vars();  // a copy: describing on the side tells nobody
  for (const TObject* object : ws.document().AllObjects()) {
    PrintedObject entry;
    entry.title = QString::fromStdString(object->Name + " (" + Traits(object->Type()).kindWord + ")");
    Memo memo;
    try {
      DescribeObject(*object, memo, table);
    } catch (const std::exception&) {
      // A description that cannot be evaluated now keeps what it has.
    }
    for (const std::string& line : memo) entry.lines << QString::fromStdString(line);
    list.push_back(std::move(entry));
  }
  return list;
}

bool PrintPages(QPagedPaintDevice& device, const Workspace& ws, QSize viewSize, const QColor& background,
                const std::vector<PrintedObject>& objects, QString* error) {
  QPainter painter;
  if (!painter.begin(&device)) {
    if (error) *error = QString::fromUtf8("Der Drucker kann nicht beginnen zu drucken.");
    return false;
  }
  // The page size is in device pixels; with a high-resolution printer these are printer dots.
  const QRectF page = QRectF(QPointF(0, 0), QSizeF(device.width(), device.height()));
  // The view, as large as the page's width allows, keeping its proportions.
  if (!viewSize.isEmpty()) {
    // The smaller ratio makes the view fit both ways: e.g. a 4800 × 6800 page and an 800 × 600
    // view give min(6, 11.3) = 6, so the view fills the page's width.
    const double scale = std::min(page.width() / viewSize.width(), page.height() / viewSize.height());
    painter.save();
    painter.scale(scale, scale);
    // The clip is set after scaling and is therefore in view pixels, so shapes outside the view's
    // rectangle do not spill onto the page.
    painter.setClipRect(QRect(QPoint(0, 0), viewSize));
    PaintSceneVectors(painter, ws.scene(), viewSize, background);
    painter.restore();
  }
  bool ok = true;
  if (!objects.empty()) {
    // The list always starts on a fresh page after the view. A failed page break is remembered in
    // ok, but painting goes on.
    ok = device.newPage();
    QFont body("DejaVu Sans");
    body.setPointSizeF(10);
    QFont heading = body;
    heading.setBold(true);
    // The line height is taken from the body font measured for this device's resolution, so it
    // matches the text that drawText lays out.
    const double lineHeight = QFontMetricsF(body, &device).lineSpacing();
    double y = 0;
    auto line = [&](const QString& text, const QFont& font, double indent) {
      // A line that would cross the bottom of the page moves to the top of a new page.
      if (y + lineHeight > page.height()) {
        ok = device.newPage() && ok;
        y = 0;
      }
      painter.setFont(font);
      painter.drawText(QRectF(indent, y, page.width() - indent, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       text);
      y += lineHeight;
    };
    painter.setPen(Qt::black);
    line(QString::fromUtf8("Objekte"), heading, 0);
    // Half a line of space follows the heading and each object.
    y += lineHeight / 2;
    for (const PrintedObject& object : objects) {
      line(object.title, heading, 0);
      // Description lines are indented by one line height under the bold title.
      for (const QString& text : object.lines) line(text, body, lineHeight);
      y += lineHeight / 2;
    }
  }
  // end() is called even after a failure, and a failure of end() itself also counts.
  ok = painter.end() && ok;
  if (!ok && error) *error = QString::fromUtf8("Beim Drucken ist ein Fehler aufgetreten; die Seiten sind unvollständig.");
  return ok;
}

bool PrintWithDialog(QWidget* parent, Workspace& ws, QSize viewSize, const QColor& background) {
  // HighResolution makes the printer's pixels its real dots, so the vectors and the text come out
  // at the printer's resolution.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName("Geomira");
  printer.setCreator("Geomira");
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QString::fromUtf8("Drucken"));
  auto* options = new QWidget;
  options->setWindowTitle("Geomira");
  auto* withList = new QCheckBox(QString::fromUtf8("Objektliste mit Beschreibungen drucken"), options);
  withList->setObjectName("PrintObjectList");
  withList->setChecked(true);
  auto* layout = new QVBoxLayout(options);
  layout->addWidget(withList);
  layout->addStretch();
  dialog.setOptionTabs({options});
  if (dialog.exec() != QDialog::Accepted) return false;  // cancelled: nothing to say
  QString error;
  // The list is built only after the user accepted, and only when the option box is ticked.
  const std::vector<PrintedObject> objects = withList->isChecked() ? ObjectList(ws) : std::vector<PrintedObject>{};
  if (!PrintPages(printer, ws, viewSize, background, objects, &error)) {
    QMessageBox::warning(parent, "Geomira", error);
    return false;
  }
  return true;
}

}  // namespace geomira::ui
