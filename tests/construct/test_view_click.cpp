// A click in the 3D view: the ray from the camera through an object's drawn
// place selects its tree node; Ctrl adds, empty space clears.
#include "construct/view_click.h"

#include "construct/tree_commands.h"
#include "construct_fixture.h"

namespace geomira::testing {
namespace {

class ViewClickTest : public ConstructTest {
 protected:
  void SetUp() override {
    // The coordinate system unturned, the Objects group scaled: picking
    // must follow the scale.
    ws.dummyCube1()->SetDirection({0, 0, 1});
    ws.dummyCube1()->SetUp({0, 1, 0});
    ws.SetScale(0.5f);
    Point("P", 1, 2, 5);
    Line("g", Vector3{0, 0, 0}, Vector3{0, 1, 0});
    Plane("E", {0, 0, 1}, 6);  // x3 = -6, below everything
    Sphere("K", {-3, -3, 0}, 1);
    Segment("s", {2, -2, 0}, {4, -2, 0});
    Circle("k", {0, 0, -3}, {0, 0, 1}, 2);
    ws.tree().ClearSelection();
    camera = {20, 20, 20};  // absolute scene coordinates: math (40|40|40) in Objects
  }
  // The ray from the camera to a point given in math order, in the frame of
  // the scaled Objects group.
  Ray Towards(Vector3 math) {
    Vector3 target = ws.sync().Objects().LocalToAbsolute(MathToScene(math));
    return {camera, target - camera};
  }
  std::string Picked(const Ray& ray) {
    TreeNode* node = PickTreeNode(ws, ray, tolerance);
    return node ? node->Text : "";
  }
  Vector3 camera;
  PickTolerance tolerance{0, 0.003f};  // a few pixels at this distance
};

TEST_F(ViewClickTest, EachKindIsHitWhereItIsDrawn) {
  struct Case {
    Vector3 at;  // math order
    const char* node;
  };
  const Case cases[] = {
      {{1, 2, 5}, "P"},  {{0, -5, 0}, "g"}, {{-1, 1, -6}, "E"},   {{-3, -3, 1}, "K"},
      {{3, -2, 0}, "s"}, {{2, 0, -3}, "k"}, {{0, 0, -6}, "SX3"}, {{60, 30, 60}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Picked(Towards(c.at)), c.node) << c.node;
}

TEST_F(ViewClickTest, HiddenObjectsAreNotHit) {
  Select({"K"});
  ToggleVisibility(ws);
  // The ray goes on to the plane below.
  EXPECT_EQ(Picked(Towards({-3, -3, 1})), "E");
}

TEST_F(ViewClickTest, ClicksSelectLikeTheTree) {
  ViewClick(ws, PickTreeNode(ws, Towards({1, 2, 5}), tolerance), false);
  ViewClick(ws, PickTreeNode(ws, Towards({-1, 1, -6}), tolerance), true);
  ViewClick(ws, PickTreeNode(ws, Towards({3, -2, 0}), tolerance), true);
  std::vector<std::string> texts;
  for (TreeNode* n : ws.tree().Selection()) texts.push_back(n->Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"P", "E", "s"}));
  // A plain click on one of them makes it the only one, with its description.
  ViewClick(ws, PickTreeNode(ws, Towards({-1, 1, -6}), tolerance), false);
  ASSERT_EQ(ws.tree().SelectionCount(), 1);
  EXPECT_EQ(ws.tree().Selected()->Text, "E");
  EXPECT_FALSE(ws.Memo1().empty());
  // Empty space clears.
  ViewClick(ws, PickTreeNode(ws, Towards({60, 30, 60}), tolerance), false);
  EXPECT_EQ(ws.tree().SelectionCount(), 0);
  EXPECT_TRUE(ws.Memo1().empty());
}

}  // namespace
}  // namespace geomira::testing
