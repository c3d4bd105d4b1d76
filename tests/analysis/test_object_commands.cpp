/*
 * Drives the intersection command and the distance and angle commands against a workspace whose
 * frontend records every message instead of showing it. Intersection tests inspect the returned
 * object or operand directly. Measure tests set the tree selection, run the commands in order, and
 * compare the recorded sentences in the order they were shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/descriptions.h"
#include "analysis/intersect_objects.h"
#include "analysis/measure_commands.h"
#include "model/realise.h"

namespace geomira {
namespace {

// One recorded message, kept in the order ShowMessage was called.
struct Shown {
  MessageKind kind;
  std::string caption, text;
};

// Only ShowMessage is overridden; everything else keeps SilentFrontend's behaviour.
class RecordingFrontend : public SilentFrontend {
 public:
  void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override {
    shown.push_back({kind, caption, text});
  }
  std::vector<Shown> shown;
};

// frontend is declared before ws, so it is constructed first and destroyed last. Swapping the two
// would give ws a pointer to a frontend not yet built.
class ObjectCommands : public ::testing::Test {
 protected:
  RecordingFrontend frontend;
  Workspace ws{&frontend, PropertyDescriber()};

  // Nodes are added in the given order, which decides which operand comes first; the line–plane
  // sentences depend on that order.
  void Select(const std::vector<TObject*>& objects) {
    ws.tree().ClearSelection();
    for (TObject* o : objects) ws.tree().AddToSelection(ws.tree().NodeOf(o));
  }
  // Drops kind and caption so tests can compare sentences alone.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Shown& s : frontend.shown) texts.push_back(s.text);
    return texts;
  }
};

TEST_F(ObjectCommands, IntersectionResults) {
  // The line through (1, 2, 3) along (1, 1, 1) meets x3 = 5 at parameter 2, giving (3, 4, 5).
  TGerade& g = NewLine(ws, 1, 2, 3, 1, 1, 1);
  TEbene& e = NewPlane(ws, 0, 0, 1, -5);
  IntersectionResult point = IntersectObjects({&g, &e});
  ASSERT_NE(point.created, nullptr);
  ASSERT_EQ(point.Object()->Type(), ObjectKind::Point);
  EXPECT_EQ(AsPoint(point.Object())->Coords, (Vector3{3, 4, 5}));
  // For this point the scene coordinates are the mathematical ones rotated to (y, z, x).
  EXPECT_EQ(MathToScene(AsPoint(point.Object())->Coords), (Vector3{4, 5, 3}));
  // The created point is unnamed, has no parents, and is not put into the tree.
  EXPECT_TRUE(point.Object()->Name.empty());
  EXPECT_TRUE(point.Object()->Parents.empty());
  EXPECT_EQ(ws.tree().NodeOf(point.Object()), nullptr);

  TKugel& k = NewSphere(ws, 0, 0, 0, 2);
  TGerade& axis = NewLine(ws, 0, 0, 0, 1, 0, 0);
  // The x-axis through the origin cuts the radius-2 sphere at ±2. The two hits come back as a
  // segment carrying the point-pair mark.
  IntersectionResult pair = IntersectObjects({&axis, &k});
  ASSERT_EQ(pair.Object()->Type(), ObjectKind::Segment);
  EXPECT_TRUE(pair.IsPointPair());
  EXPECT_EQ(pair.Object()->Mark, kMarkPointPair);
  EXPECT_EQ(AsSegment(pair.Object())->StartPoint, (Vector3{-2, 0, 0}));
  EXPECT_EQ(AsSegment(pair.Object())->EndPoint, (Vector3{2, 0, 0}));

  TEbene& e1 = NewPlane(ws, 1, 0, 0, -1);
  TEbene& e2 = NewPlane(ws, 0, 1, 0, -2);
  // The planes x1 = 1 and x2 = 2 meet in the vertical line through (1, 2, 0).
  IntersectionResult line = IntersectObjects({&e1, &e2});
  ASSERT_EQ(line.Object()->Type(), ObjectKind::Line);
  EXPECT_EQ(AsLine(line.Object())->DirVector, (Vector3{0, 0, -1}));
  EXPECT_EQ(AsLine(line.Object())->Anchor, (Vector3{1, 2, 0}));
  EXPECT_EQ(AsLine(line.Object())->Axis, (Vector3{0, 0, -1}));

  // Plane x3 = 5 lies 3 from the sphere's centre (0, 0, 2), so the circle has radius sqrt(25 - 9)
  // = 4 and centre (0, 0, 5).
  IntersectionResult circle = IntersectObjects({&e, &NewSphere(ws, 0, 0, 2, 5)});
  ASSERT_EQ(circle.Object()->Type(), ObjectKind::Circle);
  EXPECT_FLOAT_EQ(AsCircle(circle.Object())->RadiusValue(), 4);
  EXPECT_EQ(AsCircle(circle.Object())->CentreValue(), (Vector3{0, 0, 5}));

  // A copy of a plane: the later operand itself.
  TEbene& copy = NewPlane(ws, 0, 0, 2, -10);
  // 2·x3 - 10 = 0 is the same plane as e, so no new object is made and the result points at an
  // operand.
  IntersectionResult same = IntersectObjects({&e, &copy});
  EXPECT_EQ(same.operand, &copy);
  EXPECT_FALSE(same.IsPointPair());

  // Names that no longer resolve, and parallel lines, meet nothing.
  EXPECT_TRUE(IntersectObjects({&g, nullptr}).Empty());
  // The direction (2, 2, 2) is parallel to g's (1, 1, 1), and the line through the origin does not
  // pass through (1, 2, 3).
  EXPECT_TRUE(IntersectObjects({&g, &NewLine(ws, 0, 0, 0, 2, 2, 2)}).Empty());
}

// Six calls show messages and one shows nothing, so the expected list has six entries. p3 = (2, 0,
// 2) is nearest to (1, 0, 0) on s, giving sqrt(1 + 4) = sqrt(5).
TEST_F(ObjectCommands, MeasureOnTheSelection) {
  TPunkt& p1 = NewPoint(ws, 0, 0, 0);
  TPunkt& p2 = NewPoint(ws, 1, 1, 0);
  TPunkt& p3 = NewPoint(ws, 2, 0, 2);
  TStrecke& s = NewSegment(ws, -1, 0, 0, 1, 0, 0);

  Select({});
  MeasureDistance(ws);
  Select({&p1});
  MeasureAngle(ws);
  Select({&p1, &p2, &p3});
  MeasureDistance(ws);
  MeasureAngle(ws);
  Select({&p1, &p2});
  MeasureDistance(ws);
  MeasureAngle(ws);  // points have no angle: nothing
  Select({&p3, &s});
  MeasureDistance(ws);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Wählen Sie bitte zuerst zwei Objekte aus, zwischen denen der Abstand bestimmt werden soll",
                         "Wählen Sie bitte zuerst zwei Objekte aus, zwischen denen der Winkel bestimmt werden soll",
                         "Wählen Sie bitte nur zwei Objekte aus",
                         "Wählen Sie bitte nur zwei Objekte aus",
                         "Der Abstand ist sqrt(2) (~ 1,414)",
                         "Der Abstand ist sqrt(5) (~ 2,236)",
                     }));
  // Selection prompts use the caption "Geomira", results use "Information", and both use the
  // Information kind.
  EXPECT_EQ(frontend.shown[0].caption, "Geomira");
  EXPECT_EQ(frontend.shown[4].caption, "Information");
  for (const Shown& shown : frontend.shown) EXPECT_EQ(shown.kind, MessageKind::Information);
}

TEST_F(ObjectCommands, OrderOfLineAndPlane) {
  // Direction (1, -1, 0) keeps the line in x3 = 0, the plane e, so only the operand order differs
  // between the two distance runs.
  TGerade& g = NewLine(ws, 5, 5, 0, 1, -1, 0);  // drawn centred on (0, 0, 0), base point kept
  TEbene& e = NewPlane(ws, 0, 0, 1, 0);
  Select({&g, &e});
  MeasureDistance(ws);
  Select({&e, &g});
  MeasureDistance(ws);
  MeasureAngle(ws);
  TGerade& h = NewLine(ws, 0, 0, 0, 1, 0, 0);
  TEbene& f = NewPlane(ws, 1, 0, 0, 0);
  Select({&h, &f});
  MeasureAngle(ws);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Die Gerade schneidet die Ebene",
                         "Die Gerade schneidet die Ebene, oder liegt in der Ebene",
                         "Die Gerade ist parallel zur Ebene, oder liegt in der Ebene",
                         "Der Winkel beträgt 90,0°",
                     }));
}

// Group nodes carry no object: a pair with one is not measured.
TEST_F(ObjectCommands, GroupNodeInTheSelection) {
  TPunkt& p = NewPoint(ws, 1, 2, 3);
  ws.tree().ClearSelection();
  // The group node has no object, so neither command shows a message.
  ws.tree().AddToSelection(ws.tree().GroupNode(ObjectKind::Point));
  ws.tree().AddToSelection(ws.tree().NodeOf(&p));
  MeasureDistance(ws);
  MeasureAngle(ws);
  EXPECT_TRUE(frontend.shown.empty());
}

TEST_F(ObjectCommands, MeasuringChangesNothing) {
  TPunkt& p = NewPoint(ws, 1, 2, 3);
  TKugel& k = NewSphere(ws, 0, 0, 0, 1);
  Select({&p, &k});
  // Revision must stay the same, the selection must remain, and the coordinates must stay
  // untouched after measuring.
  std::uint64_t revision = ws.tree().Revision();
  MeasureDistance(ws);
  EXPECT_EQ(ws.tree().Revision(), revision);
  EXPECT_EQ(ws.tree().SelectionCount(), 2);
  EXPECT_EQ(p.Coords, (Vector3{1, 2, 3}));
  ASSERT_EQ(frontend.shown.size(), 1u);
  // |(1, 2, 3)| = sqrt(14) ≈ 3.74166, minus the radius 1. This value appears in decimals rather
  // than in a root form.
  EXPECT_EQ(frontend.shown[0].text, "Der Abstand ist 2,74165749549866 (~ 2,742)");
}

// The plane keeps its foot point (1/3, 1/3, 1/3) rounded to six decimals; a
// point or line in the plane must still be reported as lying in it.
TEST_F(ObjectCommands, InASlantedPlane) {
  TPunkt& p = NewPoint(ws, 1, 0, 0);
  TEbene& e = NewPlane(ws, 1, 1, 1, -1);
  TGerade& g = NewLine(ws, 1, 0, 0, -1, 1, 0);
  // Point (0, 0, 1) with normal (2, 2, 2) gives the same plane x1 + x2 + x3 = 1 as e.
  TEbene& same = NewPlanePointNormal(ws, 0, 0, 1, 2, 2, 2);
  // (1 + 0 + 1 - 1)/sqrt(3) = 1/sqrt(3), which is reported as (1/3)*sqrt(3).
  TPunkt& off = NewPoint(ws, 1, 0, 1);
  for (auto pair : {std::pair<TObject*, TObject*>{&p, &e}, {&g, &e}, {&e, &same}, {&off, &e}}) {
    Select({pair.first, pair.second});
    MeasureDistance(ws);
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Der Punkt liegt in der Ebene",
                         "Die Gerade schneidet die Ebene",
                         "Die Ebenen schneiden sich, oder sind identisch",
                         "Der Abstand ist (1/3)*sqrt(3) (~ 0,577)",
                     }));
  // A point lying in the plane intersects to the point operand itself.
  EXPECT_EQ(IntersectObjects({&p, &e}).operand, &p);
}

// A point made from an intersection carries its rounding; measured against
// the objects it was made from, it still lies on them.
TEST_F(ObjectCommands, ConstructedPointOnItsParents) {
  TStrecke& s = NewSegment(ws, 0, 0, 0, 3, 1, 2);
  TEbene& e = NewPlane(ws, 1, 1, 1, -1);
  // Along (3, 1, 2), the plane is reached at parameter 1/6, giving (1/2, 1/6, 1/3). Float cannot
  // hold the last two coordinates exactly.
  IntersectionResult meet = IntersectObjects({&s, &e});
  ASSERT_EQ(meet.Object()->Type(), ObjectKind::Point);
  Vector3 at = AsPoint(meet.Object())->Coords;
  TPunkt& p = NewPoint(ws, at.x, at.y, at.z);
  Select({&p, &s});
  MeasureDistance(ws);
  // The plane is selected first here, so the point-in-plane sentence is also checked with the
  // operands reversed.
  Select({&e, &p});
  MeasureDistance(ws);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Der Punkt liegt auf der Strecke", "Der Punkt liegt in der Ebene"}));
}

}  // namespace
}  // namespace geomira
