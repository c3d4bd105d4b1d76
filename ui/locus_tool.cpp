/*
 * Builds the locus tool's form and connects it to the core. OpenForSelection asks OpenLocusTool
 * for the selected point's state and fills the parameter list, name and colour before opening the
 * tool; Draw hands all fields as text to DrawLocus, lets Conclude decide whether the tool hides,
 * and emits documentChanged. pointName_ carries the point from opening to drawing and is set only
 * by a successful OpenForSelection.
 */
#include "ui/locus_tool.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/colour_box.h"

namespace geomira::ui {
namespace {

// This tool's colour box keeps the toolkit's own colour names, in the order
// of the named colours.
const char* const kToolkitColourNames[] = {"Black", "Maroon", "Green",   "Olive", "Navy",        "Purple",   "Teal",
                                           "Gray",  "Silver", "Red",     "Lime",  "Yellow",      "Blue",     "Fuchsia",
                                           "Aqua",  "White",  "Money Green", "Sky Blue", "Cream", "Medium Gray"};

}  // namespace

TOrtsLinieTool::TOrtsLinieTool(Workspace& ws, QWidget* parent)
    : DialogBase(ws, "OrtsLinien - Tool", parent) {
  setObjectName("OrtsLinieTool");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(8);
  auto* prompt = new QLabel(QString::fromUtf8("Wählen Sie  die Variable für die Ortslinie aus"), this);
  grid->addWidget(prompt, 0, 0, 1, 2);
  varChoice_ = new QComboBox(this);
  varChoice_->setObjectName("VarChoice");
  grid->addWidget(varChoice_, 1, 0, 1, 2);

  // Adds a caption and a line edit in the given row and returns the edit; text is the field's
  // starting value.
  auto field = [this, grid](int row, const char* caption, const char* name, const char* text) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  minEdit_ = field(2, "Min", "MinEdit", "-10");
  maxEdit_ = field(3, "Max", "MaxEdit", "10");
  accuracyEdit_ = field(4, "Genauigkeit", "AccuracyEdit", "100");
  QLabel* nameCaption = nullptr;
  objectName_ = MakeNameBox(this, &nameCaption);
  grid->addWidget(nameCaption, 5, 0);
  grid->addWidget(objectName_, 5, 1);
  QLabel* colourCaption = nullptr;
  colorBox_ = MakeColorBox(this, &colourCaption);
  // Item 0 is the custom entry; the names go onto items 1 onward, stopping at whichever of the
  // list and the box ends first.
  colorBox_->setItemText(0, "Custom...");
  for (int i = 0; i < static_cast<int>(std::size(kToolkitColourNames)) && i + 1 < colorBox_->count(); ++i)
    colorBox_->setItemText(i + 1, kToolkitColourNames[i]);
  grid->addWidget(colourCaption, 6, 0);
  grid->addWidget(colorBox_, 6, 1);

  ok_ = MakeButton("Zeichnen", "OK", this);
  ok_->setDefault(true);
  cancel_ = MakeButton("Abbrechen", "Cancel", this);
  grid->addWidget(ok_, 7, 0);
  grid->addWidget(cancel_, 7, 1);
  connect(ok_, &QPushButton::clicked, this, [this] { Draw(); });
  connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
  adjustSize();
}

bool TOrtsLinieTool::OpenForSelection() {
  std::optional<LocusToolState> state = OpenLocusTool(workspace());
  if (!state) {
    hide();  // a point without parameters: the tool closes
    return false;
  }
  pointName_ = state->pointName;
  varChoice_->clear();
  for (const std::string& name : state->parameters) varChoice_->addItem(QString::fromStdString(name));
  // The first parameter is preselected.
  varChoice_->setCurrentIndex(0);
  objectName_->setText(QString::fromStdString(state->proposedName));
  // The core's colour arrives as the x, y and z of a vector, read here as red, green and blue.
  colorBox_->setColour(QColor::fromRgbF(state->colour.x, state->colour.y, state->colour.z));
  Open();
  return true;
}

bool TOrtsLinieTool::Draw() {
  const QColor c = colorBox_->colour();
  // The locus colour is opaque: alpha is fixed at 1 whatever the box holds.
  const Vector4 colour{static_cast<float>(c.redF()), static_cast<float>(c.greenF()), static_cast<float>(c.blueF()), 1};
  // reported records whether a message has already been shown, by CallCore or by the catch below,
  // and is passed to Conclude with the status.
  bool reported = false;
  // Starting as Refused means an exception leaves the status Refused.
  LocusStatus status = LocusStatus::Refused;
  try {
    const bool drawn = CallCore(
        [&] {
          return DrawLocus(workspace(), pointName_, varChoice_->currentText().toStdString(),
                           minEdit_->text().toStdString(), maxEdit_->text().toStdString(),
                           accuracyEdit_->text().toStdString(), objectName_->text().toStdString(), colour);
        },
        reported);
    // The status follows DrawLocus's result as returned through CallCore.
    status = drawn ? LocusStatus::Drawn : LocusStatus::Refused;
  } catch (const std::exception& e) {
    // Any other exception is shown as an error message and counted as reported.
    workspace().Message(MessageKind::Error, "Geomira", e.what());
    reported = true;
  }
  // The hide decision is taken before documentChanged is emitted, and the tool hides only after
  // the listeners have followed the change.
  const bool hideTool = Conclude(StatusFamily::Locus, static_cast<int>(status), reported) == DialogReaction::Hide;
  emit documentChanged();
  if (hideTool) hide();
  // True only when the locus was drawn; refusals and errors give false.
  return status == LocusStatus::Drawn;
}

}  // namespace geomira::ui
