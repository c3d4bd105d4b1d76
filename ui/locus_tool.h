#pragma once
// The locus tool ("OrtsLinien - Tool", `TOrtsLinieTool`): the parameter, the
// range and the number of steps for the locus of the selected point. The
// checks and the sampling are the core's (construct/locus.h).
#include <QComboBox>
#include <functional>
#include <string>

#include "construct/locus.h"
#include "ui/dialogs/dialog_base.h"

class QPushButton;

namespace geomira::ui {

class TOrtsLinieTool : public DialogBase {
  Q_OBJECT
 public:
  explicit TOrtsLinieTool(Workspace& ws, QWidget* parent = nullptr);

  // The locus button: opens the tool for the single selected point, or shows
  // why it cannot. Returns whether the tool is open.
  bool OpenForSelection();
  // "Zeichnen"; returns whether the locus was made (the tool then closes).
  bool Draw();

  QComboBox* VarChoice() const { return varChoice_; }
  QLineEdit* MinEdit() const { return minEdit_; }
  QLineEdit* MaxEdit() const { return maxEdit_; }
  QLineEdit* AccuracyEdit() const { return accuracyEdit_; }
  QLineEdit* ObjectName() const { return objectName_; }
  ColorBox* colorBox() const { return colorBox_; }
  QPushButton* OK() const { return ok_; }
  QPushButton* Cancel() const { return cancel_; }

 signals:
  void documentChanged();

 private:
  std::string pointName_;
  QComboBox* varChoice_;
  QLineEdit* minEdit_;
  QLineEdit* maxEdit_;
  QLineEdit* accuracyEdit_;
  QLineEdit* objectName_;
  ColorBox* colorBox_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace geomira::ui
