/*
 * Turns an object back into a line the input line reads. InputText first checks the creation mode:
 * an intersection, and the modes that name a construction, are written as the construction word
 * with the parents' names (Call, Parents, Named). Other objects are written from their stored
 * definition texts: Vector for each triple, PlaneEquation for a plane's coefficients, Squared for
 * a sphere's radius. A locus gives an empty text.
 */
#include "input/input_text.h"

#include "construct/recompute.h"
#include "expr/number_text.h"
#include "input/grammar.h"

namespace geomira::input {
namespace {

std::string Vector(const Texts3& t) { return "(" + t[0] + "|" + t[1] + "|" + t[2] + ")"; }

// Empty parent slots are skipped, and each name goes through NameText, so parents (A, "", B) give
// "A,B".
std::string Parents(const TObject& object) {
  std::string out;
  for (const std::string& parent : object.Parents) {
    if (parent.empty()) continue;
    if (!out.empty()) out += ",";
    out += NameText(parent);
  }
  return out;
}

// "S=" unless the name is the one the command gives by itself.
std::string Named(const TObject& object, const std::string& usual) {
  // An intersection still called "S(g;E)" gives "Schnitt(g,E)"; once renamed to T it gives
  // "T=Schnitt(g,E)".
  return object.Name == usual ? "" : NameText(object.Name) + "=";
}

std::string Call(const TObject& object, const std::string& word, const std::string& usual = "") {
  return Named(object, usual) + word + "(" + Parents(object) + ")";
}

// The name the intersection gives: "S(g;E)".
std::string IntersectionName(const TObject& object) {
  // Unlike Parents, the raw names are joined with ';' and never quoted, matching the object's name
  // as it stands.
  std::string name = "S(";
  bool first = true;
  for (const std::string& parent : object.Parents) {
    if (parent.empty()) continue;
    name += (first ? "" : ";") + parent;
    first = false;
  }
  return name + ")";
}

// A coefficient before x1: "2x1", "-x1", "(a+1)x1"; empty for 0.
std::string Term(const std::string& c, const std::string& coordinate, bool first) {
  // Examples: "2" gives "2x1", "-1" gives "-x1", "a+1" gives "(a+1)x1"; after the first term a '+'
  // is put in front unless the term starts with '-'.
  if (c == "0" || c.empty()) return "";
  std::string term;
  if (c == "1") term = coordinate;
  else if (c == "-1") term = "-" + coordinate;
  else if (IsNumberText(c)) term = c + coordinate;
  else term = "(" + c + ")" + coordinate;
  if (!first && term.front() != '-') term = "+" + term;
  return term;
}

std::string PlaneEquation(const TEbene& plane) {
  std::string left;
  const char* coordinates[3] = {"x1", "x2", "x3"};
  // first stays true until a term is written, so a zero x1 coefficient still leaves x2 without a
  // leading '+'. Normal (2|1|2) with constant "-6" gives "2x1+x2+2x3-6=0".
  for (int i = 0; i < 3; ++i) left += Term(plane.Normale[static_cast<std::size_t>(i)], coordinates[i], left.empty());
  const std::string& d = plane.Konstante;
  if (!d.empty() && d != "0") {
    if (IsNumberText(d)) left += (left.empty() || d.front() == '-' ? "" : "+") + d;
    else left += (left.empty() ? "(" : "+(") + d + ")";
  }
  // All coefficients and the constant zero or empty give "0=0".
  if (left.empty()) left = "0";
  return left + "=0";
}

std::string Squared(const std::string& r) {
  // Only letters, digits and commas keep the radius bare: "3" gives "3^2", "a+1" gives "(a+1)^2",
  // and an empty radius gives "()^2".
  bool atom = !r.empty();
  for (char c : r)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ',')) atom = false;
  return (atom ? r : "(" + r + ")") + "^2";
}

}  // namespace

std::string NameText(const std::string& name) {
  if (IsPlainName(name)) return name;
  return "\"" + name + "\"";
}

std::string InputText(const TObject& object) {
  const std::string& mode = object.CreationMode;
  // Checked before the kind, so an intersection of any kind is written as Schnitt; the name prefix
  // is left out while it equals "S(parents)".
  if (mode == kModeIntersection) return Call(object, "Schnitt", IntersectionName(object));
  const std::string name = NameText(object.Name);
  switch (object.Type()) {
    case ObjectKind::Point: {
      if (mode == kModeStartPoint || mode == kModeEndPoint) return "Endpunkte(" + Parents(object) + ")";
      return name + Vector(static_cast<const TPunkt&>(object).Position);
    }
    case ObjectKind::Segment: {
      if (mode == kModeSegment2P) return Call(object, "Strecke");
      const auto& s = static_cast<const TStrecke&>(object);
      return name + "=Strecke(" + Vector(s.Punkt1) + "," + Vector(s.Punkt2) + ")";
    }
    case ObjectKind::Line: {
      if (mode == kModeLine2P) return Call(object, "Gerade");
      if (mode == kModeTrace) return "Spurgeraden(" + Parents(object) + ")";
      if (mode == kModeNormal) {
        std::string usual = "n(";
        // With fewer than two parents the usual name is "n()", so any name gets a prefix.
        if (object.Parents.size() >= 2) usual += object.Parents[0] + ";" + object.Parents[1];
        return Call(object, "Lot", usual + ")");
      }
      const auto& g = static_cast<const TGerade&>(object);
      return name + ": X=" + Vector(g.Aufpunkt) + "+r*" + Vector(g.Richtung);
    }
    case ObjectKind::Plane: {
      if (mode == kModePlane3P || mode == kModePlanePL) return Call(object, "Ebene");
      return name + ": " + PlaneEquation(static_cast<const TEbene&>(object));
    }
    case ObjectKind::Circle: {
      const auto& k = static_cast<const TKreis&>(object);
      return name + "=Kreis(" + Vector(k.Position) + "," + Vector(k.Direction) + ";" + k.Radius + ")";
    }
    case ObjectKind::Sphere: {
      const auto& k = static_cast<const TKugel&>(object);
      return name + ": (X-" + Vector(k.Position) + ")^2=" + Squared(k.Radius);
    }
    // The input line has no form for a locus.
    case ObjectKind::Locus: return "";
  }
  return "";
}

}  // namespace geomira::input
