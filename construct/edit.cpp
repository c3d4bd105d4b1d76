#include "construct/edit.h"

#include <cmath>
#include <exception>
#include <memory>

#include "base/errors.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "expr/simplifier.h"
#include "model/action_list.h"
#include "model/document.h"
#include "model/realise.h"

namespace geomira {
namespace {

constexpr const char* kCaption = "Geomira";

// The selected node's object when it bears the name (names of constructions
// are not unique), else the first object of that name; loci are not edited.
TObject* EditedObject(const Workspace& ws, const std::string& name) {
  TObject* object = nullptr;
  if (TreeNode* node = ws.tree.Selected(); node && node->Object && node->Object->Name == name && node->Level() == 1)
    object = node->Object;
  if (!object && !name.empty()) object = FindObject(name, ws.document);
  if (!object || object->Type() == ObjectKind::Locus) return nullptr;
  return object;
}

int FieldCountOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Point: return 3;
    case ObjectKind::Segment:
    case ObjectKind::Line: return 6;
    case ObjectKind::Plane: return 4;
    case ObjectKind::Circle: return 7;
    case ObjectKind::Sphere: return 4;
    case ObjectKind::Locus: return 0;
  }
  return 0;
}

// The shown form of a stored text; a text the simplifier cannot take is shown as it is.
std::string Shown(const std::string& text) {
  try {
    return SimplifyExpression(text);
  } catch (const std::exception&) {
    return text;
  }
}

void Append(std::vector<std::string>& fields, const Texts3& texts, bool simplify) {
  for (const std::string& t : texts) fields.push_back(simplify ? Shown(t) : t);
}

// A value that is not finite is as unusable as a text that does not evaluate.
float Value(const std::string& text, TVarsArray& vars) {
  float v = EvaluateExpression(text, vars);
  if (!std::isfinite(v)) throw ConversionError("'" + text + "' ist kein gültiger Gleitkommawert");
  return v;
}

Vector3 Triple(const std::vector<std::string>& f, std::size_t at, TVarsArray& vars) {
  Vector3 v;
  v.x = Value(f[at], vars);
  v.y = Value(f[at + 1], vars);
  v.z = Value(f[at + 2], vars);
  return v;
}

Texts3 Texts(const std::vector<std::string>& f, std::size_t at) { return {f[at], f[at + 1], f[at + 2]}; }

bool IsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// The old state for the record: definition texts and material.
std::unique_ptr<TObject> Detached(const TObject& object) {
  std::unique_ptr<TObject> old = MakeObject(object.Type());
  old->Name = object.Name;
  old->material = object.material;
  switch (object.Type()) {
    case ObjectKind::Point: AsPoint(old.get())->Position = AsPoint(&object)->Position; break;
    case ObjectKind::Segment:
      AsSegment(old.get())->Punkt1 = AsSegment(&object)->Punkt1;
      AsSegment(old.get())->Punkt2 = AsSegment(&object)->Punkt2;
      break;
    case ObjectKind::Line:
      AsLine(old.get())->Aufpunkt = AsLine(&object)->Aufpunkt;
      AsLine(old.get())->Richtung = AsLine(&object)->Richtung;
      break;
    case ObjectKind::Plane:
      AsPlane(old.get())->Aufpunkt = AsPlane(&object)->Aufpunkt;
      AsPlane(old.get())->Normale = AsPlane(&object)->Normale;
      AsPlane(old.get())->Konstante = AsPlane(&object)->Konstante;
      break;
    case ObjectKind::Circle:
      AsCircle(old.get())->Position = AsCircle(&object)->Position;
      AsCircle(old.get())->Direction = AsCircle(&object)->Direction;
      AsCircle(old.get())->Radius = AsCircle(&object)->Radius;
      break;
    case ObjectKind::Sphere:
      AsSphere(old.get())->Position = AsSphere(&object)->Position;
      AsSphere(old.get())->Radius = AsSphere(&object)->Radius;
      break;
    case ObjectKind::Locus: break;
  }
  return old;
}

Vector4 WithAlpha(BoxColour c, float alpha) {
  return {static_cast<float>(c.red) / 255.0f, static_cast<float>(c.green) / 255.0f,
          static_cast<float>(c.blue) / 255.0f, alpha};
}

void ApplyColour(TObject& object, BoxColour chosen) {
  if (ToBoxColour(object.Colour()) == chosen) return;
  Material& m = object.material;
  switch (object.Type()) {
    case ObjectKind::Point:  // sphere and label
    case ObjectKind::Segment:
    case ObjectKind::Line:
      object.SetColour(WithAlpha(chosen, 1.0f));
      break;
    case ObjectKind::Plane:
      m.frontDiffuse = m.backDiffuse = WithAlpha(chosen, m.frontDiffuse.w);
      break;
    case ObjectKind::Circle:
    case ObjectKind::Sphere:
      m.frontDiffuse = WithAlpha(chosen, m.frontDiffuse.w);
      break;
    case ObjectKind::Locus: break;
  }
}

void NoEmission(TObject& object) { object.material.frontEmission = {0, 0, 0, 1}; }

void Tell(Workspace& ws, MessageKind kind, const char* text) { ws.Message(kind, kCaption, text); }

}  // namespace

std::uint32_t ToColourRef(BoxColour c) {
  auto byte = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return byte(c.red) | (byte(c.green) << 8) | (byte(c.blue) << 16);
}

BoxColour FromColourRef(std::uint32_t ref) {
  return {static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF), static_cast<int>((ref >> 16) & 0xFF)};
}

BoxColour ToBoxColour(Vector4 colour) {
  auto channel = [](float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<int>(std::lround(v * 255.0f));
  };
  return {channel(colour.x), channel(colour.y), channel(colour.z)};
}

const char* EditCaption(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Point: return "Punkt-Eigenschaften";
    case ObjectKind::Segment: return "Strecke-Eigenschaften";
    case ObjectKind::Line: return "Gerade-Eigenschaften";
    case ObjectKind::Plane: return "Ebene-Eigenschaften";
    case ObjectKind::Circle: return "Kreis-Eigenschaften";
    case ObjectKind::Sphere: return "Kugel-Eigenschaften";
    case ObjectKind::Locus: return "";
  }
  return "";
}

std::optional<EditView> EditDialogView(const Workspace& ws, const std::string& objectName) {
  const TObject* object = EditedObject(ws, objectName);
  if (!object) return std::nullopt;
  EditView view;
  view.kind = object->Type();
  view.caption = EditCaption(view.kind);
  switch (view.kind) {
    case ObjectKind::Point: Append(view.fields, AsPoint(object)->Position, false); break;
    case ObjectKind::Segment:
      Append(view.fields, AsSegment(object)->Punkt1, false);
      Append(view.fields, AsSegment(object)->Punkt2, false);
      break;
    case ObjectKind::Line:
      Append(view.fields, AsLine(object)->Aufpunkt, false);
      Append(view.fields, AsLine(object)->Richtung, false);
      break;
    case ObjectKind::Plane:
      Append(view.fields, AsPlane(object)->Normale, true);
      view.fields.push_back(Shown(AsPlane(object)->Konstante));
      break;
    case ObjectKind::Circle:
      Append(view.fields, AsCircle(object)->Position, true);
      Append(view.fields, AsCircle(object)->Direction, true);
      view.fields.push_back(Shown(AsCircle(object)->Radius));
      break;
    case ObjectKind::Sphere:
      Append(view.fields, AsSphere(object)->Position, true);
      view.fields.push_back(Shown(AsSphere(object)->Radius));
      break;
    case ObjectKind::Locus: return std::nullopt;
  }
  view.colour = ToBoxColour(object->Colour());
  view.colourRef = ToColourRef(view.colour);
  return view;
}

EditResult ApplyEdit(Workspace& ws, const std::string& objectName, const std::vector<std::string>& f,
                     BoxColour chosenColour) {
  EditResult result;
  TObject* object = EditedObject(ws, objectName);
  if (!object) {
    Tell(ws, MessageKind::Information, kEditObjectGoneMessage);
    return result;
  }
  result.object = object;
  const ObjectKind kind = object->Type();

  std::unique_ptr<TObject> old = Detached(*object);
  ApplyColour(*object, chosenColour);

  if (static_cast<int>(f.size()) != FieldCountOf(kind)) {
    Tell(ws, MessageKind::Error, kBadInputMessage);
    result.status = EditStatus::BadInput;
    return result;
  }

  // Every field is evaluated before the object changes, so a failing field
  // leaves the geometry as it was.
  TVarsArray& vars = ws.vars;
  try {
    switch (kind) {
      case ObjectKind::Point: {
        auto& point = static_cast<TPunkt&>(*object);
        Vector3 p = Triple(f, 0, vars);
        SetKugel(ws, point, MathToScene(p), kPointRadius);
        point.Position = Texts(f, 0);
        break;
      }
      case ObjectKind::Segment: {
        auto& segment = static_cast<TStrecke&>(*object);
        Vector3 a = Triple(f, 0, vars), b = Triple(f, 3, vars);
        SetStrecke(ws, segment, MathToScene(a), MathToScene(b));
        segment.Punkt1 = Texts(f, 0);
        segment.Punkt2 = Texts(f, 3);
        NoEmission(segment);
        break;
      }
      case ObjectKind::Line: {
        auto& line = static_cast<TGerade&>(*object);
        Vector3 p = Triple(f, 0, vars), r = Triple(f, 3, vars);
        if (IsZero(r)) {
          Tell(ws, MessageKind::Information, kZeroDirectionMessage);
          result.status = EditStatus::Degenerate;
          return result;
        }
        SetGerade(ws, line, MathToScene(p), MathToScene(r));
        line.Aufpunkt = Texts(f, 0);
        line.Richtung = Texts(f, 3);
        NoEmission(line);
        break;
      }
      case ObjectKind::Plane: {
        auto& plane = static_cast<TEbene&>(*object);
        Vector3 n = Triple(f, 0, vars);
        float d = Value(f[3], vars);
        Vector3 point = n * (-d / Dot(n, n));
        if (IsZero(n) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
          Tell(ws, MessageKind::Information, kZeroNormalMessage);
          result.status = EditStatus::Degenerate;
          return result;
        }
        SetEbene(ws, plane, MathToScene(point), MathToScene(n));
        CentrePlane(ws, plane);
        plane.Normale = Texts(f, 0);
        for (int i = 0; i < 3; ++i)
          plane.Aufpunkt[static_cast<std::size_t>(i)] = Shown(PlaneFootText(f[0], f[1], f[2], f[3], i));
        plane.Konstante = f[3];
        NoEmission(plane);
        break;
      }
      case ObjectKind::Circle: {
        auto& circle = static_cast<TKreis&>(*object);
        float r = Value(f[6], vars);
        if (!(r >= 0)) {
          Tell(ws, MessageKind::Information, kNegativeRadiusMessage);
          result.status = EditStatus::NegativeRadius;
          result.revertField = 6;
          return result;
        }
        Vector3 c = Triple(f, 0, vars), n = Triple(f, 3, vars);
        if (IsZero(n)) {
          Tell(ws, MessageKind::Information, kZeroNormalMessage);
          result.status = EditStatus::Degenerate;
          return result;
        }
        SetKreis(ws, circle, MathToScene(c), r, MathToScene(n));
        circle.Position = Texts(f, 0);
        circle.Direction = Texts(f, 3);
        circle.Radius = f[6];
        break;
      }
      case ObjectKind::Sphere: {
        auto& sphere = static_cast<TKugel&>(*object);
        float r = Value(f[3], vars);
        if (!(r >= 0)) {
          Tell(ws, MessageKind::Information, kNegativeRadiusMessage);
          result.status = EditStatus::NegativeRadius;
          result.revertField = 3;
          return result;
        }
        Vector3 c = Triple(f, 0, vars);
        SetKugel(ws, sphere, MathToScene(c), r);
        sphere.Position = Texts(f, 0);
        sphere.Radius = f[3];
        break;
      }
      case ObjectKind::Locus: break;
    }
  } catch (const std::exception&) {
    Tell(ws, MessageKind::Error, kBadInputMessage);
    result.status = EditStatus::BadInput;
    return result;
  }

  // The dependants follow; a recomputation may replace an intersection
  // among them, never the edited object itself.
  RecomputeChildren(ws, object, "");
  RecordChange(ws, *object, *old, "ChangeObject");
  try {
    ws.Describe(*object);
  } catch (const std::exception&) {
    // The edit is made and recorded; only the description failed.
  }
  result.status = EditStatus::Applied;
  return result;
}

}  // namespace geomira
