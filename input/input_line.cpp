/*
 * Turns one typed line into objects, parameters or measurements in the workspace. Parse yields a
 * Statement and RunInput dispatches on its kind. Point, parametric, normal and sphere forms, and
 * the construction words given vectors or numbers, become field texts that Create checks and hands
 * to CreateObject as a dialog would. Construction words on named objects select those objects in
 * the tree and run a menu command while a MessageCounter stands in front of the frontend; the
 * records that command adds from the action list's cursor on are then renamed, grouped into one
 * undo step, or taken back. Coordinate equations are sampled numerically to decide between plane
 * and sphere, and parameter lines are evaluated on a copy of the parameter table before the real
 * one changes.
 */
#include "input/input_line.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/measure_commands.h"
#include "construct/constructions.h"
#include "construct/creation.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "history/execute.h"
#include "model/action_list.h"
#include "model/document.h"

namespace geomira::input {
namespace {

// These two texts are put around every name or text that a message quotes; Quoted is their only
// user.
const char* const kOpen = "\xE2\x80\x9E";
const char* const kClose = "\xE2\x80\x9C";

std::string Quoted(const std::string& text) {
  // Texts longer than 40 bytes are cut to their first 40 and get an appended marker, so a long
  // expression cannot swamp the message.
  std::string shown = text.size() > 40 ? text.substr(0, 40) + "\xE2\x80\xA6" : text;
  return kOpen + shown + kClose;
}

// A text and where it was typed, for the message that names it.
struct Field {
  std::string text;
  Span span;
};
using Fields = std::vector<Field>;

// ---- names and objects ----

TObject* Named(Workspace& ws, const std::string& name, Span span) {
  // Both the lookup and the error message use the name as typed, and the span makes the message
  // point at that name in the line.
  TObject* object = FindObject(name, ws.document());
  if (!object) throw InputError("Unbekanntes Objekt " + Quoted(name) + ".", span);
  return object;
}

TPunkt* NamedPoint(Workspace& ws, const std::string& name, Span span) {
  // Named has already refused unknown names, so a null from AsPoint here means the object exists
  // but has another kind.
  TPunkt* point = AsPoint(Named(ws, name, span));
  if (!point) throw InputError(Quoted(name) + " ist kein Punkt.", span);
  return point;
}

// The point's definition texts (its coordinates where it keeps none).
Texts3 PointTexts(const TPunkt& point) {
  // The typed definition texts come first, so a point given as "(a|0|1)" keeps depending on the
  // parameter a; only empty texts fall back to the current float coordinate.
  Texts3 texts = point.Position;
  const Vector3 at = point.Coords;
  const float values[3] = {at.x, at.y, at.z};
  for (int i = 0; i < 3; ++i)
    if (texts[static_cast<std::size_t>(i)].empty()) texts[static_cast<std::size_t>(i)] = NumberText(values[i]);
  return texts;
}

// The three coordinate texts of a vector sum.
std::array<Field, 3> VectorFields(Workspace& ws, const VecExpr& e) {
  // A single positive term keeps its own texts and per-coordinate spans, so errors point at the
  // exact coordinate. A sum becomes one signed, parenthesised text per coordinate, spanning the
  // whole vector. Example: A-(1|2|3) with A's texts "a","0","1" gives the first field "(a)-(1)".
  std::array<Field, 3> out;
  const bool single = e.terms.size() == 1 && !e.terms[0].negative;
  for (const VecTerm& t : e.terms) {
    Texts3 texts = t.literal ? t.texts : PointTexts(*NamedPoint(ws, t.name, t.span));
    for (std::size_t i = 0; i < 3; ++i) {
      Field& f = out[i];
      if (single) {
        f = {texts[i], t.literal ? t.textSpans[i] : t.span};
        continue;
      }
      // No sign goes before the first term unless it is negated, so "-(1|2|3)+A" starts with
      // "-(1)" and continues with "+(a)".
      if (!f.text.empty() || t.negative) f.text += t.negative ? "-" : "+";
      f.text += "(" + texts[i] + ")";
      f.span = e.span;
    }
  }
  return out;
}

void Add(Fields& fields, const std::array<Field, 3>& vector) {
  // Appends the three coordinates in x1, x2, x3 order.
  for (const Field& f : vector) fields.push_back(f);
}

// Every text evaluates to a finite number: checked on a copy of the
// parameter table, so a refused line creates no parameter either.
void CheckFields(const Workspace& ws, const Fields& fields) {
  TVarsArray copy = ws.vars();
  for (const Field& f : fields) {
    float value = 0;
    try {
      value = EvaluateExpression(f.text, copy);
    } catch (const GeomiraError& error) {
      // The evaluator's own reason is kept after the quoted field text, and the span points at
      // that field.
      throw InputError(Quoted(f.text) + ": " + error.what(), f.span);
    }
    if (!std::isfinite(value)) throw InputError(Quoted(f.text) + " ergibt keine endliche Zahl.", f.span);
  }
}

void CheckNewName(Workspace& ws, const Statement& st) {
  // Without a typed name there is nothing to check here; Create and the constructions propose one
  // later.
  if (!st.name) return;
  // A taken name is reported before any other name problem, so a clash is always the first
  // message.
  if (ObjectExists(*st.name, ws.document()))
    throw InputError("Ein Objekt mit dem Namen " + Quoted(*st.name) + " existiert bereits.", st.nameSpan);
  if (std::string problem = NameProblem(*st.name); !problem.empty()) throw InputError(problem, st.nameSpan);
}

// ---- creation through the dialogs' "Zeichnen" ----

InputOutcome Create(Workspace& ws, const Statement& st, const Fields& fields, ObjectKind kind,
                    LineMode lineMode = LineMode::PunktVektor, PlaneMode planeMode = PlaneMode::Koordinatengleichung) {
  // The name is checked before the fields, and both checks come before anything is created, so a
  // refused line leaves the document unchanged.
  CheckNewName(ws, st);
  CheckFields(ws, fields);
  CreationInput in;
  in.kind = kind;
  in.lineMode = lineMode;
  in.planeMode = planeMode;
  in.name = st.name ? *st.name : ProposeName(kind, ws.document());
  for (const Field& f : fields) in.fields.push_back(f.text);
  in.colour = ProposeColour(ws);
  CreationResult result = CreateObject(ws, in);
  InputOutcome outcome;
  // Any creation status other than Created yields done false with no names and no exception;
  // CreateObject handles that case itself.
  outcome.done = result.status == CreationStatus::Created;
  if (outcome.done) outcome.made.push_back(in.name);
  return outcome;
}

// ---- constructions through the menu commands ----

// Counts the messages the core shows while it lives.
class MessageCounter : public ForwardingFrontend {
 public:
  // Installs itself as the workspace's frontend and restores the previous one on destruction, so
  // only messages shown during its lifetime are counted. Copying is deleted because each copy
  // would restore the frontend again.
  explicit MessageCounter(Workspace& ws) : ForwardingFrontend(ws.frontend()), ws_(ws) { ws.SetFrontend(this); }
  ~MessageCounter() override { ws_.SetFrontend(Inner()); }
  MessageCounter(const MessageCounter&) = delete;
  MessageCounter& operator=(const MessageCounter&) = delete;
  void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override {
    ++count;
    // The message still reaches the user after it has been counted.
    ForwardingFrontend::ShowMessage(kind, caption, text);
  }
  int count = 0;

 private:
  Workspace& ws_;
};

void Select(Workspace& ws, const std::vector<TObject*>& objects, Span span) {
  // All nodes are resolved before the selection is cleared, so an object missing from the tree
  // throws while the old selection is still in place.
  std::vector<TreeNode*> nodes;
  for (TObject* object : objects) {
    TreeNode* node = ws.tree().NodeOf(object);
    if (!node) throw InputError(Quoted(object->Name) + " steht nicht im Objektbaum.", span);
    nodes.push_back(node);
  }
  ws.tree().ClearSelection();
  for (TreeNode* node : nodes) ws.tree().AddToSelection(node);
}

void SetRecordKind(TActionsList& list, int index, const std::string& kind) {
  std::string& text = list.Strings[static_cast<std::size_t>(index)];
  const std::size_t bar = text.find('|');
  // Replaces the record's first '|'-separated field, or the whole text if it has no '|'. Example:
  // "Create|..." becomes "Create Macro Begin|...".
  text.replace(0, bar == std::string::npos ? text.size() : bar, kind);
}

// The record's SubjectName field (the fifth).
void SetRecordName(TActionsList& list, int index, const std::string& name) {
  std::string& text = list.Strings[static_cast<std::size_t>(index)];
  std::size_t at = 0;
  // Skips four separators to reach the fifth field. A record with fewer than four '|' is left
  // unchanged, and a last field without a trailing '|' is replaced up to the end of the text.
  for (int field = 0; field < 4; ++field) {
    at = text.find('|', at);
    if (at == std::string::npos) return;
    ++at;
  }
  std::size_t end = text.find('|', at);
  text.replace(at, end == std::string::npos ? std::string::npos : end - at, name);
}

// Takes back what a construction recorded from `from` on (a later step failed).
void TakeBack(Workspace& ws, int from) {
  TActionsList& list = ws.actions();
  while (list.Cursor > from) UndoAction(ws);
  list.Strings.resize(static_cast<std::size_t>(std::max(from, 0)));
  list.Cursor = std::min(list.Cursor, list.Count());
  // Counts as a change of the action list even though the net effect may be nothing.
  ++list.Changes;
}

// Members are initialised in declaration order: `from` takes the cursor before any command runs,
// and the counter is active for the construction's whole lifetime, so Nothing sees every message
// the menu commands show.
struct Construction {
  Workspace& ws;
  const Statement& st;
  int from;
  MessageCounter counter{ws};

  Construction(Workspace& w, const Statement& s) : ws(w), st(s), from(w.actions().Cursor) {}

  void Run(const std::vector<TObject*>& selection, void (*command)(Workspace&)) {
    // The menu commands act on the tree selection, so the objects must be selected before the
    // command runs.
    Select(ws, selection, st.whole);
    command(ws);
  }
  // The number of records the commands added since the construction began; undone records are not
  // counted.
  int Made() const { return ws.actions().Cursor - from; }

  // The visible objects the records made, in order.
  std::vector<TObject*> Results() const {
    std::vector<TObject*> objects;
    // Reads back from the records and not from the document: invisible records are skipped, and a
    // subject name no longer found is dropped.
    for (int i = from; i < ws.actions().Cursor; ++i) {
      TActions a = ParseAction(ws.actions().Strings[static_cast<std::size_t>(i)]);
      if (!a.Visible) continue;
      if (TObject* o = FindObject(a.SubjectName, ws.document())) objects.push_back(o);
    }
    return objects;
  }

  // Names the results as typed (several: name1, name2, ...), writes the names
  // into their records and makes the records one undo step.
  InputOutcome Finish(std::vector<TObject*> results) {
    InputOutcome outcome;
    TActionsList& list = ws.actions();
    // With several results, the first gets name1 and so on. A name already taken is skipped and
    // keeps the name the command gave it. The tree text, the object and every record naming the
    // old subject are all updated, so undo and redo refer to the new name.
    if (st.name && !results.empty()) {
      for (std::size_t k = 0; k < results.size(); ++k) {
        std::string name = results.size() == 1 ? *st.name : *st.name + std::to_string(k + 1);
        if (ObjectExists(name, ws.document())) continue;
        TObject* object = results[k];
        const std::string old = object->Name;
        if (TreeNode* node = ws.tree().NodeOf(object)) ws.tree().SetText(node, name);
        Rename(object, name, ws.document());
        for (int i = from; i < list.Cursor; ++i)
          if (ParseAction(list.Strings[static_cast<std::size_t>(i)]).SubjectName == old) SetRecordName(list, i, name);
      }
    }
    const int count = Made();
    // Two or more records become one undo step: the first is marked Begin, the last End, and any
    // in between Create. Example: three records from 5 on give 5 Begin, 6 Create, 7 End.
    if (count >= 2) {
      SetRecordKind(list, from, "Create Macro Begin");
      for (int i = from + 1; i < list.Cursor - 1; ++i) SetRecordKind(list, i, "Create");
      SetRecordKind(list, list.Cursor - 1, "Create Macro End");
    }
    outcome.done = count > 0;
    // Results is read after the renaming, so the reported names are the final ones.
    for (TObject* o : Results()) outcome.made.push_back(o->Name);
    return outcome;
  }

  // Nothing recorded: the core said why, or the result has no object kind.
  InputOutcome Nothing(const std::string& reason) {
    // If the core showed a message, that message explains the failure and no second one is raised.
    // An empty reason returns an empty outcome silently.
    if (counter.count == 0 && !reason.empty()) throw InputError(reason, st.whole);
    return {};
  }
};

bool IsLineLike(const TObject* o) {
  // Null-safe, so it can take any object pointer.
  return o && (o->Type() == ObjectKind::Line || o->Type() == ObjectKind::Segment);
}

// ---- the construction words ----

std::vector<TObject*> ObjectArguments(Workspace& ws, const Statement& st) {
  std::vector<TObject*> objects;
  for (const Argument& arg : st.arguments) {
    // Every argument of a menu construction must be a plain name. An argument without text is
    // quoted with a placeholder.
    if (arg.kind != Argument::Name)
      throw InputError(st.word + " erwartet Namen von Objekten, nicht " + Quoted(arg.text.empty() ? "(…)" : arg.text) +
                           ".",
                       arg.span);
    objects.push_back(Named(ws, arg.text, arg.span));
  }
  return objects;
}

void Count(const Statement& st, std::size_t min, std::size_t max, const std::string& usage) {
  // Both bounds are inclusive.
  if (st.arguments.size() < min || st.arguments.size() > max)
    throw InputError(st.word + " braucht " + usage + ", z. B. " + Quoted(st.word + "(" + "…" + ")") + ".", st.whole);
}

void Expect(bool ok, const Argument& arg, const std::string& what) {
  if (!ok) throw InputError(Quoted(arg.text) + " ist " + what + ".", arg.span);
}

std::array<Field, 3> VectorArgument(Workspace& ws, const Argument& arg, const std::string& what) {
  // A name counts as a vector here: its one-term VecExpr is resolved to the point's texts by
  // VectorFields.
  if (arg.kind == Argument::Scalar) throw InputError(what + " wird als Vektor „(a|b|c)“ oder Punkt erwartet.", arg.span);
  return VectorFields(ws, arg.vector);
}

Field ScalarArgument(const Argument& arg, const std::string& what) {
  // A name passes as a number, and its text is evaluated later as an expression.
  if (arg.kind == Argument::Vector) throw InputError(what + " ist eine Zahl, kein Vektor.", arg.span);
  return {arg.text, arg.span};
}

bool AllNames(const Statement& st) {
  // With no arguments this is true.
  return std::all_of(st.arguments.begin(), st.arguments.end(), [](const Argument& a) { return a.kind == Argument::Name; });
}

// The points' trace points with the coordinate planes x3 = 0, x2 = 0, x1 = 0,
// made as points of the line's texts.
InputOutcome TracePoints(Workspace& ws, const Statement& st, TObject& object) {
  // Only objects that AsLine accepts are allowed here. The name check comes before any point is
  // created.
  const TGerade* line = AsLine(&object);
  if (!line) throw InputError(Quoted(object.Name) + " ist keine Gerade.", st.arguments[0].span);
  CheckNewName(ws, st);
  const Vector3 u = line->DirVector;
  const float du[3] = {u.x, u.y, u.z};
  const int from = ws.actions().Cursor;
  InputOutcome outcome;
  int k = 0;
  std::vector<Vector3> found;
  // The order is x3 = 0, then x2 = 0, then x1 = 0. A zero direction component means the line runs
  // parallel to that plane, so there is no point for it.
  for (int axis : {2, 1, 0}) {
    if (du[axis] == 0) continue;
    // A line through an axis meets two coordinate planes in one point.
    const float t = -line->BasePoint[axis] / du[axis];
    const Vector3 p{line->BasePoint.x + t * u.x, line->BasePoint.y + t * u.y, line->BasePoint.z + t * u.z};
    // Points within 1e-6 of an earlier one are dropped, for example where the line passes through
    // an axis or the origin.
    if (std::any_of(found.begin(), found.end(), [&](Vector3 q) { return Length(q - p) < 1e-6f; })) continue;
    found.push_back(p);
    const std::size_t a = static_cast<std::size_t>(axis);
    Statement point;
    // The counter only advances for points that are kept. A taken typed name falls back to a
    // proposed one instead of failing.
    point.name = st.name ? *st.name + std::to_string(++k) : ProposeName(ObjectKind::Point, ws.document());
    if (ObjectExists(*point.name, ws.document())) point.name = ProposeName(ObjectKind::Point, ws.document());
    Fields fields;
    for (std::size_t i = 0; i < 3; ++i) {
      // Each coordinate is built from the line's definition texts, not from the float point: P_i -
      // P_a/R_a*R_i, with the solved axis set to "0". The point therefore follows the line when
      // parameters change.
      std::string text = i == a ? "0"
                                 : "(" + line->Aufpunkt[i] + ")-(" + line->Aufpunkt[a] + ")/(" + line->Richtung[a] +
                                       ")*(" + line->Richtung[i] + ")";
      fields.push_back({DefinitionText(text, ws.vars()), st.whole});
    }
    InputOutcome one = Create(ws, point, fields, ObjectKind::Point);
    // One failed point takes back the points made before it, so the call ends with nothing
    // created.
    if (!one.done) {
      TakeBack(ws, from);
      return {};
    }
    outcome.made.push_back(one.made.front());
  }
  TActionsList& list = ws.actions();
  // The same grouping as in Construction::Finish, applied to the records of the points this call
  // created.
  if (list.Cursor - from >= 2) {
    SetRecordKind(list, from, "Create Macro Begin");
    for (int i = from + 1; i < list.Cursor - 1; ++i) SetRecordKind(list, i, "Create");
    SetRecordKind(list, list.Cursor - 1, "Create Macro End");
  }
  outcome.done = !outcome.made.empty();
  return outcome;
}

InputOutcome RunCall(Workspace& ws, const Statement& st) {
  // Forms built from vectors or numbers go straight through Create, before ObjectArguments would
  // demand plain names. Everything after that point is a menu construction on existing objects.
  const std::string& w = st.word;
  const auto& args = st.arguments;
  if (w == "Kugel") {
    Count(st, 2, 2, "Mittelpunkt und Radius");
    Fields fields;
    Add(fields, VectorArgument(ws, args[0], "Der Mittelpunkt"));
    fields.push_back(ScalarArgument(args[1], "Der Radius"));
    return Create(ws, st, fields, ObjectKind::Sphere);
  }
  if (w == "Kreis") {
    Count(st, 3, 3, "Mittelpunkt, Normalenvektor und Radius");
    Fields fields;
    Add(fields, VectorArgument(ws, args[0], "Der Mittelpunkt"));
    Add(fields, VectorArgument(ws, args[1], "Der Normalenvektor"));
    fields.push_back(ScalarArgument(args[2], "Der Radius"));
    return Create(ws, st, fields, ObjectKind::Circle);
  }
  // Lines and segments whose arguments are all names fall through to the menu commands further
  // down.
  if ((w == "Gerade" || w == "Strecke") && !AllNames(st)) {
    Count(st, 2, 2, "zwei Punkte");
    Fields fields;
    Add(fields, VectorArgument(ws, args[0], "Der erste Punkt"));
    Add(fields, VectorArgument(ws, args[1], "Der zweite Punkt"));
    return w == "Gerade" ? Create(ws, st, fields, ObjectKind::Line, LineMode::PunktPunkt)
                         : Create(ws, st, fields, ObjectKind::Segment);
  }
  // Three points become a plane in parameter form: base p with directions q-p and r-p as texts.
  // Example: p "1" and q "4" give the direction text "(4)-(1)".
  if (w == "Ebene" && args.size() == 3 && !AllNames(st)) {
    std::array<Field, 3> p = VectorArgument(ws, args[0], "Der erste Punkt");
    std::array<Field, 3> q = VectorArgument(ws, args[1], "Der zweite Punkt");
    std::array<Field, 3> r = VectorArgument(ws, args[2], "Der dritte Punkt");
    Fields fields;
    Add(fields, p);
    for (const auto* other : {&q, &r})
      for (std::size_t i = 0; i < 3; ++i)
        fields.push_back({"(" + (*other)[i].text + ")-(" + p[i].text + ")", (*other)[i].span});
    return Create(ws, st, fields, ObjectKind::Plane, LineMode::PunktVektor, PlaneMode::Parameterform);
  }

  // The menu's constructions on objects.
  const std::vector<TObject*> objects = ObjectArguments(ws, st);
  // Checks that argument i is a point, pointing at it if not, and returns the object.
  auto point = [&](std::size_t i) {
    Expect(AsPoint(objects[i]) != nullptr, args[i], "kein Punkt");
    return objects[i];
  };
  // Measuring records no object, so it uses no Construction and takes no name; done is reported at
  // once.
  if (w == "Abstand" || w == "Winkel") {
    Count(st, 2, 2, "zwei Objekte");
    for (std::size_t i = 0; i < 2; ++i)
      Expect(objects[i]->Type() != ObjectKind::Locus, args[i], "eine Ortslinie; sie hat keinen " + w);
    if (st.name) throw InputError(w + " ergibt eine Zahl, kein Objekt, und bekommt keinen Namen.", st.nameSpan);
    Select(ws, objects, st.whole);
    w == "Abstand" ? MeasureDistance(ws) : MeasureAngle(ws);
    return {true, {}};
  }
  // The name is checked before the Construction starts counting or recording, so a taken name
  // leaves the action list untouched.
  CheckNewName(ws, st);
  Construction c(ws, st);
  if (w == "Schnitt") {
    // Count is only called to produce its message. More than two objects are passed through to the
    // command.
    if (args.size() < 2) Count(st, 2, 2, "mindestens zwei Objekte");
    for (std::size_t i = 0; i < objects.size(); ++i) {
      Expect(objects[i]->Type() != ObjectKind::Locus, args[i], "eine Ortslinie und kann nicht geschnitten werden");
      for (std::size_t j = 0; j < i; ++j)
        if (objects[j] == objects[i]) throw InputError(Quoted(args[i].text) + " steht zweimal da.", args[i].span);
    }
    c.Run(objects, Objekteschneiden);
    // No record while the core stayed silent means the intersection has no object kind, and that
    // reason is raised.
    if (c.Made() == 0)
      return c.Nothing("Die Schnittmenge ist eine Ebene oder Kugel; dafür entsteht kein Objekt.");
    return c.Finish(c.Results());
  }
  // Both words first run the normal command. Lotfußpunkt then intersects the last normal made with
  // the target.
  if (w == "Lot" || w == "Lotfußpunkt") {
    Count(st, 2, 2, "einen Punkt und eine Gerade, Strecke oder Ebene");
    point(0);
    Expect(IsLineLike(objects[1]) || objects[1]->Type() == ObjectKind::Plane, args[1],
           "keine Gerade, Strecke oder Ebene");
    c.Run(objects, MakeNormalClick);
    if (c.Made() == 0) return c.Nothing("");
    std::vector<TObject*> normal = c.Results();
    if (w == "Lot") return c.Finish(normal);
    // The foot: the normal meets the target; both records are one step.
    const int afterNormal = ws.actions().Cursor;
    c.Run({normal.back(), objects[1]}, Objekteschneiden);
    // No new record from the intersection undoes the normal as well, so the word either makes both
    // or nothing.
    if (ws.actions().Cursor == afterNormal) {
      TakeBack(ws, c.from);
      return c.Nothing("Der Lotfußpunkt konnte nicht bestimmt werden.");
    }
    std::vector<TObject*> all = c.Results();
    return c.Finish({all.back()});
  }
  if (w == "Spurgeraden") {
    Count(st, 1, 1, "eine Ebene");
    Expect(objects[0]->Type() == ObjectKind::Plane, args[0], "keine Ebene");
    c.Run(objects, Spurgeraden);
    if (c.Made() == 0) return c.Nothing("");
    return c.Finish(c.Results());
  }
  if (w == "Spurpunkte") {
    Count(st, 1, 1, "eine Gerade");
    // Trace points are computed and grouped by TracePoints itself; the construction only counts
    // messages while it runs.
    return TracePoints(ws, st, *objects[0]);
  }
  if (w == "Endpunkte") {
    Count(st, 1, 1, "eine Strecke");
    Expect(objects[0]->Type() == ObjectKind::Segment, args[0], "keine Strecke");
    c.Run(objects, Endpunktezeichnen);
    if (c.Made() == 0) return c.Nothing("");
    return c.Finish(c.Results());
  }
  if (w == "Gerade" || w == "Strecke") {
    Count(st, 2, 2, "zwei Punkte");
    point(0);
    point(1);
    // A repeated name would pass the kind checks, so it is refused here before the command runs.
    if (objects[0] == objects[1]) throw InputError("Die beiden Punkte sind derselbe.", args[1].span);
    c.Run(objects, w == "Gerade" ? GeradeDurch2Punkte : StreckeDurch2Punkte);
    if (c.Made() == 0) return c.Nothing("");
    return c.Finish(c.Results());
  }
  if (w == "Ebene") {
    Count(st, 2, 3, "drei Punkte oder einen Punkt und eine Gerade");
    if (args.size() == 3) {
      for (std::size_t i = 0; i < 3; ++i) point(i);
      if (objects[0] == objects[1] || objects[1] == objects[2] || objects[0] == objects[2])
        throw InputError("Die Ebene braucht drei verschiedene Punkte.", st.whole);
      c.Run(objects, EbeneDurch3Punkte);
    } else {
      // With two arguments, point and line may come in either order; the other argument must be
      // the line.
      const bool pointFirst = AsPoint(objects[0]) != nullptr;
      const std::size_t p = pointFirst ? 0 : 1, g = pointFirst ? 1 : 0;
      Expect(AsPoint(objects[p]) != nullptr, args[p], "kein Punkt");
      Expect(AsLine(objects[g]) != nullptr, args[g], "keine Gerade");
      c.Run(objects, EbeneDurchPunktGerade);
    }
    if (c.Made() == 0) return c.Nothing("");
    return c.Finish(c.Results());
  }
  // Words not handled above still reach here, because the grammar does not restrict them to the
  // listed ones.
  throw InputError("Unbekannter Befehl " + Quoted(w) + ".", st.wordSpan);
}

// ---- equations ----

bool Close(double a, double b, double scale) { return std::fabs(a - b) <= 1e-4 * scale; }

// Splits a side "(t1+t2-...)" of the template into the coefficient texts of
// x1, x2, x3 and the constant, when every term is a number or a coefficient
// times one coordinate. Keeps the typed texts; none for anything else.
bool SplitLinear(const std::string& side, bool negate, std::array<std::string, 4>& parts) {
  // The side arrives without its outer parentheses. It is split at top-level signs, except signs
  // after '*', '/', '^' or 'E', so "2*-3" and "1E-3" stay one term. Example: the left side
  // "2*{1}+3" gives slot 0 the text "(2)" and slot 3 the text "(3)"; a right side "5" with negate
  // then turns slot 3 into "(3)-(5)".
  std::vector<std::pair<bool, std::string>> terms;
  int depth = 0;
  std::string current;
  bool negative = false;
  for (std::size_t i = 0; i < side.size(); ++i) {
    char c = side[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth == 0 && (c == '+' || c == '-') && i > 0) {
      char before = side[i - 1];
      // A sign after an operator belongs to the term ("2*-3").
      if (before != '*' && before != '/' && before != '^' && before != 'E') {
        terms.push_back({negative, current});
        current.clear();
        negative = c == '-';
        continue;
      }
    }
    if (depth == 0 && current.empty() && (c == '+' || c == '-') && i == 0) {
      negative = c == '-';
      continue;
    }
    current += c;
  }
  terms.push_back({negative, current});
  auto trim = [](std::string& text) {
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    text.erase(text.find_last_not_of(' ') + 1);
  };
  for (auto& [neg, text] : terms) {
    trim(text);
    if (text.empty()) return false;
    std::size_t open = text.find('{');
    int slot = 3;
    if (open != std::string::npos) {
      // A second coordinate in one term, as in a product of coordinates, is not linear in this
      // form.
      if (text.find('{', open + 1) != std::string::npos) return false;
      int level = 0;
      // A coordinate inside parentheses, as in "2*({1}+1)", has no plain coefficient, so the split
      // gives up.
      for (std::size_t i = 0; i < open; ++i) level += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
      if (level != 0) return false;
      // The slot number is the digit inside the braces; substr(open + 3) skips the whole "{k}".
      slot = text[open + 1] - '1';
      std::string rest = text.substr(0, open) + text.substr(open + 3);
      trim(rest);
      if (!rest.empty() && rest.back() == '*') rest.pop_back();
      if (!rest.empty() && rest.front() == '*') rest.erase(0, 1);
      trim(rest);
      // A bare coordinate has the coefficient 1, and "{1}/2" becomes "1/2".
      if (rest.empty()) rest = "1";
      else if (rest.front() == '/') rest = "1" + rest;
      // Leftovers that cannot stand alone as a coefficient, such as "2/" from "2/{1}", are
      // refused.
      if (rest.find('*', 0) == 0 || rest.back() == '/' || rest.back() == '^') return false;
      text = rest;
    }
    std::string& part = parts[static_cast<std::size_t>(slot)];
    const bool minus = neg != negate;
    // Only a single unsigned term is written without parentheses; later terms for the same slot
    // are appended as signed groups.
    if (part.empty()) part = (minus ? "-" : "") + (terms.size() == 1 && !minus ? text : "(" + text + ")");
    else part += (minus ? "-(" : "+(") + text + ")";
  }
  return true;
}

InputOutcome RunCoordinate(Workspace& ws, const Statement& st) {
  const std::string& eq = st.equation;
  TVarsArray copy = ws.vars();
  // Evaluates the template at a point, on a copy of the parameter table, so sampling cannot create
  // parameters.
  auto at = [&](double a, double b, double c) {
    std::string text = Substitute(eq, {NumberText(a), NumberText(b), NumberText(c)});
    try {
      return static_cast<double>(EvaluateExpression(text, copy));
    } catch (const GeomiraError& error) {
      throw InputError("Die Gleichung lässt sich nicht auswerten: " + std::string(error.what()), st.textSpan);
    }
  };
  const double f0 = at(0, 0, 0);

  // For a quadratic f, cross[i] = f(e_i+e_j) - f(e_i) - f(e_j) + f(0) is the mixed coefficient of
  // x_i*x_j. f is linear in x_i when f(e)+f(-e) = 2f(0) and f(2e)-f(0) = 2(f(e)-f(0)).
  double f[3], fm[3], f2[3], cross[3];
  for (int i = 0; i < 3; ++i) {
    double e[3] = {0, 0, 0};
    e[i] = 1;
    f[i] = at(e[0], e[1], e[2]);
    fm[i] = at(-e[0], -e[1], -e[2]);
    f2[i] = at(2 * e[0], 2 * e[1], 2 * e[2]);
  }
  for (int i = 0; i < 3; ++i) {
    double g[3] = {0, 0, 0};
    g[i] = 1;
    g[(i + 1) % 3] = 1;
    cross[i] = at(g[0], g[1], g[2]) - f[i] - f[(i + 1) % 3] + f0;
  }
  // The tolerance grows with the largest sampled value, so large coefficients are not refused for
  // rounding.
  double scale = 1 + std::fabs(f0);
  for (int i = 0; i < 3; ++i) scale = std::max({scale, std::fabs(f[i]), std::fabs(fm[i]), std::fabs(f2[i])});
  for (double v : {f0, f[0], f[1], f[2], fm[0], fm[1], fm[2], f2[0], f2[1], f2[2]})
    if (!std::isfinite(v)) throw InputError("Die Gleichung ergibt keine endlichen Werte.", st.textSpan);
  for (int i = 0; i < 3; ++i)
    if (!Close(cross[i], 0, scale))
      throw InputError("Die Gleichung ist weder eine Ebene noch eine Kugel (gemischte Glieder).", st.textSpan);
  bool linear = true;
  for (int i = 0; i < 3; ++i)
    linear = linear && Close(f[i] + fm[i], 2 * f0, scale) && Close(f2[i] - f0, 2 * (f[i] - f0), scale);
  const std::string zero = Substitute(eq, {"0", "0", "0"});
  auto unit = [&](int i, const char* one) {
    std::array<std::string, 3> v{"0", "0", "0"};
    v[static_cast<std::size_t>(i)] = one;
    return Substitute(eq, v);
  };
  if (linear) {
    Fields fields;
    // The template has the form "(left)-(right)". When both sides split into typed coefficients,
    // those texts are kept; otherwise each coefficient is taken as the difference f(e_i) - f(0) of
    // substituted templates, and the constant as f(0).
    const std::size_t split = eq.find(")-(");
    std::array<std::string, 4> parts;
    if (split != std::string::npos && SplitLinear(eq.substr(1, split - 1), false, parts) &&
        SplitLinear(eq.substr(split + 3, eq.size() - split - 4), true, parts)) {
      for (std::string& p : parts)
        if (p.empty()) p = "0";
    } else {
      for (int i = 0; i < 3; ++i) parts[static_cast<std::size_t>(i)] = "(" + unit(i, "1") + ")-(" + zero + ")";
      parts[3] = zero;
    }
    for (const std::string& p : parts) fields.push_back({DefinitionText(p, ws.vars()), st.textSpan});
    return Create(ws, st, fields, ObjectKind::Plane);
  }
  // A sphere: a (x_i^2) the same for all i, no other powers.
  const double a = (f[0] + fm[0]) / 2 - f0;
  bool sphere = !Close(a, 0, scale);
  for (int i = 0; i < 3 && sphere; ++i)
    sphere = Close((f[i] + fm[i]) / 2 - f0, a, scale) && Close(f2[i], f0 + (f[i] - fm[i]) + 4 * a, scale);
  if (!sphere) throw InputError("Die Gleichung ist weder eine Ebene (linear) noch eine Kugel.", st.textSpan);
  const std::string aText = "((" + unit(0, "1") + ")+(" + unit(0, "-1") + "))/2-(" + zero + ")";
  Fields fields;
  std::string squares;
  for (int i = 0; i < 3; ++i) {
    // The centre coordinate is (f(-e)-f(e))/(4a), kept as a text of substituted templates so it
    // follows parameters.
    std::string m = "((" + unit(i, "-1") + ")-(" + unit(i, "1") + "))/(4*(" + aText + "))";
    m = DefinitionText(m, ws.vars());
    fields.push_back({m, st.textSpan});
    squares += (i ? "+(" : "(") + m + ")^2";
  }
  // r² = Σm² - f(0)/a. Example: (x1-1)²+x2²+x3²-4 gives f(0) = -3, a = 1, m = (1|0|0) and r² = 4.
  double r2 = -f0 / a;
  for (int i = 0; i < 3; ++i) {
    double m = (fm[i] - f[i]) / (4 * a);
    r2 += m * m;
  }
  // Only values clearly below zero are refused; a tiny negative from rounding passes into the sqrt
  // text.
  if (r2 < -1e-6 * scale) throw InputError("Die Gleichung beschreibt keine Kugel (das Radiusquadrat ist negativ).", st.textSpan);
  fields.push_back({DefinitionText("sqrt(" + squares + "-(" + zero + ")/(" + aText + "))", ws.vars()), st.textSpan});
  return Create(ws, st, fields, ObjectKind::Sphere);
}

// ---- the other forms ----

bool IsDifference(const VecExpr& e, const std::string& plus, const std::string& minus) {
  // True only for exactly "plus - minus", both terms plain names.
  return e.terms.size() == 2 && !e.terms[0].literal && !e.terms[1].literal && !e.terms[0].negative &&
         e.terms[1].negative && e.terms[0].name == plus && e.terms[1].name == minus;
}

InputOutcome RunParametric(Workspace& ws, const Statement& st) {
  const VecTerm* base = st.base.Single();
  // X = A + r*(B-A) [+ s*(C-A)]: through the points, as the menus make it.
  if (base && !base->literal) {
    std::vector<Argument> points;
    bool through = true;
    for (const VecExpr& d : st.directions) {
      through = through && d.terms.size() == 2 && IsDifference(d, d.terms[0].name, base->name);
      if (through) {
        Argument arg;
        arg.kind = Argument::Name;
        arg.text = d.terms[0].name;
        arg.span = d.terms[0].span;
        points.push_back(arg);
      }
    }
    if (through) {
      // The copy keeps the typed name and spans. Two or three names always reach the menu path of
      // RunCall, because all of its arguments are names.
      Statement call = st;
      call.kind = StatementKind::Call;
      call.word = st.directions.size() == 1 ? "Gerade" : "Ebene";
      Argument first;
      first.kind = Argument::Name;
      first.text = base->name;
      first.span = base->span;
      call.arguments = {first};
      call.arguments.insert(call.arguments.end(), points.begin(), points.end());
      return RunCall(ws, call);
    }
  }
  Fields fields;
  Add(fields, VectorFields(ws, st.base));
  for (const VecExpr& d : st.directions) Add(fields, VectorFields(ws, d));
  if (st.directions.size() == 1) return Create(ws, st, fields, ObjectKind::Line);
  return Create(ws, st, fields, ObjectKind::Plane, LineMode::PunktVektor, PlaneMode::Parameterform);
}

InputOutcome RunParameter(Workspace& ws, const Statement& st) {
  // A Parameter statement always carries its name here; it is dereferenced without a check.
  const std::string& letter = *st.name;
  TVarsArray copy = ws.vars();
  const bool exists = FindVariable(letter, copy) >= 0;
  float value = 0;
  try {
    value = EvaluateExpression(st.text, copy);
  } catch (const GeomiraError& error) {
    throw InputError(Quoted(st.text) + ": " + error.what(), st.textSpan);
  }
  // If the letter did not exist but appears after evaluating on the copy, the value must have
  // named the letter itself.
  if (!exists && FindVariable(letter, copy) >= 0)
    throw InputError("Der Parameter " + Quoted(letter) + " kann nicht von sich selbst abhängen.", st.textSpan);
  if (!std::isfinite(value)) throw InputError(Quoted(st.text) + " ergibt keine endliche Zahl.", st.textSpan);
  // Parameters the value names are made on first use, as everywhere.
  EvaluateExpression(st.text, ws.vars());
  // Only after every check does the real table change.
  SetVariable(letter, ws.vars(), value);
  if (!exists) {
    if (Frontend* frontend = ws.frontend()) frontend->ParameterCreated(letter, value);
  } else {
    // An existing parameter goes through ParameterChanged, while a new one is only announced to
    // the frontend, if there is one.
    ParameterChanged(ws, letter);
  }
  return {true, {}};
}

}  // namespace

InputOutcome RunInput(Workspace& ws, const std::string& line) {
  // Parse throws InputError for lines it refuses, so nothing below runs for them.
  const Statement st = Parse(line);
  switch (st.kind) {
    case StatementKind::Point: {
      Fields fields;
      Add(fields, VectorFields(ws, st.base));
      return Create(ws, st, fields, ObjectKind::Point);
    }
    case StatementKind::Parametric: return RunParametric(ws, st);
    case StatementKind::Coordinate: return RunCoordinate(ws, st);
    case StatementKind::NormalForm: {
      Fields fields;
      Add(fields, VectorFields(ws, st.base));
      Add(fields, VectorFields(ws, st.directions[0]));
      return Create(ws, st, fields, ObjectKind::Plane, LineMode::PunktVektor, PlaneMode::PunktNormale);
    }
    case StatementKind::SphereForm: {
      Fields fields;
      Add(fields, VectorFields(ws, st.base));
      fields.push_back({st.text, st.textSpan});
      return Create(ws, st, fields, ObjectKind::Sphere);
    }
    case StatementKind::Call: return RunCall(ws, st);
    case StatementKind::Parameter: return RunParameter(ws, st);
  }
  // Reached only for a kind outside the enumeration; it reports nothing done.
  return {};
}

// The completion list is the list of construction words.
std::vector<std::string> CompletionWords() { return ConstructionWords(); }

}  // namespace geomira::input
