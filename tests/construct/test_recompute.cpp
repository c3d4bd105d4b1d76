/*
 * Checks how a change of a parameter spreads through a construction: each test builds objects from
 * typed texts or from construction commands, sets a parameter, and then reads visibility,
 * coordinates, texts, tree nodes and the action list. Dependants are expected to hide while their
 * result is undefined and to come back once it is defined again. Objects hidden by the user are
 * expected to stay hidden but still move. An object replaced by one of another kind is expected to
 * keep its name, links, mode and colour. A walk must end on cyclic links, reach shared dependants
 * once, and tell the frontend once.
 */
#include "construct_fixture.h"
#include "tests/support/drawn.h"

namespace geomira::testing {
namespace {

// Adds to the construct fixture a way to run a construction command on a selection and a way to
// hide an object as the user does.
class RecomputeTest : public ConstructTest {
 protected:
  // Selects the given names and runs the command, then returns the object of whatever tree node is
  // selected afterwards, or null when no node is selected.
  TObject* Construct(std::initializer_list<const char*> selection, void (*command)(Workspace&)) {
    Select(selection);
    command(ws);
    return ws.tree().Selected() ? ws.tree().Selected()->Object : nullptr;
  }
  // Hides the object the way the user does: the tests below expect an object with the kept-hidden
  // mark to stay hidden through every recomputation, while its geometry still follows its parents.
  void UserHide(TObject& o) {
    o.Mark = kMarkKeptHidden;
    o.Visible = false;
    ws.document().Changed(o, Change::Show);
  }
};

TEST_F(RecomputeTest, SegmentHidesWhileItsPointsCoincide) {
  PointT("A", "a", "0", "0");
  PointT("B", "1", "0", "0");
  SetVariable("a", ws.vars(), 0);
  Set("a", 0);
  // With a = 0, A lies at (0|0|0) and B at (1|0|0), so the segment is built from two different
  // points.
  TObject* s = Construct({"A", "B"}, StreckeDurch2Punkte);
  ASSERT_NE(AsSegment(s), nullptr);
  struct Step {
    float a;
    bool visible;
  };
  // At a = 1, A coincides with B and the segment hides; at 2 and 0 the points differ again and it
  // shows.
  for (Step step : {Step{1, false}, Step{2, true}, Step{1, false}, Step{0, true}}) {
    Set("a", step.a);
    EXPECT_EQ(s->Visible, step.visible) << step.a;
  }
  Set("a", 2);
  // The segment's texts are expected to hold A's evaluated value "2" rather than the text "a".
  EXPECT_EQ(AsSegment(s)->Punkt1, T3("2", "0", "0"));
  EXPECT_EQ(AsSegment(s)->StartPoint, (Vector3{2, 0, 0}));
  // Hidden by the user: stays hidden both ways.
  UserHide(*s);
  Set("a", 1);
  EXPECT_FALSE(s->Visible);
  // At a = 3 the points differ, yet the mark keeps the segment hidden; its start still moves to
  // (3|0|0).
  Set("a", 3);
  EXPECT_FALSE(s->Visible);
  EXPECT_EQ(AsSegment(s)->StartPoint, (Vector3{3, 0, 0}));
}

TEST_F(RecomputeTest, PlaneThroughThreePoints) {
  SetVariable("a", ws.vars(), 0);
  PointT("A", "0", "0", "a");
  PointT("B", "1", "0", "1");
  PointT("C", "0", "1", "1");
  auto* e = AsPlane(Construct({"A", "B", "C"}, EbeneDurch3Punkte));
  ASSERT_NE(e, nullptr);
  // With a = 1 all three points have x3 = 1, so the plane is x3 = 1: normal (0|0|1) and, from 1·x3
  // + k = 0 at (0|0|1), the constant k = −1.
  Set("a", 1);
  EXPECT_EQ(e->Aufpunkt, T3("0", "0", "1"));
  EXPECT_EQ(e->Normale, T3("0", "0", "1"));
  EXPECT_EQ(e->Konstante, "-1");
  ExpectNear(e->PlanePoint, {0, 0, 1});
  ExpectNear(e->NormalVector, {0, 0, 1});
  EXPECT_TRUE(e->Visible);

  // C on the line AB: hidden, and back.
  PointT("D", "2", "b", "0");
  SetVariable("b", ws.vars(), 1);
  Point("O", 0, 0, 0);
  Point("X", 1, 0, 0);
  auto* f = AsPlane(Construct({"O", "X", "D"}, EbeneDurch3Punkte));
  ASSERT_NE(f, nullptr);
  // D = (2|b|0): at b = 0 it lies on the X1 axis through O and X, so the three points are on one
  // line and the plane hides.
  Set("b", 0);
  EXPECT_FALSE(f->Visible);
  Set("b", 2);
  EXPECT_TRUE(f->Visible);
}

TEST_F(RecomputeTest, PlaneThroughPointAndLine) {
  SetVariable("a", ws.vars(), 1);
  PointT("P", "0", "a", "0");
  Line("g", T3("0", "0", "0"), T3("1", "0", "0"));
  auto* e = AsPlane(Construct({"g", "P"}, EbeneDurchPunktGerade));
  ASSERT_NE(e, nullptr);
  Set("a", 0);  // on the line
  EXPECT_FALSE(e->Visible);
  Set("a", 3);
  EXPECT_TRUE(e->Visible);
  // The plane X3 = 0.
  ExpectNear(e->NormalVector * (e->NormalVector.z < 0 ? -1.0f : 1.0f), {0, 0, 1});
}

TEST_F(RecomputeTest, IntersectionPointTurnsIntoALineAndBack) {
  SetVariable("a", ws.vars(), 1);
  Line("g1", T3("0", "0", "0"), T3("1", "0", "0"));
  Line("g2", T3("0", "0", "0"), T3("1", "a", "0"));
  Point("Q", 0, 0, 3);
  TObject* s = Construct({"g1", "g2"}, Objekteschneiden);
  ASSERT_NE(AsPoint(s), nullptr);
  // The colour is read before the change, to check that the replacing line keeps it.
  const Vector4 colour = s->Colour();
  TObject* child = Construct({"S(g1;g2)", "Q"}, StreckeDurch2Punkte);
  const std::string childName = child->Name;
  // Reset here so that the count below holds only the clears made by the replacement.
  frontend.highlightClears = 0;

  Set("a", 0);  // identical lines
  TObject* now = Find("S(g1;g2)");
  ASSERT_NE(AsLine(now), nullptr);
  // The intersection point was replaced rather than joined by a line: Q is the only point left.
  EXPECT_EQ(ws.document().CountOf(ObjectKind::Point), 1);  // only Q
  EXPECT_EQ(now->Children, (std::vector<std::string>{childName}));
  // The replacement keeps the point's parents, the empty third entry included.
  EXPECT_EQ(now->Parents, (std::vector<std::string>{"g1", "g2", ""}));
  EXPECT_EQ(now->CreationMode, "Schnitt");
  EXPECT_EQ(now->Colour(), colour);
  TreeNode* node = ws.tree().NodeOf(now);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Text, "S(g1;g2)");
  EXPECT_EQ(node->Parent()->Text, "Geraden");
  EXPECT_GE(frontend.highlightClears, 1);
  // A segment cannot run from a line: hidden.
  EXPECT_FALSE(Find(childName)->Visible);

  // At a = 2, g2 runs along (1|2|0) and meets g1 only at the origin, so the line turns back into a
  // point under "Punkte", keeps its label, shows its segment again and leaves just g1 and g2 as
  // lines.
  Set("a", 2);
  TObject* back = Find("S(g1;g2)");
  ASSERT_NE(AsPoint(back), nullptr);
  EXPECT_EQ(AsPoint(back)->Coords, (Vector3{0, 0, 0}));
  EXPECT_EQ(ws.tree().NodeOf(back)->Parent()->Text, "Punkte");
  EXPECT_EQ(DrawnLabel(ws, *AsPoint(back)).text.text, "S(g1;g2)");
  EXPECT_TRUE(Find(childName)->Visible);
  EXPECT_EQ(ws.document().CountOf(ObjectKind::Line), 2);
}

TEST_F(RecomputeTest, TouchingPointBecomesAPointPairAndTheEndPointsFollow) {
  SetVariable("a", ws.vars(), 2);
  Line("g", T3("-5", "a", "0"), T3("1", "0", "0"));
  Sphere("K", {0, 0, 0}, 2);
  ASSERT_NE(AsPoint(Construct({"g", "K"}, Objekteschneiden)), nullptr);
  const int records = ws.actions().Count();

  // At a = 0 the line y = 0 runs through the centre and cuts the sphere at x1 = ±2. The touching
  // point is then expected to become a kept-hidden segment with no tree node and the two cut
  // points as children, recorded as one macro begin and end.
  Set("a", 0);
  auto* segment = AsSegment(Find("S(g;K)"));
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->Mark, kMarkKeptHidden);
  EXPECT_FALSE(segment->Visible);
  EXPECT_EQ(ws.tree().NodeOf(segment), nullptr);
  ASSERT_EQ(segment->Children.size(), 2u);
  auto* start = AsPoint(Find(segment->Children[0]));
  auto* end = AsPoint(Find(segment->Children[1]));
  ASSERT_TRUE(start && end);
  EXPECT_EQ(start->Coords, (Vector3{-2, 0, 0}));
  EXPECT_EQ(end->Coords, (Vector3{2, 0, 0}));
  ASSERT_EQ(ws.actions().Count(), records + 2);
  EXPECT_EQ(ParseAction(ws.actions().Strings[static_cast<std::size_t>(records)]).ActionKind, "Create Macro Begin");
  EXPECT_EQ(ParseAction(ws.actions().Strings[static_cast<std::size_t>(records + 1)]).ActionKind, "Create Macro End");

  // The line leaves the sphere: the two points have no result.
  Set("a", 5);
  EXPECT_FALSE(start->Visible);
  EXPECT_FALSE(end->Visible);
  // At a = 1, x1² + 1 = 4 gives x1 = ±√3.
  Set("a", 1);
  EXPECT_TRUE(start->Visible);
  EXPECT_TRUE(end->Visible);
  ExpectNear(start->Coords, {-std::sqrt(3.0f), 1, 0});
  ExpectNear(end->Coords, {std::sqrt(3.0f), 1, 0});
  EXPECT_FALSE(segment->Visible);  // kept hidden
  // Recomputing the pair adds no records.
  EXPECT_EQ(ws.actions().Count(), records + 2);
}

TEST_F(RecomputeTest, CircleHidesWhileItsRadiusIsNotPositive) {
  TKreis& k = Circle("k", {0, 0, 0}, {0, 0, 1}, 1);
  k.Radius = "r-1";
  // The radius text is r − 1: r = 2 gives 1 and shows the circle, r = 1 gives 0 and r = 0.5 gives
  // −0.5 and hides it, and r = 3 gives 2.
  for (auto [r, visible] : {std::pair{2.0f, true}, {1.0f, false}, {0.5f, false}, {3.0f, true}}) {
    Set("r", r);
    EXPECT_EQ(k.Visible, visible) << r;
  }
  EXPECT_EQ(k.RadiusValue(), 2);
}

TEST_F(RecomputeTest, NormalFollowsTheFootAlongTheSegment) {
  SetVariable("a", ws.vars(), 1);
  PointT("P", "a", "1", "0");
  Segment("s", {0, 0, 0}, {2, 0, 0});
  auto* n = AsLine(Construct({"P", "s"}, MakeNormalClick));
  ASSERT_NE(n, nullptr);
  // The foot of P = (a|1|0) on the segment from (0|0|0) to (2|0|0) is (a|0|0). The normal shows
  // only while 0 ≤ a ≤ 2, so a = 3 and a = −0.5 hide it, and the end a = 2 shows it.
  for (auto [a, visible] : {std::pair{3.0f, false}, {2.0f, true}, {-0.5f, false}, {0.0f, true}, {1.5f, true}}) {
    Set("a", a);
    EXPECT_EQ(n->Visible, visible) << a;
  }
  // At a = 1.5 the base is P itself, and the direction runs from P to its foot (1.5|0|0); the base
  // text uses a decimal comma.
  ExpectNear(n->BasePoint, {1.5f, 1, 0});
  ExpectNear(n->DirVector, {0, -1, 0});
  EXPECT_EQ(n->Aufpunkt, T3("1,5", "1", "0"));
}

TEST_F(RecomputeTest, NormalToAPlaneReturnsAfterItsPointHadNoResult) {
  SetVariable("b", ws.vars(), 1);
  TPunkt& p = PointT("P", "1", "b", "0");
  Plane("E", {0, 0, 1}, 0);
  auto* n = AsLine(Construct({"P", "E"}, MakeNormalClick));
  ASSERT_NE(n, nullptr);
  // A text that cannot be evaluated hides P, and with it the normal that is built on P.
  p.Position = T3("1", "b#", "0");
  Set("b", 2);
  EXPECT_FALSE(p.Visible);
  EXPECT_FALSE(n->Visible);
  p.Position = T3("1", "b", "0");
  Set("b", 3);
  EXPECT_TRUE(n->Visible);
  EXPECT_EQ(n->BasePoint, (Vector3{1, 3, 0}));
}

TEST_F(RecomputeTest, TraceLineInX2PlaneAndItsLossWhenParallelToX1) {
  TEbene& e = Plane("E", {1, 0, 1}, -2);  // x1 + x3 = 2
  Select({"E"});
  Spurgeraden(ws);
  auto* trace = AsLine(Find("Sg1"));
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(Find("E")->Children, (std::vector<std::string>{"Sg1"}));
  // With b = 1 the normal is again (1|0|1). The expected base and direction match the intercepts
  // of x1 + x3 = 2 with X1 at (2|0|0) and with X3 at (0|0|2): (0|0|2) − (2|0|0) = (−2|0|2).
  e.Normale = T3("b", "0", "1");
  Set("b", 1);
  EXPECT_TRUE(trace->Visible);
  EXPECT_EQ(trace->BasePoint, (Vector3{2, 0, 0}));
  EXPECT_EQ(trace->DirVector, (Vector3{-2, 0, 2}));
  Set("b", 0);  // x3 = 1: s1 infinite
  EXPECT_FALSE(trace->Visible);
  Set("b", 1);
  EXPECT_TRUE(trace->Visible);
}

// After SetKugel, changing s evaluates P again, because its text "sqrt(4)" contains the letter s.
// Its coordinates then come from the texts: (2|0|0).
TEST_F(RecomputeTest, ParameterNamesAreFoundAsPlainSubstrings) {
  SetVariable("s", ws.vars(), 5);
  TPunkt& p = PointT("P", "sqrt(4)", "0", "0");
  SetKugel(ws, p, {9, 9, 9}, 0);
  Set("s", 6);
  EXPECT_EQ(p.Coords, (Vector3{2, 0, 0}));
}

TEST_F(RecomputeTest, UserHiddenObjectsStayHiddenAndStillMove) {
  SetVariable("a", ws.vars(), 1);
  TEbene& e = Plane("E", {0, 0, 1}, -1);
  e.Aufpunkt = T3("0", "0", "a");
  UserHide(e);
  Set("a", 4);
  EXPECT_FALSE(e.Visible);
  ExpectNear(e.PlanePoint, {0, 0, 4});
}

TEST_F(RecomputeTest, FailedEvaluationHidesKeepsFieldsAndStillWalksTheChildren) {
  SetVariable("a", ws.vars(), 1);
  TPunkt& p = PointT("P", "a", "0", "0");
  Point("Q", 5, 0, 0);
  TObject* s = Construct({"P", "Q"}, StreckeDurch2Punkte);
  // The "#" makes P's evaluation fail: P keeps its old coordinates and its texts, and the segment
  // built on it hides.
  p.Position = T3("a", "#", "0");
  Set("a", 2);
  EXPECT_FALSE(p.Visible);
  EXPECT_EQ(p.Coords, (Vector3{1, 0, 0}));
  EXPECT_EQ(p.Position, T3("a", "#", "0"));
  EXPECT_FALSE(s->Visible);  // its point has no result
  p.Position = T3("a", "0", "0");
  Set("a", 3);
  EXPECT_TRUE(p.Visible);
  EXPECT_TRUE(s->Visible);
  EXPECT_EQ(AsSegment(s)->StartPoint, (Vector3{3, 0, 0}));
}

TEST_F(RecomputeTest, MissingOrWrongParentsHideWithoutComputing) {
  Point("A", 0, 0, 0);
  Point("B", 1, 0, 0);
  TObject* s = Construct({"A", "B"}, StreckeDurch2Punkte);
  // A parent name that matches no object, and then a parent of the wrong kind, must hide the
  // segment without computing it.
  s->Parents[1] = "nobody";
  Recompute(ws, s, "");
  EXPECT_FALSE(s->Visible);
  Line("L", {0, 0, 0}, {0, 1, 0});
  s->Parents[1] = "L";  // a line where a point belongs
  Recompute(ws, s, "");
  EXPECT_FALSE(s->Visible);
  s->Parents[1] = "B";
  Recompute(ws, s, "");
  EXPECT_TRUE(s->Visible);
}

TEST_F(RecomputeTest, NameCyclesDoNotRecurseForEver) {
  SetVariable("a", ws.vars(), 1);
  PointT("A", "a", "0", "0");
  Point("B", 1, 1, 0);
  TObject* s = Construct({"A", "B"}, StreckeDurch2Punkte);
  TObject* g = Construct({"A", "B"}, GeradeDurch2Punkte);
  // Links that lead back (as a damaged file or shared names can make them).
  AddChild(s, "A");
  AddChild(g, s->Name);
  AddChild(s, g->Name);
  // A is now reachable from s again, and s and g are each other's children. The walk from A must
  // still end, with both objects placed at the moved A.
  Set("a", 2);
  EXPECT_EQ(AsSegment(s)->StartPoint, (Vector3{2, 0, 0}));
  EXPECT_EQ(AsLine(g)->BasePoint, (Vector3{2, 0, 0}));
  // Recomputing s directly inside the cycle also ends, and returns s itself.
  EXPECT_EQ(Recompute(ws, s, ""), s);
}

// Each link X(i+1) is the intersection of two lines through X(i): every
// point is reached along two paths, so a walk that follows every path
// recomputes the last point 2^links times and never finishes.
TEST_F(RecomputeTest, SharedDependantsAreRecomputedOnceInDependencyOrder) {
  constexpr int kLinks = 40;
  SetVariable("a", ws.vars(), 0);
  TObject* x = &PointT("X0", "a", "0", "0");
  for (int i = 0; i < kLinks; ++i) {
    const std::string n = std::to_string(i);
    // Never on one line with X(i), wherever a puts it.
    Point("Q" + n, 0, 1, static_cast<float>(i + 1));
    Point("R" + n, 0, 2, -static_cast<float>(i + 1));
    // Short names: a constructed name holds its parents' names.
    TObject* g = Construct({x->Name.c_str(), ("Q" + n).c_str()}, GeradeDurch2Punkte);
    ASSERT_NE(g, nullptr);
    Name(*g, "g" + n);
    TObject* h = Construct({x->Name.c_str(), ("R" + n).c_str()}, GeradeDurch2Punkte);
    ASSERT_NE(h, nullptr);
    Name(*h, "h" + n);
    x = Construct({g->Name.c_str(), h->Name.c_str()}, Objekteschneiden);
    ASSERT_NE(AsPoint(x), nullptr) << i;
    Name(*x, "X" + std::to_string(i + 1));
  }
  // Each pair of lines meets at the X(i) it was drawn through, so moving X0 to (a|0|0) must bring
  // the last point there too. It must also stay the same object, with the object count unchanged.
  const int objects = ObjectCount();
  for (float a : {2.0f, -3.0f}) {
    Set("a", a);
    ASSERT_NE(AsPoint(Find(x->Name)), nullptr);
    EXPECT_TRUE(x->Visible);
    ExpectNear(AsPoint(x)->Coords, {a, 0, 0});
  }
  // The lines of the last link met the moved point, not its old place.
  EXPECT_EQ(ObjectCount(), objects);
  EXPECT_EQ(Find(x->Name), x);
}

// An end point whose texts happen to hold the parameter's letter ("sqrt" holds
// "s") is evaluated again, and as a dependant of the moved segment it is then
// rebuilt from it: it ends where the segment starts, not where its old texts
// say.
TEST_F(RecomputeTest, AConstructedObjectEndsWhereItsChangedParentsPutIt) {
  SetVariable("s", ws.vars(), 1);
  PointT("A", "s", "0", "0");
  Point("B", 0, 4, 0);
  TObject* ab = Construct({"A", "B"}, StreckeDurch2Punkte);
  Select({ab->Name.c_str()});
  Endpunktezeichnen(ws);
  ASSERT_EQ(ab->Children.size(), 2u);
  auto* start = AsPoint(Find(ab->Children[0]));
  ASSERT_NE(start, nullptr);
  // The start point's texts now contain "sqrt", so s reaches it. Its own texts alone would give
  // (1|0|0).
  start->Position = T3("sqrt(1)", "0", "0");
  Set("s", 3);
  EXPECT_EQ(AsSegment(ab)->StartPoint, (Vector3{3, 0, 0}));
  EXPECT_EQ(start->Coords, (Vector3{3, 0, 0}));
}

TEST_F(RecomputeTest, TransferIdentityCopiesColourNameLinksAndMode) {
  TPunkt& old = Point("S", 1, 1, 1);
  old.Children = {"c1", "c2"};
  old.Parents = {"p1", "p2", ""};
  old.CreationMode = "Schnitt";
  old.SetColour({0.25f, 0.5f, 0.75f, 1});
  TGerade& replacement = NewLine(ws, 0, 0, 0, 1, 0, 0);
  // The colour is expected on both the front and the back face of the drawn line.
  TransferIdentity(ws, replacement, old);
  EXPECT_EQ(replacement.Name, "S");
  EXPECT_EQ(replacement.Children, old.Children);
  EXPECT_EQ(replacement.Parents, old.Parents);
  EXPECT_EQ(replacement.CreationMode, "Schnitt");
  EXPECT_EQ(Drawn(ws, replacement).material.frontDiffuse, (Vector4{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(Drawn(ws, replacement).material.backDiffuse, (Vector4{0.25f, 0.5f, 0.75f, 1}));
}

TEST_F(RecomputeTest, PropertiesShowTheLastRealisedObjectOnce) {
  // Counts property notices, so a change that moves two dependants can be checked to send exactly
  // one.
  class Counting : public RecordingFrontend {
   public:
    void PropertiesChanged(const std::vector<std::string>&) override { ++count; }
    int count = 0;
  } counting;
  ws.SetFrontend(&counting);
  SetVariable("a", ws.vars(), 1);
  PointT("A", "a", "0", "0");
  TPunkt& b = PointT("B", "a", "1", "0");
  counting.count = 0;
  // A and B both depend on a; the memo afterwards is expected to describe B.
  Set("a", 2);
  EXPECT_EQ(counting.count, 1);
  Memo expected;
  DescribePoint(b, expected, ws.vars());
  EXPECT_EQ(ws.Memo1(), expected);
  // The workspace must not keep pointing at the local frontend once it goes out of scope.
  ws.SetFrontend(&frontend);
}

// The view redraws once per change, not once per object it moved.
TEST_F(RecomputeTest, AFinishedWalkTellsTheFrontendOnceThatTheSceneChanged) {
  SetVariable("a", ws.vars(), 1);
  PointT("A", "a", "0", "0");
  PointT("B", "0", "a", "0");
  PointT("C", "0", "0", "1");
  ASSERT_NE(Construct({"A", "B"}, GeradeDurch2Punkte), nullptr);
  ASSERT_NE(Construct({"A", "B", "C"}, EbeneDurch3Punkte), nullptr);
  ASSERT_NE(Construct({"A", "C"}, StreckeDurch2Punkte), nullptr);
  const struct {
    float a;
    int walks;
  } moves[] = {{2, 1}, {0, 1}, {3, 1}};  // at 0 A and B coincide: line and plane have no result
  for (const auto& move : moves) {
    frontend.sceneChanges = 0;
    Set("a", move.a);
    EXPECT_EQ(frontend.sceneChanges, move.walks) << move.a;
  }
  // Moving one object: its dependants follow in one walk.
  frontend.sceneChanges = 0;
  // A walk started from one object without a parameter change is expected to give one notice as
  // well.
  RecomputeChildren(ws, Find("A"), "");
  EXPECT_EQ(frontend.sceneChanges, 1);
}

}  // namespace
}  // namespace geomira::testing
