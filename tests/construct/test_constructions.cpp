/*
 * Tests the construction commands on a ConstructTest workspace: segment, line and plane through
 * points, intersections, normals, trace lines and end points. Each test builds named objects,
 * selects operands in a chosen order, runs a command and checks the objects made: their name,
 * kind, creation mode, parents, geometry, the parents' child lists, the tree selection and the
 * records appended to the action list. Refusals are checked to show exactly one message and to
 * leave objects, records and child lists unchanged. TraceLine is also tested directly as a value.
 */
#include <functional>
#include <limits>

#include "construct_fixture.h"
#include "tests/support/drawn.h"

namespace geomira::testing {
namespace {

using Command = std::function<void(Workspace&)>;

class ConstructionsTest : public ConstructTest {
 protected:
  // P1 at the origin, P2 on the first axis and P3 on the second, so any two of them differ and the
  // three are not collinear.
  void Points3() {
    Point("P1", 0, 0, 0);
    Point("P2", 1, 0, 0);
    Point("P3", 0, 1, 0);
  }
  // Parses the record text at index; at() throws when the index is past the end.
  TActions Record(int index) { return ParseAction(ws.actions().Strings.at(static_cast<std::size_t>(index))); }
};

// ---- names, modes, parents, children, records ----

TEST_F(ConstructionsTest, NamesModesAndParentsFollowTheSelectionOrder) {
  Points3();
  Line("h", {0, 0, 5}, {0, 1, 0});
  struct Case {
    std::initializer_list<const char*> selection;
    Command command;
    const char* name;
    const char* mode;
    std::vector<std::string> parents;
  };
  // Each kind counts its own names: the line h already took the first line number, so the next
  // line is g2. The part in brackets does not always follow the parents' order; for example, "g2
  // (P2, P1)" has the parents P1, P2.
  const Case cases[] = {
      {{"P1", "P2"}, StreckeDurch2Punkte, "s1 (P1, P2)", "Sdurch2P", {"P1", "P2"}},
      {{"P1", "P2"}, GeradeDurch2Punkte, "g2 (P2, P1)", "Gdurch2P", {"P1", "P2"}},
      {{"P1", "P2", "P3"}, EbeneDurch3Punkte, "E1 (P3, P1, P2)", "Edurch3P", {"P1", "P2", "P3"}},
      // The point and the line in either order: parents are [point, line].
      {{"P1", "h"}, EbeneDurchPunktGerade, "E2 (h, P1)", "EdurchPG", {"P1", "h"}},
      {{"h", "P2"}, EbeneDurchPunktGerade, "E3 (P2, h)", "EdurchPG", {"P2", "h"}},
      // Extra nodes are ignored.
      {{"P3", "P1", "P2"}, StreckeDurch2Punkte, "s2 (P3, P1)", "Sdurch2P", {"P3", "P1"}},
  };
  // For each case: the records are counted before the command; afterwards the made object must
  // have the mode and parents, appear last in each parent's children, be selected under its own
  // name and add exactly one visible Create record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.selection);
    int records = ws.actions().Count();
    c.command(ws);
    TObject* made = Find(c.name);
    ASSERT_NE(made, nullptr) << LastMessage();
    EXPECT_EQ(made->CreationMode, c.mode);
    EXPECT_EQ(made->Parents, c.parents);
    for (const std::string& parent : c.parents) EXPECT_EQ(Find(parent)->Children.back(), c.name);
    EXPECT_EQ(ws.tree().Selected()->Object, made);
    EXPECT_EQ(ws.tree().Selected()->Text, c.name);
    ASSERT_EQ(ws.actions().Count(), records + 1);
    TActions a = Record(records);
    EXPECT_EQ(a.ActionKind, "Create");
    EXPECT_EQ(a.SubjectName, c.name);
    EXPECT_TRUE(a.Visible);
  }
  // Across all cases, no command showed a message.
  EXPECT_TRUE(frontend.messages.empty());
}

TEST_F(ConstructionsTest, ConstructedGeometry) {
  Point("A", 1, 2, 3);
  Point("B", 4, 6, 3);
  Point("C", 1, 2, 5);
  Select({"A", "B"});
  StreckeDurch2Punkte(ws);
  auto* s = AsSegment(ws.tree().Selected()->Object);
  EXPECT_EQ(s->StartPoint, (Vector3{1, 2, 3}));
  EXPECT_EQ(s->EndPoint, (Vector3{4, 6, 3}));
  Select({"A", "B"});
  GeradeDurch2Punkte(ws);
  auto* g = AsLine(ws.tree().Selected()->Object);
  EXPECT_EQ(g->BasePoint, (Vector3{1, 2, 3}));
  // The direction is B - A = (4-1, 6-2, 3-3) = (3, 4, 0).
  EXPECT_EQ(g->DirVector, (Vector3{3, 4, 0}));
  Select({"A", "B", "C"});
  EbeneDurch3Punkte(ws);
  auto* e = AsPlane(ws.tree().Selected()->Object);
  // n = (3,4,0) x (0,0,2) = (8,-6,0); d = -(A·n) = 4.
  EXPECT_EQ(e->Normale, T3("8", "-6", "0"));
  // The constant is compared as stored text.
  EXPECT_EQ(e->Konstante, "4");
}

// A command that must refuse its selection, with the one message it must show.
struct Refusal {
  const char* label;
  std::initializer_list<const char*> selection;
  Command command;
  const char* message;
};

// Q lies on P2 and R on the line through P1 and P2; F lies off both g and s; E is the plane x3 =
// 0; O passes through the origin; K is the unit sphere.
TEST_F(ConstructionsTest, RefusalsShowTheirMessageAndChangeNothing) {
  Point("P1", 0, 0, 0);
  Point("P2", 1, 1, 1);
  Point("Q", 1, 1, 1);  // on P2
  Point("R", 2, 2, 2);  // on the line P1 P2
  Point("F", 5, 1, 0);
  Line("g", {0, 0, 0}, {1, 1, 1});
  Segment("s", {0, 0, 0}, {1, 0, 0});
  Plane("E", {0, 0, 1}, 0);
  Plane("O", {1, 1, 0}, 0);  // through the origin
  Sphere("K", {0, 0, 0}, 1);
  const Refusal cases[] = {
      {"segment of a point and a line", {"P1", "g"}, StreckeDurch2Punkte, "Wählen Sie bitte zwei Punkte aus"},
      {"segment of one point", {"P1"}, StreckeDurch2Punkte, "Wählen Sie bitte zwei Punkte aus"},
      {"segment of equal points", {"P2", "Q"}, StreckeDurch2Punkte,
       "Die Strecke kann nicht gezeichnet werden (Punkte sind identisch)"},
      {"line of a point and a plane", {"E", "P1"}, GeradeDurch2Punkte, "Wählen Sie bitte zwei Punkte aus"},
      {"line of equal points", {"Q", "P2"}, GeradeDurch2Punkte, "Die Gerade ist nicht eindeutig (Punkte sind identisch)"},
      {"plane of two points", {"P1", "P2"}, EbeneDurch3Punkte, "Wählen Sie bitte drei Punkte aus"},
      {"plane of a line", {"P1", "P2", "g"}, EbeneDurch3Punkte, "Wählen Sie bitte drei Punkte aus"},
      {"plane of collinear points", {"P1", "P2", "R"}, EbeneDurch3Punkte,
       "Die Ebene ist nicht eindeutig (Punkte liegen auf einer Geraden)"},
      {"plane of two points, no line", {"P1", "P2"}, EbeneDurchPunktGerade,
       "Wählen Sie bitte einen Punkt und eine Gerade aus"},
      {"plane of a point and a segment", {"F", "s"}, EbeneDurchPunktGerade,
       "Wählen Sie bitte einen Punkt und eine Gerade aus"},
      {"plane of a point on the line", {"R", "g"}, EbeneDurchPunktGerade,
       "Die Ebene ist nicht eindeutig (Punkt liegt auf der Geraden)"},
      {"plane of the line's own point", {"g", "P1"}, EbeneDurchPunktGerade,
       "Die Ebene ist nicht eindeutig (Punkt liegt auf der Geraden)"},
      {"intersection of disjoint objects", {"F", "K"}, Objekteschneiden, "Keine Schnittmenge vorhanden"},
      {"intersection with a group node", {"Punkte", "g"}, Objekteschneiden, "Keine Schnittmenge vorhanden"},
      {"intersection with a plane marker", {"SX1", "E"}, Objekteschneiden, "Keine Schnittmenge vorhanden"},
      {"intersect button, nothing", {}, IntersectButton,
       "Markieren Sie bitte erst die Objekte, die Sie schneiden wollen"},
      {"intersect button, one", {"g"}, IntersectButton,
       "Markieren Sie bitte mindestens zwei Objekte, die Sie schneiden wollen"},
      {"normal of two points", {"P1", "P2"}, MakeNormalClick,
       "Wählen Sie bitte zuerst einen Punkt und eine Gerade oder Ebene aus"},
      {"normal of three nodes", {"F", "g", "E"}, MakeNormalClick,
       "Wählen Sie bitte zuerst einen Punkt und eine Gerade oder Ebene aus"},
      {"normal of a point and a sphere", {"F", "K"}, MakeNormalClick,
       "Wählen Sie bitte zuerst einen Punkt und eine Gerade oder Ebene aus"},
      {"normal of a marker", {"SX1", "g"}, MakeNormalClick,
       "Wählen Sie bitte zuerst einen Punkt und eine Gerade oder Ebene aus"},
      {"normal from a point on the line", {"R", "g"}, MakeNormalClick,
       "Der Punkt liegt auf der Geraden, deswegen kann keine eindeutige Normale konstruiert werden"},
      {"normal from a point on the segment", {"s", "P1"}, MakeNormalClick,
       "Der Punkt liegt auf der Strecke, deswegen kann keine eindeutige Normale konstruiert werden"},
      {"normal beyond the segment, point first", {"F", "s"}, MakeNormalClick, "Die Normale schneidet die Strecke nicht"},
      {"normal beyond the segment, segment first", {"s", "F"}, MakeNormalClick,
       "Die Normale schneidet die Strecke nicht"},
      {"traces of an origin plane", {"O"}, Spurgeraden,
       "Keine Spurgeraden vorhanden, da diese Ebene eine Ursprungsebene ist"},
      {"traces of a line", {"g"}, Spurgeraden, "Wählen Sie bitte zuerst eine Ebene aus"},
      {"end points of a line", {"g"}, Endpunktezeichnen, "Wählen Sie bitte zuerst eine Strecke aus"},
      {"segment button, one", {"P1"}, SegmentButton, "Wählen Sie bitte zuerst zwei Punkte aus"},
      {"line button, one", {"P1"}, LineButton, "Wählen Sie bitte zuerst zwei Punkte aus"},
      {"plane button, two", {"P1", "P2"}, Plane3PButton, "Wählen Sie bitte zuerst drei Punkte aus"},
      {"point-line button, one", {"g"}, PlanePointLineButton, "Wählen Sie bitte zuerst einen Punkt und eine Gerade aus"},
  };
  // Before each refusal, the object count, the record count and g's children are saved and the
  // message list is cleared. The command must then show exactly one message, captioned "Geomira",
  // and leave all three unchanged.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.label);
    Select(c.selection);
    const int objects = ObjectCount();
    const int records = ws.actions().Count();
    const auto children = AsLine(Find("g"))->Children;
    frontend.messages.clear();
    c.command(ws);
    ASSERT_EQ(frontend.messages.size(), 1u);
    EXPECT_EQ(frontend.messages[0], c.message);
    EXPECT_EQ(frontend.captions[frontend.captions.size() - 1], "Geomira");
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(ws.actions().Count(), records);
    // g's child list is compared as well, so that a refused command leaves no child name on a
    // parent it touched.
    EXPECT_EQ(AsLine(Find("g"))->Children, children);
  }
}

// ---- intersections ----

TEST_F(ConstructionsTest, IntersectionPointNameParentsAndRecord) {
  // The line x3 = -1 + t along (0, 0, 1) meets the plane x3 - 2 = 0 at t = 3, that is at (0, 0,
  // 2).
  Line("g1", {0, 0, -1}, {0, 0, 1});
  Plane("E1", {0, 0, 1}, -2);
  Select({"g1", "E1"});
  IntersectButton(ws);
  auto* p = AsPoint(Find("S(g1;E1)"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Coords, (Vector3{0, 0, 2}));
  // With two operands the parents list still has three entries; the last one is empty.
  EXPECT_EQ(p->Parents, (std::vector<std::string>{"g1", "E1", ""}));
  EXPECT_EQ(p->CreationMode, "Schnitt");
  EXPECT_EQ(Find("g1")->Children, (std::vector<std::string>{"S(g1;E1)"}));
  EXPECT_EQ(Find("E1")->Children, (std::vector<std::string>{"S(g1;E1)"}));
  EXPECT_EQ(ws.tree().Selected()->Text, "S(g1;E1)");
  // The last record names the made object's kind as stored text.
  EXPECT_EQ(Record(ws.actions().Count() - 1).ObjectKind, "Punkt");

  // The same pair again: a second object of the same name.
  Select({"g1", "E1"});
  // Intersecting the same pair again is not refused; both points carry the same name, and g1 lists
  // it twice.
  Objekteschneiden(ws);
  EXPECT_EQ(ws.document().CountOf(ObjectKind::Point), 2);
  EXPECT_EQ(Find("g1")->Children, (std::vector<std::string>{"S(g1;E1)", "S(g1;E1)"}));
}

TEST_F(ConstructionsTest, IntersectionKinds) {
  Plane("E", {1, 0, 0}, -1);   // x1 = 1
  Plane("F", {0, 1, 0}, -2);   // x2 = 2
  Plane("G", {0, 0, 1}, -3);   // x3 = 3
  Sphere("K", {0, 0, 0}, 2);
  Sphere("L", {2, 0, 0}, 2);
  Segment("s", {0, 0, 0}, {2, 0, 0});
  Segment("t", {1, 0, 0}, {3, 0, 0});
  struct Case {
    std::initializer_list<const char*> selection;
    const char* name;
    ObjectKind kind;
    std::vector<std::string> parents;
  };
  // Two planes give a line and three planes a point. Two spheres give a circle, and two
  // overlapping segments on one line give their common part as a segment.
  const Case cases[] = {
      {{"E", "F"}, "S(E;F)", ObjectKind::Line, {"E", "F"}},
      {{"E", "F", "G"}, "S(E;F;G)", ObjectKind::Point, {"E", "F", "G"}},
      {{"K", "L"}, "S(K;L)", ObjectKind::Circle, {"K", "L"}},
      {{"s", "t"}, "S(s;t)", ObjectKind::Segment, {"s", "t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.selection);
    Objekteschneiden(ws);
    TObject* made = Find(c.name);
    ASSERT_NE(made, nullptr) << LastMessage();
    EXPECT_EQ(made->Type(), c.kind);
    EXPECT_EQ(made->Parents, c.parents);
    EXPECT_EQ(made->CreationMode, "Schnitt");
    EXPECT_TRUE(made->Visible);
  }
  auto* line = AsLine(Find("S(E;F)"));
  // The cross product of the later operand's normal with the earlier one's.
  EXPECT_EQ(line->DirVector, (Vector3{0, 0, -1}));
  EXPECT_EQ(AsPoint(Find("S(E;F;G)"))->Coords, (Vector3{1, 2, 3}));
  auto* k = AsCircle(Find("S(K;L)"));
  // The spheres with radius 2 around (0,0,0) and (2,0,0) meet in the plane x1 = 1, so the radius
  // is sqrt(4 - 1) = sqrt(3).
  ExpectNear(k->CentreValue(), {1, 0, 0});
  EXPECT_NEAR(k->RadiusValue(), std::sqrt(3.0f), 1e-6f);
  auto* st = AsSegment(Find("S(s;t)"));
  EXPECT_EQ(st->StartPoint, (Vector3{1, 0, 0}));
  // s covers x1 from 0 to 2 and t from 1 to 3; their common part runs from 1 to 2.
  EXPECT_EQ(st->EndPoint, (Vector3{2, 0, 0}));
}

// 2·x1 - 2 = 0 is the same plane as x1 - 1 = 0. Nothing is made, no child name is left on either
// plane, and no record is written.
TEST_F(ConstructionsTest, PlaneWithItselfCreatesNothingAndLeavesNoChildName) {
  Plane("E", {1, 0, 0}, -1);
  Plane("F", {2, 0, 0}, -2);
  Select({"E", "F"});
  const int objects = ObjectCount();
  Objekteschneiden(ws);
  EXPECT_EQ(ObjectCount(), objects);
  EXPECT_TRUE(Find("E")->Children.empty());
  EXPECT_TRUE(Find("F")->Children.empty());
  EXPECT_EQ(ws.actions().Count(), 0);
}

// The line along the first axis meets the sphere of radius 2 in two points. The result is a hidden
// segment with no tree node, plus its two end points as its visible children.
TEST_F(ConstructionsTest, PointPairIsOneThreeRecordMacro) {
  Line("g", {-5, 0, 0}, {1, 0, 0});
  Sphere("K", {0, 0, 0}, 2);
  Point("P1", 9, 9, 9);  // the end points take the next free numbers
  Select({"g", "K"});
  IntersectButton(ws);

  auto* segment = AsSegment(Find("S(g;K)"));
  ASSERT_NE(segment, nullptr);
  EXPECT_FALSE(segment->Visible);
  EXPECT_EQ(segment->Mark, kMarkKeptHidden);
  EXPECT_EQ(ws.tree().NodeOf(segment), nullptr);
  EXPECT_EQ(segment->Children, (std::vector<std::string>{"P2", "P3"}));

  auto* start = AsPoint(Find("P2"));
  auto* end = AsPoint(Find("P3"));
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  // Against the line's direction first.
  EXPECT_EQ(start->Coords, (Vector3{-2, 0, 0}));
  EXPECT_EQ(end->Coords, (Vector3{2, 0, 0}));
  EXPECT_EQ(start->CreationMode, "Anfangspunkt");
  EXPECT_EQ(end->CreationMode, "Endpunkt");
  EXPECT_EQ(start->Parents, (std::vector<std::string>{"S(g;K)", "", ""}));
  // The end points take the hidden segment's colour, and the drawn label uses it too.
  EXPECT_EQ(start->Colour(), segment->Colour());
  EXPECT_EQ(DrawnLabel(ws, *start).material.frontDiffuse, segment->Colour());
  EXPECT_TRUE(start->Visible && end->Visible);

  // Three records form one macro: Begin for the hidden segment, a plain Create for P2 and End for
  // P3. The cursor stands after all three.
  ASSERT_EQ(ws.actions().Count(), 3);
  EXPECT_EQ(ws.actions().Cursor, 3);
  TActions hidden = Record(0), first = Record(1), last = Record(2);
  EXPECT_EQ(hidden.ActionKind, "Create Macro Begin");
  EXPECT_EQ(hidden.ObjectKind, "Strecke");
  EXPECT_FALSE(hidden.Visible);
  // The raw record text of the hidden segment starts with this prefix.
  EXPECT_EQ(ws.actions().Strings[0].rfind("Create Macro Begin|Strecke|0|", 0), 0u);
  EXPECT_EQ(hidden.SubjectName, "S(g;K)");
  EXPECT_EQ(first.ActionKind, "Create");
  EXPECT_EQ(first.SubjectName, "P2");
  EXPECT_TRUE(first.Visible);
  EXPECT_EQ(last.ActionKind, "Create Macro End");
  EXPECT_EQ(last.SubjectName, "P3");
}

// x1 = 1, x2 = 1 and x3 = 1 meet at (1, 1, 1), which also lies on D: 1 + 1 + 1 - 3 = 0. All four
// planes become parents.
TEST_F(ConstructionsTest, FourObjectsAreAllParents) {
  Plane("A", {1, 0, 0}, -1);
  Plane("B", {0, 1, 0}, -1);
  Plane("C", {0, 0, 1}, -1);
  Plane("D", {1, 1, 1}, -3);
  Select({"A", "B", "C", "D"});
  Objekteschneiden(ws);
  auto* p = AsPoint(Find("S(A;B;C;D)"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Parents, (std::vector<std::string>{"A", "B", "C", "D"}));
  // Moving the fourth plane away takes the point away as well.
  auto* d = AsPlane(Find("D"));
  // Both D's texts and its values are changed before its children are recomputed. The new plane is
  // x1 + x2 + x3 = 4, which no longer holds (1, 1, 1), so the point is hidden.
  d->Aufpunkt = T3("1", "1", "2");
  d->Normale = T3("1", "1", "1");
  SetEbene(ws, *d, {1, 1, 2}, {1, 1, 1});
  CentrePlane(ws, *d);
  RecomputeChildren(ws, d, "");
  EXPECT_FALSE(p->Visible);
}

// ---- normal, traces, end points ----

TEST_F(ConstructionsTest, Normals) {
  Point("P", 1, 2, 0);
  Line("g", {0, 0, 0}, {1, 0, 0});
  Segment("s", {0, 0, 0}, {2, 0, 0});
  Plane("E", {0, 0, 2}, -4);
  struct Case {
    std::initializer_list<const char*> selection;
    const char* name;
    Vector3 base, direction;
  };
  // P = (1, 2, 0). The foot on g and on s is (1, 0, 0), so the direction is foot - P = (0, -2, 0).
  // E is x3 = 2, so the foot there is (1, 2, 2), with direction (0, 0, 2). In every case the base
  // is P.
  const Case cases[] = {
      {{"P", "g"}, "n(P;g)", {1, 2, 0}, {0, -2, 0}},
      {{"s", "P"}, "n(P;s)", {1, 2, 0}, {0, -2, 0}},
      {{"E", "P"}, "n(P;E)", {1, 2, 0}, {0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.selection);
    MakeNormalClick(ws);
    auto* n = AsLine(Find(c.name));
    ASSERT_NE(n, nullptr) << LastMessage();
    ExpectNear(n->BasePoint, c.base);
    ExpectNear(n->DirVector, c.direction);
    EXPECT_EQ(n->CreationMode, "Normale");
    // The stored base texts are the NumberText of the computed base point.
    EXPECT_EQ(n->Aufpunkt, (Texts3{NumberText(n->BasePoint.x), NumberText(n->BasePoint.y), NumberText(n->BasePoint.z)}));
    EXPECT_EQ(Find("P")->Children.back(), c.name);
    EXPECT_EQ(n->Parents[0], "P");
  }
  // The foot exactly at an end of the segment is accepted.
  Point("Q", 2, 1, 0);
  Select({"Q", "s"});
  MakeNormalClick(ws);
  EXPECT_NE(Find("n(Q;s)"), nullptr);
}

TEST_F(ConstructionsTest, TraceLines) {
  // x1 + x2 + x3 = 1 has the intercept 1 on each axis. Each trace runs from the intercept on one
  // axis towards the next, for example Sg1 from (1, 0, 0) along (0, 1, 0) - (1, 0, 0) = (-1, 1,
  // 0).
  Plane("E", {1, 1, 1}, -1);
  Select({"E"});
  Spurgeraden(ws);
  // The colour of the plane's first marker, as drawn, which every trace must share.
  const Vector4 marker = Drawn(ws, *AsPlane(Find("E"))->Markers[0]).material.frontDiffuse;
  struct Case {
    const char* name;
    Vector3 base, direction;
  };
  for (Case c : {Case{"Sg1", {1, 0, 0}, {-1, 1, 0}}, Case{"Sg2", {0, 1, 0}, {0, -1, 1}}, Case{"Sg3", {0, 0, 1}, {1, 0, -1}}}) {
    SCOPED_TRACE(c.name);
    auto* g = AsLine(Find(c.name));
    ASSERT_NE(g, nullptr);
    ExpectNear(g->BasePoint, c.base);
    ExpectNear(g->DirVector, c.direction);
    EXPECT_EQ(g->Parents, (std::vector<std::string>{"E", ""}));
    EXPECT_EQ(g->Colour(), marker);
  }
  EXPECT_EQ(Find("E")->Children, (std::vector<std::string>{"Sg1", "Sg2", "Sg3"}));
  // The record carries the marker colour, so that undo and replay keep it.
  EXPECT_EQ(Record(2).Value(7), Vector4Text(marker));

  // x3 = 2: s1 and s2 infinite, nothing created, nothing said.
  Plane("H", {0, 0, 1}, -2);
  Select({"H"});
  frontend.messages.clear();
  Spurgeraden(ws);
  EXPECT_TRUE(frontend.messages.empty());
  EXPECT_TRUE(Find("H")->Children.empty());

  // Parallel to X3 only: the one trace through the two finite intercepts.
  Plane("J", {1, 1, 0}, -2);
  Select({"J"});
  Spurgeraden(ws);
  EXPECT_EQ(Find("J")->Children, (std::vector<std::string>{"Sg4"}));
}

// The trace as a value: through the intercept on the first axis towards the
// one on the second; no result for an infinite or undefined intercept or for
// a plane through the origin. Both forms of the X1-X3 trace (the command's
// from X3, recomputation's from X1) lie on one line.
TEST(TraceLineMode, FromOneInterceptTowardsTheOther) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector3 s;
    int from, to;
    bool made;
    Vector3 base, defined;
  };
  // s holds the three intercepts. For {1, 2, 3} from 0 to 1, the base is (1, 0, 0) and the
  // direction is (0, 2, 0) - (1, 0, 0) = (-1, 2, 0). From 2 to 0 the direction (1, 0, -3) is the
  // negation of the one from 0 to 2, so both lie on one line. An infinite or NaN intercept matters
  // only on the two axes used, and zero intercepts give nothing.
  const Case cases[] = {
      {{1, 2, 3}, 0, 1, true, {1, 0, 0}, {-1, 2, 0}},  {{1, 2, 3}, 1, 2, true, {0, 2, 0}, {0, -2, 3}},
      {{1, 2, 3}, 2, 0, true, {0, 0, 3}, {1, 0, -3}},  {{1, 2, 3}, 0, 2, true, {1, 0, 0}, {-1, 0, 3}},
      {{inf, inf, 2}, 0, 1, false, {}, {}},            {{inf, inf, 2}, 2, 0, false, {}, {}},
      {{0, 0, nan}, 0, 1, false, {}, {}},              {{nan, 2, 3}, 1, 2, true, {0, 2, 0}, {0, -2, 3}},
      {{2, 2, inf}, 0, 1, true, {2, 0, 0}, {-2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.to));
    geo::Meet trace = TraceLine(c.s, c.from, c.to);
    ASSERT_EQ(!trace.empty(), c.made);
    if (!c.made) continue;
    const geo::Line& g = std::get<geo::Line>(trace.shape);
    EXPECT_EQ(g.base, c.base);
    EXPECT_EQ(g.defined, c.defined);
  }
}

// With P1 taken, the end points become P2 and P3. Unlike an intersection, there is no hidden
// record: just Begin and End. P3, made last, ends up selected.
TEST_F(ConstructionsTest, EndPointsAreAMacroOfTwo) {
  Segment("s", {1, 2, 3}, {4, 5, 6});
  Point("P1", 0, 0, 0);
  Select({"s"});
  Endpunktezeichnen(ws);
  ASSERT_EQ(ws.actions().Count(), 2);
  EXPECT_EQ(Record(0).ActionKind, "Create Macro Begin");
  EXPECT_EQ(Record(0).SubjectName, "P2");
  EXPECT_EQ(Record(1).ActionKind, "Create Macro End");
  EXPECT_EQ(Record(1).SubjectName, "P3");
  EXPECT_EQ(AsPoint(Find("P2"))->Coords, (Vector3{1, 2, 3}));
  EXPECT_EQ(AsPoint(Find("P3"))->Coords, (Vector3{4, 5, 6}));
  EXPECT_EQ(Find("s")->Children, (std::vector<std::string>{"P2", "P3"}));
  EXPECT_EQ(ws.tree().Selected()->Text, "P3");
}

}  // namespace
}  // namespace geomira::testing
