// Action records: the text form of every kind, the parser and the list.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "history/actions.h"
#include "model/document.h"
#include "model/realise.h"
#include "tests/support/scripted_frontend.h"

namespace geomira {
namespace {

// Colour texts as records write them: four semicolon-separated components with a decimal comma,
// matching SetColour({1,0,0,1}) and SetColour({0,0,1,1}) below.
const std::string kRed = "1,000000000;0,000000000;0,000000000;1,000000000";
const std::string kBlue = "0,000000000;0,000000000;1,000000000;1,000000000";

// A workspace with a scripted frontend and an empty describer, plus helpers that make named points
// and read tree indices.
class RecordTest : public ::testing::Test {
 protected:
  testing::ScriptedFrontend fe;
  Workspace ws{&fe, {}};

  // Makes a point, names both its tree node and the object, and replaces its coordinate texts. Its
  // colour is set to red so the expected records can use kRed.
  TPunkt& Point(const std::string& name, Texts3 texts) {
    TPunkt& p = NewPoint(ws, 0, 0, 0);
    ws.tree().SetText(ws.tree().NodeOf(&p), name);
    p.Name = name;
    p.Position = texts;
    p.SetColour({1, 0, 0, 1});
    return p;
  }
  // The node's position in the whole tree, which a record writes as its fourth field.
  int IndexOf(const TObject& object) { return ws.tree().AbsoluteIndex(ws.tree().NodeOf(&object)); }
};

// Six points made first put P1 at absolute index 7, with the Punkte node at 0. The record is kind,
// object kind, -1 for visible, index, name, the three coordinate texts, colour, an empty mode and
// a final bar. Recording moves the cursor past the new record.
TEST_F(RecordTest, PointExampleComesOutByteForByte) {
  for (int i = 1; i <= 6; ++i) Point("Q" + std::to_string(i), {"0", "0", "0"});
  TPunkt& p1 = Point("P1", {"1", "a", "2,5"});
  ASSERT_EQ(IndexOf(p1), 7);
  RecordCreation(ws, p1, "Create", true);
  ASSERT_EQ(ws.actions().Count(), 1);
  EXPECT_EQ(ws.actions().Strings[0], "Create|Punkt|-1|7|P1|1|a|2,5|" + kRed + "||");
  EXPECT_EQ(ws.actions().Cursor, 1);
}

// Parents are joined with "#" after the mode, and the list ends with a bar, so an empty last
// parent leaves a trailing "#". A false visibility writes 0 instead of -1, and an empty mode
// leaves an empty field.
TEST_F(RecordTest, ParentsFollowTheCreationModeAndEndWithABar) {
  TPunkt& p = Point("P1", {"1", "2", "3"});
  p.CreationMode = "Schnitt";
  p.Parents = {"g1", "E1", ""};
  EXPECT_EQ(CreationText(ws, p, "Create", true), "Create|Punkt|-1|1|P1|1|2|3|" + kRed + "|Schnitt|g1#E1#|");
  p.Parents = {"P1", "P2"};
  p.CreationMode.clear();
  EXPECT_EQ(CreationText(ws, p, "Delete", false), "Delete|Punkt|0|1|P1|1|2|3|" + kRed + "||P1#P2|");
}

// Each kind writes its defining texts in its own order. A segment writes both ends; a line, anchor
// then direction; a plane, normal then constant; a circle, Position, Direction and Radius; a
// sphere, centre then radius. The objects are made from numbers, but records write the texts
// assigned afterwards.
TEST_F(RecordTest, EveryKindWritesItsDefinitionFieldsInOrder) {
  TStrecke& s = NewSegment(ws, 0, 0, 0, 1, 1, 1);
  s.Punkt1 = {"a1", "a2", "a3"};
  s.Punkt2 = {"b1", "b2", "b3"};
  TGerade& g = NewLine(ws, 0, 0, 0, 1, 0, 0);
  g.Aufpunkt = {"p1", "p2", "p3"};
  g.Richtung = {"r1", "r2", "r3"};
  TEbene& e = NewPlane(ws, 2, 0, 0, -4);
  e.Normale = {"2", "0", "0"};
  e.Konstante = "-4";
  TKreis& k = NewCircle(ws, 0, 0, 0, 0, 0, 1, 2);
  k.Position = {"m1", "m2", "m3"};
  k.Direction = {"n1", "n2", "n3"};
  k.Radius = "r";
  TKugel& kk = NewSphere(ws, 0, 0, 0, 3);
  kk.Position = {"c1", "c2", "c3"};
  kk.Radius = "3";
  for (TObject* o : std::vector<TObject*>{&s, &g, &e, &k, &kk}) o->SetColour({0, 0, 1, 1});

  struct Case {
    TObject* object;
    std::string expected;
  };
  // Tree: Punkte 0, Strecken 1, s 2, Geraden 3, g 4, Ebenen 5, E 6 (SX 7-9), Kreise 10, k 11, Kugeln 12, K 13.
  const Case cases[] = {
      {&s, "Create|Strecke|-1|2|" + s.Name + "|a1|a2|a3|b1|b2|b3|" + kBlue + "||"},
      {&g, "Create|Gerade|-1|4|" + g.Name + "|p1|p2|p3|r1|r2|r3|" + kBlue + "||"},
      {&e, "Create|Ebene|-1|6|" + e.Name + "|2|0|0|-4|" + kBlue + "||"},
      {&k, "Create|Kreis|-1|11|" + k.Name + "|m1|m2|m3|n1|n2|n3|r|" + kBlue + "||"},
      {&kk, "Create|Kugel|-1|13|" + kk.Name + "|c1|c2|c3|3|" + kBlue + "||"},
  };
  for (const Case& c : cases) EXPECT_EQ(CreationText(ws, *c.object, "Create", true), c.expected);
}

// A locus writes traced point and parameter, then the end value before the start value, then the
// step count, as number texts (2,5 and -10). Colour, mode and parents follow. Its index is 2
// because it is added as a child under P1's node.
TEST_F(RecordTest, LocusWritesNumberTextsAndItsLineColour) {
  TPunkt& p = Point("P1", {"a", "0", "0"});
  auto locus = MakeObject(ObjectKind::Locus);
  auto* l = AsLocus(locus.get());
  l->Name = "OL1";
  l->TracedPoint = "P1";
  l->Parameter = "a";
  l->StartValue = -10;
  l->EndValue = 2.5f;
  l->Steps = 100;
  l->CreationMode = "Ortslinie";
  l->Parents = {"P1"};
  l->SetColour({1, 0, 0, 1});
  TObject& adopted = ws.document().Adopt(std::move(locus));
  ws.tree().AddChild(*ws.tree().NodeOf(&p), "OL1", 7, &adopted);
  EXPECT_EQ(CreationText(ws, adopted, "Create", true),
            "Create|Ortslinie|-1|2|OL1|P1|a|2,5|-10|100|" + kRed + "|Ortslinie|P1|");
}

// Kind names must match exactly, case included, so the first five kinds and both wrong change
// kinds leave the list empty. Each of the four macro and deletion kinds that follow adds one
// record.
TEST_F(RecordTest, UnknownKindsRecordNothing) {
  TPunkt& p = Point("P1", {"1", "2", "3"});
  for (const char* kind : {"Change", "create", "Erstellen", "", "ChangeObject"}) RecordCreation(ws, p, kind, true);
  RecordChange(ws, p, p, "Create");
  RecordChange(ws, p, p, "changename");
  EXPECT_EQ(ws.actions().Count(), 0);
  for (const char* kind : {"Create Macro Begin", "Create Macro End", "Delete Macro End", "Deleted"})
    RecordCreation(ws, p, kind, true);
  EXPECT_EQ(ws.actions().Count(), 4);
}

// A change record holds the old object's texts, then the new object's, then old colour and new
// colour; the index is that of the object in the tree. For a plane the old normal and constant
// likewise come before the new ones.
TEST_F(RecordTest, ChangeRecordsCarryOldThenNewFieldsAndColours) {
  TPunkt& p = Point("P1", {"1", "2", "3"});
  auto old = MakeObject(ObjectKind::Point);
  AsPoint(old.get())->Position = {"0", "a", "0"};
  old->SetColour({0, 0, 1, 1});
  old->Name = "P1";
  RecordChange(ws, p, *old, "ChangeObject");
  ASSERT_EQ(ws.actions().Count(), 1);
  EXPECT_EQ(ws.actions().Strings[0], "ChangeObject|Punkt|-1|1|P1|0|a|0|1|2|3|" + kBlue + "|" + kRed + "|");

  TEbene& e = NewPlane(ws, 1, 1, 1, -3);
  e.Normale = {"1", "1", "1"};
  e.Konstante = "-3";
  e.SetColour({1, 0, 0, 1});
  auto oldPlane = MakeObject(ObjectKind::Plane);
  AsPlane(oldPlane.get())->Normale = {"0", "0", "1"};
  AsPlane(oldPlane.get())->Konstante = "b";
  oldPlane->SetColour({0, 0, 1, 1});
  EXPECT_EQ(ChangeObjectText(ws, e, *oldPlane),
            "ChangeObject|Ebene|-1|5|" + e.Name + "|0|0|1|b|1|1|1|-3|" + kBlue + "|" + kRed + "|");

  // Loci have no change form, and two different kinds make no record.
  EXPECT_EQ(ChangeObjectText(ws, e, *old), "");
}

// A rename writes no object kind or fields: the index field is 100 here, followed by the old name
// and then the new one.
TEST_F(RecordTest, RenameRecordHasTheFixedForm) {
  TPunkt& p = Point("B", {"1", "2", "3"});
  auto old = MakeObject(ObjectKind::Point);
  old->Name = "A";
  RecordChange(ws, p, *old, "ChangeName");
  ASSERT_EQ(ws.actions().Count(), 1);
  EXPECT_EQ(ws.actions().Strings[0], "ChangeName||100||A|B");
}

// ---------------------------------------------------------------- parsing --

struct ParseCase {
  // The text to parse and the fields ParseAction must read back from it.
  std::string text;
  std::string actionKind, objectKind;
  bool visible;
  int nodeIndex;
  std::string subject;
  std::vector<std::string> values;  // Value1 ... as far as given; the rest must be empty
};

// An empty text gives empty fields, and a rename record is read as its own form, with index 100
// and the two names as values. Fields beyond the sixteenth value are dropped, while the sixteenth
// keeps its text as given.
TEST(ParseAction, Table) {
  const ParseCase cases[] = {
      {"", "", "", false, 0, "", {}},
      {"ChangeName||100||A|B", "ChangeName", "", true, 100, "", {"A", "B"}},
      {"Create|Punkt|-1|7|P1|1|a|2,5|" + kRed + "||", "Create", "Punkt", true, 7, "P1", {"1", "a", "2,5", kRed, "", ""}},
      {"Delete|Gerade|0|3|g1|x|", "Delete", "Gerade", false, 3, "g1", {"x", ""}},
      {"Create|Punkt|5|P1|1", "Create", "Punkt", true, 5, "P1", {"1"}},
      {"Create|Punkt|-1|2|", "Create", "Punkt", true, 2, "", {}},
      {"Create|Punkt|0|2|P", "Create", "Punkt", false, 2, "P", {}},
      {"Create|Punkt|-1|2|P|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|extra|more", "Create", "Punkt", true, 2, "P",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
      {"Create|Punkt|-1|2|P|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|last", "Create", "Punkt", true, 2, "P",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "last"}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    TActions a = ParseAction(c.text);
    EXPECT_EQ(a.ActionKind, c.actionKind);
    EXPECT_EQ(a.ObjectKind, c.objectKind);
    EXPECT_EQ(a.Visible, c.visible);
    EXPECT_EQ(a.NodeIndex, c.nodeIndex);
    EXPECT_EQ(a.SubjectName, c.subject);
    // Value is indexed from 1 to 16, and any value not listed in the row must read empty.
    for (int i = 1; i <= 16; ++i) {
      std::string expected = i <= static_cast<int>(c.values.size()) ? c.values[static_cast<std::size_t>(i - 1)] : "";
      EXPECT_EQ(a.Value(i), expected) << "Value" << i;
    }
  }
}

// The index field must convert to an integer. A letter, an empty field, a missing field, a number
// too large for int, and a text with no separators all throw ConversionError.
TEST(ParseAction, FourthFieldMustBeAnInteger) {
  for (const char* text : {"Create|Punkt|-1|x|P1|", "Create|Punkt|-1||P1|", "abc", "Create|Punkt|-1|7",
                           "Create|Punkt|7", "Create|Punkt|-1|99999999999|P|"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseAction(text), ConversionError);
  }
}

// A macro-begin record keeps its kind when read back. Value 4 is the colour, 5 the mode and 6 the
// parent list, and splitting the list gives back the parents.
TEST_F(RecordTest, RecordsParseBackToTheirFields) {
  TPunkt& p = Point("P1", {"1", "a", "2,5"});
  p.Parents = {"g1", "E1"};
  p.CreationMode = "Schnitt";
  TActions a = ParseAction(CreationText(ws, p, "Create Macro Begin", false));
  EXPECT_EQ(a.ActionKind, "Create Macro Begin");
  EXPECT_FALSE(a.Visible);
  EXPECT_EQ(a.NodeIndex, 1);
  EXPECT_EQ(a.SubjectName, "P1");
  std::vector<std::string> parents;
  SplitNameList(a.Value(6), parents);
  EXPECT_EQ(parents, p.Parents);
  EXPECT_EQ(a.Value(5), "Schnitt");
  EXPECT_EQ(a.Value(4), kRed);
  EXPECT_EQ(a.Value(7), "");
}

// SplitNameList appends to the list rather than replacing it, which the "kept" first entry checks.
// n separators give n+1 names, empty ones included, and an empty text gives none. JoinNameList
// must turn each result back into the same text.
TEST(SplitNameList, Table) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"P1", {"P1"}},
      {"P1#P2", {"P1", "P2"}},
      {"P1##", {"P1", "", ""}},
      {"#", {"", ""}},
      {"P1#", {"P1", ""}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<std::string> list{"kept"};
    SplitNameList(text, list);
    EXPECT_EQ(std::vector<std::string>(list.begin() + 1, list.end()), expected) << text;
    EXPECT_EQ(JoinNameList(expected), text);
  }
}

// ------------------------------------------------------------------- list --

TEST(ActionList, AddingAfterTwoUndosDropsTheUndoneRecords) {
  // AddAction drops every record at or after the cursor before appending, then sets the cursor to
  // the new count. After two undos from four records, c and d are gone, and a cursor of 0 drops
  // them all.
  TActionsList list;
  for (const char* t : {"a", "b", "c", "d"}) AddAction(list, t);
  EXPECT_EQ(list.Cursor, 4);
  list.Cursor -= 2;  // two undos
  AddAction(list, "e");
  EXPECT_EQ(list.Strings, (std::vector<std::string>{"a", "b", "e"}));
  EXPECT_EQ(list.Cursor, list.Count());
  list.Cursor = 0;
  AddAction(list, "f");
  EXPECT_EQ(list.Strings, (std::vector<std::string>{"f"}));
}

// Text puts CRLF after each record, so an empty list gives the empty text. At throws GeomiraError
// for an index outside 0 to Count()-1, and Clear also resets the cursor.
TEST(ActionList, TextAndIndexError) {
  TActionsList list;
  EXPECT_EQ(list.Text(), "");
  AddAction(list, "a");
  AddAction(list, "b");
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
  EXPECT_EQ(list.At(1), "b");
  EXPECT_THROW(list.At(2), GeomiraError);
  EXPECT_THROW(list.At(-1), GeomiraError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Cursor, 0);
}

// Only the kind field of the record at the given index becomes plain "Create", matched without
// regard to case. A later field repeating the kind text and the other records stay as they are.
TEST(ActionList, DemotingTheMacroBeginIgnoresCase) {
  TActionsList list;
  AddAction(list, "Create Macro Begin|Strecke|0|2|s1|");
  AddAction(list, "CREATE MACRO BEGIN|Punkt|-1|1|P1|Create Macro Begin|");
  AddAction(list, "Create Macro End|Punkt|-1|2|P2|");
  DemoteMacroBegin(list, 1);
  EXPECT_EQ(list.Strings[1], "Create|Punkt|-1|1|P1|Create Macro Begin|");
  EXPECT_EQ(list.Strings[0], "Create Macro Begin|Strecke|0|2|s1|");
}

}  // namespace
}  // namespace geomira
