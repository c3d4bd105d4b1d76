// Random sequences of what a user does - creations, constructions, parameter
// changes, edits, renames, hides and deletions - each followed by the
// history's invariants: undo-all gives the start, redo-all the end, undo and
// redo of a part give the end again, and the saved script loaded into a new
// workspace gives the end too.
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
// - Records name their objects: two objects of one name (a construction
//   repeated on the same parents names both alike) are not told apart by
//   undo or replay. A sequence that makes such a pair is set aside and
//   another one is drawn.
// - The edit of a constructed object is overwritten by its next
//   recomputation, which a replay runs at other moments: only free objects
//   are edited.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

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
#include "tests/history/history_fixture.h"

namespace geomira {
namespace {

using testing::RecordingFrontend;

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
void Add(std::vector<std::string>& t, const Texts3& x) { t.insert(t.end(), x.begin(), x.end()); }

std::vector<ObjectState> Snapshot(const Workspace& ws) {
  std::vector<ObjectState> all;
  for (TObject* o : ws.document.AllObjects()) {
    ObjectState s;
    s.kind = Info(o->Type()).kindWord;
    s.name = o->Name;
    s.mode = o->CreationMode;
    s.parents = o->Parents;
    s.children = o->Children;
    s.visible = o->visible;
    s.mark = o->Mark;
    if (TreeNode* node = ws.tree.NodeOf(o)) {
      s.node = node->Text;
      s.nodeParent = node->Parent() ? node->Parent()->Text : "";
    }
    Vector4 c = o->Colour();
    s.values = {c.x, c.y, c.z, c.w};
    if (auto* p = AsPoint(o)) {
      Add(s.texts, p->Position);
      Add(s.values, p->Coords);
      Add(s.shape, p->Coords);
    } else if (auto* g = AsSegment(o)) {
      Add(s.texts, g->Punkt1);
      Add(s.texts, g->Punkt2);
      Add(s.values, g->StartPoint);
      Add(s.values, g->EndPoint);
      s.shape = s.values;
    } else if (auto* l = AsLine(o)) {
      Add(s.texts, l->Aufpunkt);
      Add(s.texts, l->Richtung);
      Add(s.values, l->BasePoint);
      Add(s.values, l->DirVector);
      Vector3 u = Canonical(l->DirVector);
      Add(s.shape, u);
      Add(s.shape, l->BasePoint - u * Dot(l->BasePoint, u));
    } else if (auto* e = AsPlane(o)) {
      Add(s.texts, e->Aufpunkt);
      Add(s.texts, e->Normale);
      s.texts.push_back(e->Konstante);
      Add(s.values, e->PlanePoint);
      Add(s.values, e->NormalVector);
      Vector3 n = Canonical(e->NormalVector);
      Add(s.shape, n);
      s.shape.push_back(Dot(n, e->PlanePoint));
    } else if (auto* k = AsCircle(o)) {
      Add(s.texts, k->Position);
      Add(s.texts, k->Direction);
      s.texts.push_back(k->Radius);
      Add(s.values, k->CentreValue());
      Add(s.values, k->NormalValue());
      s.values.push_back(k->RadiusValue());
      Add(s.shape, k->CentreValue());
      Add(s.shape, Canonical(k->NormalValue()));
      s.shape.push_back(k->RadiusValue());
    } else if (auto* q = AsSphere(o)) {
      Add(s.texts, q->Position);
      s.texts.push_back(q->Radius);
      Add(s.values, q->Centre);
      s.values.push_back(q->RadiusValue());
      Add(s.shape, q->Centre);
      s.shape.push_back(q->RadiusValue());
    } else if (auto* t = AsLocus(o)) {
      s.texts = {t->TracedPoint, t->Parameter, NumberText(t->StartValue), NumberText(t->EndValue),
                 std::to_string(t->Steps)};
      for (Vector3 n : t->polyline.nodes) Add(s.values, n);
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
  TVarsArray scratch = vars;
  scratch.frontend = nullptr;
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
    if (w.parents != g.parents) differ("parents");
    if (w.children != g.children) differ("children");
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

// ---- the user ----

class User {
 public:
  User(Workspace& ws, std::uint32_t seed) : ws_(ws), rng_(seed) { ws_.Seed(seed); }

  std::set<std::string> toggled;
  std::vector<std::string> log;  // what was done, for the failure message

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
    while (ObjectExists(name, ws_.document));
    return name;
  }

  std::vector<TObject*> Free(ObjectKind kind) {
    std::vector<TObject*> out;
    for (TObject* o : ws_.document.ObjectsOf(kind))
      if (ws_.tree.NodeOf(o)) out.push_back(o);
    return out;
  }
  std::vector<TObject*> Listed() {
    std::vector<TObject*> out;
    for (TObject* o : ws_.document.AllObjects())
      if (TreeNode* n = ws_.tree.NodeOf(o); n && n->Level() >= 1) out.push_back(o);
    return out;
  }
  TObject* Any(const std::vector<TObject*>& objects) {
    return objects.empty() ? nullptr : objects[static_cast<std::size_t>(Pick(static_cast<int>(objects.size())))];
  }
  void Select(std::initializer_list<TObject*> objects) {
    ws_.tree.ClearSelection();
    for (TObject* o : objects) ws_.tree.AddToSelection(ws_.tree.NodeOf(o));
  }
  void Name(TObject& o, const std::string& name) {
    o.Name = name;
    if (auto* p = AsPoint(&o); p && p->Label) p->Label->text.text = name;
    ws_.tree.SetText(ws_.tree.NodeOf(&o), name);
  }

  // "Zeichnen" of a creation window: texts evaluated, creator, name, texts
  // as typed, the creation recorded.
  void CreatePoint() {
    Texts3 t{Term(), Term(), Term()};
    Vector3 v = EvaluateTriple(t[0], t[1], t[2], ws_.vars);
    TPunkt& p = NewPoint(ws_, v.x, v.y, v.z);
    Name(p, FreshName("P"));
    p.Position = t;
    RecordCreation(ws_, p, "Create", true);
    log.push_back("point " + p.Name + " " + t[0] + " " + t[1] + " " + t[2]);
  }

  void CreateOther() {
    switch (Pick(4)) {
      case 0: {
        Texts3 p{Term(), Term(), Term()}, r{Number(), "1", Term()};
        Vector3 pv = EvaluateTriple(p[0], p[1], p[2], ws_.vars), rv = EvaluateTriple(r[0], r[1], r[2], ws_.vars);
        TGerade& g = NewLine(ws_, pv.x, pv.y, pv.z, rv.x, rv.y, rv.z);
        Name(g, FreshName("g"));
        g.Aufpunkt = p;
        g.Richtung = r;
        RecordCreation(ws_, g, "Create", true);
        log.push_back("line " + g.Name);
        return;
      }
      case 1: {
        Texts3 n{Number(), "1", Term()};
        std::string d = Term();
        Vector3 nv = EvaluateTriple(n[0], n[1], n[2], ws_.vars);
        TEbene& e = NewPlane(ws_, nv.x, nv.y, nv.z, EvaluateExpression(d, ws_.vars));
        Name(e, FreshName("E"));
        e.Normale = n;
        e.Konstante = d;
        for (int i = 0; i < 3; ++i)
          e.Aufpunkt[static_cast<std::size_t>(i)] = SimplifyExpression(
              "-(" + n[static_cast<std::size_t>(i)] + ")*(" + d + ")/((" + n[0] + ")^2+(" + n[1] + ")^2+(" + n[2] +
              ")^2" + ")");
        RecordCreation(ws_, e, "Create", true);
        log.push_back("plane " + e.Name);
        return;
      }
      case 2: {
        Texts3 c{Term(), Term(), Term()};
        std::string r = Pick(2) ? "2" : "a+1";
        Vector3 cv = EvaluateTriple(c[0], c[1], c[2], ws_.vars);
        TKugel& k = NewSphere(ws_, cv.x, cv.y, cv.z, EvaluateExpression(r, ws_.vars));
        Name(k, FreshName("K"));
        k.Position = c;
        k.Radius = r;
        RecordCreation(ws_, k, "Create", true);
        log.push_back("sphere " + k.Name);
        return;
      }
      default: {
        Texts3 a{Term(), Term(), Term()}, b{Term(), Number(), "4"};
        Vector3 av = EvaluateTriple(a[0], a[1], a[2], ws_.vars), bv = EvaluateTriple(b[0], b[1], b[2], ws_.vars);
        TStrecke& s = NewSegment(ws_, av.x, av.y, av.z, bv.x, bv.y, bv.z);
        Name(s, FreshName("s"));
        s.Punkt1 = a;
        s.Punkt2 = b;
        RecordCreation(ws_, s, "Create", true);
        log.push_back("segment " + s.Name);
        return;
      }
    }
  }

  void Construct() {
    auto points = Free(ObjectKind::Point);
    if (points.size() < 2) return CreatePoint();
    TObject* a = Any(points);
    TObject* b = Any(points);
    TObject* c = Any(points);
    switch (Pick(6)) {
      case 0:
        Select({a, b});
        log.push_back("segment-pp " + a->Name + " " + b->Name);
        return StreckeDurch2Punkte(ws_);
      case 1:
        Select({a, b});
        log.push_back("line-pp " + a->Name + " " + b->Name);
        return GeradeDurch2Punkte(ws_);
      case 2:
        Select({a, b, c});
        log.push_back("plane-ppp " + a->Name + " " + b->Name + " " + c->Name);
        return EbeneDurch3Punkte(ws_);
      case 3: {
        TObject* g = Any(Free(ObjectKind::Line));
        if (!g) return;
        Select({a, g});
        log.push_back("plane-pg " + a->Name + " " + g->Name);
        return EbeneDurchPunktGerade(ws_);
      }
      case 4: {
        auto targets = Free(ObjectKind::Plane);
        for (TObject* o : Free(ObjectKind::Line)) targets.push_back(o);
        TObject* g = Any(targets);
        if (!g) return;
        Select({a, g});
        log.push_back("normal " + a->Name + " " + g->Name);
        return MakeNormalClick(ws_);
      }
      default: {
        TObject* s = Any(Free(ObjectKind::Segment));
        if (!s) return;
        Select({s});
        log.push_back("end-points " + s->Name);
        return Endpunktezeichnen(ws_);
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
    log.push_back("intersect " + a->Name + " " + b->Name);
    Objekteschneiden(ws_);
  }

  void ChangeParameter() {
    if (frozen_ || ws_.vars.empty()) return;
    TVariable& v = ws_.vars[static_cast<std::size_t>(Pick(static_cast<int>(ws_.vars.size())))];
    float value = static_cast<float>(Pick(9) - 4) / 2;
    log.push_back("param " + v.Name + " " + std::to_string(value));
    std::string name = v.Name;
    SetVariable(name, ws_.vars, value);
    ParameterChanged(ws_, name);
  }

  // "Ü&bernehmen" of the edit dialog on a free point or sphere.
  void Edit() {
    std::vector<TObject*> free;
    for (ObjectKind k : {ObjectKind::Point, ObjectKind::Sphere})
      for (TObject* o : Free(k))
        if (o->CreationMode.empty() && !o->Name.empty()) free.push_back(o);
    TObject* o = Any(free);
    if (!o) return;
    std::unique_ptr<TObject> old = MakeObject(o->Type());
    old->Name = o->Name;
    old->material = o->material;
    Vector4 colour{static_cast<float>(Pick(2)), 0.5f, 1, 1};
    if (auto* p = AsPoint(o)) {
      AsPoint(old.get())->Position = p->Position;
      Texts3 t{Term(), Term(), Term()};
      Vector3 v = EvaluateTriple(t[0], t[1], t[2], ws_.vars);
      p->SetColour(colour);
      SetKugel(ws_, *p, MathToScene(v), kPointRadius);
      p->Position = t;
    } else if (auto* k = AsSphere(o)) {
      AsSphere(old.get())->Position = k->Position;
      AsSphere(old.get())->Radius = k->Radius;
      Texts3 t{Term(), Term(), Term()};
      Vector3 v = EvaluateTriple(t[0], t[1], t[2], ws_.vars);
      colour.w = k->Colour().w;
      k->SetColour(colour);
      SetKugel(ws_, *k, MathToScene(v), 1.5f);
      k->Position = t;
      k->Radius = "1,5";
    }
    RecomputeChildren(ws_, o, "");
    RecordChange(ws_, *o, *old, "ChangeObject");
    log.push_back("edit " + o->Name);
  }

  // In-place renaming in the tree.
  void RenameOne() {
    TObject* o = Any(Listed());
    if (!o || !ws_.tree.NodeOf(o) || ws_.tree.NodeOf(o)->Level() != 1) return;
    std::string old = o->Name;
    std::string name = FreshName("R");
    Rename(o, name, ws_.document);
    ws_.tree.SetText(ws_.tree.NodeOf(o), name);
    std::unique_ptr<TObject> before = MakeObject(o->Type());
    before->Name = old;
    RecordChange(ws_, *o, *before, "ChangeName");
    if (toggled.count(old)) toggled.insert(name);
    log.push_back("rename " + old + " " + name);
  }

  void Hide() {
    TObject* o = Any(Listed());
    if (!o || ws_.tree.NodeOf(o)->Level() != 1) return;
    o->visible = !o->visible;
    o->Mark = std::fabs(o->Mark) - 2;
    toggled.insert(o->Name);
    log.push_back("toggle " + o->Name);
  }

  void Delete() {
    TObject* o = Any(Listed());
    if (!o) return;
    bool withDependants = Pick(2) == 0;
    if (!withDependants && !o->Children.empty()) frozen_ = true;
    log.push_back(std::string("delete ") + o->Name + (withDependants ? " with dependants" : ""));
    DeleteObject(ws_, ws_.tree.NodeOf(o), /*record=*/true, withDependants);
  }

  void Locus() {
    for (TObject* o : Free(ObjectKind::Point)) {
      auto* p = AsPoint(o);
      if (p->CreationMode.empty() && DependsOnParameter(p, "a", ws_.document) && FindParameter("a", ws_.vars)) {
        std::string name = FreshName("o");
        CreateLocus(ws_, name, {0, 0, 1, 1}, *p, "a", 2, -1, 6, /*record=*/true);
        log.push_back("locus " + name + " of " + p->Name);
        return;
      }
    }
  }

  Workspace& ws_;
  std::mt19937 rng_;
  int counter_ = 0;
  bool frozen_ = false;
};

bool NamesShared(const Workspace& ws) {
  std::set<std::string> names;
  for (TObject* o : ws.document.AllObjects())
    if (!names.insert(o->Name).second) return true;
  return false;
}

std::vector<float> ParameterValues(const Workspace& ws) {
  std::vector<float> values;
  for (const TVariable& v : ws.vars) values.push_back(v.Value);
  return values;
}

TEST(HistoryProperty, UndoRedoAndScriptsGiveTheSameDocuments) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / "geomira_history_property.gms";
  constexpr int kSequences = 500;
  int recorded = 0, checked = 0, setAside = 0;
  for (std::uint32_t seed = 1000; checked < kSequences && seed < 1000 + 4 * kSequences; ++seed) {
    RecordingFrontend frontend;
    Workspace ws{&frontend, DescribeObject};
    User user(ws, seed);
    const auto start = Snapshot(ws);
    const int length = 4 + static_cast<int>(seed % 17);
    bool shared = false;
    for (int i = 0; i < length && !shared; ++i) {
      try {
        user.Act();
      } catch (const GeomiraError&) {
        // A refused input changes nothing that was recorded.
      }
      shared = NamesShared(ws);
    }
    if (shared) {
      ++setAside;
      continue;
    }
    ++checked;
    recorded += ws.actions.Count();
    const auto end = Snapshot(ws);
    const auto params = ParameterValues(ws);
    std::string trace;
    for (const std::string& step : user.log) trace += "  " + step + "\n";
    trace += "records:\n" + ws.actions.Text();
    SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + trace);

    auto invariants = [&] {
      UndoAll(ws);
      ASSERT_EQ(ws.actions.Cursor, 0);
      ASSERT_EQ(Differences(start, Snapshot(ws), {}, ws.vars), "") << "after undo-all";
      RedoAll(ws);
      ASSERT_EQ(ws.actions.Cursor, ws.actions.Count());
      ASSERT_EQ(Differences(end, Snapshot(ws), user.toggled, ws.vars), "") << "after redo-all";

      // Part of the way back and forward again.
      const int steps = 1 + static_cast<int>(seed % 5);
      for (int i = 0; i < steps; ++i) UndoAction(ws);
      while (ws.actions.Cursor < ws.actions.Count()) RedoAction(ws);
      ASSERT_EQ(Differences(end, Snapshot(ws), user.toggled, ws.vars), "") << "after undo and redo of " << steps;

      SaveScript(ws, file.string());
      RecordingFrontend otherFrontend;
      Workspace other{&otherFrontend, DescribeObject};
      for (const TVariable& v : ws.vars) other.vars.push_back(v);
      LoadScript(other, file.string());
      EXPECT_EQ(other.actions.Strings, ws.actions.Strings);
      ASSERT_EQ(Differences(end, Snapshot(other), user.toggled, ws.vars), "") << "after loading the script";
      EXPECT_EQ(ParameterValues(other), params);
    };
    try {
      invariants();
    } catch (const GeomiraError& error) {
      FAIL() << error.what();
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
  fs::remove(file);
  EXPECT_EQ(checked, kSequences);
  EXPECT_LT(setAside, kSequences / 10);
  EXPECT_GT(recorded, kSequences * 3);
  RecordProperty("sequences", checked);
  RecordProperty("set_aside", setAside);
  RecordProperty("records", recorded);
}

}  // namespace
}  // namespace geomira
