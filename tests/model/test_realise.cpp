/*
 * Tests the creators and setters that put geometric objects into a workspace. Each NewX call fills
 * the object's values and exact texts, draws it, names it, adds a selected tree node and has it
 * described in the memo. The fixture's frontend records every memo shown and the last size factor.
 * Its describer writes one line of kind word and name. Math coordinates reach the scene through
 * MathToScene, so a point at (1,2,3) is drawn at (2,3,1). Later tests cover size compensation,
 * clones adopted into the document, highlighting, the seeded random colour and the parameter
 * search over objects and their parents.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "expr/simplifier.h"
#include "model/realise.h"
#include "tests/support/drawn.h"

namespace geomira {
namespace {

// Compares each component within eps, because drawn positions go through float transforms.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Builds the exact texts of three values, the form the creators store in the text fields.
Texts3 Exact(float a, float b, float c) { return {ExactNumberText(a), ExactNumberText(b), ExactNumberText(c)}; }

// Records what the properties pane was told.
class RecordingFrontend : public SilentFrontend {
 public:
  // Each update is appended, so a test can read the latest one or the whole sequence.
  void PropertiesChanged(const std::vector<std::string>& lines) override { shown.push_back(lines); }
  void CompensateViewSizes(float k) override { viewK = k; }
  std::vector<std::vector<std::string>> shown;
  float viewK = 0;
};

// Stands in for the descriptions of analysis/: one line naming the object.
class NameDescriber : public Describer {
 public:
  // Replaces the memo with one line, such as "Punkt P1" for the first point.
  void Describe(const TObject& object, std::vector<std::string>& memo, TVarsArray&) const override {
    memo = {Traits(object.Type()).kindWord + std::string(" ") + object.Name};
  }
};

class RealiseTest : public ::testing::Test {
 protected:
  RecordingFrontend frontend;
  NameDescriber names;
  // Declared after frontend and names, so both exist when the workspace takes their addresses.
  Workspace ws{&frontend, &names};
};

// Checks the point's stored values and exact texts, its name P1 and its opaque colour. Its label
// node shows the name with label alpha, the point's red channel, scale 0.3 and the fixed offset.
// The tree gets one selected node under the point group with image 1, and the memo holds the
// point's line. A second point becomes P2, and the first point's node stays at index 1, after the
// template.
TEST_F(RealiseTest, NewPointFieldsSceneAndTree) {
  TPunkt& p = NewPoint(ws, 1, 2, 3);
  EXPECT_EQ(p.Coords, (Vector3{1, 2, 3}));
  EXPECT_EQ(Drawn(ws, p).GetPosition(), (Vector3{2, 3, 1}));  // scene order
  EXPECT_EQ(p.Position, Exact(1, 2, 3));
  EXPECT_EQ(p.Name, "P1");
  EXPECT_EQ(Drawn(ws, p).sphere.radius, kPointRadius);
  EXPECT_EQ(p.Colour().w, 1.0f);
  EXPECT_TRUE(p.Visible);
  ASSERT_NE(ws.sync().LabelOf(p), nullptr);
  EXPECT_EQ(DrawnLabel(ws, p).text.text, "P1");
  EXPECT_EQ(DrawnLabel(ws, p).material.frontDiffuse.w, kLabelAlpha);
  EXPECT_EQ(DrawnLabel(ws, p).material.frontDiffuse.x, p.Colour().x);
  EXPECT_EQ(DrawnLabel(ws, p).GetScale(), (Vector3{0.3f, 0.3f, 0.3f}));
  EXPECT_EQ(DrawnLabel(ws, p).text.extrusion, kLabelExtrusion);
  EXPECT_EQ(DrawnLabel(ws, p).GetPosition(), kLabelOffset);

  TreeNode* node = ws.tree().Selected();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(ws.tree().SelectionCount(), 1);
  EXPECT_EQ(node->Text, "P1");
  EXPECT_EQ(node->Object, &p);
  EXPECT_EQ(node->ImageIndex, 1);
  EXPECT_EQ(node->Parent(), ws.tree().GroupNode(ObjectKind::Point));
  EXPECT_EQ(ws.Memo1(), (std::vector<std::string>{"Punkt P1"}));
  EXPECT_EQ(frontend.shown.back(), ws.Memo1());

  EXPECT_EQ(NewPoint(ws, 0, 0, 0).Name, "P2");
  EXPECT_EQ(ws.sync().Group(ObjectKind::Point).IndexOf(&Drawn(ws, p)), 1);
}

// Each kind counts only its own objects, so the names come out as g1, s1, k1, K1, E1 and then g2
// for the second line. Each tree node carries its kind's image index.
TEST_F(RealiseTest, ProvisionalNamesCountUserObjectsOfTheKind) {
  struct Case {
    const char* expected;
    TObject* object;
  };
  TGerade& g = NewLine(ws, 0, 0, 0, 1, 0, 0);  // Lines has no template: still g1
  TStrecke& s = NewSegment(ws, 0, 0, 0, 1, 0, 0);
  TKreis& k = NewCircle(ws, 0, 0, 0, 0, 0, 1, 1);
  TKugel& K = NewSphere(ws, 0, 0, 0, 1);
  TEbene& E = NewPlane(ws, 0, 0, 1, 0);
  TGerade& g2 = NewLine(ws, 0, 0, 0, 0, 1, 0);
  for (Case c : {Case{"g1", &g}, Case{"s1", &s}, Case{"k1", &k}, Case{"K1", &K}, Case{"E1", &E}, Case{"g2", &g2}}) {
    EXPECT_EQ(c.object->Name, c.expected);
    EXPECT_EQ(FindTreeNode(c.expected, ws.tree())->Object, c.object);
    EXPECT_EQ(FindTreeNode(c.expected, ws.tree())->ImageIndex, Traits(c.object->Type()).imageIndex);
  }
}

// SetKugel moves a point but keeps the common point radius. For a sphere it sets centre and radius
// 2 and describes the sphere again.
TEST_F(RealiseTest, SetKugelDrawsEveryPointWithTheSameRadius) {
  TPunkt& p = NewPoint(ws, 0, 0, 0);
  SetKugel(ws, p, {3, 1, 2}, 2);
  EXPECT_EQ(Drawn(ws, p).sphere.radius, kPointRadius);
  EXPECT_EQ(p.Coords, (Vector3{3, 1, 2}));

  TKugel& K = NewSphere(ws, 0, 0, 0, 1);
  SetKugel(ws, K, {3, 1, 2}, 2);
  EXPECT_EQ(K.RadiusValue(), 2);
  EXPECT_EQ(K.Centre, (Vector3{3, 1, 2}));
  EXPECT_EQ(ws.Memo1(), (std::vector<std::string>{"Kugel K1"}));
}

// With NewPlane(a, b, c, d) each intercept is -d divided by its coefficient. Zero coefficients
// give infinite or NaN intercepts for x1 and x2, and x3 gets 2. Front and back colour are equal,
// alpha is 0.8 and no faces are culled, so both sides show.
TEST_F(RealiseTest, NewPlaneFootPointInterceptsAndMarkers) {
  TEbene& e = NewPlane(ws, 0, 0, 1, -2);  // x3 = 2
  EXPECT_EQ(e.Aufpunkt, Exact(0, 0, 2));
  EXPECT_EQ(e.Normale, Exact(0, 0, 1));
  EXPECT_EQ(e.Konstante, ExactNumberText(-2));
  ExpectNear(e.PlanePoint, {0, 0, 2});
  EXPECT_EQ(e.NormalVector, (Vector3{0, 0, 1}));
  EXPECT_TRUE(std::isinf(e.Intercepts.x) || std::isnan(e.Intercepts.x));
  EXPECT_TRUE(std::isinf(e.Intercepts.y) || std::isnan(e.Intercepts.y));
  EXPECT_EQ(e.Intercepts.z, 2);
  EXPECT_EQ(Drawn(ws, e).plane.width, kPlaneSide);
  EXPECT_EQ(Drawn(ws, e).material.frontDiffuse, Drawn(ws, e).material.backDiffuse);
  EXPECT_EQ(e.Colour().w, 0.8f);
  EXPECT_EQ(Drawn(ws, e).material.culling, FaceCulling::None);

  // Tree: E1 with SX1..SX3, the plane's node selected.
  TreeNode* node = FindTreeNode("E1", ws.tree());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(ws.tree().Selected(), node);
  ASSERT_EQ(node->ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    TreeNode& sx = node->Child(i);
    EXPECT_EQ(sx.Text, "SX" + std::to_string(i + 1));
    EXPECT_EQ(sx.ImageIndex, 1);
    EXPECT_EQ(sx.Object, e.Markers[static_cast<std::size_t>(i)]);
    EXPECT_EQ(sx.Level(), 2);
  }
  EXPECT_EQ(FindTreeNode("SX1", ws.tree()), &node->Child(0));
  // Markers are not document objects, so neither their tree text nor their empty name finds them.
  EXPECT_EQ(FindObject("SX1", ws.document()), nullptr);
  EXPECT_EQ(FindObject("", ws.document()), nullptr);  // markers have empty names

  // Markers: complement colour, Coords the intercept points, drawn on the axis.
  Vector4 c = e.Colour();
  // The marker colour is the plane colour inverted per channel, with alpha 1.
  EXPECT_EQ(e.Markers[0]->Colour(), (Vector4{1 - c.x, 1 - c.y, 1 - c.z, 1}));
  EXPECT_TRUE(std::isinf(e.Markers[0]->Coords.x) || std::isnan(e.Markers[0]->Coords.x));
  EXPECT_EQ(e.Markers[2]->Coords, (Vector3{0, 0, 2}));
  // The marker node's origin, seen from the coordinate-system node, must lie at the intercept in
  // scene order.
  Vector3 inHolder = TransformPoint(Drawn(ws, *e.Markers[2]).MatrixRelativeTo(ws.dummyCube1()), {0, 0, 0});
  ExpectNear(inHolder, MathToScene({0, 0, 2}));
  EXPECT_EQ(ws.Memo1(), (std::vector<std::string>{"Ebene E1"}));
}

// With scale 2 the markers' drawn positions double, while their Coords stay the math intercepts.
// For (1,2,4,-4), -d over each coefficient gives 4, 2 and 1.
TEST_F(RealiseTest, MarkersSitOnTheAxesAtEveryScale) {
  ws.SetScale(2);
  TEbene& e = NewPlane(ws, 1, 2, 4, -4);  // intercepts 4, 2, 1
  ExpectNear(e.Intercepts, {4, 2, 1}, 1e-5f);
  for (int i = 0; i < 3; ++i) {
    Vector3 onAxis;
    onAxis[i] = e.Intercepts[i];
    Vector3 inHolder = TransformPoint(Drawn(ws, *e.Markers[static_cast<std::size_t>(i)]).MatrixRelativeTo(ws.dummyCube1()), {});
    ExpectNear(inHolder, MathToScene(onAxis) * 2, 1e-4f);
    EXPECT_EQ(e.Markers[static_cast<std::size_t>(i)]->Coords, onAxis);
  }
}

// The point-normal creator sets the constant to minus n·p, and with both (1,1,1) that is -3. The
// plane through (0,0,1) spanned by (1,0,0) and (0,1,0) gets normal (0,0,1) and constant -1.
TEST_F(RealiseTest, PlaneCreatorsComputeNormalAndConstant) {
  TEbene& pn = NewPlanePointNormal(ws, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(pn.Konstante, ExactNumberText(-3));
  EXPECT_EQ(pn.Aufpunkt, Exact(1, 1, 1));
  ExpectNear(pn.PlanePoint, {1, 1, 1});

  TEbene& par = NewPlaneParametric(ws, 0, 0, 1, 1, 0, 0, 0, 1, 0);
  EXPECT_EQ(par.Normale, Exact(0, 0, 1));
  EXPECT_EQ(par.Konstante, ExactNumberText(-1));
}

// For (1,1,1,-1) the foot has 1/3 in each coordinate. It is rounded to 0.333333 first, so the
// exact texts and PlanePoint hold that rounded value.
TEST_F(RealiseTest, FootPointIsRoundedToSixDecimalsBeforeItsExactForm) {
  TEbene& e = NewPlane(ws, 1, 1, 1, -1);  // foot (1/3, 1/3, 1/3)
  for (const std::string& text : e.Aufpunkt) EXPECT_EQ(text, ExactNumberText(0.333333f));
  ExpectNear(e.PlanePoint, {0.333333f, 0.333333f, 0.333333f}, 1e-6f);
}

// Base point and direction are stored as given. The cylinder is centred at the point of the line
// nearest the origin: from (5,5,0) along (1,0,0) that is (0,5,0), and its axis follows the
// direction.
TEST_F(RealiseTest, SetGeradeCentresTheCylinderButKeepsTheBasePoint) {
  TGerade& g = NewLine(ws, 5, 5, 0, 1, 0, 0);
  EXPECT_EQ(g.BasePoint, (Vector3{5, 5, 0}));
  EXPECT_EQ(g.DirVector, (Vector3{1, 0, 0}));
  ExpectNear(Drawn(ws, g).GetPosition(), MathToScene({0, 5, 0}));
  ExpectNear(Drawn(ws, g).GetUp(), MathToScene({1, 0, 0}));
  EXPECT_EQ(Drawn(ws, g).cylinder.height, kLineLength);
  EXPECT_EQ(Drawn(ws, g).cylinder.topRadius, kLineRadius);
  EXPECT_EQ(g.Aufpunkt, Exact(5, 5, 0));
  EXPECT_EQ(g.Richtung, Exact(1, 0, 0));
  // Direction not unit: stored as given, drawn unit.
  SetGerade(ws, g, {0, 0, 3}, {0, 0, 2});
  EXPECT_EQ(g.DirVector, (Vector3{0, 0, 2}));
  ExpectNear(Drawn(ws, g).GetPosition(), {0, 0, 0});
}

// SetEbene stores the normal (0,0,2) unchanged. CentrePlane then makes it unit length and moves
// the foot to the plane point nearest the origin, (0,0,5).
TEST_F(RealiseTest, CentrePlaneStoresFootAndUnitNormal) {
  TEbene& e = NewPlane(ws, 0, 0, 1, 0);
  SetEbene(ws, e, {3, 4, 5}, {0, 0, 2});
  EXPECT_EQ(e.NormalVector, (Vector3{0, 0, 2}));
  EXPECT_EQ(e.Intercepts.z, 5);  // (n . p) / n3 = 10 / 2
  CentrePlane(ws, e);
  ExpectNear(e.NormalVector, {0, 0, 1});
  ExpectNear(e.PlanePoint, {0, 0, 5});
}

// The segment's cylinder sits at the midpoint (1,0,0), points along the segment and is as tall as
// its length, 2. The circle keeps its direction text (0,0,2) but its normal value is unit,
// (0,0,1). Spheres cull back faces, while circles show both sides.
TEST_F(RealiseTest, SegmentCircleSphereGeometry) {
  TStrecke& s = NewSegment(ws, 0, 0, 0, 2, 0, 0);
  EXPECT_EQ(s.StartPoint, (Vector3{0, 0, 0}));
  EXPECT_EQ(s.EndPoint, (Vector3{2, 0, 0}));
  ExpectNear(Drawn(ws, s).GetPosition(), MathToScene({1, 0, 0}));
  ExpectNear(Drawn(ws, s).GetUp(), MathToScene({1, 0, 0}));
  EXPECT_EQ(Drawn(ws, s).cylinder.height, 2);
  EXPECT_EQ(Drawn(ws, s).cylinder.bottomRadius, kSegmentRadius);
  EXPECT_TRUE(Drawn(ws, s).material.blending);  // from the template
  EXPECT_EQ(s.Punkt2, Exact(2, 0, 0));

  TKreis& k = NewCircle(ws, 1, 2, 3, 0, 0, 2, 0.5f);
  ExpectNear(k.CentreValue(), {1, 2, 3});
  ExpectNear(k.NormalValue(), {0, 0, 1});
  EXPECT_EQ(k.RadiusValue(), 0.5f);
  EXPECT_EQ(Drawn(ws, k).torus.minorRadius, kCircleTube);
  EXPECT_EQ(Drawn(ws, k).torus.rings, 100);
  EXPECT_EQ(Drawn(ws, k).torus.sides, 25);
  EXPECT_EQ(k.Direction, Exact(0, 0, 2));
  EXPECT_EQ(k.Radius, ExactNumberText(0.5f));
  EXPECT_EQ(k.Colour().w, 0.8f);
  EXPECT_EQ(Drawn(ws, k).material.culling, FaceCulling::None);

  TKugel& K = NewSphere(ws, 1, 2, 3, 4);
  EXPECT_EQ(K.Centre, (Vector3{1, 2, 3}));
  EXPECT_EQ(K.RadiusValue(), 4);
  EXPECT_EQ(Drawn(ws, K).sphere.slices, 50);
  EXPECT_EQ(Drawn(ws, K).material.culling, FaceCulling::Back);
  EXPECT_EQ(K.Colour().w, 0.8f);
  EXPECT_EQ(K.Radius, ExactNumberText(4));
}

// The constructed creators store the parent names, empty ones included, and the mode exactly as
// given. They add nothing to the parents' Children lists.
TEST_F(RealiseTest, ConstructedCreatorsSetParentsAndModeOnly) {
  TPunkt& a = NewPoint(ws, 0, 0, 0);
  TPunkt& b = NewPoint(ws, 1, 0, 0);
  TPunkt& s = NewConstructedPoint(ws, "g1", "E1", "Schnitt", "", 1, 2, 3);
  EXPECT_EQ(s.Parents, (std::vector<std::string>{"g1", "E1", ""}));
  EXPECT_EQ(s.CreationMode, "Schnitt");
  TStrecke& seg = NewConstructedSegment(ws, "P1", "P2", "Sdurch2P", 0, 0, 0, 1, 0, 0);
  EXPECT_EQ(seg.Parents, (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(seg.CreationMode, "Sdurch2P");
  TGerade& g = NewConstructedLine(ws, "P1", "P2", "Gdurch2P", 0, 0, 0, 1, 0, 0);
  EXPECT_EQ(g.Parents, (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(g.CreationMode, "Gdurch2P");
  EXPECT_TRUE(a.Children.empty());
  EXPECT_TRUE(b.Children.empty());
}

// Factor 2 reaches the frontend and shrinks drawn sizes. Points and lines scale to 0.5, segment
// and circle tubes get radius 0.01, the plane side becomes 7 and marker spheres get radius 0.025.
// Spheres keep scale 1 and radius 1, since their size is geometry, and the templates stay
// unchanged.
TEST_F(RealiseTest, CompensateSizesScalesUserObjectsOnly) {
  TPunkt& p = NewPoint(ws, 1, 0, 0);
  TStrecke& s = NewSegment(ws, 0, 0, 0, 1, 0, 0);
  TGerade& g = NewLine(ws, 0, 0, 0, 1, 0, 0);
  TEbene& e = NewPlane(ws, 0, 0, 1, -1);
  TKreis& k = NewCircle(ws, 0, 0, 0, 0, 0, 1, 1);
  TKugel& K = NewSphere(ws, 0, 0, 0, 1);
  CompensateSizes(ws, 2);
  EXPECT_EQ(frontend.viewK, 2);
  EXPECT_EQ(Drawn(ws, p).GetScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Drawn(ws, s).cylinder.topRadius, 0.01f);
  EXPECT_EQ(Drawn(ws, s).cylinder.bottomRadius, 0.01f);
  EXPECT_EQ(Drawn(ws, g).GetScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Drawn(ws, e).plane.width, 7);
  EXPECT_EQ(Drawn(ws, e).plane.height, 7);
  EXPECT_EQ(Drawn(ws, *e.Markers[1]).sphere.radius, 0.025f);
  EXPECT_EQ(Drawn(ws, k).torus.minorRadius, 0.01f);
  EXPECT_EQ(Drawn(ws, K).GetScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(K.RadiusValue(), 1);
  EXPECT_EQ(ws.sync().Template(ObjectKind::Point)->GetScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(ws.sync().Template(ObjectKind::Plane)->plane.width, 11);
  // The label faces the camera (on +z, the coordinate system turned).
  Vector3 toCamera = Normalized(ws.scene().camera.position - Drawn(ws, p).AbsolutePosition());
  Vector3 labelDir = Normalized(Drawn(ws, p).LocalToAbsoluteVector(DrawnLabel(ws, p).GetDirection()));
  // A positive dot product means the label's direction points toward the camera's side.
  EXPECT_GT(Dot(labelDir, toCamera), 0.0f);
}

// Clone copies the values and gives a plane three new markers with the same coordinates and
// colours. A clone in no document has no nodes. Adopt draws it from the copied values alone, with
// the markers under the plane's node. Destroying the adopted plane removes its node again.
TEST_F(RealiseTest, ClonesCarryTheirValuesAndOwnMarkersAndAreDrawnOnceAdopted) {
  TPunkt& p = NewPoint(ws, 1, 2, 3);
  auto pointCopy = p.Clone();
  auto& cp = static_cast<TPunkt&>(*pointCopy);
  EXPECT_EQ(cp.LabelText, "P1");
  EXPECT_EQ(cp.Coords, p.Coords);
  EXPECT_EQ(cp.LabelFront, p.LabelFront);
  EXPECT_EQ(ws.sync().NodeOf(cp), nullptr);  // in no document: not drawn

  TEbene& e = NewPlane(ws, 1, 1, 1, -3);
  auto planeCopy = e.Clone();
  auto& ce = static_cast<TEbene&>(*planeCopy);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_NE(ce.Markers[i], nullptr);
    EXPECT_NE(ce.Markers[i], e.Markers[i]);
    EXPECT_EQ(ce.Markers[i]->Coords, e.Markers[i]->Coords);
    EXPECT_EQ(ce.Markers[i]->Colour(), e.Markers[i]->Colour());
    EXPECT_EQ(ws.sync().NodeOf(*ce.Markers[i]), nullptr);
  }

  // Entering the document draws a copy from its values alone.
  auto& adopted = static_cast<TPunkt&>(ws.document().Adopt(std::move(pointCopy)));
  EXPECT_EQ(DrawnLabel(ws, adopted).text.text, "P1");
  EXPECT_EQ(DrawnLabel(ws, adopted).material.frontDiffuse, DrawnLabel(ws, p).material.frontDiffuse);
  EXPECT_EQ(Drawn(ws, adopted).GetPosition(), Drawn(ws, p).GetPosition());
  EXPECT_EQ(Drawn(ws, adopted).GetScale(), Drawn(ws, p).GetScale());
  auto& adoptedPlane = static_cast<TEbene&>(ws.document().Adopt(std::move(planeCopy)));
  EXPECT_EQ(Drawn(ws, adoptedPlane).GetPosition(), Drawn(ws, e).GetPosition());
  EXPECT_EQ(Drawn(ws, adoptedPlane).plane.width, Drawn(ws, e).plane.width);
  for (std::size_t i = 0; i < 3; ++i) {
    SceneNode& marker = Drawn(ws, *adoptedPlane.Markers[i]);
    EXPECT_EQ(marker.Parent(), &Drawn(ws, adoptedPlane));
    EXPECT_EQ(marker.GetPosition(), Drawn(ws, *e.Markers[i]).GetPosition());
    EXPECT_EQ(marker.sphere.radius, Drawn(ws, *e.Markers[i]).sphere.radius);
    EXPECT_EQ(marker.material.frontDiffuse, Drawn(ws, *e.Markers[i]).material.frontDiffuse);
  }
  // Leaving it takes the nodes away.
  ws.DestroyObject(&adoptedPlane);
  EXPECT_EQ(ws.sync().Group(ObjectKind::Plane).ChildCount(), 2);  // the template and E1
}

// Highlighting gives white emission to segments and markers alike and thickens the segment.
// ClearHighlights restores black emission and the old radius. Destroying a highlighted object
// removes it from the highlighted set.
TEST_F(RealiseTest, HighlightingGlowsAndStopsForObjectsAndMarkersAlike) {
  TStrecke& s = NewSegment(ws, 0, 0, 0, 1, 0, 0);
  TEbene& e = NewPlane(ws, 1, 1, 1, -3);
  TPunkt& marker = *e.Markers[0];  // selectable in the tree as "SX1"
  const float radius = Drawn(ws, s).cylinder.topRadius;
  ws.sync().Highlight({&s, &marker});
  EXPECT_EQ(Drawn(ws, s).material.frontEmission, (Vector4{1, 1, 1, 1}));
  EXPECT_GT(Drawn(ws, s).cylinder.topRadius, radius);
  EXPECT_EQ(Drawn(ws, marker).material.frontEmission, (Vector4{1, 1, 1, 1}));
  ws.sync().ClearHighlights();
  EXPECT_EQ(Drawn(ws, s).material.frontEmission, (Vector4{0, 0, 0, 1}));
  EXPECT_EQ(Drawn(ws, s).cylinder.topRadius, radius);
  EXPECT_EQ(Drawn(ws, marker).material.frontEmission, (Vector4{0, 0, 0, 1}));
  // A highlighted object that leaves the document is simply gone from the set.
  ws.sync().Highlight({&s});
  ws.DestroyObject(&s);
  EXPECT_TRUE(ws.sync().Highlighted().empty());
  ws.sync().ClearHighlights();
}

// Two workspaces with the same seed give the same colours. Each RGB channel lies in [0, 1) and
// alpha is the value passed in.
TEST(RandomColour, SeededAndInRange) {
  Workspace a{nullptr, {}}, b{nullptr, {}};
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 100; ++i) {
    Vector4 ca = a.RandomColour(0.8f), cb = b.RandomColour(0.8f);
    EXPECT_EQ(ca, cb);
    for (int j = 0; j < 3; ++j) {
      EXPECT_GE(ca[j], 0.0f);
      EXPECT_LT(ca[j], 1.0f);
    }
    EXPECT_EQ(ca.w, 0.8f);
  }
}

// The search is case-sensitive and matches any occurrence in a position text, so "sin(30)" holds
// "s". It searches the plane's constant but not its normal, and a locus's Parameter. It follows
// Parents by name, so g depends on s through A and the locus on S through C. Null gives false.
TEST(DependsOnParameter, OwnTextsThenParentsAndNoEndlessLoop) {
  Workspace ws{nullptr, {}};
  TPunkt& a = NewPoint(ws, 0, 0, 0);
  ws.document().SetName(a, "A");
  a.Position = {"2*s", "0", "0"};
  TPunkt& b = NewPoint(ws, 0, 0, 0);
  ws.document().SetName(b, "B");
  b.Position = {"sin(30)", "0", "0"};
  TPunkt& c = NewPoint(ws, 0, 0, 0);
  ws.document().SetName(c, "C");
  c.Position = {"2*S", "0", "0"};
  TGerade& g = NewLine(ws, 0, 0, 0, 1, 0, 0);
  ws.document().SetName(g, "g");
  g.Parents = {"C", "A"};
  TEbene& e = NewPlane(ws, 0, 0, 1, 0);
  e.Normale = {"t", "0", "1"};  // the normal texts are not searched
  e.Konstante = "u";
  auto& locus = static_cast<TOrtsLinie&>(ws.document().Create(ObjectKind::Locus));
  locus.Parameter = "v";
  locus.Parents = {"C"};

  struct Case {
    const TObject* object;
    const char* name;
    bool expected;
  };
  for (Case k : {Case{&a, "s", true}, Case{&b, "s", true}, Case{&c, "s", false}, Case{&c, "S", true},
                 Case{&g, "s", true}, Case{&g, "x", false}, Case{&e, "t", false}, Case{&e, "u", true},
                 Case{&locus, "v", true}, Case{&locus, "S", true}, Case{&locus, "s", false},
                 Case{nullptr, "s", false}})
    EXPECT_EQ(DependsOnParameter(k.object, k.name, ws.document()), k.expected) << GetName(k.object) << " " << k.name;

  // A damaged file can make an object its own ancestor.
  a.Parents = {"g"};
  // A and g now name each other as parents. The search must still end, and it gives false for a
  // name found nowhere.
  g.Parents = {"A"};
  EXPECT_FALSE(DependsOnParameter(&g, "q", ws.document()));
}

}  // namespace
}  // namespace geomira
