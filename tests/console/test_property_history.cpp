// Random sequences of what a user does - creations, constructions, parameter
// changes, edits, renames, hides and deletions - typed into the console, each
// followed by the history's invariants, also through the console: undo-all
// gives the start, redo-all the end, undo and redo of a part give the end
// again, and the saved script loaded into a new console gives the end too.
// The console has no command for a click in the tree by position; the test
// adds one ("pick"). Edits go through the console's own "edit". A failing
// seed prints its session.
//
// Rules of the program that keep a replay from giving the same document, and
// how the sequences and the comparison respect them:
// - Showing and hiding is not recorded: objects the sequence toggled are
//   compared without their visibility and mark, and the loci of toggled
//   points (sampled only where the point is shown) without their nodes.
// - Parameter changes are not recorded and a script holds no parameter
//   values: a replay uses the values of the moment. A deletion without
//   dependants freezes the dependants with the values of its moment, so no
//   parameter changes follow it in a sequence; the new workspace that loads
//   the script is given the final parameter values first.
// - A replayed creation is recomputed, and the recomputation writes a
//   constructed object's definition in its own form (number texts instead of
//   exact forms, a plane through a point and a line with another normal and
//   point): constructed objects compare by where they lie, texts by value.
// - Recomputation hides an object without result and keeps its fields as they
//   were: hidden objects are compared without their definition texts and
//   values.
// - A parameter change centres a plane (its normal becomes of unit length);
//   a replay creates it with the normal as typed: planes compare by place.
// - Resampling a locus after a parameter change re-enters it at the end of
//   its point's children: children compare without their order.
// - Records name their objects: two objects of one name (a construction
//   repeated on the same parents names both alike) are not told apart by
//   undo or replay. A sequence that makes such a pair is set aside and
//   another one is drawn.
// - The edit of a constructed object is overwritten by its next
//   recomputation, which a replay runs at other moments: only free objects
//   are edited.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "construct/constructions.h"
#include "construct/deletion.h"
#include "construct/locus.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "expr/simplifier.h"
#include "history/execute.h"
#include "io/script_file.h"
#include "model/realise.h"
#include "analysis/descriptions.h"
#include "console/console.h"
#include "tests/support/drawn.h"

namespace geomira {
namespace {

using console::Arguments;
using console::Console;

// ---- the document as a comparable value ----

struct ObjectState {
  std::string kind, name, mode, node, nodeParent;
  std::vector<std::string> parents, children, texts;
  std::vector<float> values;  // colour first, then the kind's numbers
  std::vector<float> shape;   // where the object lies, whatever its texts
  bool visible = true;
  float mark = 0;
};

void Add(std::vector<float>& v, Vector3 x) { v.insert(v.end(), {x.x, x.y, x.z}); }

// A direction of unit length whose first non-zero component is positive.
Vector3 Canonical(Vector3 u) {
  u = Normalized(u);
  for (int i = 0; i < 3; ++i)
    if (std::fabs(u[i]) > 1e-6f) return u[i] < 0 ? -u : u;
  return u;
}

std::vector<ObjectState> Snapshot(const Workspace& ws) {
  std::vector<ObjectState> all;
  for (TObject* o : ws.document().AllObjects()) {
    ObjectState s;
    s.kind = Traits(o->Type()).kindWord;
    s.name = o->Name;
    s.mode = o->CreationMode;
    s.parents = o->Parents;
    s.children = o->Children;
    s.visible = o->Visible;
    s.mark = o->Mark;
    if (TreeNode* node = ws.tree().NodeOf(o)) {
      s.node = node->Text;
      s.nodeParent = node->Parent() ? node->Parent()->Text : "";
    }
    Vector4 c = o->Colour();
    s.values = {c.x, c.y, c.z, c.w};
    // Texts and numbers of every kind as the kind table declares them.
    for (const TextField& field : Traits(o->Type()).fields) {
      const std::string* first = field.first(*o);
      s.texts.insert(s.texts.end(), first, first + field.count);
    }
    for (float v : ValuesOf(*o)) s.values.push_back(v);
    // Where it lies, in a form that does not depend on how it was defined.
    if (auto* p = AsPoint(o)) {
      Add(s.shape, p->Coords);
    } else if (AsSegment(o)) {
      s.shape = s.values;
    } else if (auto* l = AsLine(o)) {
      Vector3 u = Canonical(l->DirVector);
      Add(s.shape, u);
      Add(s.shape, l->BasePoint - u * Dot(l->BasePoint, u));
    } else if (auto* e = AsPlane(o)) {
      Vector3 n = Canonical(e->NormalVector);
      Add(s.shape, n);
      s.shape.push_back(Dot(n, e->PlanePoint));
    } else if (auto* k = AsCircle(o)) {
      Add(s.shape, k->CentreValue());
      Add(s.shape, Canonical(k->NormalValue()));
      s.shape.push_back(k->RadiusValue());
    } else if (auto* q = AsSphere(o)) {
      Add(s.shape, q->Centre);
      s.shape.push_back(q->RadiusValue());
    } else if (auto* t = AsLocus(o)) {
      s.texts = {t->TracedPoint, t->Parameter, NumberText(t->StartValue), NumberText(t->EndValue),
                 std::to_string(t->Steps)};
      for (Vector3 n : Drawn(ws, *t).polyline.nodes) Add(s.values, n);
    }
    all.push_back(std::move(s));
  }
  return all;
}

bool Near(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

// Texts compare by their values: recomputation writes number texts («-0,5»)
// where a construction wrote exact forms («-1/2»), and the last digits of a
// value that another path of computation rounds apart.
bool SameText(const std::string& a, const std::string& b, const TVarsArray& vars) {
  if (a == b) return true;
  TVarsArray scratch = vars;  // tells no front end
  try {
    return Near(EvaluateExpression(a, scratch), EvaluateExpression(b, scratch));
  } catch (const GeomiraError&) {
    return false;
  }
}

// The differences, one per line; empty when the documents agree.
std::string Differences(const std::vector<ObjectState>& want, const std::vector<ObjectState>& got,
                        const std::set<std::string>& toggled, const TVarsArray& vars) {
  std::ostringstream out;
  if (want.size() != got.size()) {
    out << "objects: " << want.size() << " wanted, " << got.size() << " found:";
    for (const auto& s : got) out << " " << s.name;
    out << " / wanted:";
    for (const auto& s : want) out << " " << s.name;
    return out.str();
  }
  for (std::size_t i = 0; i < want.size(); ++i) {
    const ObjectState& w = want[i];
    const ObjectState& g = got[i];
    auto differ = [&](const std::string& what) { out << w.name << ": " << what << " differs\n"; };
    if (w.kind != g.kind || w.name != g.name) {
      out << "#" << i << ": " << w.kind << " " << w.name << " wanted, " << g.kind << " " << g.name << " found\n";
      continue;
    }
    if (w.mode != g.mode) differ("creation mode");
    if (w.node != g.node || w.nodeParent != g.nodeParent) differ("tree node");
    auto joined = [](const std::vector<std::string>& names) {
      std::string text;
      for (const std::string& n : names) text += "[" + n + "]";
      return text;
    };
    if (w.parents != g.parents) differ("parents " + joined(w.parents) + " / " + joined(g.parents));
    // Resampling a locus (after a parameter change) re-enters it at the end
    // of its point's children; the order of children only orders the walk.
    auto sorted = [](std::vector<std::string> names) {
      std::sort(names.begin(), names.end());
      return names;
    };
    if (sorted(w.children) != sorted(g.children)) differ("children " + joined(w.children) + " / " + joined(g.children));
    bool userToggled = toggled.count(w.name) > 0;
    if (!userToggled && (w.visible != g.visible || w.mark != g.mark)) differ("visibility");
    // A locus samples only where its point is shown.
    if (w.kind == "Ortslinie" && (toggled.count(w.texts[0]) || (!w.parents.empty() && toggled.count(w.parents[0]))))
      continue;
    if (w.values.size() != g.values.size()) {
      differ("number of values");
      continue;
    }
    for (std::size_t k = 0; k < 4; ++k)
      if (!Near(w.values[k], g.values[k])) differ("colour");
    // A hidden object keeps whatever its fields were when it lost its result.
    if (!w.visible || !g.visible) continue;
    for (std::size_t k = 0; k < std::min(w.shape.size(), g.shape.size()); ++k)
      if (!Near(w.shape[k], g.shape[k]))
        differ("place " + std::to_string(w.shape[k]) + " / " + std::to_string(g.shape[k]));
    // A constructed object is compared by where it lies: its construction
    // and its recomputation write different but equivalent definitions.
    if (!w.mode.empty()) continue;
    if (w.texts.size() != g.texts.size()) differ("texts");
    for (std::size_t k = 0; k < std::min(w.texts.size(), g.texts.size()); ++k)
      if (!SameText(w.texts[k], g.texts[k], vars)) differ("text " + w.texts[k] + " / " + g.texts[k]);
    // A parameter change centres a plane, which leaves its normal of unit
    // length; a replay creates it with the normal as typed.
    if (w.kind == "Ebene") continue;
    for (std::size_t k = 4; k < w.values.size(); ++k)
      if (!Near(w.values[k], g.values[k]))
        differ("value " + std::to_string(w.values[k]) + " / " + std::to_string(g.values[k]));
  }
  return out.str();
}

// ---- the window command the console lacks ----

TObject* ByIndex(Workspace& ws, const std::string& index) {
  auto all = ws.document().AllObjects();
  std::size_t i = static_cast<std::size_t>(std::stoi(index));
  return i < all.size() ? all[i] : nullptr;
}

void AddWindowCommands(Console& console) {
  // Clicks in the tree: objects by their place in the document.
  console.Register("pick", 1, 3, "pick I...", [](Console& c, const Arguments& args) {
    c.ws().tree().ClearSelection();
    for (const std::string& index : args)
      if (TObject* o = ByIndex(c.ws(), index)) c.ws().tree().AddToSelection(c.ws().tree().NodeOf(o));
  });
}

// ---- the user ----

class User {
 public:
  User(Console& console, std::uint32_t seed) : console_(console), ws_(console.ws()), rng_(seed) { ws_.Seed(seed); }

  std::set<std::string> toggled;
  std::vector<std::string> session;  // every console line, for the failure message
  // Sequences on a loaded scene neither delete nor change parameters: undoing
  // a deletion one record at a time brings the dependants back before their
  // parent, unlinked (docs/design.md), and a parameter change recomputes the
  // loaded constructed objects, which were loaded as saved; objects that
  // outlive undo-all would keep either difference.
  bool onLoadedScene = false;

  void Act() {
    switch (Pick(14)) {
      case 0:
      case 1:
        return CreatePoint();
      case 2:
        return CreateOther();
      case 3:
      case 4:
        return Construct();
      case 5:
        return Intersect();
      case 6:
        return ChangeParameter();
      case 7:
        return Edit();
      case 8:
        return RenameOne();
      case 9:
        return Hide();
      case 10:
        return Delete();
      case 11:
        return Locus();
      default:
        return CreatePoint();
    }
  }

  void Type(const std::string& line) {
    session.push_back(line);
    console_.RunLine(line);
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Number() {
    static const char* texts[] = {"0", "1", "-1", "2", "3", "-2", "1/2", "5/3", "sqrt(2)", "2,5", "-0,75"};
    return texts[Pick(11)];
  }
  std::string Term() {
    static const char* texts[] = {"a", "2*a", "a-1", "b", "b+a", "-b", "a*b"};
    return Pick(3) == 0 ? texts[Pick(7)] : Number();
  }
  // As the dialogs refuse a taken name, the user picks a free one.
  std::string FreshName(const std::string& prefix) {
    std::string name;
    do name = prefix + std::to_string(++counter_);
    while (ObjectExists(name, ws_.document()));
    return name;
  }

  std::vector<TObject*> Free(ObjectKind kind) {
    std::vector<TObject*> out;
    for (TObject* o : ws_.document().ObjectsOf(kind))
      if (ws_.tree().NodeOf(o)) out.push_back(o);
    return out;
  }
  std::vector<TObject*> Listed() {
    std::vector<TObject*> out;
    for (TObject* o : ws_.document().AllObjects())
      if (TreeNode* n = ws_.tree().NodeOf(o); n && n->Level() >= 1) out.push_back(o);
    return out;
  }
  TObject* Any(const std::vector<TObject*>& objects) {
    return objects.empty() ? nullptr : objects[static_cast<std::size_t>(Pick(static_cast<int>(objects.size())))];
  }
  std::string IndexOf(const TObject* o) {
    auto all = ws_.document().AllObjects();
    return std::to_string(std::find(all.begin(), all.end(), o) - all.begin());
  }
  void Select(std::initializer_list<TObject*> objects) {
    std::string line = "pick";
    for (TObject* o : objects) line += " " + IndexOf(o);
    Type(line);
  }

  void CreatePoint() { Type("point " + FreshName("P") + " " + Term() + " " + Term() + " " + Term()); }

  void CreateOther() {
    switch (Pick(4)) {
      case 0:
        return Type("line " + FreshName("g") + " " + Term() + " " + Term() + " " + Term() + " " + Number() + " 1 " +
                    Term());
      case 1:
        return Type("plane " + FreshName("E") + " " + Number() + " 1 " + Term() + " " + Term());
      case 2:
        return Type("sphere " + FreshName("K") + " " + Term() + " " + Term() + " " + Term() + " " +
                    (Pick(2) ? "2" : "a*a+1"));
      default:
        return Type("segment " + FreshName("s") + " " + Term() + " " + Term() + " " + Term() + " " + Term() + " " +
                    Number() + " 4");
    }
  }

  void Construct() {
    auto points = Free(ObjectKind::Point);
    if (points.size() < 2) return CreatePoint();
    TObject* a = Any(points);
    TObject* b = Any(points);
    TObject* c = Any(points);
    switch (Pick(7)) {
      case 0:
        Select({a, b});
        return Type("join-segment");
      case 1:
        Select({a, b});
        return Type("join-line");
      case 2:
        Select({a, b, c});
        return Type("plane-3p");
      case 3: {
        TObject* g = Any(Free(ObjectKind::Line));
        if (!g) return;
        Select({a, g});
        return Type("plane-pl");
      }
      case 4: {
        auto targets = Free(ObjectKind::Plane);
        for (TObject* o : Free(ObjectKind::Line)) targets.push_back(o);
        TObject* g = Any(targets);
        if (!g) return;
        Select({a, g});
        return Type("normal");
      }
      case 5: {
        TObject* e = Any(Free(ObjectKind::Plane));
        if (!e) return;
        Select({e});
        return Type("traces");
      }
      default: {
        TObject* s = Any(Free(ObjectKind::Segment));
        if (!s) return;
        Select({s});
        return Type("endpoints");
      }
    }
  }

  void Intersect() {
    auto candidates = Free(ObjectKind::Line);
    for (ObjectKind k : {ObjectKind::Plane, ObjectKind::Sphere})
      for (TObject* o : Free(k)) candidates.push_back(o);
    TObject* a = Any(candidates);
    TObject* b = Any(candidates);
    if (!a || !b || a == b) return;
    Select({a, b});
    Type("intersect");
  }

  void ChangeParameter() {
    if (frozen_ || onLoadedScene || ws_.vars().empty()) return;
    const TVariable& v = ws_.vars()[static_cast<std::size_t>(Pick(static_cast<int>(ws_.vars().size())))];
    Type("set " + v.Name + " " + NumberText(static_cast<float>(Pick(9) - 4) / 2));
  }

  void Edit() {
    std::vector<TObject*> free;
    for (ObjectKind k : {ObjectKind::Point, ObjectKind::Sphere})
      for (TObject* o : Free(k))
        if (o->CreationMode.empty()) free.push_back(o);
    TObject* o = Any(free);
    if (!o) return;
    Select({o});
    // New centre texts, a sphere's radius 1,5, a new colour (red 0 or 255).
    std::string line = "edit " + o->Name + " " + Term() + " " + Term() + " " + Term();
    if (AsSphere(o)) line += " 1,5";
    Type(line + " --color " + (Pick(2) ? "255" : "0") + " 128 255");
  }

  void RenameOne() {
    TObject* o = Any(Listed());
    if (!o || ws_.tree().NodeOf(o)->Level() != 1) return;
    std::string old = o->Name;
    std::string name = FreshName("R");
    Select({o});
    Type("rename " + name);
    if (toggled.count(old)) toggled.insert(name);
  }

  void Hide() {
    TObject* o = Any(Listed());
    if (!o || ws_.tree().NodeOf(o)->Level() != 1) return;
    toggled.insert(o->Name);
    Select({o});
    Type("toggle");
  }

  // The Delete key: "Wirklich löschen?" Yes, and for an object with
  // dependants the second question Yes (with them) or No.
  void Delete() {
    if (onLoadedScene) return;
    TObject* o = Any(Listed());
    if (!o) return;
    Select({o});
    if (!o->Children.empty()) {
      bool withDependants = Pick(2) == 0;
      if (!withDependants) frozen_ = true;
      Type("yes");
      Type(withDependants ? "yes" : "no");
    }
    Type("delete");
    console_.frontend().answers.clear();
  }

  void Locus() {
    if (!FindParameter("a", ws_.vars())) return;
    for (TObject* o : Free(ObjectKind::Point)) {
      if (o->CreationMode.empty() && DependsOnParameter(o, "a", ws_.document())) {
        Select({o});
        return Type("locus " + FreshName("o") + " a -1 2 6");
      }
    }
  }

  Console& console_;
  Workspace& ws_;
  std::mt19937 rng_;
  int counter_ = 0;
  bool frozen_ = false;
};

bool NamesShared(const Workspace& ws) {
  std::set<std::string> names;
  for (TObject* o : ws.document().AllObjects())
    if (!names.insert(o->Name).second) return true;
  return false;
}

std::vector<float> ParameterValues(const Workspace& ws) {
  std::vector<float> values;
  for (const TVariable& v : ws.vars()) values.push_back(v.Value);
  return values;
}

TEST(HistoryProperty, UndoRedoAndScriptsGiveTheSameDocuments) {
  namespace fs = std::filesystem;
  // One file per process: test runs of several checkouts share the temporary directory.
  const std::string file =
      (fs::temp_directory_path() / ("geomira_history_property_" + std::to_string(getpid()) + ".gms")).string();
  const std::string startFile[2] = {
      (fs::temp_directory_path() / ("geomira_history_start_" + std::to_string(getpid()) + ".gmd")).string(),
      (fs::temp_directory_path() / ("geomira_history_start_" + std::to_string(getpid()) + ".gms")).string()};
  constexpr int kSequences = 500;
  int recorded = 0, checked = 0, setAside = 0;
  for (std::uint32_t seed = 1000; checked < kSequences && seed < 1000 + 4 * kSequences; ++seed) {
    std::ostringstream out, err;
    Console console(out, err);
    AddWindowCommands(console);
    Workspace& ws = console.ws();
    User user(console, seed);
    // A third of the sequences start from an empty document, a third from a
    // scene file and a third from a script, each made by another user. A
    // loaded script is part of the history, so undo-all goes back to empty.
    const int startKind = static_cast<int>(seed % 3);
    auto start = Snapshot(ws);
    if (startKind != 0) {
      std::ostringstream authorOut, authorErr;
      Console maker(authorOut, authorErr);
      AddWindowCommands(maker);
      User author(maker, seed + 100000);
      for (int i = 0; i < 6; ++i) author.Act();
      author.Type((startKind == 1 ? "save " : "save-script ") + startFile[startKind - 1]);
      user.Type("load " + startFile[startKind - 1]);
      user.onLoadedScene = startKind == 1;
      if (startKind == 1) start = Snapshot(ws);
    }
    const TVarsArray startParams = startKind == 1 ? ws.vars() : TVarsArray{};
    // A scene's objects are loaded as they were saved, not recomputed, and
    // showing and hiding is not recorded: a recomputation or a locus
    // sampling on the way may hide one for good, so they compare without
    // their visibility.
    std::set<std::string> loadedObjects;
    if (startKind == 1)
      for (const TObject* o : ws.document().AllObjects()) loadedObjects.insert(o->Name);
    const int length = 4 + static_cast<int>(seed % 17);
    bool shared = NamesShared(ws);
    for (int i = 0; i < length && !shared; ++i) {
      user.Act();
      shared = NamesShared(ws);
    }
    if (shared) {
      ++setAside;
      continue;
    }
    ++checked;
    recorded += ws.actions().Count();
    const auto end = Snapshot(ws);
    const auto params = ParameterValues(ws);
    const TVarsArray endParams = startKind == 1 ? ws.vars() : TVarsArray{};
    std::string trace = "session:\n";
    for (const std::string& line : user.session) trace += "  " + line + "\n";
    trace += "records:\n" + ws.actions().Text();
    SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + trace);
    ASSERT_EQ(err.str(), "") << "a command could not run";

    user.Type("undo-all");
    ASSERT_EQ(ws.actions().Cursor, 0);
    // Undo does not take parameter values back: a loaded scene's objects
    // follow them, so they are set to the loaded values for the comparison
    // and back to the final ones before the redo.
    for (const TVariable& v : startParams) user.Type("set " + v.Name + " " + NumberText(v.Value));
    // An undone deletion puts the object at the end of its group: a loaded
    // scene compares in the order of kind and name.
    auto byName = [](std::vector<ObjectState> all) {
      std::stable_sort(all.begin(), all.end(), [](const ObjectState& a, const ObjectState& b) {
        return std::tie(a.kind, a.name) < std::tie(b.kind, b.name);
      });
      return all;
    };
    ASSERT_EQ(Differences(byName(start), byName(Snapshot(ws)), loadedObjects, ws.vars()), "") << "after undo-all";
    for (const TVariable& v : endParams) user.Type("set " + v.Name + " " + NumberText(v.Value));
    user.Type("redo-all");
    ASSERT_EQ(ws.actions().Cursor, ws.actions().Count());
    ASSERT_EQ(Differences(end, Snapshot(ws), user.toggled, ws.vars()), "") << "after redo-all";

    // Part of the way back and forward again.
    const int steps = 1 + static_cast<int>(seed % 5);
    for (int i = 0; i < steps; ++i) user.Type("undo");
    while (ws.actions().Cursor < ws.actions().Count()) user.Type("redo");
    ASSERT_EQ(Differences(end, Snapshot(ws), user.toggled, ws.vars()), "") << "after undo and redo of " << steps;

    // A script holds no parameter values: the new workspace starts with the
    // final ones (the console's "load" clears them with the scene first).
    user.Type("save-script " + file);
    std::ostringstream otherOut, otherErr;
    Console other(otherOut, otherErr);
    for (const TVariable& v : ws.vars()) other.ws().vars().push_back(v);
    try {
      LoadScript(other.ws(), file);
    } catch (const GeomiraError& error) {
      FAIL() << error.what();
    }
    // After a scene was opened, the script begins with its objects.
    EXPECT_EQ(other.ws().actions().Strings, ScriptFileLines(ws));
    if (startKind == 1) {
      // The scene's objects come back from creation records, which hold no
      // children: entries of a loaded scene that named objects the file does
      // not hold (loci, hidden auxiliary objects) are gone. The objects
      // themselves are all there.
      std::vector<std::string> want, got;
      for (const ObjectState& o : byName(end)) want.push_back(o.kind + " " + o.name);
      for (const ObjectState& o : byName(Snapshot(other.ws()))) got.push_back(o.kind + " " + o.name);
      ASSERT_EQ(got, want) << "after loading the script";
    } else {
      ASSERT_EQ(Differences(end, Snapshot(other.ws()), user.toggled, ws.vars()), "") << "after loading the script";
    }
    EXPECT_EQ(ParameterValues(other.ws()), params);
    // No step of the history showed an error.
    EXPECT_EQ(out.str().find("Fehler in Zeile"), std::string::npos);
  }
  fs::remove(file);
  for (const std::string& f : startFile) fs::remove(f);
  EXPECT_EQ(checked, kSequences);
  EXPECT_LT(setAside, kSequences / 10);
  EXPECT_GT(recorded, kSequences * 3);
  RecordProperty("sequences", checked);
  RecordProperty("set_aside", setAside);
  RecordProperty("records", recorded);
}

}  // namespace
}  // namespace geomira
