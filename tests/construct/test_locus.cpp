/*
 * These tests cover the locus tool. DrawLocus checks its inputs, then samples the traced point
 * over a parameter range into a polyline. It records the locus as a child of the point, puts the
 * parameter back at its own value, and does this without writing scene nodes while sampling.
 * OpenLocusTool checks that one point depending on parameters is selected and proposes a name and
 * colour. ResampleLocus rebuilds the list when the point's other parameters change, drops samples
 * where the point does not exist, and hides the locus when its point cannot be found.
 */
#include "construct/locus.h"
#include "construct_fixture.h"
#include "tests/support/drawn.h"

namespace geomira::testing {
namespace {

class LocusTest : public ConstructTest {
 protected:
  // Reads the current table value of an existing variable. FindVariable's index is cast to size_t
  // to index the table.
  float Value(const std::string& name) { return ws.vars()[static_cast<std::size_t>(FindVariable(name, ws.vars()))].Value; }
  // The point (a, 1, 0) where the line x1 = a meets the segment from (-b, 1, 0)
  // to (b, 1, 0): it exists only while |a| <= b.
  TPunkt& CrossingPoint() {
    SetVariable("a", ws.vars(), 0);
    SetVariable("b", ws.vars(), 1);
    Line("g", T3("a", "0", "0"), T3("0", "1", "0"));
    TStrecke& s = Segment("s", {-1, 1, 0}, {1, 1, 0});
    // The ends are replaced by terms in b after creation, so the segment's extent follows b while
    // the line g moves with a.
    s.Punkt1 = T3("-b", "1", "0");
    s.Punkt2 = T3("b", "1", "0");
    Select({"g", "s"});
    // Intersecting the selected line and segment creates the point named "S(g;s)".
    Objekteschneiden(ws);
    return *AsPoint(Find("S(g;s)"));
  }
  std::vector<float> X1s(const TOrtsLinie& locus) {
    std::vector<float> xs;
    // Nodes are converted back to math coordinates. Samples where the point was missing add no
    // node, so the list shows which samples existed.
    for (Vector3 n : Drawn(ws, locus).polyline.nodes) xs.push_back(SceneToMath(n).x);
    return xs;
  }
};

TEST_F(LocusTest, SamplesEvenlyAndRestoresTheParameter) {
  SetVariable("a", ws.vars(), 3);
  TPunkt& p = PointT("P", "a", "0", "0");
  Select({"P"});
  // 100 steps give 101 samples. The second sample is −10 + 20/100 = −9.8. The colour's alpha of
  // 0.5 is drawn as 1, and the parameter ends back at 3.
  ASSERT_TRUE(DrawLocus(ws, "P", "a", "-10", "10", "100", "OL1", {1, 0, 0, 0.5f}));
  auto* locus = AsLocus(Find("OL1"));
  ASSERT_NE(locus, nullptr);
  ASSERT_EQ(Drawn(ws, *locus).polyline.nodes.size(), 101u);
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(SceneToMath(Drawn(ws, *locus).polyline.nodes[static_cast<std::size_t>(k)]).x, LocusSampleValue(-10, 10, 100, k));
  EXPECT_EQ(X1s(*locus).front(), -10);
  EXPECT_EQ(X1s(*locus).back(), 10);
  EXPECT_NEAR(X1s(*locus)[1], -9.8f, 1e-5f);
  EXPECT_EQ(Value("a"), 3);
  EXPECT_EQ(p.Coords, (Vector3{3, 0, 0}));

  EXPECT_EQ(locus->TracedPoint, "P");
  EXPECT_EQ(locus->Parameter, "a");
  EXPECT_EQ(locus->StartValue, -10);
  EXPECT_EQ(locus->EndValue, 10);
  EXPECT_EQ(locus->Steps, 100);
  EXPECT_EQ(locus->CreationMode, "Ortslinie");
  EXPECT_EQ(locus->Parents, (std::vector<std::string>{"P"}));
  EXPECT_EQ(p.Children, (std::vector<std::string>{"OL1"}));
  EXPECT_EQ(Drawn(ws, *locus).polyline.lineWidth, 2);
  EXPECT_EQ(Drawn(ws, *locus).polyline.lineColor, (Vector4{1, 0, 0, 1}));
  TreeNode* node = ws.tree().NodeOf(locus);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Parent(), ws.tree().NodeOf(&p));
  EXPECT_EQ(node->ImageIndex, 7);
  EXPECT_EQ(ws.tree().Selected(), node);
  ASSERT_EQ(ws.actions().Count(), 1);
  // DrawLocus makes exactly one record, and it starts with the "Create|Ortslinie|-1|" prefix.
  EXPECT_EQ(ws.actions().Strings[0].rfind("Create|Ortslinie|-1|", 0), 0u);
}

// The sampling moves the traced point and what it depends on, but writes no
// scene node: the drawing follows once, when the locus is done, and then
// shows the objects where the parameter's own value puts them.
TEST_F(LocusTest, SamplingWritesNoNode) {
  SetVariable("a", ws.vars(), 0.5f);
  PointT("Q", "a", "0", "1");
  Line("g", T3("0", "0", "0"), T3("1", "0", "0"));
  Line("h", T3("a", "0", "1"), T3("0", "0", "1"));
  Select({"g", "h"});
  Objekteschneiden(ws);
  ASSERT_TRUE(AsPoint(ws.tree().Selected()->Object));
  TPunkt& foot = *AsPoint(ws.tree().Selected()->Object);
  // This wrapper frontend records the sync node-write counter at every progress report and passes
  // the call on to the real frontend.
  struct Watch : ForwardingFrontend {
    using ForwardingFrontend::ForwardingFrontend;
    void WorkProgressed(long long done) override {
      writes.push_back(ws->sync().NodeWrites());
      ForwardingFrontend::WorkProgressed(done);
    }
    Workspace* ws = nullptr;
    std::vector<std::uint64_t> writes;
  } watch(&frontend);
  watch.ws = &ws;
  ws.SetFrontend(&watch);
  const bool drawn = DrawLocus(ws, foot.Name, "a", "-1", "1", "100", "OL1", {1, 0, 0, 1});
  // The real frontend is restored before the first ASSERT. An ASSERT failure would otherwise
  // return and leave the workspace pointing at this local frontend.
  ws.SetFrontend(&frontend);
  ASSERT_TRUE(drawn);
  ASSERT_EQ(watch.writes.size(), 101u);
  // There are 101 progress reports, one per sample. Equal counters at the first and last report
  // mean that no node was written while sampling.
  EXPECT_EQ(watch.writes.front(), watch.writes.back());
  EXPECT_EQ(foot.Coords, (Vector3{0.5f, 0, 0}));
  EXPECT_EQ(Drawn(ws, foot).GetPosition(), MathToScene(foot.Coords));
  EXPECT_EQ(Drawn(ws, *Find("Q")).GetPosition(), MathToScene(Vector3{0.5f, 0, 1}));
}

TEST_F(LocusTest, RangesThatRunDownwardsOrStandStill) {
  SetVariable("a", ws.vars(), 0);
  PointT("P", "a", "0", "0");
  // A range may run downwards: 2 to −2 in 4 steps gives 2, 1, 0, −1, −2.
  ASSERT_TRUE(DrawLocus(ws, "P", "a", "2", "-2", "4", "down", {0, 0, 0, 1}));
  EXPECT_EQ(X1s(*AsLocus(Find("down"))), (std::vector<float>{2, 1, 0, -1, -2}));
  // "1,5" uses a decimal comma. Equal ends with 3 steps give four samples at 1.5.
  ASSERT_TRUE(DrawLocus(ws, "P", "a", "1,5", "1,5", "3", "still", {0, 0, 0, 1}));
  EXPECT_EQ(X1s(*AsLocus(Find("still"))), (std::vector<float>{1.5f, 1.5f, 1.5f, 1.5f}));
}

TEST_F(LocusTest, DrawRefusalsKeepTheToolOpen) {
  SetVariable("a", ws.vars(), 0);
  PointT("P", "a", "0", "0");
  Point("Q", 1, 1, 1);
  struct Case {
    const char *minimum, *maximum, *accuracy, *name, *parameter, *message;
  };
  // Inputs other than the accuracy, the name or the point all fail with this one general message.
  const char* general = "Ein Fehler ist aufgetreten. Überprüfen Sie bitte ihre Angaben";
  const Case cases[] = {
      {"-10", "10", "0", "OL1", "a", "Die Genauigkeit muss mindestens 1 betragen"},
      {"-10", "10", "-3", "OL1", "a", "Die Genauigkeit muss mindestens 1 betragen"},
      {"-10", "10", "2,5", "OL1", "a", "Die Genauigkeit muss eine ganze Zahl sein"},
      {"-10", "10", "viel", "OL1", "a", "Die Genauigkeit muss eine ganze Zahl sein"},
      {"-10", "10", "", "OL1", "a", "Die Genauigkeit muss eine ganze Zahl sein"},
      {"-10", "10", "2000000000", "OL1", "a", "Die Genauigkeit darf höchstens 100000 betragen"},
      {"x", "10", "10", "OL1", "a", general},
      {"-10", "1.5", "10", "OL1", "a", general},
      {"-10", "INF", "10", "OL1", "a", general},
      {"-10", "10", "10", "OL1", "z", general},  // no such parameter
      {"-10", "10", "10", "", "a", "Bitte geben Sie einen Namen ein."},
      {"-10", "10", "10", "O|L", "a", "Ein Name darf die Zeichen | und # nicht enthalten."},
      {"-10", "10", "10", "Q", "a", "Ein Objekt mit diesem Namen existiert bereits!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + " " + c.maximum + " " + c.accuracy + " " + c.name);
    frontend.messages.clear();
    // The object count is taken before each call, to show that a refused draw adds nothing. The
    // parameter also stays at 0.
    const int objects = ObjectCount();
    EXPECT_FALSE(DrawLocus(ws, "P", c.parameter, c.minimum, c.maximum, c.accuracy, c.name, {0, 0, 0, 1}));
    ASSERT_EQ(frontend.messages.size(), 1u);
    EXPECT_EQ(frontend.messages[0], c.message);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(Value("a"), 0);
  }
  EXPECT_EQ(ws.actions().Count(), 0);
}

TEST_F(LocusTest, OpeningTheTool) {
  SetVariable("a", ws.vars(), 0);
  SetVariable("b", ws.vars(), 0);
  SetVariable("c", ws.vars(), 0);
  Point("Fixed", 1, 2, 3);
  PointT("Moving", "c", "a", "0");
  Line("g", T3("0", "0", "b"), T3("1", "1", "1"));
  Plane("E", {0, 0, 1}, -1);
  Select({"g", "E"});
  Objekteschneiden(ws);  // S(g;E) depends on b through its parent

  struct Case {
    std::initializer_list<const char*> selection;
    const char* message;  // empty: the tool opens
    std::vector<std::string> parameters;
  };
  const Case cases[] = {
      {{}, "Wählen Sie bitte erst einen Punkt aus", {}},
      {{"g"}, "Wählen Sie bitte erst einen Punkt aus", {}},
      {{"Fixed", "Moving"}, "Wählen Sie bitte erst einen Punkt aus", {}},
      {{"SX3"}, "Wählen Sie bitte erst einen Punkt aus", {}},
      {{"Fixed"}, "Sie müssen einen Punkt wählen der von mindestens einem Parameter abhängig ist", {}},
      {{"Moving"}, "", {"a", "c"}},
      {{"S(g;E)"}, "", {"b"}},
  };
  for (const Case& c : cases) {
    Select(c.selection);
    frontend.messages.clear();
    // The tool opens only for exactly one selected point that depends on at least one parameter.
    // Other selections, including a marker, get the first message.
    std::optional<LocusToolState> state = OpenLocusTool(ws);
    if (*c.message) {
      EXPECT_FALSE(state.has_value());
      EXPECT_EQ(LastMessage(), c.message);
      continue;
    }
    ASSERT_TRUE(state.has_value()) << LastMessage();
    EXPECT_TRUE(frontend.messages.empty());
    EXPECT_EQ(state->parameters, c.parameters);
    EXPECT_EQ(state->proposedName, "OL1");
    EXPECT_EQ(state->colour.w, 1);
    for (int i = 0; i < 3; ++i) {
      // The channel is scaled back to 0..255 and divided by 16. It must be a whole number no
      // greater than 14. For example, 224/255 scaled gives 224, and 224/16 = 14.
      float sixteenths = state->colour[i] * 255 / 16;
      EXPECT_EQ(sixteenths, std::round(sixteenths));
      EXPECT_LE(sixteenths, 14);
    }
  }
}

TEST_F(LocusTest, HiddenSamplesAddNoNodeAndResamplingRebuildsTheList) {
  TPunkt& p = CrossingPoint();
  // The crossing exists only while |a| ≤ b = 1. Of the samples −2, −1, 0, 1, 2, only −1, 0 and 1
  // become nodes.
  ASSERT_TRUE(DrawLocus(ws, "S(g;s)", "a", "-2", "2", "4", "OL1", {0, 0, 1, 1}));
  auto* locus = AsLocus(Find("OL1"));
  EXPECT_EQ(X1s(*locus), (std::vector<float>{-1, 0, 1}));
  EXPECT_EQ(Value("a"), 0);
  EXPECT_TRUE(p.Visible);

  // Another parameter of the point: the locus is sampled again from scratch.
  Set("b", 2);
  EXPECT_EQ(X1s(*locus), (std::vector<float>{-2, -1, 0, 1, 2}));
  Set("b", 0.5f);
  EXPECT_EQ(X1s(*locus), (std::vector<float>{0}));
  Set("b", 3);
  EXPECT_EQ(Drawn(ws, *locus).polyline.nodes.size(), 5u);
  EXPECT_EQ(Value("a"), 0);
  // Back among the point's children, once.
  EXPECT_EQ(std::count(p.Children.begin(), p.Children.end(), "OL1"), 1);

  // Its own parameter moves the point along the unchanged locus.
  const auto nodes = Drawn(ws, *locus).polyline.nodes;
  // Changing the locus's own parameter moves the point but does not resample the locus, so the
  // nodes stay as they were.
  Set("a", 1);
  EXPECT_EQ(Drawn(ws, *locus).polyline.nodes, nodes);
  EXPECT_EQ(p.Coords, (Vector3{1, 1, 0}));
}

TEST_F(LocusTest, TracedPointReplacedDuringSampling) {
  SetVariable("a", ws.vars(), 1);
  Line("g1", T3("0", "0", "0"), T3("1", "0", "0"));
  Line("g2", T3("0", "0", "0"), T3("1", "a", "0"));
  Select({"g1", "g2"});
  Objekteschneiden(ws);
  // At a = 0 the lines coincide and the point turns into a line for a while.
  ASSERT_TRUE(DrawLocus(ws, "S(g1;g2)", "a", "-1", "1", "2", "OL1", {0, 0, 1, 1}));
  auto* locus = AsLocus(Find("OL1"));
  EXPECT_EQ(Drawn(ws, *locus).polyline.nodes.size(), 2u);
  TPunkt* point = FindPoint("S(g1;g2)", ws.document());
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->Children, (std::vector<std::string>{"OL1"}));
  EXPECT_EQ(ws.tree().NodeOf(locus)->Parent(), ws.tree().NodeOf(point));
  EXPECT_EQ(Value("a"), 1);
}

TEST_F(LocusTest, ResamplingWithoutItsPointHidesTheLocus) {
  SetVariable("a", ws.vars(), 0);
  TPunkt& p = PointT("P", "a", "0", "0");
  ASSERT_TRUE(DrawLocus(ws, "P", "a", "0", "1", "1", "OL1", {0, 0, 1, 1}));
  auto* locus = AsLocus(Find("OL1"));
  // A renamed point is still found through the locus's parent entry.
  Name(p, "Renamed");
  ResampleLocus(ws, *locus);
  EXPECT_TRUE(locus->Visible);
  EXPECT_EQ(locus->TracedPoint, "Renamed");
  locus->TracedPoint = "gone";
  locus->Parents = {"gone"};
  // With no point found, the locus is hidden but keeps its earlier polyline. Steps = 1 gave two
  // nodes.
  ResampleLocus(ws, *locus);
  EXPECT_FALSE(locus->Visible);
  EXPECT_EQ(Drawn(ws, *locus).polyline.nodes.size(), 2u);
}

}  // namespace
}  // namespace geomira::testing
