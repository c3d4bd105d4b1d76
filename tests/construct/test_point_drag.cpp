// Dragging a free point: where the mouse ray puts it, which points may move,
// the texts it gets, the dependants that follow and the one record at the end.
#include "construct/point_drag.h"

#include "construct_fixture.h"

namespace geomira::testing {
namespace {

TEST(PointDragMath, RayMeetsPlaneAndComesNearestToAxis) {
  const Ray down{{1, 2, 10}, {0, 0, -2}};
  ExpectNear(*RayOnPlane(down, {5, 5, 3}, {0, 0, 1}), {1, 2, 3});
  // A slanted ray and a slanted plane: the hit lies on both.
  const Ray slant{{0, 0, 0}, {1, 1, 1}};
  const Vector3 hit = *RayOnPlane(slant, {2, 0, 0}, {1, 2, 0});
  EXPECT_NEAR(Dot(hit - Vector3{2, 0, 0}, {1, 2, 0}), 0, 1e-5f);
  ExpectNear(hit, {2.0f / 3, 2.0f / 3, 2.0f / 3});
  // Parallel to the plane, or no direction: no place.
  EXPECT_FALSE(RayOnPlane({{0, 0, 1}, {1, 0, 0}}, {0, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(RayOnPlane({{0, 0, 1}, {0, 0, 0}}, {0, 0, 0}, {0, 0, 1}));

  // The X1 axis through (0|0|0) and a ray crossing above it at x1 = 3.
  ExpectNear(*RayOnAxis({{3, -5, 4}, {0, 1, 0}}, {0, 0, 0}, {1, 0, 0}), {3, 0, 0});
  // Skew: the nearest point of the axis, not where the ray is nearest the start.
  ExpectNear(*RayOnAxis({{0, 0, 5}, {1, 0, -1}}, {0, 1, 0}, {0, 0, 1}), {0, 1, 5});
  // A ray along the axis gives nothing to choose.
  EXPECT_FALSE(RayOnAxis({{0, 0, 5}, {0, 0, -1}}, {0, 0, 0}, {0, 0, 1}));
}

TEST(PointDragMath, TextsAndAxisOfAMovement) {
  const std::pair<float, const char*> texts[] = {
      {1.234f, "1,23"}, {-0.004f, "0"}, {2.0f, "2"}, {-1.005f, "-1"}, {0.1f, "0,1"}, {12345.678f, "12345,68"}};
  for (const auto& [value, text] : texts) EXPECT_EQ(DragText(value), text) << value;
  EXPECT_EQ(AxisOfMovement({0.1f, -2, 1}), 1);
  EXPECT_EQ(AxisOfMovement({-3, 2, 1}), 0);
  EXPECT_EQ(AxisOfMovement({0, 0, 0.5f}), 2);
}

class PointDragTest : public ConstructTest {
 protected:
  void SetUp() override {
    // The coordinate system unturned and the objects scaled by 0,5: the
    // rays must be taken into the objects' frame.
    ws.dummyCube1()->SetDirection({0, 0, 1});
    ws.dummyCube1()->SetUp({0, 1, 0});
    ws.SetScale(0.5f);
    ws.scene().camera.position = {0, 0, 20};
    ws.scene().camera.up = {0, 1, 0};
    Point("A", 0, 0, 0);
    Point("B", 4, 0, 0);
    Select({"A", "B"});
    GeradeDurch2Punkte(ws);
    line = ws.document().ObjectsOf(ObjectKind::Line).at(0)->Name;
  }
  // The ray from the camera through a place given in math order.
  Ray Towards(Vector3 math) {
    const Vector3 camera = ws.scene().camera.position;
    return {camera, ws.sync().Objects().LocalToAbsolute(MathToScene(math)) - camera};
  }
  TPunkt& P(const std::string& name) { return *AsPoint(Find(name)); }
  std::string line;
};

TEST_F(PointDragTest, OnlyTypedPointsWithoutParametersMove) {
  PointT("F", "1/2", "sqrt(2)", "-3");
  PointT("Q", "a", "0", "0");
  Plane("E", {0, 0, 1}, -2);
  Select({"F", "E"});
  MakeNormalClick(ws);
  std::vector<std::string> free, fixed;
  for (TObject* o : ws.document().ObjectsOf(ObjectKind::Point)) (IsFreePoint(ws, *o) ? free : fixed).push_back(o->Name);
  EXPECT_EQ(free, (std::vector<std::string>{"A", "B", "F"}));
  EXPECT_FALSE(fixed.empty());  // the parameter's point and the normal's foot
  EXPECT_FALSE(IsFreePoint(ws, *Find(line)));
  // A plane's markers are points of no group of their own.
  EXPECT_FALSE(IsFreePoint(ws, *AsPlane(Find("E"))->Markers[0]));
}

TEST_F(PointDragTest, APictureParallelDragWritesNumbersMovesDependantsAndRecordsOnce) {
  const int records = ws.actions().Count();
  // Seen from above (along -X1 in math order: the camera looks down the
  // scene's z, which is X1), the picture plane through A is x1 = 0.
  PointDrag drag(ws, P("A"), Towards({0, 0, 0}));
  for (float step : {0.5f, 1.0f, 1.5f}) ASSERT_TRUE(drag.Move(Towards({0, step, 2 * step}), false));
  EXPECT_EQ(TextsOf(P("A"), TextUse::Record), (std::vector<std::string>{"0", "1,5", "3"}));
  ExpectNear(P("A").Coords, {0, 1.5f, 3});
  // The line through A and B followed without a record of its own.
  const TGerade& g = *AsLine(Find(line));
  for (Vector3 on : {Vector3{0, 1.5f, 3}, Vector3{4, 0, 0}})
    EXPECT_NEAR(Length(Cross(on - g.BasePoint, g.DirVector)), 0, 1e-4f);
  EXPECT_EQ(ws.actions().Count(), records);

  EXPECT_TRUE(drag.Finish());
  ASSERT_EQ(ws.actions().Count(), records + 1);
  const TActions record = ParseAction(ws.actions().Strings.back());
  EXPECT_EQ(record.ActionKind, "ChangeObject");
  EXPECT_EQ(record.SubjectName, "A");
  // The record keeps the old texts for undo.
  EXPECT_NE(ws.actions().Strings.back().find("|0|0|0"), std::string::npos) << ws.actions().Strings.back();
}

TEST_F(PointDragTest, AnAxisDragKeepsTheOtherTextsAndCancelPutsThePointBack) {
  PointT("F", "1/2", "1", "0");
  const int records = ws.actions().Count();
  {
    PointDrag drag(ws, P("F"), Towards({0.5f, 1, 0}));
    // Mostly along X3, a little along X2: only X3 moves.
    ASSERT_TRUE(drag.Move(Towards({0.5f, 1.2f, 2}), true));
    EXPECT_EQ(TextsOf(P("F"), TextUse::Record), (std::vector<std::string>{"1/2", "1", "2"}));
    // The axis stays the one chosen, also when the mouse turns aside; the
    // point goes where the axis comes nearest the ray.
    ASSERT_TRUE(drag.Move(Towards({0.5f, 4, 2.5f}), true));
    EXPECT_EQ(TextsOf(P("F"), TextUse::Record), (std::vector<std::string>{"1/2", "1", "2,48"}));
    drag.Cancel();
  }
  EXPECT_EQ(TextsOf(P("F"), TextUse::Record), (std::vector<std::string>{"1/2", "1", "0"}));
  ExpectNear(P("F").Coords, {0.5f, 1, 0});
  EXPECT_EQ(ws.actions().Count(), records);
}

TEST_F(PointDragTest, NothingRecordedWithoutMovementOrWhenThePointWent) {
  const int records = ws.actions().Count();
  {
    PointDrag drag(ws, P("B"), Towards({4, 0, 0}));
    ASSERT_TRUE(drag.Move(Towards({4, 0.001f, 0}), false));  // rounds to where it was
    EXPECT_FALSE(drag.Finish());
  }
  PointDrag drag(ws, P("B"), Towards({4, 0, 0}));
  ASSERT_TRUE(drag.Move(Towards({4, 1, 0}), false));
  ws.DestroyObject(Find("B"));
  EXPECT_FALSE(drag.Move(Towards({4, 2, 0}), false));
  EXPECT_FALSE(drag.Finish());
  EXPECT_EQ(ws.actions().Count(), records);
}

}  // namespace
}  // namespace geomira::testing
