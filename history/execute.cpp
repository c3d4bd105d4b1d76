#include "history/execute.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <utility>

#include "construct/deletion.h"
#include "construct/locus.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "expr/simplifier.h"
#include "model/document.h"
#include "model/kinds.h"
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

// The record's texts from Value(first) on, evaluated in the kind's order.
RecordValues Evaluated(const KindTraits& kind, const std::vector<std::string>& texts, TVarsArray& vars) {
  RecordValues values(texts.size());
  for (int i : kind.recordEvaluation)
    values[static_cast<std::size_t>(i)] = EvaluateExpression(texts[static_cast<std::size_t>(i)], vars);
  return values;
}

// Value(first) ... Value(first + count - 1).
std::vector<std::string> ValueTexts(const TActions& a, int first, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(a.Value(first + i));
  return texts;
}

// Front and back of the material; a point's label too.
void ApplyColour(Workspace& ws, TObject& object, Vector4 colour) {
  object.Front = colour;
  object.Back = colour;
  if (auto* point = AsPoint(&object)) {
    point->LabelFront = colour;
    point->LabelBack = colour;
  }
  ws.document().Changed(object, Change::Paint);
}

// Fills Parents and Children from the record's name lists and links the
// object into its parents' Children. A parent name that names no object (the
// parent was deleted, for example when a deletion recorded parent first is
// undone one record at a time) keeps its position as an empty entry but
// links nothing: the object must not point at a missing or a later,
// unrelated object of that name. When undo brings the object back, such a
// slot waits for the undo that brings that parent back (`awaitParents`).
// Returns whether every named parent exists.
bool LinkFamily(Workspace& ws, TObject& object, const std::string& parents, const std::string& children,
                bool awaitParents) {
  std::vector<std::string> names;
  SplitNameList(parents, names);
  std::vector<TObject*> found;
  bool complete = true;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string& name = names[i];
    if (name.empty()) continue;
    if (TObject* parent = FindObject(name, ws.document())) {
      found.push_back(parent);
    } else {
      if (awaitParents) ws.actions().PendingParents[name].push_back({&object, object.Name, i});
      name.clear();
      complete = false;
    }
  }
  object.Parents = names;
  SplitNameList(children, object.Children);
  for (TObject* parent : found) AddChild(parent, object.Name);
  return complete;
}

// The object just brought back by undo is the parent some restored children
// wait for: they are linked to it and, once no parent is missing any more,
// follow their parents again.
void AdoptWaitingChildren(Workspace& ws, TObject& parent) {
  auto& pending = ws.actions().PendingParents;
  auto entry = pending.find(parent.Name);
  if (entry == pending.end()) return;
  const std::vector<PendingParent> waiting = std::move(entry->second);
  pending.erase(entry);
  std::unordered_set<const TObject*> stillWaiting;
  for (const auto& [name, children] : pending)
    for (const PendingParent& other : children) stillWaiting.insert(other.child);
  for (const PendingParent& link : waiting) {
    // The child may have gone again (redo) since it began to wait.
    auto* child = const_cast<TObject*>(link.child);
    if (!ws.document().Contains(child) || child->Name != link.childName || link.slot >= child->Parents.size() ||
        !child->Parents[link.slot].empty())
      continue;
    child->Parents[link.slot] = parent.Name;
    AddChild(&parent, child->Name);
    if (!stillWaiting.count(child)) Recompute(ws, child, "");
  }
}

// Gives a freshly made object its recorded name (node text, Name, label).
void Christen(Workspace& ws, TObject& object, const std::string& name) {
  if (TreeNode* node = ws.tree().NodeOf(&object)) ws.tree().SetText(node, name);
  object.SetLabel(name);
  ws.document().SetName(object, name);
}

// ---- block 1: creation ----

void LocusBlock(Workspace& ws, const TActions& a) {
  Vector4 colour = ParseVector4Text(a.Value(6), ws.vars());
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
  TPunkt* traced = FindPoint(a.Value(1), ws.document());
  if (!traced) return;
  if (!FindParameter(a.Value(2), ws.vars()))
    throw GeomiraError(refused + "Der Parameter \"" + a.Value(2) + "\" existiert nicht.");
  TOrtsLinie& locus =
      CreateLocus(ws, a.SubjectName, colour, *traced, a.Value(2), endValue, startValue, steps, /*record=*/false);
  if (!a.Visible) {
    if (TreeNode* node = ws.tree().NodeOf(&locus)) ws.tree().DeleteNode(node);
    locus.Visible = false;
    ws.document().Changed(locus, Change::Show);
    locus.Mark = kMarkKeptHidden;
  }
}

void CreationBlock(Workspace& ws, const TActions& a, bool undoingDeletion) {
  std::optional<ObjectKind> kind = KindFromWord(a.ObjectKind);
  if (!kind) return;
  if (*kind == ObjectKind::Locus) {
    LocusBlock(ws, a);
    return;
  }
  TVarsArray& vars = ws.vars();
  const KindTraits& traits = Traits(*kind);
  const int count = TextCount(*kind, TextUse::Record);
  // Everything is read before anything is made, so a record that fails to
  // evaluate leaves no half-made object behind.
  const std::vector<std::string> texts = ValueTexts(a, 1, count);
  const RecordValues values = Evaluated(traits, texts, vars);
  Vector4 colour = ParseVector4Text(a.Value(count + 1), vars);
  TObject* object = &traits.create(ws, values);
  Christen(ws, *object, a.SubjectName);
  SetTexts(*object, TextUse::Record, texts);
  if (traits.completeRecordTexts) traits.completeRecordTexts(*object, values, vars);
  ApplyColour(ws, *object, colour);
  object->CreationMode = a.Value(count + 2);
  const bool complete = LinkFamily(ws, *object, a.Value(count + 3), a.Value(count + 4), undoingDeletion);
  if (!a.Visible) {
    if (TreeNode* node = ws.tree().NodeOf(object)) ws.tree().DeleteNode(node);
    object->Visible = false;
    ws.document().Changed(*object, Change::Show);
    object->Mark = kMarkKeptHidden;
  }
  // A constructed object takes its current place from its parents. With a
  // parent missing it keeps the place its recorded texts give it.
  if (complete) object = Recompute(ws, object, "");
  if (undoingDeletion && object) AdoptWaitingChildren(ws, *object);
}

// ---- block 2: deletion ----

// The first node in tree order with this text that passes the test.
template <class Test>
TreeNode* FirstNode(const ObjectTree& tree, const std::string& text, Test test) {
  TreeNode* first = nullptr;
  int firstIndex = 0;
  for (TreeNode* node : tree.NodesWithText(text))
    if (test(node))
      if (const int index = tree.AbsoluteIndex(node); !first || index < firstIndex) {
        first = node;
        firstIndex = index;
      }
  return first;
}

void DeletionBlock(Workspace& ws, const TActions& a) {
  // The first node bearing the name that stands for an object (a group node
  // never does); the plain lookup finds it but for a group's own name.
  TreeNode* named = FirstNode(ws.tree(), a.SubjectName, [](const TreeNode* node) { return node->Object != nullptr; });
  if (named) {
    ConfirmDelete(ws, named, /*ask=*/false);
    return;
  }
  TObject* object = FindObject(a.SubjectName, ws.document());
  // A hidden auxiliary object has no tree node.
  if (!object) return;
  for (const std::string& name : object->Parents)
    if (TObject* parent = FindObject(name, ws.document()); parent && parent != object) RemoveChild(parent, object->Name);
  ws.DestroyObject(object);
}

// ---- blocks 3 and 4: macros ----

// How a record is being run: on its own (ExecuteAction) or as a step of
// redo or undo.
enum class Context { Plain, Redo, Undo };

// One step of undo or redo; `inMacro` for the records of a macro being run.
void Step(Workspace& ws, bool undo, bool inMacro);

// From the macro's first record (at the cursor) through the record of kind
// `endKind`, each redone; the cursor ends on that last record, so that the
// step running the first record leaves it just behind the macro.
void RedoMacro(Workspace& ws, const char* endKind, const char* missingEnd) {
  TActionsList& list = ws.actions();
  const int begin = list.Cursor;
  if (begin < 0 || begin >= list.Count()) throw MacroError(missingEnd, begin);
  TActions last = ParseAction(list.At(list.Cursor));
  ++list.Cursor;
  while (last.ActionKind != endKind) {
    if (list.Cursor >= list.Count()) throw MacroError(missingEnd, begin);
    last = ParseAction(list.At(list.Cursor));
    if (IsMacroKind(last.ActionKind) && last.ActionKind != endKind) throw MacroError(kNestedMacro, list.Cursor);
    Step(ws, /*undo=*/false, /*inMacro=*/true);
  }
  --list.Cursor;
}

// From the macro's last record (at the cursor, already undone) back through
// the record of kind `beginKind`, each undone.
void UndoMacro(Workspace& ws, const char* beginKind, const char* missingBegin) {
  TActionsList& list = ws.actions();
  const int end = list.Cursor;
  if (end < 0 || end >= list.Count()) throw MacroError(missingBegin, end);
  TActions last = ParseAction(list.At(list.Cursor));
  while (last.ActionKind != beginKind) {
    if (list.Cursor <= 0) throw MacroError(missingBegin, end);
    // Undoing another macro's record here would run that macro's own loop
    // and could walk the cursor back and forth without end.
    TActions next = ParseAction(list.At(list.Cursor - 1));
    if (IsMacroKind(next.ActionKind) && next.ActionKind != beginKind) throw MacroError(kNestedMacro, list.Cursor - 1);
    Step(ws, /*undo=*/true, /*inMacro=*/true);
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
  TreeNode* node = ws.tree().NodeAt(a.NodeIndex);
  if (!fits(node)) node = FirstNode(ws.tree(), a.SubjectName, fits);
  if (!node) return nullptr;
  ws.tree().SetText(node, a.SubjectName);
  return node->Object;
}

void ChangeBlock(Workspace& ws, const TActions& a) {
  std::optional<ObjectKind> kind = KindFromWord(a.ObjectKind);
  // A kind without record texts (loci) has no change form.
  if (!kind || TextCount(*kind, TextUse::Record) == 0) return;
  TObject* object = ChangedObject(ws, a, *kind);
  if (!object) return;
  TVarsArray& vars = ws.vars();
  const KindTraits& traits = Traits(*kind);
  // Old texts first, then the new ones, then the old and the new colour.
  const int count = TextCount(*kind, TextUse::Record);
  const std::vector<std::string> texts = ValueTexts(a, count + 1, count);
  const RecordValues values = Evaluated(traits, texts, vars);
  Vector4 colour = ParseVector4Text(a.Value(2 * count + 2), vars);
  traits.place(ws, *object, values);
  object->SetLabel(a.SubjectName);
  SetTexts(*object, TextUse::Record, texts);
  if (traits.completeRecordTexts) traits.completeRecordTexts(*object, values, vars);
  ApplyColour(ws, *object, colour);
  RecomputeChildren(ws, object, "");
  ws.Describe(*object);
}

// ---- block 6: rename ----

void RenameBlock(Workspace& ws, const TActions& a) {
  const std::string& oldName = a.Value(1);
  const std::string& newName = a.Value(2);
  // Only an object's own node counts: group and marker nodes are never renamed.
  TObject* object = FindObject(oldName, ws.document());
  TreeNode* node = object ? ws.tree().NodeOf(object) : nullptr;
  if (!node || node->Text != oldName) return;
  ws.tree().SetText(node, newName);
  Rename(object, newName, ws.document());
}

// ---- inversion ----

void SwapBlocks(TActions& a, int first, int second, int length) {
  for (int i = 0; i < length; ++i) std::swap(a.Value(first + i), a.Value(second + i));
}

}  // namespace

namespace {

// `action` is the record as it runs (for undo, the inverse). A creation
// macro runs from its "Create Macro Begin" to its "Create Macro End"; a
// deletion macro is recorded from a "Delete Macro End" to a "Delete Macro
// Begin", so that every meaning these kinds had before stays: its first
// record runs as itself only in a redo, its last one's inverse (a "Create
// Macro End") only in an undo. Inside a macro no record starts another.
void Execute(Workspace& ws, const TActions& action, Context context, bool inMacro) {
  SceneBatch drawing(ws.sync());
  const std::string& kind = action.ActionKind;
  if (StartsWith(kind, kCreate)) CreationBlock(ws, action, context == Context::Undo);
  if (StartsWith(kind, kDelete)) DeletionBlock(ws, action);
  if (!inMacro) {
    if (kind == kCreateMacroBegin) RedoMacro(ws, kCreateMacroEnd, kMissingMacroEnd);
    if (kind == kDeleteMacroBegin) UndoMacro(ws, kCreateMacroBegin, kMissingMacroBegin);
    if (context == Context::Redo && kind == kDeleteMacroEnd) RedoMacro(ws, kDeleteMacroBegin, kMissingDeletionMacroEnd);
    if (context == Context::Undo && kind == kCreateMacroEnd) UndoMacro(ws, kDeleteMacroEnd, kMissingDeletionMacroBegin);
  }
  if (kind == kChangeObject) ChangeBlock(ws, action);
  if (kind == kChangeName) RenameBlock(ws, action);
}

}  // namespace

void ExecuteAction(Workspace& ws, const TActions& action) { Execute(ws, action, Context::Plain, false); }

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
    // Old and new texts change places, and so do the two colours.
    if (std::optional<ObjectKind> objectKind = KindFromWord(action.ObjectKind)) {
      const int count = TextCount(*objectKind, TextUse::Record);
      if (count > 0) {
        SwapBlocks(inverse, 1, count + 1, count);
        SwapBlocks(inverse, 2 * count + 1, 2 * count + 2, 1);
      }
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
  TActionsList& list = ws.actions();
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

namespace {

void Step(Workspace& ws, bool undo, bool inMacro) {
  TActionsList& list = ws.actions();
  // A recomputation may have recorded behind the cursor's back; never step
  // from beyond the end.
  list.Cursor = std::clamp(list.Cursor, 0, list.Count());
  if (undo) {
    if (list.Cursor == 0) return;
    const int start = list.Cursor;
    --list.Cursor;
    ++list.Changes;
    try {
      Execute(ws, InvertAction(ParseAction(list.At(list.Cursor))), Context::Undo, inMacro);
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
    return;
  }
  if (list.Cursor == list.Count()) return;
  const int start = list.Cursor;
  // Counted before it runs: a failing record may have changed the document half-way.
  ++list.Changes;
  try {
    Execute(ws, ParseAction(list.At(list.Cursor)), Context::Redo, inMacro);
  } catch (const GeomiraError&) {
    // A macro whose later record fails is run back to its start.
    if (list.Cursor != start) Rewind(ws, start);
    throw;
  }
  // The record's recomputation may have recorded a point pair, which drops
  // the redo tail (this record included): stay within the list.
  list.Cursor = std::min(list.Cursor + 1, list.Count());
}

}  // namespace

void UndoAction(Workspace& ws) { Step(ws, /*undo=*/true, /*inMacro=*/false); }

void RedoAction(Workspace& ws) { Step(ws, /*undo=*/false, /*inMacro=*/false); }

void UndoAll(Workspace& ws) {
  const int times = ws.actions().Cursor;
  for (int i = 0; i < times; ++i) UndoAction(ws);
}

void RedoAll(Workspace& ws) {
  const int times = ws.actions().Count() - ws.actions().Cursor;
  WorkReport work(ws.frontend(), "Konstruktionsverlauf wird ausgeführt", times);
  for (int i = 0; i < times; ++i) {
    RedoAction(ws);
    work.Progress(i + 1);
  }
}

EditMenuEnabling EditMenuState(const TActionsList& list) {
  return {list.Cursor != 0, list.Cursor != list.Count()};
}

}  // namespace geomira
