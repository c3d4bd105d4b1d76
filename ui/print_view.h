#pragma once
// "Datei > Drucken…": the view as vectors on the page (the same shapes as the
// SVG/PDF picture), optionally followed by the objects with their
// descriptions, through Qt's print dialog; a PDF printer works the same way.
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace geomira {
class Workspace;
}

namespace geomira::ui {

// One object of the printed list: its name and kind, then its description.
struct PrintedObject {
  QString title;       // "E1 (Ebene)"
  QStringList lines;   // the properties lines
};

// The objects in the document's order, with their descriptions (evaluated on
// a copy of the parameter table, so printing makes no parameter).
std::vector<PrintedObject> ObjectList(const Workspace& ws);

// Paints the view (`viewSize` pixels, scaled to the page's width) and, when
// `objects` is not empty, the list after it, over as many pages as it needs.
// False with a German message in `error` when the device cannot be painted.
bool PrintPages(QPagedPaintDevice& device, const Workspace& ws, QSize viewSize, const QColor& background,
                const std::vector<PrintedObject>& objects, QString* error);

// The print dialog with the option "Objektliste mit Beschreibungen drucken";
// prints on OK and tells the user when the printer failed. Returns true when
// something was printed.
bool PrintWithDialog(QWidget* parent, Workspace& ws, QSize viewSize, const QColor& background);

}  // namespace geomira::ui
