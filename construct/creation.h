#pragma once
// What the six creation dialogs do behind their controls: the colour and name
// proposed on activation and the whole of "Zeichnen" (name check, evaluation,
// creator, stored definition texts, colour, description, record). The dialog
// windows only collect the texts and show the outcome.
#include <cstdint>
#include <string>
#include <vector>

#include "model/kinds.h"
#include "model/objects.h"
#include "model/workspace.h"

namespace geomira {

inline constexpr const char* kNameTakenMessage = "Ein Objekt mit diesem Namen existiert bereits!";
inline constexpr const char* kBadInputMessage =
    "Fehlerhafte Eingabe! Überprüfen Sie, ob alle Zahlen korrekt eingegeben wurden.";
inline constexpr const char* kNegativeRadiusMessage = "Der Radius darf nicht negativ sein!";
// Objects that would have no direction or no plane at all.
inline constexpr const char* kZeroDirectionMessage = "Der Richtungsvektor darf nicht der Nullvektor sein!";
inline constexpr const char* kZeroNormalMessage = "Der Normalenvektor darf nicht der Nullvektor sein!";
// Names the records and files could not hold.
inline constexpr const char* kEmptyNameMessage = "Bitte geben Sie einen Namen ein.";
inline constexpr const char* kNameSeparatorMessage = "Ein Name darf die Zeichen | und # nicht enthalten.";
inline constexpr const char* kNameCharsetMessage =
    "Der Name enthält Zeichen, die in Dateien nicht gespeichert werden können.";
inline constexpr const char* kNameLengthMessage = "Der Name ist zu lang; erlaubt sind höchstens 1000 Zeichen.";

// The input panels of the line and plane windows.
enum class LineMode { PunktVektor, PunktPunkt };
enum class PlaneMode { Koordinatengleichung, Parameterform, PunktNormale };
// The radio button texts ("Punkt-Vektor", "Punkt-Punkt", "Koordinatengleichung",
// "Parameterform", "Punkt-Normale").
const char* ModeText(LineMode mode);
const char* ModeText(PlaneMode mode);

// A colour of the dialogs' colour box: 0..255 per channel.
struct BoxColour {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(BoxColour, BoxColour) = default;
};

// On activation: three dice r1, r2, r3 in 0..14, drawn in this order from the
// workspace's colour dice, give blue 16·r1, green 16·r2, red 16·r3.
BoxColour ProposeColour(Workspace& ws);
// On activation: prefix + 1, or the smallest k >= 2 with no object named prefix + k.
std::string ProposeName(ObjectKind kind, const TDocument& doc);
// The texts fit a record and a scene file: empty when the name is usable,
// else the German reason. Empty names, "|" and "#", characters outside
// Windows-1252 and names of more than kMaxNameLength characters are refused.
std::string NameProblem(const std::string& name);
// The same rules without the length, for names read from a file (which held
// them already).
std::string StoredNameProblem(const std::string& name);
// A name must fit a line of a file with room to spare: a record holds the
// names of all parents of an object too.
inline constexpr std::size_t kMaxNameLength = 1000;
// A typed expression must fit a line of a file with the other texts of its
// record, some of which the creators combine (a line through two points keeps
// B - A): nine such texts and the names of a record stay within a line a
// reader accepts.
inline constexpr std::size_t kMaxTextLength = 10000;
inline constexpr const char* kTextLengthMessage = "Ein Ausdruck ist zu lang; erlaubt sind höchstens 10000 Zeichen.";
// Empty when every text fits, else kTextLengthMessage.
std::string TextsProblem(const std::vector<std::string>& texts);
// A name the program makes from other names (a segment's "s1 (A, B)", an
// intersection's "S(g;h)"), cut to kMaxNameLength characters, ending in "…".
std::string FittingName(const std::string& name);
// Every character of the UTF-8 text has a Windows-1252 code.
bool FitsWindows1252(const std::string& text);

// What the user typed into one window. `fields` are the expression edits of
// the checked panel in their order:
//   point  X1 X2 X3                  segment  A1 A2 A3 B1 B2 B3
//   line   Punkt-Vektor: P1 P2 P3 R1 R2 R3; Punkt-Punkt: A1 A2 A3 B1 B2 B3
//   plane  Koordinatengleichung: n1 n2 n3 d; Parameterform: A1 A2 A3 u1 u2 u3 v1 v2 v3;
//          Punkt-Normale: P1 P2 P3 n1 n2 n3
//   circle M1 M2 M3 n1 n2 n3 r       sphere   M1 M2 M3 r
struct CreationInput {
  ObjectKind kind = ObjectKind::Point;  // not Locus
  LineMode lineMode = LineMode::PunktVektor;
  PlaneMode planeMode = PlaneMode::Koordinatengleichung;
  std::string name;
  std::vector<std::string> fields;
  BoxColour colour;
};

// The number of expression fields of a window's panel.
int FieldCount(ObjectKind kind, LineMode lineMode = LineMode::PunktVektor,
               PlaneMode planeMode = PlaneMode::Koordinatengleichung);

enum class CreationStatus {
  Created,         // the window hides
  NameTaken,       // `proposedName` goes into ObjectName; the window stays
  NameRefused,     // the name cannot be stored; the window stays
  BadInput,        // an evaluation error; the window stays with its contents
  NegativeRadius,  // sphere only; the window reverts the radius field
  Degenerate,      // a line without direction, a plane or circle without normal
};

struct CreationResult {
  CreationStatus status = CreationStatus::BadInput;
  TObject* object = nullptr;  // the new object when Created
  std::string proposedName;   // when NameTaken
};

// "Zeichnen". Messages go to the user through the workspace's frontend;
// parameters that the evaluation created stay even when nothing is created.
// Nothing half-made is left behind: on a failure after the creator the new
// object is removed again.
CreationResult CreateObject(Workspace& ws, const CreationInput& input);

// The definition texts the window stores, before simplification where it
// simplifies (exposed for the edit dialog, which builds the same texts).
// Foot of the perpendicular for the coordinate equation: i = 0, 1, 2.
std::string PlaneFootText(const std::string& n1, const std::string& n2, const std::string& n3,
                          const std::string& d, int i);
// The cross product u × v, component i = 0, 1, 2.
std::string CrossText(const Texts3& u, const Texts3& v, int i);
// PlaneConstantText, the constant from a point and the normal, is in model/kinds.h.

}  // namespace geomira
