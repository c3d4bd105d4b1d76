// The edit dialog's "Übernehmen" typed into the console: what it stores, its
// colour rules, its refusals, its record, and that the record undoes.
#include <gtest/gtest.h>

#include <sstream>

#include "console/console.h"
#include "construct/edit.h"
#include "expr/evaluate.h"
#include "model/action_list.h"
#include "model/document.h"
#include "tests/support/console_session.h"
#include "tests/support/drawn.h"

namespace geomira::console {
namespace {

// Each session is a ConsoleSession that receives the given commands together with the value 3;
// LastRecord reads the newest text in the action list.
struct Session : ConsoleSession {
  explicit Session(const Lines& commands) : ConsoleSession(commands, 3) {}
  // With no actions it returns an empty string, so the record checks below fail on content instead
  // of reading past an empty list.
  std::string LastRecord() { return ws().actions().Count() ? ws().actions().Strings.back() : ""; }
};

// The record's fields after the node index and name.
Lines RecordValues(const std::string& record) {
  // Only text that has a '|' after it becomes a field; anything after the last bar is dropped. The
  // first five fields are skipped. For example, "ChangeObject|a|b|c|d|1|2|" gives the fields
  // ChangeObject, a, b, c, d, 1, 2 and returns {1, 2}.
  Lines fields;
  std::size_t start = 0;
  for (std::size_t bar; (bar = record.find('|', start)) != std::string::npos; start = bar + 1)
    fields.push_back(record.substr(start, bar - start));
  // The min clamps the skip, so a record with fewer than five fields yields an empty list instead
  // of an iterator past the end.
  return Lines(fields.begin() + std::min<std::ptrdiff_t>(5, static_cast<std::ptrdiff_t>(fields.size())), fields.end());
}

// Colour texts list four components separated by semicolons, with a decimal comma and nine places;
// this is opaque red.
const char* kRed = "1,000000000;0,000000000;0,000000000;1,000000000";
// Planes, circles and spheres are drawn with alpha 0,8.
const char* kRedTranslucent = "1,000000000;0,000000000;0,000000000;0,800000012";

// ---- applying unchanged: old and new blocks ----

struct UnchangedCase {
  // The label names the generated test and is all that PrintTo shows of a case.
  const char* label;
  Lines setup;        // creates the object "X" in red
  Lines shown;        // the fields the dialog shows
  Lines oldBlock;     // the record's old definition
  Lines newBlock;     // the record's new definition
  const char* colour = kRed;  // the colour text, old and new alike
};
// Without this overload gtest would print the case as raw bytes in failure messages.
void PrintTo(const UnchangedCase& c, std::ostream* os) { *os << c.label; }

class UnchangedApply : public ::testing::TestWithParam<UnchangedCase> {};

// The object is created after "color 255 0 0", so it is red. The fields the dialog shows are then
// typed back unchanged through the console. Exactly one ChangeObject record must result, holding
// the old block, the new block and the colour text twice.
TEST_P(UnchangedApply, RecordsTheShownTextsAsTheNewState) {
  const UnchangedCase& c = GetParam();
  Lines commands = {"color 255 0 0"};
  commands.insert(commands.end(), c.setup.begin(), c.setup.end());
  Session run(commands);
  ASSERT_TRUE(run.Find("X"));
  std::optional<EditView> view = EditDialogView(run.ws(), "X");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->fields, c.shown);
  // A colour ref keeps red in its low byte, so red reads 0x0000FF (see
  // ColourRefHoldsRedInTheLowByte).
  EXPECT_EQ(view->colourRef, 0x0000FFu);

  const int before = run.ws().actions().Count();
  std::string line = "edit X";
  for (const std::string& f : view->fields) line += " " + f;
  // RunLine returns false when the console rejects the line; the error stream is printed to
  // explain why.
  ASSERT_TRUE(run.console.RunLine(line)) << run.err.str();
  // No message means the program raised no refusal of its own.
  EXPECT_TRUE(run.Messages().empty());
  ASSERT_EQ(run.ws().actions().Count(), before + 1);
  std::string record = run.LastRecord();
  // An rfind starting at position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(record.rfind("ChangeObject|", 0), 0u) << record;
  Lines values = RecordValues(record);
  Lines expected = c.oldBlock;
  expected.insert(expected.end(), c.newBlock.begin(), c.newBlock.end());
  // The colour text is added twice, as the old colour and the new one, because the edit does not
  // change it.
  expected.push_back(c.colour);
  expected.push_back(c.colour);
  EXPECT_EQ(values, expected) << record;
}

// The shown fields are simplified texts: "1/2" becomes "0,5" and "2*a" becomes "2a". A plane's
// "-3-3" and a circle's "1+1" stay in the old block as typed, while the new block records "-6" and
// "2". A sphere's "4/2" is already "2" in the old block.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnchangedApply,
    ::testing::Values(
        UnchangedCase{"point", {"point X 1/2 a 2*a"}, {"0,5", "a", "2a"}, {"0,5", "a", "2a"}, {"0,5", "a", "2a"}},
        UnchangedCase{"segment",
                      {"segment X 0 0 0 1 2 3"},
                      {"0", "0", "0", "1", "2", "3"},
                      {"0", "0", "0", "1", "2", "3"},
                      {"0", "0", "0", "1", "2", "3"}},
        UnchangedCase{"line",
                      {"line X 1 1 1 0 2 0"},
                      {"1", "1", "1", "0", "2", "0"},
                      {"1", "1", "1", "0", "2", "0"},
                      {"1", "1", "1", "0", "2", "0"}},
        // A plane keeps its constant as typed; the dialog shows it simplified.
        UnchangedCase{"plane", {"plane X 2*1 1 2 -3-3"}, {"2", "1", "2", "-6"}, {"2", "1", "2", "-3-3"},
                      {"2", "1", "2", "-6"}, kRedTranslucent},
        UnchangedCase{"circle",
                      {"circle X 0 0 1 0 0 2 1+1"},
                      {"0", "0", "1", "0", "0", "2", "2"},
                      {"0", "0", "1", "0", "0", "2", "1+1"},
                      {"0", "0", "1", "0", "0", "2", "2"},
                      kRedTranslucent},
        UnchangedCase{"sphere", {"sphere X 1 2 3 4/2"}, {"1", "2", "3", "2"}, {"1", "2", "3", "2"},
                      {"1", "2", "3", "2"}, kRedTranslucent}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- colour rules ----

struct ColourCase {
  // The label names the generated test and is what PrintTo prints.
  const char* label;
  const char* create;  // makes "X"
  float alpha;         // set on the front (and a plane's back) colour before the edit
  float frontAlpha;    // after changing only the colour to blue
  float backAlpha;     // -1: the back colour is not looked at
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.label; }

class ColourRule : public ::testing::TestWithParam<ColourCase> {};

// The alpha is written straight into both colours before the edit, and the applied colour is blue.
// Points, segments and lines end with alpha 1. A plane keeps 0.6 on both sides, and circles and
// spheres keep 0.8.
TEST_P(ColourRule, KeepsOrDropsTheAlpha) {
  const ColourCase& c = GetParam();
  Session run({"color 255 0 0", c.create});
  TObject* x = run.Find("X");
  ASSERT_TRUE(x);
  x->Front.w = c.alpha;
  x->Back.w = c.alpha;
  // Reporting the paint change makes the drawing show the new alpha before the edit, so the later
  // comparison with the drawn material tests the edit and not a stale node.
  run.ws().document().Changed(*x, Change::Paint);
  std::optional<EditView> view = EditDialogView(run.ws(), "X");
  ASSERT_TRUE(view);
  EditResult result = ApplyEdit(run.ws(), "X", view->fields, {0, 0, 255});
  ASSERT_EQ(result.status, EditStatus::Applied);
  Vector4 front = x->Front;
  // ToBoxColour drops the alpha, so this checks only the RGB part; the alpha is checked on the
  // next line.
  EXPECT_EQ(ToBoxColour(front), (BoxColour{0, 0, 255}));
  EXPECT_FLOAT_EQ(front.w, c.frontAlpha);
  EXPECT_EQ(Drawn(run.ws(), *x).material.frontDiffuse, front);  // the drawing follows
  if (c.backAlpha >= 0) {
    EXPECT_EQ(ToBoxColour(x->Back), (BoxColour{0, 0, 255}));
    EXPECT_FLOAT_EQ(x->Back.w, c.backAlpha);
    EXPECT_EQ(Drawn(run.ws(), *x).material.backDiffuse, x->Back);
  }
  // A point's label is drawn as a separate node, and its colour must follow the edit too.
  if (TPunkt* p = AsPoint(x)) {
    ASSERT_TRUE(run.ws().sync().LabelOf(*p));
    EXPECT_EQ(ToBoxColour(DrawnLabel(run.ws(), *p).material.frontDiffuse), (BoxColour{0, 0, 255}));
  }
  // The record's new colour is the applied one.
  EXPECT_NE(run.LastRecord().find(Vector4Text(front) + "|"), std::string::npos);
}

// The alpha values chosen differ from what each kind ends with only where the rule resets the
// alpha to 1.
INSTANTIATE_TEST_SUITE_P(Kinds, ColourRule,
                         ::testing::Values(ColourCase{"point", "point X 1 2 3", 0.5f, 1.0f, -1},
                                           ColourCase{"segment", "segment X 0 0 0 1 1 1", 0.5f, 1.0f, -1},
                                           ColourCase{"line", "line X 0 0 0 1 1 1", 0.5f, 1.0f, -1},
                                           ColourCase{"plane", "plane X 1 1 1 -1", 0.6f, 0.6f, 0.6f},
                                           ColourCase{"circle", "circle X 0 0 0 0 0 1 2", 0.8f, 0.8f, -1},
                                           ColourCase{"sphere", "sphere X 0 0 0 2", 0.8f, 0.8f, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

// Only the colour changes; the sphere keeps the alpha of 0.8 it got when it was created.
TEST(Edit, ConsoleColourOptionChangesOnlyTheColour) {
  Session run({"color 255 0 0", "sphere K 0 0 0 2", "edit K 0 0 0 2 --color 0 128 0"});
  EXPECT_EQ(run.err.str(), "");
  TObject* k = run.Find("K");
  EXPECT_EQ(ToBoxColour(k->Colour()), (BoxColour{0, 128, 0}));
  EXPECT_FLOAT_EQ(k->Colour().w, 0.8f);
}

// ---- refusals: what stays, what is recorded ----

struct RefusalCase {
  // The label names the generated test and is what PrintTo prints.
  const char* label;
  Lines session;       // ends with the refused edit of "X" (created red)
  EditStatus status;
  const char* message;
  bool colourApplied;  // the blue of the edit is already on the object
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// The session runs without its last line. The state is captured, and then that line's fields go
// straight to ApplyEdit with blue. Every case expects blue to be applied even though the geometry,
// the dialog fields and the records stay as they were.
TEST_P(Refusal, KeepsTheGeometryAndRecordsNothing) {
  const RefusalCase& c = GetParam();
  // Dropping the last command leaves the refused edit out of the setup.
  Lines setup(c.session.begin(), c.session.end() - 1);
  Session run(setup);
  TObject* x = run.Find("X");
  ASSERT_TRUE(x);
  Lines before = EditDialogView(run.ws(), "X")->fields;
  Vector3 position = Drawn(run.ws(), *x).GetPosition();
  Vector3 direction = Drawn(run.ws(), *x).GetDirection();
  // Only one of the two radii belongs to the object's node kind, so adding them lets one number
  // cover both spheres and circles.
  const float radius = Drawn(run.ws(), *x).sphere.radius + Drawn(run.ws(), *x).torus.majorRadius;
  const Lines records = run.ws().actions().Strings;

  // The last line: "edit X FIELD... --color 0 0 255".
  std::vector<std::string> words = SplitWords(c.session.back());
  // The first two words, "edit" and the name, are skipped; the rest are the typed fields.
  std::vector<std::string> fields(words.begin() + 2, words.end());
  EditResult result = ApplyEdit(run.ws(), "X", fields, {0, 0, 255});
  EXPECT_EQ(result.status, c.status);
  ASSERT_EQ(run.Messages(), Lines{c.message});
  EXPECT_EQ(run.ws().actions().Strings, records);
  EXPECT_EQ(EditDialogView(run.ws(), "X")->fields, before);
  EXPECT_EQ(Drawn(run.ws(), *x).GetPosition().x, position.x);
  EXPECT_EQ(Drawn(run.ws(), *x).GetPosition().y, position.y);
  EXPECT_EQ(Drawn(run.ws(), *x).GetPosition().z, position.z);
  EXPECT_EQ(Drawn(run.ws(), *x).GetDirection().x, direction.x);
  EXPECT_EQ(Drawn(run.ws(), *x).sphere.radius + Drawn(run.ws(), *x).torus.majorRadius, radius);
  // The colour check compares whether the colour is blue against the expected flag, so a wrong
  // value fails in either direction.
  EXPECT_EQ(ToBoxColour(x->Colour()) == (BoxColour{0, 0, 255}), c.colourApplied);
  if (c.status == EditStatus::NegativeRadius) {
    // The field to revert is the last one, the radius: index 6 for the circle's "-1" and index 3
    // for the sphere's "-a".
    EXPECT_EQ(result.revertField, static_cast<int>(fields.size()) - 1);
  }
}

// A short alias keeps the case rows below on fewer lines.
const char* kBad = kBadInputMessage;
// The cases refuse a trailing operator, an unclosed call, a division by zero, a zero direction and
// a zero normal. The last case starts blue, so the blue colour is already in place before the
// edit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        RefusalCase{"circle_negative_radius",
                    {"color 255 0 0", "circle X 1 2 3 0 0 1 2", "edit X 5 5 5 0 1 0 -1"},
                    EditStatus::NegativeRadius, kNegativeRadiusMessage, true},
        RefusalCase{"sphere_negative_radius",
                    {"color 255 0 0", "sphere X 1 2 3 2", "edit X 5 5 5 -a"},
                    EditStatus::NegativeRadius, kNegativeRadiusMessage, true},
        RefusalCase{"point_bad_field", {"color 255 0 0", "point X 1 2 3", "edit X 4 2+ 6"}, EditStatus::BadInput, kBad,
                    true},
        RefusalCase{"segment_last_field_bad",
                    {"color 255 0 0", "segment X 0 0 0 1 1 1", "edit X 5 5 5 2 2 sqrt("},
                    EditStatus::BadInput, kBad, true},
        RefusalCase{"plane_division_by_zero", {"color 255 0 0", "plane X 1 1 1 -1", "edit X 1 1 1/0 -1"},
                    EditStatus::BadInput, kBad, true},
        RefusalCase{"line_without_direction", {"color 255 0 0", "line X 1 1 1 1 0 0", "edit X 2 2 2 0 0 0"},
                    EditStatus::Degenerate, kZeroDirectionMessage, true},
        RefusalCase{"plane_without_normal", {"color 255 0 0", "plane X 1 1 1 -1", "edit X 0 0 0 5"},
                    EditStatus::Degenerate, kZeroNormalMessage, true},
        RefusalCase{"circle_without_normal", {"color 255 0 0", "circle X 0 0 0 1 0 0 1", "edit X 0 0 0 0 0 0 1"},
                    EditStatus::Degenerate, kZeroNormalMessage, true},
        RefusalCase{"unchanged_colour_bad_field", {"color 0 0 255", "sphere X 0 0 0 1", "edit X 0 0 x+ 1"},
                    EditStatus::BadInput, kBad, true}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- what an apply does beyond the object ----

TEST(Edit, PlaneStoresTypedNormalAndSimplifiedFootPoint) {
  // With normal (2,1,2) and constant -6, the squared length of the normal is 9. The foot point is
  // 6/9·(2,1,2) = (4/3, 2/3, 4/3), and the intercepts are 6/2, 6/1 and 6/2 = 3, 6, 3. Foot-point
  // texts keep 15 significant digits with a decimal comma.
  Session run({"plane E 1 0 0 -1", "edit E 2 1 2 -6"});
  EXPECT_EQ(run.err.str(), "");
  TEbene* e = AsPlane(run.Find("E"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Normale, (Texts3{"2", "1", "2"}));
  EXPECT_EQ(e->Konstante, "-6");
  EXPECT_EQ(e->Aufpunkt, (Texts3{"1,33333333333333", "0,666666666666667", "1,33333333333333"}));
  EXPECT_NEAR(e->PlanePoint.x, 4.0f / 3, 1e-5f);
  EXPECT_NEAR(e->PlanePoint.y, 2.0f / 3, 1e-5f);
  EXPECT_NEAR(e->PlanePoint.z, 4.0f / 3, 1e-5f);
  EXPECT_NEAR(e->Intercepts.x, 3, 1e-5f);
  EXPECT_NEAR(e->Intercepts.y, 6, 1e-5f);
  EXPECT_NEAR(e->Intercepts.z, 3, 1e-5f);
  // The properties pane shows the edited plane.
  ASSERT_FALSE(run.ws().Memo1().empty());
}

// A point lies on the line exactly when the cross product of its offset from the base point with
// the direction is zero. That test is used after the edit, after undo, and (through A's
// coordinates) after redo.
TEST(Edit, DependantsFollowAndUndoRestoresBoth) {
  Session run({"point A 1 0 0", "point B 0 1 0", "select A B", "join-line", "edit A 3 0 0"});
  EXPECT_EQ(run.err.str(), "");
  // The join creates the only line, so index 0 is the line through A and B.
  TGerade* g = AsLine(run.ws().document().ObjectsOf(ObjectKind::Line).at(0));
  // The line through B and A now runs through (3|0|0).
  Vector3 w = Vector3{3, 0, 0} - g->BasePoint;
  Vector3 c = Cross(w, g->DirVector);
  EXPECT_NEAR(Length(c), 0, 1e-5f);
  ASSERT_TRUE(run.console.RunLine("undo"));
  EXPECT_EQ(AsPoint(run.Find("A"))->Position, (Texts3{"1", "0", "0"}));
  w = Vector3{1, 0, 0} - g->BasePoint;
  EXPECT_NEAR(Length(Cross(w, g->DirVector)), 0, 1e-5f);
  ASSERT_TRUE(run.console.RunLine("redo"));
  EXPECT_NEAR(AsPoint(run.Find("A"))->Coords.x, 3, 1e-6f);
}

// The name no longer resolves after the delete. The edit returns ObjectGone with a null object and
// one message, records nothing, and the dialog offers no view.
TEST(Edit, ObjectDeletedMeanwhileChangesNothing) {
  Session run({"point P 1 2 3", "select P", "delete"});
  const Lines records = run.ws().actions().Strings;
  EditResult result = ApplyEdit(run.ws(), "P", {"4", "5", "6"}, {1, 2, 3});
  EXPECT_EQ(result.status, EditStatus::ObjectGone);
  EXPECT_EQ(result.object, nullptr);
  EXPECT_EQ(run.Messages(), Lines{kEditObjectGoneMessage});
  EXPECT_EQ(run.ws().actions().Strings, records);
  EXPECT_FALSE(EditDialogView(run.ws(), "P"));
  // Neither loci nor plane markers are edited.
  Session other({"plane E 1 1 1 -1"});
  // An empty name is treated like a missing object, both by the dialog view and by ApplyEdit.
  EXPECT_FALSE(EditDialogView(other.ws(), "SX1"));
  EXPECT_FALSE(EditDialogView(other.ws(), ""));
  EXPECT_EQ(ApplyEdit(other.ws(), "", {"1", "1", "1"}, {}).status, EditStatus::ObjectGone);
}

// After both renames, the name Q is resolved through the tree's selection, which picks D.
TEST(Edit, SharedNameEditsTheSelectedObject) {
  // Constructions do not make their names unique: two points named alike.
  Session run({"point A 1 0 0", "point B 0 1 0", "point C 0 0 1", "point D 1 1 1"});
  TObject* b = run.Find("B");
  TObject* d = run.Find("D");
  Rename(b, "Q", run.ws().document());
  Rename(d, "Q", run.ws().document());
  run.ws().tree().Select(run.ws().tree().NodeOf(d));
  // Passing D's own colour means only the position changes.
  ASSERT_EQ(ApplyEdit(run.ws(), "Q", {"7", "7", "7"}, ToBoxColour(d->Colour())).status, EditStatus::Applied);
  EXPECT_EQ(AsPoint(d)->Position, (Texts3{"7", "7", "7"}));
  EXPECT_EQ(AsPoint(b)->Position, (Texts3{"0", "1", "0"}));
}

// The four bad lines are too few fields, a colour with two values, the option spelled --colour,
// and the channel value 300. Each writes one error line, and only P's creation stays in the action
// list.
TEST(Edit, ConsoleRefusesWrongFieldCounts) {
  Session run({"point P 1 2 3", "edit P 1 2", "edit P 1 2 3 --color 1 2", "edit P 1 2 3 --colour 1 2 3",
               "edit P 1 2 3 --color 1 2 300"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(SplitLines(run.err.str()).size(), 4u) << run.err.str();
  EXPECT_EQ(run.ws().actions().Count(), 1);
  // An unknown name is the program's own refusal, shown as a message.
  Session gone({"edit Z 1 2 3"});
  EXPECT_EQ(gone.status, 0);
  EXPECT_EQ(gone.Messages(), Lines{kEditObjectGoneMessage});
}

// The low byte holds red and the third byte holds blue, so 0x123456 reads as red 0x56, green 0x34,
// blue 0x12. ToBoxColour drops the alpha and turns 0.5 into 128.
TEST(Edit, ColourRefHoldsRedInTheLowByte) {
  EXPECT_EQ(ToColourRef({255, 0, 0}), 0x0000FFu);
  EXPECT_EQ(ToColourRef({0, 128, 0}), 0x008000u);
  EXPECT_EQ(ToColourRef({0, 0, 255}), 0xFF0000u);
  EXPECT_EQ(FromColourRef(0x123456u), (BoxColour{0x56, 0x34, 0x12}));
  EXPECT_EQ(ToBoxColour({1, 0.5f, 0, 0.3f}), (BoxColour{255, 128, 0}));
}

}  // namespace
}  // namespace geomira::console
