#pragma once
// The six creation windows ("Punkte - Werkzeug" ... "Kugel - Werkzeug"). Each
// is one CreationDialog declared by its kind: caption, input panels (with the
// mode radio buttons of the line and plane windows), fields and formula
// labels. "Zeichnen" hands name, texts and colour to CreateObject.
#include <QList>
#include <vector>

#include "construct/creation.h"
#include "ui/dialogs/dialog_base.h"

class QPushButton;
class QRadioButton;

namespace geomira::ui {

class CreationDialog : public DialogBase {
  Q_OBJECT
 public:
  CreationDialog(Workspace& ws, ObjectKind kind, QWidget* parent = nullptr);

  ObjectKind kind() const { return kind_; }
  QLineEdit* nameBox() const { return name_; }
  ColorBox* colorBox() const { return colour_; }
  QPushButton* drawButton() const { return draw_; }
  QPushButton* cancelButton() const { return cancel_; }
  // The radio button of a mode ("Punkt-Vektor", ...); null when there is none.
  QRadioButton* modeButton(const QString& text) const;
  // The fields of the checked panel, in their order.
  QList<ExpressionEdit*> fields() const;
  // A field by name ("Edit1", ...), in any panel.
  ExpressionEdit* field(const QString& name) const;
  LineMode lineMode() const { return lineMode_; }
  PlaneMode planeMode() const { return planeMode_; }

  // "Zeichnen".
  void Draw();

  // The window's caption for a kind.
  static QString Caption(ObjectKind kind);

 signals:
  // After "Zeichnen", whatever came of it (parameters may have been made).
  void documentChanged();

 protected:
  void Activate() override;

 private:
  struct Panel {
    QWidget* widget = nullptr;
    QRadioButton* mode = nullptr;
    QList<ExpressionEdit*> fields;
  };
  void ShowPanel(int index);
  int CheckedPanel() const;

  ObjectKind kind_;
  QLineEdit* name_ = nullptr;
  ColorBox* colour_ = nullptr;
  QPushButton* draw_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::vector<Panel> panels_;
  LineMode lineMode_ = LineMode::PunktVektor;
  PlaneMode planeMode_ = PlaneMode::Koordinatengleichung;
};

}  // namespace geomira::ui
