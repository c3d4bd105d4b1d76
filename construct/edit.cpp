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
#include "model/kinds.h"
#include "model/realise.h"

namespace geomira {
namespace {

constexpr const char* kCaption = "Geomira";

// The selected node's object when it bears the name (names of constructions
// are not unique), else the first object of that name; loci are not edited.
TObject* EditedObject(const Workspace& ws, const std::string& name) {
  TObject* object = nullptr;
  if (TreeNode* node = ws.tree().Selected(); node && node->Object && node->Object->Name == name && node->Level() == 1)
    object = node->Object;
  if (!object && !name.empty()) object = FindObject(name, ws.document());
  // Kinds without an edit dialog (loci) are not edited.
  if (!object || !*Traits(object->Type()).editCaption) return nullptr;
  return object;
}

// The shown form of a stored text; a text the simplifier cannot take is shown as it is.
std::string Shown(const std::string& text) {
  try {
    return SimplifyExpression(text);
  } catch (const std::exception&) {
    return text;
  }
}

// A value that is not finite is as unusable as a text that does not evaluate.
float Value(const std::string& text, TVarsArray& vars) {
  float v = EvaluateExpression(text, vars);
  if (!std::isfinite(v)) throw ConversionError("'" + text + "' ist kein gültiger Gleitkommawert");
  return v;
}

bool IsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// Why the evaluated fields (record order) draw nothing sensible: a line
// without direction, a plane without normal or point, a circle without
// normal. Null when they do.
const char* Degeneracy(ObjectKind kind, const RecordValues& v) {
  auto at = [&](std::size_t i) { return Vector3{v[i], v[i + 1], v[i + 2]}; };
  switch (kind) {
    case ObjectKind::Line: return IsZero(at(3)) ? kZeroDirectionMessage : nullptr;
    case ObjectKind::Plane: {
      Vector3 n = at(0);
      Vector3 point = n * (-v[3] / Dot(n, n));
      bool finite = std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
      return IsZero(n) || !finite ? kZeroNormalMessage : nullptr;
    }
    case ObjectKind::Circle: return IsZero(at(3)) ? kZeroNormalMessage : nullptr;
    default: return nullptr;
  }
}

// The old state for the record: definition texts and colours.
std::unique_ptr<TObject> Detached(const TObject& object) {
  std::unique_ptr<TObject> old = MakeObject(object.Type());
  old->Name = object.Name;
  old->Front = object.Front;
  old->Back = object.Back;
  CopyTexts(object, *old);
  return old;
}

Vector4 WithAlpha(BoxColour c, float alpha) {
  return {static_cast<float>(c.red) / 255.0f, static_cast<float>(c.green) / 255.0f,
          static_cast<float>(c.blue) / 255.0f, alpha};
}

void ApplyColour(Workspace& ws, TObject& object, BoxColour chosen) {
  if (ToBoxColour(object.Colour()) == chosen) return;
  switch (object.Type()) {
    case ObjectKind::Point:  // sphere and label
    case ObjectKind::Segment:
    case ObjectKind::Line:
      object.SetColour(WithAlpha(chosen, 1.0f));
      break;
    case ObjectKind::Plane:
      object.Front = object.Back = WithAlpha(chosen, object.Front.w);
      break;
    case ObjectKind::Circle:
    case ObjectKind::Sphere:
      object.Front = WithAlpha(chosen, object.Front.w);
      break;
    case ObjectKind::Locus: break;
  }
  ws.document().Changed(object, Change::Paint);
}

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

const char* EditCaption(ObjectKind kind) { return Traits(kind).editCaption; }

std::optional<EditView> EditDialogView(const Workspace& ws, const std::string& objectName) {
  const TObject* object = EditedObject(ws, objectName);
  if (!object) return std::nullopt;
  EditView view;
  view.kind = object->Type();
  view.caption = EditCaption(view.kind);
  const bool simplify = Traits(view.kind).editShowsSimplified;
  for (const std::string& text : TextsOf(*object, TextUse::Record)) view.fields.push_back(simplify ? Shown(text) : text);
  view.colour = ToBoxColour(object->Colour());
  view.colourRef = ToColourRef(view.colour);
  return view;
}

EditResult ApplyEdit(Workspace& ws, const std::string& objectName, const std::vector<std::string>& f,
                     BoxColour chosenColour) {
  SceneBatch drawing(ws.sync());
  EditResult result;
  TObject* object = EditedObject(ws, objectName);
  if (!object) {
    Tell(ws, MessageKind::Information, kEditObjectGoneMessage);
    return result;
  }
  result.object = object;
  const ObjectKind kind = object->Type();

  std::unique_ptr<TObject> old = Detached(*object);
  ApplyColour(ws, *object, chosenColour);

  if (static_cast<int>(f.size()) != TextCount(kind, TextUse::Record)) {
    Tell(ws, MessageKind::Error, kBadInputMessage);
    result.status = EditStatus::BadInput;
    return result;
  }
  if (std::string problem = TextsProblem(f); !problem.empty()) {
    Tell(ws, MessageKind::Information, problem.c_str());
    result.status = EditStatus::BadInput;
    return result;
  }

  // Every field is evaluated before the object changes, so a failing field
  // leaves the geometry as it was.
  TVarsArray& vars = ws.vars();
  const KindTraits& traits = Traits(kind);
  try {
    RecordValues v(f.size());
    // A radius is looked at first: a negative one is refused before the
    // other fields are read.
    if (traits.editRadius >= 0) {
      const auto at = static_cast<std::size_t>(traits.editRadius);
      v[at] = Value(f[at], vars);
      if (!(v[at] >= 0)) {
        Tell(ws, MessageKind::Information, kNegativeRadiusMessage);
        result.status = EditStatus::NegativeRadius;
        result.revertField = traits.editRadius;
        return result;
      }
    }
    for (std::size_t i = 0; i < f.size(); ++i)
      if (static_cast<int>(i) != traits.editRadius) v[i] = Value(f[i], vars);
    if (const char* problem = Degeneracy(kind, v)) {
      Tell(ws, MessageKind::Information, problem);
      result.status = EditStatus::Degenerate;
      return result;
    }
    traits.place(ws, *object, v);
    // The edited plane is centred like a recomputed one; its point texts
    // are the simplified foot of the perpendicular.
    TEbene* plane = AsPlane(object);
    if (plane) CentrePlane(ws, *plane);
    SetTexts(*object, TextUse::Record, f);
    if (plane)
      for (int i = 0; i < 3; ++i)
        plane->Aufpunkt[static_cast<std::size_t>(i)] = Shown(PlaneFootText(f[0], f[1], f[2], f[3], i));
    // The straight kinds and planes lose any highlight glow.
    if (kind == ObjectKind::Segment || kind == ObjectKind::Line || kind == ObjectKind::Plane) ws.sync().DimFront(*object);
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
