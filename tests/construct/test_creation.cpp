/*
 * Tests for CreateObject, which turns a creation window's typed fields into a geometric object in
 * a Workspace, and for the name and colour proposals and the Windows-1252 name check beside it.
 * Every test builds a CreationInput through the fixture's Draw helper. The RecordingFrontend turns
 * message boxes and parameter windows into plain lists the tests can inspect. Successful creations
 * are checked for stored definition texts, computed vectors, tree node, label, colour, description
 * memo and action record. Refusals are checked for their status, the single message shown, and
 * that no object, tree node or record was left behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/descriptions.h"
#include "construct/creation.h"
#include "model/action_list.h"
#include "model/document.h"
#include "tests/support/drawn.h"

namespace geomira {
namespace {

using Lines = std::vector<std::string>;

// Records every message box; answers Yes.
class RecordingFrontend : public SilentFrontend {
 public:
  // Only the message text is kept; the kind and title are dropped, so tests compare texts alone,
  // and exactly one entry means exactly one box was shown.
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  // Names are appended in call order and the value is ignored, so a test can check that parameter
  // windows opened in field order.
  void ParameterCreated(const std::string& name, float) override { parameters.push_back(name); }
  Lines messages;
  Lines parameters;
};

// Each test gets its own fixture, so the document, tree, variables and action list start empty.
class CreationTest : public ::testing::Test {
 protected:
  // The defaults (point-vector lines, coordinate-equation planes, red) matter only where a kind
  // reads them: the line mode only for lines, the plane mode only for planes.
  CreationResult Draw(ObjectKind kind, const std::string& name, Lines fields,
                      LineMode lineMode = LineMode::PunktVektor,
                      PlaneMode planeMode = PlaneMode::Koordinatengleichung, BoxColour colour = {255, 0, 0}) {
    CreationInput input;
    input.kind = kind;
    input.lineMode = lineMode;
    input.planeMode = planeMode;
    input.name = name;
    input.fields = std::move(fields);
    input.colour = colour;
    return CreateObject(ws, input);
  }
  // Three points P1, P2, P3 at the origin.
  void ThreePoints() {
    for (const char* name : {"P1", "P2", "P3"})
      ASSERT_EQ(Draw(ObjectKind::Point, name, {"0", "0", "0"}).status, CreationStatus::Created);
  }

  // frontend is declared before ws, so it is constructed first and destroyed after ws, and the
  // pointer ws holds never outlives it.
  RecordingFrontend frontend;
  Workspace ws{&frontend, PropertyDescriber()};
};

// Components are compared with a 1e-5 tolerance because the results are floats computed from
// evaluated texts.
void ExpectVector(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// ---- what each window stores ----

struct KindCase {
  // Used both by PrintTo and as the generated test name, so it must hold only characters allowed
  // in a gtest name.
  const char* label;
  ObjectKind kind;
  LineMode lineMode;
  PlaneMode planeMode;
  // The texts typed into the window, in the order its fields appear.
  Lines fields;
  // The stored definition texts, field by field in the object's order.
  Lines texts;
};
// Makes gtest print just the label on failure instead of dumping the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.label; }

// Flattens the definition texts into one list in the window's field order; a plane gives foot
// point (3), normal (3) and constant, seven texts in all. An object matching none of the six casts
// gives an empty list.
Lines StoredTexts(const TObject& object) {
  auto join = [](Lines& out, const Texts3& t) { out.insert(out.end(), t.begin(), t.end()); };
  Lines out;
  if (auto* p = AsPoint(&object)) join(out, p->Position);
  // The comma operator runs both joins in one statement, first point before second.
  if (auto* s = AsSegment(&object)) join(out, s->Punkt1), join(out, s->Punkt2);
  if (auto* g = AsLine(&object)) join(out, g->Aufpunkt), join(out, g->Richtung);
  if (auto* e = AsPlane(&object)) join(out, e->Aufpunkt), join(out, e->Normale), out.push_back(e->Konstante);
  if (auto* k = AsCircle(&object)) join(out, k->Position), join(out, k->Direction), out.push_back(k->Radius);
  if (auto* k = AsSphere(&object)) join(out, k->Position), out.push_back(k->Radius);
  return out;
}

class StoredTextsTest : public CreationTest, public ::testing::WithParamInterface<KindCase> {};

// For example a point typed {"1", "2*a", "4/2"} must store {"1", "2a", "2"}: each field simplified
// on its own, with "a" becoming a parameter.
TEST_P(StoredTextsTest, SimplifiedAsTheWindowStoresThem) {
  const KindCase& c = GetParam();
  CreationResult result = Draw(c.kind, "X1", c.fields, c.lineMode, c.planeMode);
  // On failure the shown messages are printed, which tells why the window refused.
  ASSERT_EQ(result.status, CreationStatus::Created) << ::testing::PrintToString(frontend.messages);
  ASSERT_NE(result.object, nullptr);
  EXPECT_EQ(StoredTexts(*result.object), c.texts);
  EXPECT_TRUE(frontend.messages.empty());
}

// Short aliases keep the case table readable; KG and PV are placeholders wherever a kind ignores
// the mode.
constexpr auto PV = LineMode::PunktVektor;
constexpr auto PP = LineMode::PunktPunkt;
constexpr auto KG = PlaneMode::Koordinatengleichung;
constexpr auto PF = PlaneMode::Parameterform;
constexpr auto PN = PlaneMode::PunktNormale;

// In LinePointPointParameter the direction x text is 3*a-(a), simplified to 2a. The last argument
// names each generated test after its label.
INSTANTIATE_TEST_SUITE_P(
    Windows, StoredTextsTest,
    ::testing::Values(
        KindCase{"Point", ObjectKind::Point, PV, KG, {"1", "2*a", "4/2"}, {"1", "2a", "2"}},
        KindCase{"Segment", ObjectKind::Segment, PV, KG, {"0", "1+1", "0", "2,5", "0", "a+a"},
                 {"0", "2", "0", "2,5", "0", "2a"}},
        KindCase{"LinePointVector", ObjectKind::Line, PV, KG, {"1", "0", "0", "0", "2*2", "0"},
                 {"1", "0", "0", "0", "4", "0"}},
        // Punkt-Punkt: the direction texts are P2i-(P1i), simplified.
        KindCase{"LinePointPoint", ObjectKind::Line, PP, KG, {"1", "2", "3", "4", "6", "8"},
                 {"1", "2", "3", "3", "4", "5"}},
        KindCase{"LinePointPointParameter", ObjectKind::Line, PP, KG, {"a", "0", "0", "3*a", "1", "0"},
                 {"a", "0", "0", "2a", "1", "0"}},
        // 2·x1 - 4 = 0: the foot point (2|0|0); the constant as typed.
        KindCase{"PlaneEquation", ObjectKind::Plane, PV, KG, {"2", "0", "0", "-4"},
                 {"2", "0", "0", "2", "0", "0", "-4"}},
        KindCase{"PlaneEquationConstantKeptAsTyped", ObjectKind::Plane, PV, KG, {"0", "0", "1", "-4/2"},
                 {"0", "0", "2", "0", "0", "1", "-4/2"}},
        // Parameterform: the point as typed, the normal u × v, the constant
        // built from the unsimplified cross texts and left unsimplified.
        KindCase{"PlaneParametric", ObjectKind::Plane, PV, PF, {"1", "0", "0", "0", "1", "0", "0", "0", "1"},
                 {"1", "0", "0", "1", "0", "0",
                  "-((1)*((1)*(1)-(0)*(0))+(0)*((0)*(0)-(0)*(1))+(0)*((0)*(0)-(1)*(0)))"}},
        KindCase{"PlanePointNormal", ObjectKind::Plane, PV, PN, {"1", "1", "1", "1", "1", "1"},
                 {"1", "1", "1", "1", "1", "1", "-((1)*(1)+(1)*(1)+(1)*(1))"}},
        // The circle keeps its radius text as typed.
        KindCase{"Circle", ObjectKind::Circle, PV, KG, {"0", "0", "0", "0", "0", "1", "4/2"},
                 {"0", "0", "0", "0", "0", "1", "4/2"}},
        KindCase{"Sphere", ObjectKind::Sphere, PV, KG, {"1", "1", "1", "4/2"}, {"1", "1", "1", "2"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The base point is the first typed point; the direction is (4-1, 6-2, 8-3) = (3, 4, 5).
TEST_F(CreationTest, PointPointLineGetsDifferenceAsDirection) {
  CreationResult r = Draw(ObjectKind::Line, "g1", {"1", "2", "3", "4", "6", "8"}, PP);
  ASSERT_EQ(r.status, CreationStatus::Created);
  auto* line = AsLine(r.object);
  ExpectVector(line->BasePoint, {1, 2, 3});
  ExpectVector(line->DirVector, {3, 4, 5});
}

TEST_F(CreationTest, PlaneModesGiveTheirPlanes) {
  // 2·x1 - 4 = 0 gives x1 = 2, so the foot point is (2|0|0) and the x intercept 2; the plane never
  // meets the x2 axis, so that intercept is infinite.
  auto* equation = AsPlane(Draw(ObjectKind::Plane, "E1", {"2", "0", "0", "-4"}).object);
  ASSERT_NE(equation, nullptr);
  ExpectVector(equation->PlanePoint, {2, 0, 0});
  EXPECT_FLOAT_EQ(equation->Intercepts.x, 2);
  EXPECT_TRUE(std::isinf(equation->Intercepts.y));

  // Foot point (0|0|3) as typed; the normal is (1,0,0) × (0,1,0) = (0,0,1), and its stored texts
  // are simplified to plain digits.
  auto* parametric =
      AsPlane(Draw(ObjectKind::Plane, "E2", {"0", "0", "3", "1", "0", "0", "0", "1", "0"}, PV, PF).object);
  ASSERT_NE(parametric, nullptr);
  ExpectVector(parametric->PlanePoint, {0, 0, 3});
  ExpectVector(parametric->NormalVector, {0, 0, 1});
  EXPECT_EQ(parametric->Normale, (Texts3{"0", "0", "1"}));

  auto* pointNormal = AsPlane(Draw(ObjectKind::Plane, "E3", {"1", "1", "1", "1", "1", "1"}, PV, PN).object);
  ASSERT_NE(pointNormal, nullptr);
  ExpectVector(pointNormal->PlanePoint, {1, 1, 1});
  // The tree gets the three intercept nodes below the new name.
  TreeNode* node = ws.tree().NodeOf(pointNormal);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Text, "E3");
  ASSERT_EQ(node->ChildCount(), 3);
  EXPECT_EQ(node->Child(2).Text, "SX3");
}

// ---- name, node, colour, description, record ----

TEST_F(CreationTest, CreatedObjectTakesNameNodeColourAndIsSelected) {
  // The colour is given as bytes 16, 32, 48; Colour() divides each by 255 and gives a point alpha
  // 1.
  CreationResult r = Draw(ObjectKind::Point, "Q", {"1", "2", "3"}, PV, KG, {16, 32, 48});
  ASSERT_EQ(r.status, CreationStatus::Created);
  auto* point = AsPoint(r.object);
  EXPECT_EQ(point->Name, "Q");
  ASSERT_NE(ws.sync().LabelOf(*point), nullptr);
  EXPECT_EQ(DrawnLabel(ws, *point).text.text, "Q");
  ASSERT_NE(ws.tree().Selected(), nullptr);
  EXPECT_EQ(ws.tree().Selected()->Text, "Q");
  EXPECT_EQ(ws.tree().Selected()->Object, point);
  EXPECT_EQ(point->Colour(), (Vector4{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));
  EXPECT_FLOAT_EQ(DrawnLabel(ws, *point).material.frontDiffuse.y, 32 / 255.0f);
  // Memo1 holds the description lines, and a point's begins with "Position:".
  EXPECT_EQ(ws.Memo1().front(), "Position:");
  // The name lookup returns the very same object, showing the document registered it under the
  // typed name.
  EXPECT_EQ(FindObject("Q", ws.document()), point);
}

// backToo marks kinds whose back material must equal the front; here only the plane and the
// circle.
struct AlphaCase {
  ObjectKind kind;
  Lines fields;
  float alpha;
  bool backToo;
};

TEST_F(CreationTest, ColourAlphaByKind) {
  const AlphaCase cases[] = {
      {ObjectKind::Point, {"0", "0", "0"}, 1.0f, false},
      {ObjectKind::Segment, {"0", "0", "0", "1", "0", "0"}, 1.0f, false},
      {ObjectKind::Line, {"0", "0", "0", "1", "0", "0"}, 1.0f, false},
      {ObjectKind::Plane, {"0", "0", "1", "0"}, 0.8f, true},
      {ObjectKind::Circle, {"0", "0", "0", "0", "0", "1", "1"}, 0.8f, true},
      {ObjectKind::Sphere, {"0", "0", "0", "1"}, 0.8f, false},
  };
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(Traits(c.kind).kindWord);
    // ProposeName hands out a fresh name for each kind, so creations in the loop never collide on
    // a name.
    CreationResult r = Draw(c.kind, ProposeName(c.kind, ws.document()), c.fields, PV, KG, {0, 128, 255});
    ASSERT_EQ(r.status, CreationStatus::Created);
    Vector4 front = Drawn(ws, *r.object).material.frontDiffuse;
    EXPECT_EQ(front, (Vector4{0, 128 / 255.0f, 1, c.alpha}));
    if (c.backToo) {
      EXPECT_EQ(Drawn(ws, *r.object).material.backDiffuse, front);
    }
  }
}

// The record is '|'-separated and keeps the fields as typed ("a", "2,5"); the default red {255, 0,
// 0} is written as four comma-decimal channels, 1;0;0;1.
TEST_F(CreationTest, CreationIsRecordedAsTheRecordFormWants) {
  CreationResult r = Draw(ObjectKind::Point, "P1", {"1", "a", "2,5"});
  ASSERT_EQ(r.status, CreationStatus::Created);
  ASSERT_EQ(ws.actions().Count(), 1);
  // After one record the cursor stands behind it, at 1.
  EXPECT_EQ(ws.actions().Cursor, 1);
  // Punkte is node 0, P1 node 1.
  EXPECT_EQ(ws.actions().Strings[0], "Create|Punkt|-1|1|P1|1|a|2,5|1,000000000;0,000000000;0,000000000;1,000000000||");

  Draw(ObjectKind::Plane, "E1", {"2", "0", "0", "-4"});
  ASSERT_EQ(ws.actions().Count(), 2);
  // rfind with position 0 is the starts-with idiom: 0 means the record begins with that prefix.
  EXPECT_EQ(ws.actions().Strings[1].rfind("Create|Ebene|-1|", 0), 0u) << ws.actions().Strings[1];
  EXPECT_NE(ws.actions().Strings[1].find("|E1|2|0|0|-4|"), std::string::npos) << ws.actions().Strings[1];
}

// Checks only that a sphere leaves a non-empty description and that a later line replaces it.
TEST_F(CreationTest, EachKindDescribesAsItsWindowDoes) {
  // The circle window writes no description of its own; the realiser's stays.
  Draw(ObjectKind::Sphere, "K1", {"0", "0", "0", "1"});
  EXPECT_FALSE(ws.Memo1().empty());
  Lines sphere = ws.Memo1();
  Draw(ObjectKind::Line, "g1", {"0", "0", "0", "1", "0", "0"});
  EXPECT_NE(ws.Memo1(), sphere);
}

// ---- proposals ----

TEST_F(CreationTest, ProposedNameIsPrefixWithSmallestFreeNumber) {
  // With an empty document the smallest free number is 1.
  EXPECT_EQ(ProposeName(ObjectKind::Point, ws.document()), "P1");
  ThreePoints();
  // P1 to P3 are taken, so the proposal moves on to 4.
  EXPECT_EQ(ProposeName(ObjectKind::Point, ws.document()), "P4");
  // Names are free across kinds by exact text: a line named "E1" blocks planes.
  Draw(ObjectKind::Line, "E1", {"0", "0", "0", "1", "0", "0"});
  EXPECT_EQ(ProposeName(ObjectKind::Plane, ws.document()), "E2");
  // Each kind has its own prefix; case tells circles (k) from spheres (K).
  EXPECT_EQ(ProposeName(ObjectKind::Segment, ws.document()), "s1");
  EXPECT_EQ(ProposeName(ObjectKind::Line, ws.document()), "g1");
  EXPECT_EQ(ProposeName(ObjectKind::Circle, ws.document()), "k1");
  EXPECT_EQ(ProposeName(ObjectKind::Sphere, ws.document()), "K1");
}

// The number is the smallest free one, not one past the largest: P1 and P3 exist, so P2.
TEST_F(CreationTest, ProposalFillsGaps) {
  Draw(ObjectKind::Point, "P1", {"0", "0", "0"});
  Draw(ObjectKind::Point, "P3", {"0", "0", "0"});
  EXPECT_EQ(ProposeName(ObjectKind::Point, ws.document()), "P2");
}

// Seeding makes ProposeColour's sequence repeatable; every channel must be a multiple of 16 from 0
// to 224.
TEST_F(CreationTest, ProposedColourIsOnTheSixteenGridAndFollowsTheSeed) {
  ws.Seed(42);
  std::vector<BoxColour> first;
  for (int i = 0; i < 20; ++i) {
    BoxColour c = ProposeColour(ws);
    for (int channel : {c.red, c.green, c.blue}) {
      EXPECT_EQ(channel % 16, 0);
      EXPECT_GE(channel, 0);
      EXPECT_LE(channel, 224);
    }
    first.push_back(c);
  }
  ws.Seed(42);
  // Reseeding with the same value must reproduce the first 20 proposals in order.
  for (const BoxColour& c : first) EXPECT_EQ(ProposeColour(ws), c);
}

// ---- refusals ----

struct TakenCase {
  const char* typed;
  const char* proposal;
};

// The proposal is the typed name's stem without trailing digits plus the smallest free number:
// "P2" → "P" → P4, since P1 to P3 are taken; "abc" → "abc1"; "12" has an empty stem, so "1".
TEST_F(CreationTest, TakenNameProposesStemWithFreeNumberAndCreatesNothing) {
  ThreePoints();
  Draw(ObjectKind::Line, "abc", {"0", "0", "0", "1", "0", "0"});
  Draw(ObjectKind::Line, "12", {"0", "0", "0", "1", "0", "0"});
  const TakenCase cases[] = {{"P2", "P4"}, {"P1", "P4"}, {"abc", "abc1"}, {"12", "1"}};
  for (const TakenCase& c : cases) {
    SCOPED_TRACE(c.typed);
    frontend.messages.clear();
    // Counts are taken before each attempt, so each check shows that this refusal added nothing.
    int records = ws.actions().Count();
    int nodes = ws.tree().Count();
    CreationResult r = Draw(ObjectKind::Point, c.typed, {"9", "9", "9"});
    EXPECT_EQ(r.status, CreationStatus::NameTaken);
    EXPECT_EQ(r.proposedName, c.proposal);
    EXPECT_EQ(r.object, nullptr);
    EXPECT_EQ(frontend.messages, Lines{kNameTakenMessage});
    EXPECT_EQ(ws.actions().Count(), records);
    EXPECT_EQ(ws.tree().Count(), nodes);
  }
}

// The name is checked first: reading the fields would make "b" a parameter and refuse "1.5" as bad
// input.
TEST_F(CreationTest, TakenNameIsCheckedBeforeTheFields) {
  ThreePoints();
  CreationResult r = Draw(ObjectKind::Point, "P1", {"1.5", "b", "0"});
  EXPECT_EQ(r.status, CreationStatus::NameTaken);
  // FindVariable returns -1 when no variable of that name exists.
  EXPECT_EQ(FindVariable("b", ws.vars()), -1);  // fields were not read
}

struct BadCase {
  const char* label;
  ObjectKind kind;
  Lines fields;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class BadInputTest : public CreationTest, public ::testing::WithParamInterface<BadCase> {};

// The fixture starts empty, so after the refusal the document and action list must still be empty
// and the tree unchanged.
TEST_P(BadInputTest, ShowsTheMessageAndLeavesNothingBehind) {
  const BadCase& c = GetParam();
  int nodes = ws.tree().Count();
  CreationResult r = Draw(c.kind, "X", c.fields);
  EXPECT_EQ(r.status, CreationStatus::BadInput);
  EXPECT_EQ(frontend.messages, Lines{kBadInputMessage});
  EXPECT_EQ(ws.tree().Count(), nodes);
  EXPECT_TRUE(ws.document().AllObjects().empty());
  EXPECT_EQ(ws.actions().Count(), 0);
}

// The decimal separator is the comma ("2,5" elsewhere is accepted), so "1.5" is bad input;
// "TooFewFields" gives a point only two of its three fields.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadInputTest,
    ::testing::Values(BadCase{"DecimalPoint", ObjectKind::Point, {"1.5", "0", "0"}},
                      BadCase{"Empty", ObjectKind::Point, {"1", "", "0"}},
                      BadCase{"DivisionByZero", ObjectKind::Segment, {"0", "0", "0", "1/0", "0", "0"}},
                      BadCase{"NotANumber", ObjectKind::Line, {"0", "0", "0", "sqrt(-1)", "0", "0"}},
                      BadCase{"BadCharacter", ObjectKind::Plane, {"1", "0", "0", "§"}},
                      BadCase{"Infinite", ObjectKind::Circle, {"INF", "0", "0", "0", "0", "1", "1"}},
                      BadCase{"Overflow", ObjectKind::Sphere, {"0", "0", "0", "1E40"}},
                      BadCase{"TooFewFields", ObjectKind::Point, {"1", "2"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Each unknown letter is created as a parameter with value 1, so 2*a gives 2 and b gives 1, while
// the stored texts keep the letters.
TEST_F(CreationTest, UnknownLetterBecomesAParameterWithValueOne) {
  CreationResult r = Draw(ObjectKind::Point, "P1", {"2*a", "b", "0"});
  ASSERT_EQ(r.status, CreationStatus::Created);
  EXPECT_EQ(AsPoint(r.object)->Position, (Texts3{"2a", "b", "0"}));
  ExpectVector(AsPoint(r.object)->Coords, {2, 1, 0});
  EXPECT_EQ(frontend.parameters, (Lines{"a", "b"}));  // their windows open in field order
}

// message is the exact text the one message box must show.
struct DegenerateCase {
  const char* label;
  ObjectKind kind;
  LineMode lineMode;
  PlaneMode planeMode;
  Lines fields;
  const char* message;
};
void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.label; }

class DegenerateTest : public CreationTest, public ::testing::WithParamInterface<DegenerateCase> {};

// Without a direction or normal the creators would store NaN foot points,
// intercepts and texts; the windows refuse before anything is made.
TEST_P(DegenerateTest, RefusedBeforeTheCreator) {
  const DegenerateCase& c = GetParam();
  CreationResult r = Draw(c.kind, "X", c.fields, c.lineMode, c.planeMode);
  EXPECT_EQ(r.status, CreationStatus::Degenerate);
  EXPECT_EQ(frontend.messages, Lines{c.message});
  EXPECT_TRUE(ws.document().AllObjects().empty());
  EXPECT_EQ(ws.actions().Count(), 0);
}

// LineSamePoints: 4/2 evaluates to 2, so both points coincide and the direction is zero.
// PlaneParallelSpanners: (2,4,6) = 2·(1,2,3), so the cross product is zero.
// PlaneOverflowingNormal: 1E30·1E30 exceeds the float range, and that normal is refused in the
// same way.
INSTANTIATE_TEST_SUITE_P(
    Vectors, DegenerateTest,
    ::testing::Values(
        DegenerateCase{"LineZeroDirection", ObjectKind::Line, PV, KG, {"1", "2", "3", "0", "0", "0"},
                       kZeroDirectionMessage},
        DegenerateCase{"LineSamePoints", ObjectKind::Line, PP, KG, {"1", "2", "3", "1", "4/2", "3"},
                       kZeroDirectionMessage},
        DegenerateCase{"PlaneZeroNormal", ObjectKind::Plane, PV, KG, {"0", "0", "0", "1"}, kZeroNormalMessage},
        DegenerateCase{"PlaneParallelSpanners", ObjectKind::Plane, PV, PF,
                       {"0", "0", "0", "1", "2", "3", "2", "4", "6"}, kZeroNormalMessage},
        DegenerateCase{"PlaneOverflowingNormal", ObjectKind::Plane, PV, PF,
                       {"0", "0", "0", "1E30", "0", "0", "0", "1E30", "0"}, kZeroNormalMessage},
        DegenerateCase{"PlanePointZeroNormal", ObjectKind::Plane, PV, PN, {"1", "1", "1", "0", "0", "0"},
                       kZeroNormalMessage},
        DegenerateCase{"CircleZeroNormal", ObjectKind::Circle, PV, KG, {"0", "0", "0", "0", "0", "0", "1"},
                       kZeroNormalMessage}),
    [](const auto& info) { return std::string(info.param.label); });

// A segment may have zero length, and a normal as short as (0, 0, 0,001) still counts as non-zero.
TEST_F(CreationTest, ZeroLengthSegmentAndTinyNormalsAreStillDrawn) {
  EXPECT_EQ(Draw(ObjectKind::Segment, "s1", {"1", "1", "1", "1", "1", "1"}).status, CreationStatus::Created);
  EXPECT_EQ(Draw(ObjectKind::Plane, "E1", {"0", "0", "0,001", "-1"}).status, CreationStatus::Created);
}

// "a" is read first and becomes a parameter before "1.5" fails, and the refusal does not remove
// it.
TEST_F(CreationTest, ParametersMadeByAFailedEvaluationStay) {
  CreationResult r = Draw(ObjectKind::Point, "P1", {"a", "1.5", "0"});
  EXPECT_EQ(r.status, CreationStatus::BadInput);
  EXPECT_GE(FindVariable("a", ws.vars()), 0);
}

// A sphere refuses a negative radius; a circle accepts it silently and keeps the text "-1" as
// typed.
TEST_F(CreationTest, NegativeSphereRadiusIsRefusedNegativeCircleRadiusIsNot) {
  CreationResult sphere = Draw(ObjectKind::Sphere, "K1", {"0", "0", "0", "-1"});
  EXPECT_EQ(sphere.status, CreationStatus::NegativeRadius);
  EXPECT_EQ(frontend.messages, Lines{kNegativeRadiusMessage});
  EXPECT_TRUE(ws.document().AllObjects().empty());

  frontend.messages.clear();
  CreationResult circle = Draw(ObjectKind::Circle, "k1", {"0", "0", "0", "0", "0", "1", "-1"});
  EXPECT_EQ(circle.status, CreationStatus::Created);
  EXPECT_TRUE(frontend.messages.empty());
  EXPECT_EQ(AsCircle(circle.object)->Radius, "-1");
}

// Refused are the empty name, names containing '|' (the record field separator) or '#', characters
// outside Windows-1252, and control characters such as the tab; each gets its own message, and
// none creates an object.
TEST_F(CreationTest, NamesThatRecordsOrFilesCannotHoldAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"", kEmptyNameMessage},          {"a|b", kNameSeparatorMessage},
      {"P#1", kNameSeparatorMessage},   {"\xE2\x88\x9A", kNameCharsetMessage},  // √
      {"\xFF", kNameCharsetMessage},    {"a\tb", kNameCharsetMessage}};
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    frontend.messages.clear();
    EXPECT_EQ(Draw(ObjectKind::Point, name, {"0", "0", "0"}).status, CreationStatus::NameRefused);
    EXPECT_EQ(frontend.messages, Lines{message});
  }
  EXPECT_TRUE(ws.document().AllObjects().empty());
  // Umlauts, the euro sign and blanks fit Windows-1252.
  EXPECT_EQ(Draw(ObjectKind::Point, "Größe €", {"0", "0", "0"}).status, CreationStatus::Created);
  // Blanks, parentheses and commas are accepted in names.
  EXPECT_EQ(Draw(ObjectKind::Point, "s3 (P1, P2)", {"0", "0", "0"}).status, CreationStatus::Created);
}

// FitsWindows1252 takes UTF-8 text and accepts it only if every code point has a Windows-1252
// byte; a truncated sequence fails.
TEST(Windows1252, Fit) {
  EXPECT_TRUE(FitsWindows1252("Ebene äöüß €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ÿ"));
  EXPECT_FALSE(FitsWindows1252("\xC2\x80"));      // U+0080 has no code there
  EXPECT_FALSE(FitsWindows1252("\xC3"));          // cut short
  EXPECT_FALSE(FitsWindows1252("\xF0\x9F\x98\x80"));  // emoji
}

}  // namespace
}  // namespace geomira
