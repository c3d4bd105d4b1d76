#include "history/execute.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "construct/deletion.h"
#include "construct/locus.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "expr/simplifier.h"
#include "model/document.h"
#include "model/realise.h"

namespace geomira {
namespace {

constexpr const char* kCreate = "Create";
constexpr const char* kDelete = "Delete";
constexpr const char* kCreateMacroBegin = "Create Macro Begin";
constexpr const char* kCreateMacroEnd = "Create Macro End";
constexpr const char* kDeleteMacroBegin = "Delete Macro Begin";
constexpr const char* kDeleteMacroEnd = "Delete Macro End";
constexpr const char* kChangeObject = "ChangeObject";
constexpr const char* kChangeName = "ChangeName";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsMacroKind(const std::string& kind) {
  return kind == kCreateMacroBegin || kind == kCreateMacroEnd || kind == kDeleteMacroBegin ||
         kind == kDeleteMacroEnd;
}

Vector3 Triple(const TActions& a, int first, TVarsArray& vars) {
  return EvaluateTriple(a.Value(first), a.Value(first + 1), a.Value(first + 2), vars);
}

Texts3 Texts(const TActions& a, int first) { return {a.Value(first), a.Value(first + 1), a.Value(first + 2)}; }

// Front and back of the material; a point's label too.
void ApplyColour(TObject& object, Vector4 colour) {
  object.material.frontDiffuse = colour;
  object.material.backDiffuse = colour;
  if (auto* point = AsPoint(&object); point && point->Label) {
    point->Label->material.frontDiffuse = colour;
    point->Label->material.backDiffuse = colour;
  }
}

// The plane's point texts, rebuilt from the normal and constant texts.
Texts3 PlanePointTexts(const std::string& n1, const std::string& n2, const std::string& n3, const std::string& d,
                       const TVarsArray& vars) {
  const std::string n[3] = {n1, n2, n3};
  Texts3 texts;
  for (int i = 0; i < 3; ++i)
    texts[static_cast<std::size_t>(i)] = DefinitionText(
        "-(" + n[i] + ")*(" + d + ")/((" + n1 + ")^2+(" + n2 + ")^2+(" + n3 + ")^2" + ")", vars);
  return texts;
}

// The creation dialogs and the scene loader write a plane's constant as
// "-((p1)*(n1)+(p2)*(n2)+(p3)*(n3))" from the point the user gave. Reading
// the point back gives the replayed plane the same point texts as the one
// recorded, instead of the foot point. The point is taken only when it lies
// on the plane (a typed constant may look alike by chance).
std::optional<Texts3> PointOfConstant(const std::string& d, Vector3 n, float dValue, TVarsArray& vars) {
  if (d.size() < 4 || d.compare(0, 2, "-(") != 0 || d.back() != ')') return std::nullopt;
  const std::string body = d.substr(2, d.size() - 3);
  // Splits "(x)*(y)+(x)*(y)+(x)*(y)" at the top level.
  std::vector<std::string> pieces;
  std::size_t at = 0;
  for (int term = 0; term < 3; ++term) {
    for (int factor = 0; factor < 2; ++factor) {
      if (at >= body.size() || body[at] != '(') return std::nullopt;
      int depth = 0;
      std::size_t start = at;
      for (; at < body.size(); ++at) {
        if (body[at] == '(') ++depth;
        if (body[at] == ')' && --depth == 0) break;
      }
      if (at >= body.size()) return std::nullopt;
      pieces.push_back(body.substr(start + 1, at - start - 1));
      ++at;
      if (factor == 0 && (at >= body.size() || body[at++] != '*')) return std::nullopt;
    }
    if (term < 2 && (at >= body.size() || body[at++] != '+')) return std::nullopt;
  }
  if (at != body.size()) return std::nullopt;
  try {
    Vector3 p = EvaluateTriple(pieces[0], pieces[2], pieces[4], vars);
    const float scale = std::max({1.0f, std::fabs(dValue), Length(n) * Length(p)});
    if (!(std::fabs(Dot(n, p) + dValue) <= 1e-5f * scale)) return std::nullopt;
  } catch (const GeomiraError&) {
    return std::nullopt;
  }
  return Texts3{SimplifyExpression(pieces[0]), SimplifyExpression(pieces[2]), SimplifyExpression(pieces[4])};
}

// The plane's point -(d/|n|²)·n in math order.
Vector3 PlanePoint(Vector3 n, float d) { return n * (-d / Dot(n, n)); }

// Fills Parents and Children from the record's name lists and links the
// object into its parents' Children. A parent name that names no object (the
// parent was deleted, for example when a deletion that took its dependants
// is undone one record at a time) keeps its position as an empty entry but
// links nothing: the object must not point at a missing or a later,
// unrelated object of that name. Returns whether every named parent exists.
bool LinkFamily(Workspace& ws, TObject& object, const std::string& parents, const std::string& children) {
  std::vector<std::string> names;
  SplitNameList(parents, names);
  std::vector<TObject*> found;
  bool complete = true;
  for (std::string& name : names) {
    if (name.empty()) continue;
    if (TObject* parent = FindObject(name, ws.document))
      found.push_back(parent);
    else {
      name.clear();
      complete = false;
    }
  }
  object.Parents = names;
  SplitNameList(children, object.Children);
  for (TObject* parent : found) AddChild(parent, object.Name);
  return complete;
}

// Gives a freshly made object its recorded name (node text, Name, label).
void Christen(Workspace& ws, TObject& object, const std::string& name) {
  if (TreeNode* node = ws.tree.NodeOf(&object)) ws.tree.SetText(node, name);
  ws.document.SetName(object, name);
  if (auto* point = AsPoint(&object); point && point->Label) point->Label->text.text = name;
}

// ---- block 1: creation ----

void LocusBlock(Workspace& ws, const TActions& a) {
  Vector4 colour = ParseVector4Text(a.Value(6), ws.vars);
  float endValue = static_cast<float>(ReadNumber(a.Value(3)));
  float startValue = static_cast<float>(ReadNumber(a.Value(4)));
  int steps = ReadInteger(a.Value(5));
  const std::string refused = "Die Ortslinie " + a.SubjectName + " kann nicht erstellt werden: ";
  // The same bounds as the locus tool: a hand-edited script must not make
  // the sampling run for hours or on non-numbers.
  if (!std::isfinite(endValue) || !std::isfinite(startValue))
    throw GeomiraError(refused + "Start- und Endwert müssen endliche Zahlen sein.");
  if (steps > kMaxLocusSteps)
    throw GeomiraError(refused + "Die Genauigkeit darf höchstens " + std::to_string(kMaxLocusSteps) + " sein.");
  // The traced point is the locus's parent: when it is missing (an undone
  // deletion that took the locus along comes back locus first) the locus is
  // skipped like any other link to a missing parent. An error here would
  // stop every undo at this record.
  TPunkt* traced = FindPoint(a.Value(1), ws.document);
  if (!traced) return;
  if (!FindParameter(a.Value(2), ws.vars))
    throw GeomiraError(refused + "Der Parameter \"" + a.Value(2) + "\" existiert nicht.");
  TOrtsLinie& locus =
      CreateLocus(ws, a.SubjectName, colour, *traced, a.Value(2), endValue, startValue, steps, /*record=*/false);
  if (!a.Visible) {
    if (TreeNode* node = ws.tree.NodeOf(&locus)) ws.tree.DeleteNode(node);
    locus.visible = false;
    locus.Mark = kMarkKeptHidden;
  }
}

void CreationBlock(Workspace& ws, const TActions& a) {
  std::optional<ObjectKind> kind = KindFromWord(a.ObjectKind);
  if (!kind) return;
  if (*kind == ObjectKind::Locus) {
    LocusBlock(ws, a);
    return;
  }
  TVarsArray& vars = ws.vars;
  // Everything is read before anything is made, so a record that fails to
  // evaluate leaves no half-made object behind.
  TObject* object = nullptr;
  bool complete = true;
  switch (*kind) {
    case ObjectKind::Point: {
      Vector3 p = Triple(a, 1, vars);
      Vector4 colour = ParseVector4Text(a.Value(4), vars);
      TPunkt& point = NewPoint(ws, p.x, p.y, p.z);
      Christen(ws, point, a.SubjectName);
      point.Position = Texts(a, 1);
      ApplyColour(point, colour);
      point.CreationMode = a.Value(5);
      complete = LinkFamily(ws, point, a.Value(6), a.Value(7));
      object = &point;
      break;
    }
    case ObjectKind::Segment: {
      Vector3 s = Triple(a, 1, vars), e = Triple(a, 4, vars);
      Vector4 colour = ParseVector4Text(a.Value(7), vars);
      TStrecke& segment = NewSegment(ws, s.x, s.y, s.z, e.x, e.y, e.z);
      Christen(ws, segment, a.SubjectName);
      segment.StartPoint = s;
      segment.EndPoint = e;
      segment.Punkt1 = Texts(a, 1);
      segment.Punkt2 = Texts(a, 4);
      ApplyColour(segment, colour);
      segment.CreationMode = a.Value(8);
      complete = LinkFamily(ws, segment, a.Value(9), a.Value(10));
      object = &segment;
      break;
    }
    case ObjectKind::Line: {
      Vector3 p = Triple(a, 1, vars), r = Triple(a, 4, vars);
      Vector4 colour = ParseVector4Text(a.Value(7), vars);
      TGerade& line = NewLine(ws, p.x, p.y, p.z, r.x, r.y, r.z);
      Christen(ws, line, a.SubjectName);
      line.Aufpunkt = Texts(a, 1);
      line.Richtung = Texts(a, 4);
      ApplyColour(line, colour);
      line.CreationMode = a.Value(8);
      complete = LinkFamily(ws, line, a.Value(9), a.Value(10));
      object = &line;
      break;
    }
    case ObjectKind::Plane: {
      float d = EvaluateExpression(a.Value(4), vars);
      Vector3 n = Triple(a, 1, vars);
      Vector4 colour = ParseVector4Text(a.Value(5), vars);
      TEbene& plane = NewPlane(ws, n.x, n.y, n.z, d);
      Christen(ws, plane, a.SubjectName);
      plane.Normale = Texts(a, 1);
      if (std::optional<Texts3> point = PointOfConstant(a.Value(4), n, d, vars))
        plane.Aufpunkt = *point;
      else
        plane.Aufpunkt = PlanePointTexts(a.Value(1), a.Value(2), a.Value(3), a.Value(4), vars);
      plane.Konstante = a.Value(4);
      ApplyColour(plane, colour);
      plane.CreationMode = a.Value(6);
      complete = LinkFamily(ws, plane, a.Value(7), a.Value(8));
      object = &plane;
      break;
    }
    case ObjectKind::Circle: {
      Vector3 c = Triple(a, 1, vars);
      float r = EvaluateExpression(a.Value(7), vars);
      Vector3 n = Triple(a, 4, vars);
      Vector4 colour = ParseVector4Text(a.Value(8), vars);
      TKreis& circle = NewCircle(ws, c.x, c.y, c.z, n.x, n.y, n.z, r);
      Christen(ws, circle, a.SubjectName);
      circle.Position = Texts(a, 1);
      circle.Direction = Texts(a, 4);
      circle.Radius = a.Value(7);
      ApplyColour(circle, colour);
      circle.CreationMode = a.Value(9);
      complete = LinkFamily(ws, circle, a.Value(10), a.Value(11));
      object = &circle;
      break;
    }
    case ObjectKind::Sphere: {
      float r = EvaluateExpression(a.Value(4), vars);
      Vector3 c = Triple(a, 1, vars);
      Vector4 colour = ParseVector4Text(a.Value(5), vars);
      TKugel& sphere = NewSphere(ws, c.x, c.y, c.z, r);
      Christen(ws, sphere, a.SubjectName);
      sphere.Position = Texts(a, 1);
      sphere.Radius = a.Value(4);
      ApplyColour(sphere, colour);
      sphere.CreationMode = a.Value(6);
      complete = LinkFamily(ws, sphere, a.Value(7), a.Value(8));
      object = &sphere;
      break;
    }
    case ObjectKind::Locus:
      return;
  }
  if (!a.Visible) {
    if (TreeNode* node = ws.tree.NodeOf(object)) ws.tree.DeleteNode(node);
    object->visible = false;
    object->Mark = kMarkKeptHidden;
  }
  // A constructed object takes its current place from its parents. With a
  // parent missing it keeps the place its recorded texts give it.
  if (complete) Recompute(ws, object, "");
}

// ---- block 2: deletion ----

void DeletionBlock(Workspace& ws, const TActions& a) {
  // The first node bearing the name that stands for an object (a group node
  // never does); the plain lookup finds it but for a group's own name.
  TreeNode* named = FindTreeNode(a.SubjectName, ws.tree);
  if (named && !named->Object) {
    named = nullptr;
    for (TreeNode* node : ws.tree.AllNodes())
      if (node->Object && node->Text == a.SubjectName) {
        named = node;
        break;
      }
  }
  if (named) {
    ConfirmDelete(ws, named, /*ask=*/false);
    return;
  }
  TObject* object = FindObject(a.SubjectName, ws.document);
  // A hidden auxiliary object has no tree node.
  if (!object) return;
  for (const std::string& name : object->Parents)
    if (TObject* parent = FindObject(name, ws.document); parent && parent != object) RemoveChild(parent, object->Name);
  ws.DestroyObject(object);
}

// ---- blocks 3 and 4: macros ----

void RedoMacro(Workspace& ws) {
  TActionsList& list = ws.actions;
  const int begin = list.Cursor;
  if (begin < 0 || begin >= list.Count()) throw MacroError(kMissingMacroEnd, begin);
  TActions last = ParseAction(list.At(list.Cursor));
  ++list.Cursor;
  while (last.ActionKind != kCreateMacroEnd) {
    if (list.Cursor >= list.Count()) throw MacroError(kMissingMacroEnd, begin);
    last = ParseAction(list.At(list.Cursor));
    if (IsMacroKind(last.ActionKind) && last.ActionKind != kCreateMacroEnd)
      throw MacroError(kNestedMacro, list.Cursor);
    RedoAction(ws);
  }
  --list.Cursor;
}

void UndoMacro(Workspace& ws) {
  TActionsList& list = ws.actions;
  const int end = list.Cursor;
  if (end < 0 || end >= list.Count()) throw MacroError(kMissingMacroBegin, end);
  TActions last = ParseAction(list.At(list.Cursor));
  while (last.ActionKind != kCreateMacroBegin) {
    if (list.Cursor <= 0) throw MacroError(kMissingMacroBegin, end);
    // Undoing another macro's record here would run that macro's own loop
    // and could walk the cursor back and forth without end.
    TActions next = ParseAction(list.At(list.Cursor - 1));
    if (IsMacroKind(next.ActionKind) && next.ActionKind != kCreateMacroBegin)
      throw MacroError(kNestedMacro, list.Cursor - 1);
    UndoAction(ws);
    last = ParseAction(list.At(list.Cursor));
  }
}

// ---- block 5: change ----

// The edited object: the node at the recorded index when it still shows this
// object; otherwise (the tree was reordered by an undone deletion) the node
// of the object with the recorded name.
TObject* ChangedObject(Workspace& ws, const TActions& a, ObjectKind kind) {
  auto fits = [&](TreeNode* node) {
    return node && node->Object && node->Level() == 1 && node->Object->Type() == kind && node->Text == a.SubjectName;
  };
  TreeNode* node = ws.tree.NodeAt(a.NodeIndex);
  if (!fits(node)) {
    node = nullptr;
    for (TreeNode* candidate : ws.tree.AllNodes())
      if (fits(candidate)) {
        node = candidate;
        break;
      }
  }
  if (!node) return nullptr;
  ws.tree.SetText(node, a.SubjectName);
  return node->Object;
}

void ChangeBlock(Workspace& ws, const TActions& a) {
  std::optional<ObjectKind> kind = KindFromWord(a.ObjectKind);
  if (!kind || *kind == ObjectKind::Locus) return;
  TObject* object = ChangedObject(ws, a, *kind);
  if (!object) return;
  TVarsArray& vars = ws.vars;
  switch (*kind) {
    case ObjectKind::Point: {
      auto& point = static_cast<TPunkt&>(*object);
      Vector3 p = Triple(a, 4, vars);
      Vector4 colour = ParseVector4Text(a.Value(8), vars);
      SetKugel(ws, point, MathToScene(p), kPointRadius);
      if (point.Label) point.Label->text.text = a.SubjectName;
      point.Position = Texts(a, 4);
      ApplyColour(point, colour);
      break;
    }
    case ObjectKind::Segment: {
      auto& segment = static_cast<TStrecke&>(*object);
      Vector3 s = Triple(a, 7, vars), e = Triple(a, 10, vars);
      Vector4 colour = ParseVector4Text(a.Value(14), vars);
      SetStrecke(ws, segment, MathToScene(s), MathToScene(e));
      segment.Punkt1 = Texts(a, 7);
      segment.Punkt2 = Texts(a, 10);
      ApplyColour(segment, colour);
      break;
    }
    case ObjectKind::Line: {
      auto& line = static_cast<TGerade&>(*object);
      Vector3 p = Triple(a, 7, vars), r = Triple(a, 10, vars);
      Vector4 colour = ParseVector4Text(a.Value(14), vars);
      SetGerade(ws, line, MathToScene(p), MathToScene(r));
      line.Aufpunkt = Texts(a, 7);
      line.Richtung = Texts(a, 10);
      ApplyColour(line, colour);
      break;
    }
    case ObjectKind::Plane: {
      auto& plane = static_cast<TEbene&>(*object);
      float d = EvaluateExpression(a.Value(8), vars);
      Vector3 n = Triple(a, 5, vars);
      Vector4 colour = ParseVector4Text(a.Value(10), vars);
      SetEbene(ws, plane, MathToScene(PlanePoint(n, d)), MathToScene(n));
      plane.Normale = Texts(a, 5);
      if (std::optional<Texts3> point = PointOfConstant(a.Value(8), n, d, vars))
        plane.Aufpunkt = *point;
      else
        plane.Aufpunkt = PlanePointTexts(a.Value(5), a.Value(6), a.Value(7), a.Value(8), vars);
      plane.Konstante = a.Value(8);
      ApplyColour(plane, colour);
      break;
    }
    case ObjectKind::Circle: {
      auto& circle = static_cast<TKreis&>(*object);
      Vector3 c = Triple(a, 8, vars);
      float r = EvaluateExpression(a.Value(14), vars);
      Vector3 n = Triple(a, 11, vars);
      Vector4 colour = ParseVector4Text(a.Value(16), vars);
      SetKreis(ws, circle, MathToScene(c), r, MathToScene(n));
      circle.Position = Texts(a, 8);
      circle.Direction = Texts(a, 11);
      circle.Radius = a.Value(14);
      ApplyColour(circle, colour);
      break;
    }
    case ObjectKind::Sphere: {
      auto& sphere = static_cast<TKugel&>(*object);
      float r = EvaluateExpression(a.Value(8), vars);
      Vector3 c = Triple(a, 5, vars);
      Vector4 colour = ParseVector4Text(a.Value(10), vars);
      SetKugel(ws, sphere, MathToScene(c), r);
      sphere.Position = Texts(a, 5);
      sphere.Radius = a.Value(8);
      ApplyColour(sphere, colour);
      break;
    }
    case ObjectKind::Locus:
      return;
  }
  RecomputeChildren(ws, object, "");
  ws.Describe(*object);
}

// ---- block 6: rename ----

void RenameBlock(Workspace& ws, const TActions& a) {
  const std::string& oldName = a.Value(1);
  const std::string& newName = a.Value(2);
  // Only an object's own node counts: group and marker nodes are never renamed.
  TObject* object = FindObject(oldName, ws.document);
  TreeNode* node = object ? ws.tree.NodeOf(object) : nullptr;
  if (!node || node->Text != oldName) return;
  ws.tree.SetText(node, newName);
  Rename(object, newName, ws.document);
}

// ---- inversion ----

void SwapBlocks(TActions& a, int first, int second, int length) {
  for (int i = 0; i < length; ++i) std::swap(a.Value(first + i), a.Value(second + i));
}

}  // namespace

void ExecuteAction(Workspace& ws, const TActions& action) {
  const std::string& kind = action.ActionKind;
  if (StartsWith(kind, kCreate)) CreationBlock(ws, action);
  if (StartsWith(kind, kDelete)) DeletionBlock(ws, action);
  if (kind == kCreateMacroBegin) RedoMacro(ws);
  if (kind == kDeleteMacroBegin) UndoMacro(ws);
  if (kind == kChangeObject) ChangeBlock(ws, action);
  if (kind == kChangeName) RenameBlock(ws, action);
}

TActions InvertAction(const TActions& action) {
  TActions inverse = action;
  const std::string& kind = action.ActionKind;
  if (kind == kCreate) inverse.ActionKind = kDelete;
  else if (kind == kDelete) inverse.ActionKind = kCreate;
  else if (kind == kCreateMacroBegin) inverse.ActionKind = kDeleteMacroEnd;
  else if (kind == kCreateMacroEnd) inverse.ActionKind = kDeleteMacroBegin;
  else if (kind == kDeleteMacroEnd) inverse.ActionKind = kCreateMacroBegin;
  else if (kind == kDeleteMacroBegin) inverse.ActionKind = kCreateMacroEnd;
  else if (kind == kChangeName) std::swap(inverse.Value(1), inverse.Value(2));
  else if (kind == kChangeObject) {
    const std::string& o = action.ObjectKind;
    if (o == "Punkt") {
      SwapBlocks(inverse, 1, 4, 3);
      SwapBlocks(inverse, 7, 8, 1);
    } else if (o == "Strecke" || o == "Gerade") {
      SwapBlocks(inverse, 1, 7, 6);
      SwapBlocks(inverse, 13, 14, 1);
    } else if (o == "Ebene" || o == "Kugel") {
      SwapBlocks(inverse, 1, 5, 4);
      SwapBlocks(inverse, 9, 10, 1);
    } else if (o == "Kreis") {
      SwapBlocks(inverse, 1, 8, 7);
      SwapBlocks(inverse, 15, 16, 1);
    }
  }
  return inverse;
}

namespace {

// What a record is about, for messages: "Create Punkt P1", "ChangeName A".
std::string RecordTitle(const std::string& entry) {
  TActions a;
  try {
    a = ParseAction(entry);
  } catch (const GeomiraError&) {
    return "";
  }
  std::string title = a.ActionKind;
  if (!a.ObjectKind.empty()) title += " " + a.ObjectKind;
  const std::string& name = a.ActionKind == kChangeName ? a.Value(1) : a.SubjectName;
  if (!name.empty()) title += " " + name;
  return title.size() > 60 ? title.substr(0, 60) + "…" : title;
}

// Puts the list back to `cursor` after a step failed half-way (a macro whose
// later record fails): the records already run are run back. A failure on
// the way back is left alone; the first error is the one to report.
void Rewind(Workspace& ws, int cursor) {
  TActionsList& list = ws.actions;
  for (int guard = 0; guard < 2 * list.Count() + 2 && list.Cursor != cursor; ++guard) {
    const int before = list.Cursor;
    try {
      if (list.Cursor < cursor)
        RedoAction(ws);
      else
        UndoAction(ws);
    } catch (const GeomiraError&) {
      list.Cursor = before < cursor ? before + 1 : before - 1;
    }
    if (list.Cursor == before) break;
  }
  list.Cursor = std::clamp(cursor, 0, list.Count());
}

}  // namespace

void UndoAction(Workspace& ws) {
  TActionsList& list = ws.actions;
  // A recomputation may have recorded behind the cursor's back; never step
  // from beyond the end.
  list.Cursor = std::clamp(list.Cursor, 0, list.Count());
  if (list.Cursor == 0) return;
  const int start = list.Cursor;
  --list.Cursor;
  ++list.Changes;
  try {
    ExecuteAction(ws, InvertAction(ParseAction(list.At(list.Cursor))));
  } catch (const MacroError&) {
    Rewind(ws, start);
    throw;
  } catch (const GeomiraError& error) {
    // A record that cannot be undone stays applied, so that redo and a
    // later undo still meet the document it belongs to.
    const std::string title = RecordTitle(list.At(start - 1));
    Rewind(ws, start);
    throw GeomiraError("Der Schritt \xE2\x80\x9E" + title +
                       "\xE2\x80\x9C kann nicht rückgängig gemacht werden: " + error.what());
  }
}

void RedoAction(Workspace& ws) {
  TActionsList& list = ws.actions;
  list.Cursor = std::clamp(list.Cursor, 0, list.Count());
  if (list.Cursor == list.Count()) return;
  const int start = list.Cursor;
  // Counted before it runs: a failing record may have changed the document half-way.
  ++list.Changes;
  try {
    ExecuteAction(ws, ParseAction(list.At(list.Cursor)));
  } catch (const GeomiraError&) {
    // A macro whose later record fails is run back to its start.
    if (list.Cursor != start) Rewind(ws, start);
    throw;
  }
  // The record's recomputation may have recorded a point pair, which drops
  // the redo tail (this record included): stay within the list.
  list.Cursor = std::min(list.Cursor + 1, list.Count());
}

void UndoAll(Workspace& ws) {
  const int times = ws.actions.Cursor;
  for (int i = 0; i < times; ++i) UndoAction(ws);
}

void RedoAll(Workspace& ws) {
  const int times = ws.actions.Count() - ws.actions.Cursor;
  WorkReport work(ws.frontend, "Konstruktionsverlauf wird ausgeführt", times);
  for (int i = 0; i < times; ++i) {
    RedoAction(ws);
    work.Progress(i + 1);
  }
}

EditMenuEnabling EditMenuState(const TActionsList& list) {
  return {list.Cursor != 0, list.Cursor != list.Count()};
}

}  // namespace geomira
