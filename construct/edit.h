#pragma once
// What the edit dialog does behind its controls: the texts, caption and colour
// it shows when it becomes active, and the whole of applying an edit (colour,
// definition, dependants, record, description). The window only collects the
// texts of its visible panel and the chosen colour, and shows the outcome;
// messages reach the user through the workspace's frontend.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "construct/creation.h"
#include "model/objects.h"
#include "model/workspace.h"

namespace geomira {

// The caption the dialog shows while applying (and after a successful apply,
// until it is activated again).
inline constexpr const char* kEditBusyCaption = ">8o)";
// Applying to an object that was deleted (or renamed) while the dialog was open.
inline constexpr const char* kEditObjectGoneMessage = "Das bearbeitete Objekt existiert nicht mehr.";

// 24-bit colours as the dialog's colour controls hold them: red in the low byte.
std::uint32_t ToColourRef(BoxColour colour);
BoxColour FromColourRef(std::uint32_t colourRef);
// A colour of the document (channels 0..1) as the dialog sees it (0..255, rounded).
BoxColour ToBoxColour(Vector4 colour);

// What the dialog shows on activation for one object.
struct EditView {
  ObjectKind kind = ObjectKind::Point;
  std::string caption;              // "Punkt-Eigenschaften" ... "Kugel-Eigenschaften"
  // The panel's fields in their order (the same order ApplyEdit reads):
  //   point  X1 X2 X3                    segment  P1: X1 X2 X3, P2: X1 X2 X3
  //   line   base point X1 X2 X3, direction X1 X2 X3
  //   plane  n1 n2 n3 n0 (n1 x1 + n2 x2 + n3 x3 + n0 = 0)
  //   circle centre M1 M2 M3, normal n1 n2 n3, radius r
  //   sphere centre M1 M2 M3, radius r
  // Point, segment and line texts are shown as stored; those of planes,
  // circles and spheres simplified.
  std::vector<std::string> fields;
  BoxColour colour;                 // the object's front colour (a point's sphere)
  std::uint32_t colourRef = 0;      // the same as a 24-bit colour, red in the low byte
};

// The caption of a kind's panel.
const char* EditCaption(ObjectKind kind);

// The view of the object with this name; none when no object of the six
// editable kinds bears it (deleted meanwhile, a locus, a plane's marker).
// When several objects share the name, the selected node's object is taken.
std::optional<EditView> EditDialogView(const Workspace& ws, const std::string& objectName);

enum class EditStatus {
  Applied,         // ApplySucceeded: "OK" hides the dialog
  BadInput,        // a field did not evaluate; the colour may already be changed
  NegativeRadius,  // circle or sphere; the colour is already changed, nothing else
  Degenerate,      // a line without direction, a plane or circle without normal
  ObjectGone,      // no editable object of that name (deleted meanwhile)
};

struct EditResult {
  EditStatus status = EditStatus::ObjectGone;
  TObject* object = nullptr;  // the edited object (none when gone)
  int revertField = -1;       // NegativeRadius: the field whose last edit the dialog undoes
};

// "Übernehmen" for the object named `objectName` (resolved as in
// EditDialogView) with the panel's field texts in the order of EditView and
// the colour chosen in the dialog:
// 1. A detached copy keeps the old definition texts and colours.
// 2. A colour that differs from the object's is applied at once: points (with
//    their label), segments and lines opaque; planes front and back with the
//    front alpha they had; circles and spheres with the alpha they had.
// 3. The fields are evaluated and the object updated; segments, lines and
//    planes lose any emission. Plane texts: n1..n3 and n0 as typed, the
//    point texts the simplified foot of the perpendicular. A negative radius
//    stops here (the colour stays changed), as does a field that does not
//    evaluate.
// 4. Dependants are recomputed, "ChangeObject" recorded, the object described.
EditResult ApplyEdit(Workspace& ws, const std::string& objectName, const std::vector<std::string>& fields,
                     BoxColour chosenColour);

}  // namespace geomira
