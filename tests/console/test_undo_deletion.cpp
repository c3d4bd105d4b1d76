// Deleting with dependants and undoing it, typed into the console: the
// document afterwards is the one before the deletion, and the objects that
// came back follow their parents when a parameter changes, exactly as in a
// twin session that never deleted anything.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <random>
#include <sstream>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/json_output.h"
#include "history/execute.h"
#include "model/document.h"

namespace geomira {
namespace {

using console::Console;
using json = nlohmann::ordered_json;

// Tree children in the order of their texts.
void SortTree(json& node) {
  json& children = node["children"];
  for (json& child : children) SortTree(child);
  std::stable_sort(children.begin(), children.end(),
                   [](const json& a, const json& b) { return a["text"].get<std::string>() < b["text"].get<std::string>(); });
}

// The document as the console shows it, without what undo rightly changes:
// the history, the selection, the "changed" flag, the order of children, and the places of the
// objects that came back (an undone deletion puts an object at the end of its
// group), so objects compare in the order of kind and name.
json Document(const Workspace& ws) {
  json all = console::WorkspaceJson(ws);
  for (const char* key : {"history", "selection", "modified", "file"}) all.erase(key);
  json& objects = all["objects"];
  // A restored child is entered at the end of the children of its parents
  // that stayed; that order only orders the recomputation walk.
  for (json& object : objects) {
    object.erase("node");
    // Records keep a colour to 9 decimals: an undone deletion brings it back
    // within that rounding, which is not a change the user could see.
    for (json& channel : object["color"])
      if (channel.is_number()) channel = std::round(channel.get<double>() * 1e6) / 1e6;
    std::sort(object["children"].begin(), object["children"].end());
  }
  std::stable_sort(objects.begin(), objects.end(), [](const json& a, const json& b) {
    return std::tie(a["kind"].get_ref<const std::string&>(), a["name"].get_ref<const std::string&>()) <
           std::tie(b["kind"].get_ref<const std::string&>(), b["name"].get_ref<const std::string&>());
  });
  for (json& group : all["tree"]) SortTree(group);
  return all;
}

// Two sessions fed the same construction; one of them then deletes and undoes.
struct Twins {
  std::ostringstream out[2], err[2];
  Console kept{out[0], err[0]};
  Console deleting{out[1], err[1]};

  explicit Twins(std::uint32_t seed) {
    kept.ws().Seed(seed);
    deleting.ws().Seed(seed);
  }
  // "set" of a parameter the construction made (on first use).
  void Set(const std::string& name, const std::string& value) {
    if (FindParameter(name, kept.ws().vars())) Both("set " + name + " " + value);
  }
  void Both(const std::string& line) {
    kept.RunLine(line);
    deleting.RunLine(line);
  }
  void SelectBoth(const std::vector<std::string>& names) {
    for (Console* c : {&kept, &deleting}) {
      ObjectTree& tree = c->ws().tree();
      tree.ClearSelection();
      for (const std::string& name : names)
        if (TObject* o = FindObject(name, c->ws().document())) tree.AddToSelection(tree.NodeOf(o));
    }
  }
};

// A random construction: free points on the parameters a and b, and what the
// construction commands make of them.
class Builder {
 public:
  Builder(Twins& twins, std::uint32_t seed) : twins_(twins), rng_(seed) {}

  void Step() {
    switch (Pick(9)) {
      case 0:
      case 1:
        return Point();
      case 2:
        return Join("join-line");
      case 3:
        return Join("join-segment");
      case 4:
        return ThroughThree();
      case 5:
        return Intersect();
      case 6:
        return Normal();
      case 7:
        return Endpoints();
      default:
        return Locus();
    }
  }

  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    const Workspace& ws = twins_.deleting.ws();
    for (TObject* o : ws.document().AllObjects())
      if (TreeNode* n = ws.tree().NodeOf(o); n && n->Level() >= 1) names.push_back(o->Name);
    return names;
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Any(const std::vector<std::string>& names) {
    return names.empty() ? std::string() : names[static_cast<std::size_t>(Pick(static_cast<int>(names.size())))];
  }

 private:
  std::vector<std::string> Of(ObjectKind kind) const {
    std::vector<std::string> names;
    const Workspace& ws = twins_.deleting.ws();
    for (TObject* o : ws.document().ObjectsOf(kind))
      if (ws.tree().NodeOf(o)) names.push_back(o->Name);
    return names;
  }
  std::string Term() {
    static const char* texts[] = {"a", "2*a", "a-1", "b", "b+a", "1", "-2", "1/2", "3"};
    return texts[Pick(9)];
  }
  void Point() { twins_.Both("point Q" + std::to_string(++count_) + " " + Term() + " " + Term() + " " + Term()); }
  void Join(const char* command) {
    auto points = Of(ObjectKind::Point);
    if (points.size() < 2) return Point();
    twins_.SelectBoth({Any(points), Any(points)});
    twins_.Both(command);
  }
  void ThroughThree() {
    auto points = Of(ObjectKind::Point);
    if (points.size() < 3) return Point();
    twins_.SelectBoth({Any(points), Any(points), Any(points)});
    twins_.Both("plane-3p");
  }
  void Intersect() {
    auto some = Of(ObjectKind::Line);
    for (ObjectKind k : {ObjectKind::Plane, ObjectKind::Sphere})
      for (const std::string& n : Of(k)) some.push_back(n);
    if (some.size() < 2) return Join("join-line");
    twins_.SelectBoth({Any(some), Any(some)});
    twins_.Both("intersect");
  }
  void Normal() {
    auto targets = Of(ObjectKind::Plane);
    for (const std::string& n : Of(ObjectKind::Line)) targets.push_back(n);
    auto points = Of(ObjectKind::Point);
    if (targets.empty() || points.empty()) return Point();
    twins_.SelectBoth({Any(points), Any(targets)});
    twins_.Both("normal");
  }
  void Endpoints() {
    auto segments = Of(ObjectKind::Segment);
    if (segments.empty()) return Join("join-segment");
    twins_.SelectBoth({Any(segments)});
    twins_.Both("endpoints");
  }
  void Locus() {
    auto points = Of(ObjectKind::Point);
    if (points.empty()) return Point();
    twins_.SelectBoth({Any(points)});
    twins_.Both("locus o" + std::to_string(++count_) + " a -1 2 4");
  }

  Twins& twins_;
  std::mt19937 rng_;
  int count_ = 0;
};

TEST(UndoDeletion, BringsBackWholeConstructionsThatFollowTheirParents) {
  constexpr int kSequences = 150;
  int deletedWithDependants = 0;
  for (std::uint32_t seed = 1; seed <= kSequences; ++seed) {
    Twins twins(seed);
    Builder builder(twins, seed);
    const int length = 4 + static_cast<int>(seed % 14);
    for (int i = 0; i < length; ++i) builder.Step();
    // Everything once recomputed, so that both sessions hold the texts a
    // recomputation writes (undo recomputes what it brings back).
    twins.Set("a", "1");
    twins.Set("b", "2");
    Workspace& ws = twins.deleting.ws();
    const std::string victim = builder.Any(builder.Listed());
    if (victim.empty()) continue;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", deleting " + victim + "\n" + ws.actions().Text());
    const json before = Document(ws);
    ASSERT_EQ(Document(twins.kept.ws()), before);

    const int cursor = ws.actions().Cursor;
    ws.tree().Select(ws.tree().NodeOf(FindObject(victim, ws.document())));
    if (!FindObject(victim, ws.document())->Children.empty()) {
      ++deletedWithDependants;
      twins.deleting.RunLine("yes");
      twins.deleting.RunLine("yes");
    } else {
      twins.deleting.RunLine("yes");
    }
    twins.deleting.RunLine("delete");
    ASSERT_GT(ws.actions().Cursor, cursor);
    ASSERT_EQ(FindObject(victim, ws.document()), nullptr);

    // One undo for the one deletion, however many objects it took.
    twins.deleting.RunLine("undo");
    EXPECT_EQ(ws.actions().Cursor, cursor);
    ASSERT_EQ(Document(ws), before) << "after the undo";

    // The restored objects follow their parents, as the kept ones do.
    for (const auto& [name, value] : {std::pair{"a", "3"}, {"b", "-1"}, {"a", "0,5"}}) {
      twins.Set(name, value);
      ASSERT_EQ(Document(ws), Document(twins.kept.ws())) << "after " << name << " = " << value;
    }
    // And redo takes them all again in one step.
    twins.deleting.RunLine("redo");
    EXPECT_EQ(ws.actions().Cursor, ws.actions().Count());
    EXPECT_EQ(FindObject(victim, ws.document()), nullptr);
    EXPECT_EQ(twins.err[0].str() + twins.err[1].str(), "");
  }
  EXPECT_GT(deletedWithDependants, kSequences / 4);
}

}  // namespace
}  // namespace geomira
