// Scene files: the exact bytes, the round trip, the reading rules and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "base/errors.h"
#include "construct/constructions.h"
#include "construct/creation.h"
#include "construct/locus.h"
#include "construct/parameter_windows.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "io/scene_file.h"
#include "io/text_file.h"
#include "model/document.h"
#include "model/kinds.h"
#include "model/realise.h"
#include "tests/support/scripted_frontend.h"
#include "tests/support/drawn.h"

namespace geomira {
namespace {

namespace fs = std::filesystem;

// Ends every line, the last one included, with CR LF, so that Crlf({"a", "2"}) gives "a\r\n2\r\n".
// An empty list gives an empty string, and an empty element still yields its own "\r\n" line, as
// the empty CreationMode value needs.
std::string Crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Fixture shared by every test here. Each test gets a scripted frontend, a workspace bound to it
// and a private temporary folder that is emptied before and after the test.
class SceneFileTest : public ::testing::Test {
 protected:
  testing::ScriptedFrontend fe;
  // Declared after fe because members are built in declaration order, so fe already exists when
  // the workspace takes its address.
  Workspace ws{&fe, {}};
  fs::path dir;

  void SetUp() override {
    // The folder is named after the running test, so tests never share or overwrite one another's
    // files. The remove_all that follows clears anything a crashed earlier run left behind.
    dir = fs::temp_directory_path() /
          ("geomira_scene_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
  static std::string Bytes(const std::string& path) { return ReadFileBytes(path); }

  // Names an object the way the program would. The document name, the tree node's text and, for
  // points, the label all get the same string. The label change is reported as Change::Paint so
  // that the drawn label (checked later through DrawnLabel) shows the new text.
  template <class T>
  T& Named(T& object, const std::string& name) {
    ws.document().SetName(object, name);
    ws.tree().SetText(ws.tree().NodeOf(&object), name);
    if (TPunkt* p = AsPoint(&object)) {
      p->SetLabel(name);
      ws.document().Changed(*p, Change::Paint);
    }
    return object;
  }
};

// Pins the exact file layout. Parameters come first as name and value lines, then one block per
// object holding the definition texts (not the computed coordinates), an empty CreationMode line
// and the packed colour number. Blue 255 in the third byte gives 16711680, and alpha 1 adds 100 ×
// 16777216, for 1694433280.
TEST_F(SceneFileTest, ExampleSceneIsWrittenByteForByte) {
  SetVariable("a", ws.vars(), 2);
  TPunkt& p = Named(NewPoint(ws, 1, 2, 0), "P1");
  p.Position = {"1", "a", "0"};
  p.SetColour({0, 0, 1, 1});
  SaveScene(ws, PathOf("example.gmd"));
  EXPECT_EQ(Bytes(PathOf("example.gmd")),
            Crlf({"a", "2", "Begin", "Punkt", "P1", "Position", "1", "a", "0", "CreationMode", "", "Farbe",
                  "1694433280", "End"}));
}

// With no parameters and no objects, saving writes zero bytes, and loading those zero bytes adds
// nothing to a fresh workspace.
TEST_F(SceneFileTest, EmptySceneIsAnEmptyFileAndLoadsAsNothing) {
  SaveScene(ws, PathOf("empty.gmd"));
  EXPECT_EQ(fs::file_size(PathOf("empty.gmd")), 0u);
  Workspace other(&fe, {});
  LoadScene(other, PathOf("empty.gmd"));
  EXPECT_TRUE(other.document().AllObjects().empty());
  EXPECT_TRUE(other.vars().empty());
}


// A scene with every kind, parameters, family links, modes and alpha parts.
class RoundTripTest : public SceneFileTest {
 protected:
  // The kinds are added out of tree order (circle before sphere, plane before circle), so the load
  // must still rebuild the tree by group. The family links are set by hand, both ways, so that
  // Parents and Children can be compared after the load.
  void Build() {
    SetVariable("a", ws.vars(), 2);
    SetVariable("t", ws.vars(), -0.125f);
    TPunkt& p1 = Named(NewPoint(ws, 1, 2, 0), "P1");
    p1.Position = {"1", "a", "0"};
    p1.SetColour({1, 0, 0, 1});
    TPunkt& p2 = Named(NewPoint(ws, 3, 0, 0), "P2");
    p2.Position = {"3", "0", "0"};
    TGerade& g = Named(NewLine(ws, 1, 2, 0, 2, -2, 0), "g1");
    g.Aufpunkt = {"1", "a", "0"};
    g.Richtung = {"3-1", "0-a", "0"};
    g.CreationMode = "Gdurch2P";
    g.Parents = {"P1", "P2"};
    p1.Children = {"g1"};
    p2.Children = {"g1"};
    TStrecke& s = Named(NewSegment(ws, 0, 0, 0, 1, 1, 1), "s1");
    s.Punkt1 = {"0", "0", "0"};
    s.Punkt2 = {"1", "1", "t"};
    TEbene& e = Named(NewPlane(ws, 2, 0, 0, -4), "E1");
    e.SetColour({0, 0.5f, 1, 0.5f});
    TKreis& k = Named(NewCircle(ws, 0, 0, 0, 0, 0, 1, 2), "k1");
    k.Radius = "sqrt(4)";
    k.CreationMode = "Schnitt";
    k.SetColour({0.1f, 0.2f, 0.3f, 1});  // a circle keeps no alpha
    k.Parents = {"E1", "K1"};
    TKugel& kk = Named(NewSphere(ws, 0, 0, 0, 2), "K1");
    kk.Radius = "a";
    kk.SetColour({0.2f, 0.4f, 0.6f, 0.3f});
    kk.Children = {"k1"};
    e.Children = {"k1"};
  }
};

// Round trip. The loaded scene must re-save to the same bytes as the file, must record no
// construction actions, and every object must come back with its kind, links, mode, texts and
// colour.
TEST_F(RoundTripTest, SavingAndLoadingLosesNothingTheFormatHolds) {
  Build();
  std::string path = PathOf("scene.gmd");
  SaveScene(ws, path);
  Workspace loaded(&fe, {});
  LoadScene(loaded, path);
  EXPECT_EQ(SceneBytes(loaded), ReadFileBytes(path));
  EXPECT_TRUE(loaded.actions().Strings.empty());

  ASSERT_EQ(loaded.vars().size(), 2u);
  EXPECT_EQ(loaded.vars()[0].Name, "a");
  EXPECT_EQ(loaded.vars()[1].Value, -0.125f);
  std::vector<std::string> treeTexts;
  // The expected list puts the group headings in a fixed order, each followed by its objects, and
  // three SX nodes follow E1 under the plane group.
  for (TreeNode* n : loaded.tree().AllNodes()) treeTexts.push_back(n->Text);
  EXPECT_EQ(treeTexts, (std::vector<std::string>{"Punkte", "P1", "P2", "Strecken", "s1", "Geraden", "g1", "Ebenen",
                                                 "E1", "SX1", "SX2", "SX3", "Kreise", "k1", "Kugeln", "K1"}));
  for (TObject* o : ws.document().AllObjects()) {
    SCOPED_TRACE(o->Name);
    TObject* l = FindObject(o->Name, loaded.document());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Type(), o->Type());
    EXPECT_EQ(l->Parents, o->Parents);
    EXPECT_EQ(l->Children, o->Children);
    EXPECT_EQ(l->CreationMode, o->CreationMode);
    EXPECT_EQ(TextsOf(*l, TextUse::Definition), TextsOf(*o, TextUse::Definition));
    // Colours are compared as packed numbers because that is all the file holds. The alpha is
    // checked separately only for the plane and sphere, and with a tolerance, since 0,3 comes back
    // through a whole percent that need not give the same float.
    EXPECT_EQ(ColourNumber(l->Colour()), ColourNumber(o->Colour()));
    if (o->Type() == ObjectKind::Plane || o->Type() == ObjectKind::Sphere) {
      EXPECT_NEAR(l->Colour().w, o->Colour().w, 1e-6);
    }
  }
  TPunkt* p1 = FindPoint("P1", loaded.document());
  EXPECT_EQ(p1->Position, (Texts3{"1", "a", "0"}));
  // The point's coordinates are evaluated again from its texts on load: "a" is 2, so Position
  // {"1", "a", "0"} gives (1, 2, 0).
  EXPECT_EQ(p1->Coords, (Vector3{1, 2, 0}));
  EXPECT_EQ(DrawnLabel(loaded, *p1).text.text, "P1");
  EXPECT_EQ(FindLine("g1", loaded.document())->Richtung, (Texts3{"3-1", "0-a", "0"}));
  EXPECT_EQ(FindSegment("s1", loaded.document())->Punkt2, (Texts3{"1", "1", "t"}));
  EXPECT_EQ(FindCircle("k1", loaded.document())->Radius, "sqrt(4)");
  EXPECT_FLOAT_EQ(FindCircle("k1", loaded.document())->RadiusValue(), 2);
  EXPECT_EQ(FindSphere("K1", loaded.document())->Radius, "a");
  TEbene* e = FindPlane("E1", loaded.document());
  EXPECT_EQ(e->Normale, (Texts3{"2", "0", "0"}));
  // Not in the file: it follows from point and normal, so that the plane's
  // records carry a d that replays.
  EXPECT_EQ(e->Konstante, "-((2)*(2)+(0)*(0)+(0)*(0))");
  EXPECT_EQ(e->Colour().w, 0.5f);
  // The back face is drawn with the full colour, half alpha included, which shows that the loaded
  // alpha reaches the material.
  EXPECT_EQ(Drawn(loaded, *e).material.backDiffuse, e->Colour());
}

// Every kind of the kind table that files hold: each definition text comes
// back under its kind, and the block carries the table's keys in the table's
// order, each followed by its texts.
TEST_F(SceneFileTest, EveryKindOfTheTableRoundTrips) {
  // Every definition text below is written as "n+a", so each one depends on this parameter and
  // still evaluates after the load.
  SetVariable("a", ws.vars(), 2);
  std::vector<std::string> expectedLines;
  for (const KindTraits& kind : AllKinds()) {
    const std::vector<const TextField*> fields = FieldsOf(kind.kind, TextUse::Definition);
    if (fields.empty()) continue;  // not in files
    // Record numbers 1, 2, 3, ...: directions, normals and radii that draw.
    RecordValues numbers;
    // TextCount(kind, Record) decides how many numbers the kind's create function takes. The
    // values 1, 2, 3 and so on give no zero direction or radius.
    for (int i = 0; i < TextCount(kind.kind, TextUse::Record); ++i) numbers.push_back(static_cast<float>(i + 1));
    // The object name is the kind's prefix plus "x", so the six names cannot clash.
    TObject& object = Named(kind.create(ws, numbers), std::string(kind.prefix) + "x");
    std::vector<std::string> texts;
    for (int i = 0; i < TextCount(kind.kind, TextUse::Definition); ++i) texts.push_back(std::to_string(i + 1) + "+a");
    SetTexts(object, TextUse::Definition, texts);
    // A file gives the alpha back only to the kinds that keep it (a new
    // circle is drawn with 0,8 but loads opaque).
    if (!kind.fileKeepsAlpha) {
      Vector4 colour = object.Colour();
      colour.w = 1;
      object.SetColour(colour);
    }
    // Builds the expected block head: Begin, the kind word, the name, then each field key followed
    // by field->count texts. The running index at walks through texts in field order.
    expectedLines.insert(expectedLines.end(), {"Begin", kind.kindWord, object.Name});
    std::size_t at = 0;
    for (const TextField* field : fields) {
      expectedLines.push_back(field->name);
      for (int i = 0; i < field->count; ++i) expectedLines.push_back(texts[at++]);
    }
  }
  // Six kinds of the table have definition fields. If this number changes, the kind table gained
  // or lost a kind that files hold.
  ASSERT_EQ(ws.document().AllObjects().size(), 6u);
  const std::string path = PathOf("kinds.gmd");
  SaveScene(ws, path);

  // The blocks' fixed lines, in tree order (the table's order of groups).
  std::vector<std::string> written;
  const std::vector<std::string> lines = SceneLines(ws);
  // Copies each block from its Begin up to, but not including, CreationMode. This leaves exactly
  // the fixed head and definition lines that expectedLines describes. The inner loop assumes every
  // block has a CreationMode line.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "Begin")
      for (; lines[i] != "CreationMode"; ++i) written.push_back(lines[i]);
  EXPECT_EQ(written, expectedLines);

  Workspace loaded(&fe, {});
  LoadScene(loaded, path);
  EXPECT_EQ(SceneBytes(loaded), ReadFileBytes(path));
  for (TObject* o : ws.document().AllObjects()) {
    SCOPED_TRACE(o->Name);
    TObject* l = FindObject(o->Name, loaded.document());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Type(), o->Type());
    EXPECT_EQ(TextsOf(*l, TextUse::Definition), TextsOf(*o, TextUse::Definition));
  }
}

TEST_F(RoundTripTest, ColourNumbersAndAlphaRules) {
  EXPECT_EQ(ColourNumber({0, 0, 1, 1}), 1694433280);
  EXPECT_EQ(ColourNumber({1, 0, 0, 0}), 255);
  // Red 0,5 × 255 is 127,5, and alpha 0,5 adds 50 × 16777216, which shows the alpha is kept as a
  // percent in the top byte.
  EXPECT_EQ(ColourNumber({0.5f, 0, 0, 0.5f}), 128 + 50 * 16777216LL);  // 127,5 rounds to the even 128
  // Red 2 clamps to 255, while green -1 and a NaN blue clamp to 0. Alpha 1 adds 100 × 16777216 =
  // 1677721600.
  EXPECT_EQ(ColourNumber({2, -1, NAN, 1}), 255 + 1677721600);         // out of range: clamped

  struct Case {
    std::string kind;
    std::string number;
    float alpha;
  };
  // Per kind and colour number, the alpha the loader must give. Point, segment, line and circle
  // always load with alpha 1. Plane and sphere take their alpha from the number, and for the
  // numbers 255, 65280 and -1 they get 0,8.
  const Case cases[] = {
      {"Punkt", "1694433280", 1},   {"Strecke", "838861055", 1}, {"Gerade", "255", 1},
      {"Kreis", "838861055", 1},    {"Ebene", "838861055", 0.5f}, {"Ebene", "255", 0.8f},
      {"Kugel", "1694433280", 1},   {"Kugel", "65280", 0.8f},     {"Kugel", "-1", 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " " + c.number);
    Workspace w(&fe, {});
    std::vector<std::string> lines{"Begin", c.kind, "X"};
    // Number of three-line value groups for each kind. The two resizes below turn the last group
    // of a sphere or circle into a single radius line. Every key line is the word "Key", so the
    // loader must take values by position, not by key name.
    int values = c.kind == "Punkt" ? 1 : c.kind == "Kugel" ? 2 : c.kind == "Kreis" ? 3 : 2;
    for (int v = 0; v < values; ++v) {
      lines.push_back("Key");
      lines.insert(lines.end(), {"1", "0", "0"});
    }
    if (c.kind == "Kugel") lines.resize(lines.size() - 2);  // the radius is one line
    if (c.kind == "Kreis") lines.resize(lines.size() - 2);
    lines.insert(lines.end(), {"CreationMode", "", "Farbe", c.number, "End"});
    std::string text;
    for (auto& l : lines) text += l + "\r\n";
    // Loads from a string, with no file, into a fresh workspace for each case, so no object X from
    // an earlier case is found.
    LoadSceneFromBytes(w, text);
    TObject* o = FindObject("X", w.document());
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->Colour().w, c.alpha);
  }
}

TEST_F(SceneFileTest, WhatIsNotWritten) {
  // Because the name is upper case, the parameter line appears in the file but a later load drops
  // it, which is why the loaded parameter table ends up empty.
  SetVariable("A", ws.vars(), 5);  // upper case: written, not read back
  TPunkt& p = Named(NewPoint(ws, 1, 0, 0), "P1");
  TStrecke& hidden = Named(NewSegment(ws, 0, 0, 0, 1, 0, 0), "s1");
  // Three things make s1 a kept-hidden auxiliary object: no tree node, invisible, and the
  // kMarkKeptHidden mark. Such an object gets no block, so no "Strecke" line appears.
  ws.tree().DeleteNode(ws.tree().NodeOf(&hidden));  // a hidden auxiliary object
  hidden.Visible = false;
  ws.document().Changed(hidden, Change::Show);
  hidden.Mark = kMarkKeptHidden;
  TPunkt& child = Named(NewPoint(ws, 0, 0, 0), "P2");
  child.Parents = {"s1", "gone", ""};
  // A locus adopted without a tree node is not written either, so exactly two Begin lines remain,
  // for P1 and P2.
  auto locus = MakeObject(ObjectKind::Locus);  // kept hidden: no node
  locus->Name = "OL1";
  ws.document().Adopt(std::move(locus));
  p.Children = {"OL1"};

  std::vector<std::string> lines = SceneLines(ws);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Begin"), 2);
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Strecke"), lines.end());
  auto at = std::find(lines.begin(), lines.end(), "Parent1");
  ASSERT_NE(at, lines.end());
  // P2's parent list stays three entries long. "s1" is written as it stands because that object
  // still exists in the document. "gone" names no object and is written as an empty line, like the
  // empty name.
  EXPECT_EQ(std::vector<std::string>(at, lines.end()),
            (std::vector<std::string>{"Parent1", "s1", "Parent2", "", "Parent3", "", "End"}));

  std::string path = PathOf("s.gmd");
  SaveScene(ws, path);
  Workspace loaded(&fe, {});
  LoadScene(loaded, path);
  EXPECT_TRUE(loaded.vars().empty());
  EXPECT_EQ(loaded.document().AllObjects().size(), 2u);
  EXPECT_EQ(FindObject("s1", loaded.document()), nullptr);
  // After loading, the parent list still names s1 even though s1 itself was not saved.
  EXPECT_EQ(FindPoint("P2", loaded.document())->Parents, (std::vector<std::string>{"s1", "", ""}));
}

// A locus comes back under its point, with its range, steps and colour, and
// follows its parameter as before; a file without loci reads as it did.
TEST_F(SceneFileTest, LociComeBackAndFollowTheirPoints) {
  SetVariable("t", ws.vars(), 1);
  SetVariable("s", ws.vars(), 2);
  TPunkt& p = Named(NewPoint(ws, 1, 1, 0), "P");
  p.Position = {"t", "t*t", "s"};
  Named(NewPoint(ws, 0, 0, 0), "Q");
  // OL1 traces P along t and OL2 traces P along s. Both are written after every ordinary block, in
  // the order they were made.
  CreateLocus(ws, "OL1", {0, 0.5f, 1, 0.75f}, p, "t", 2, -1.5f, 40, true);
  CreateLocus(ws, "OL2", {1, 0, 0, 1}, p, "s", 3, 0, 3, true);
  const std::string path = PathOf("ortslinie.gmd");
  SaveScene(ws, path);
  const std::vector<std::string> lines = SceneLines(ws);
  // After every other block.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 36, lines.end() - 17),
            (std::vector<std::string>{"Begin", "Ortslinie", "OL1", "Punkt", "P", "Parameter", "t", "Endwert", "2",
                                      "Startwert", "-1,5", "Schritte", "40", "CreationMode", "Ortslinie", "Farbe",
                                      std::to_string(ColourNumber({0, 0.5f, 1, 0.75f})), "End", "Begin"}));

  Workspace loaded(&fe, {});
  LoadScene(loaded, path);
  EXPECT_EQ(SceneLines(loaded), lines);
  for (const char* name : {"OL1", "OL2"}) {
    SCOPED_TRACE(name);
    const TOrtsLinie* before = AsLocus(FindObject(name, ws.document()));
    const TOrtsLinie* after = AsLocus(FindObject(name, loaded.document()));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->TracedPoint, "P");
    EXPECT_EQ(after->Parameter, before->Parameter);
    EXPECT_EQ(after->StartValue, before->StartValue);
    EXPECT_EQ(after->EndValue, before->EndValue);
    EXPECT_EQ(after->Steps, before->Steps);
    EXPECT_EQ(after->Parents, before->Parents);
    EXPECT_EQ(ColourNumber(after->Colour()), ColourNumber(before->Colour()));
    EXPECT_EQ(after->Path, before->Path);
    const TreeNode* node = loaded.tree().NodeOf(after);
    ASSERT_NE(node, nullptr);
    // Level 2 puts the locus node directly under its point's node, and the next check confirms
    // that parent is P.
    EXPECT_EQ(node->Level(), 2);
    EXPECT_EQ(node->Parent()->Object, FindObject("P", loaded.document()));
  }
  // Listed once among the point's children, where it was.
  EXPECT_EQ(FindPoint("P", loaded.document())->Children, p.Children);
  EXPECT_TRUE(loaded.actions().Strings.empty());

  // Both follow the other parameter.
  SetVariable("s", loaded.vars(), 5);
  // Changing s in both workspaces must move OL1's path the same way. This shows the loaded locus
  // is wired to the parameter and does not just hold a copied path.
  ParameterChanged(loaded, "s");
  SetVariable("s", ws.vars(), 5);
  ParameterChanged(ws, "s");
  EXPECT_EQ(AsLocus(FindObject("OL1", loaded.document()))->Path, AsLocus(FindObject("OL1", ws.document()))->Path);
}

// The range and step typed into a parameter window come back with the scene
// and show in the window as typed, without moving the parameter.
TEST_F(SceneFileTest, ParameterRangesComeBackAsTyped) {
  SetVariable("a", ws.vars(), 2);
  SetVariable("b", ws.vars(), 3);
  ParameterWindows windows(ws);
  ParameterWindow* typed = windows.Open("a");
  ASSERT_NE(typed, nullptr);
  // The texts are typed in the window's number style with a decimal comma. Typing them marks the
  // workspace modified, as the next check shows.
  typed->TypeStep("0,5");
  typed->TypeMin("-5");
  typed->TypeMax("10");
  EXPECT_TRUE(ws.Modified());
  std::vector<std::string> lines = SceneLines(ws);
  ASSERT_GE(lines.size(), 8u);
  // A parameter with a range gets a "Bereich" line followed by minimum, maximum and step after its
  // value. The parameter b, which has none, stays as a plain name and value pair.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
            (std::vector<std::string>{"a", "2", "Bereich", "-5", "10", "0,5", "b", "3"}));

  const std::string path = PathOf("bereich.gmd");
  SaveScene(ws, path);
  Workspace loaded(&fe, {});
  LoadScene(loaded, path);
  ASSERT_EQ(loaded.vars().size(), 2u);
  EXPECT_EQ(loaded.vars()[0].Minimum, "-5");
  EXPECT_EQ(loaded.vars()[0].Maximum, "10");
  EXPECT_EQ(loaded.vars()[0].Step, "0,5");
  EXPECT_EQ(loaded.vars()[1].Step, "");
  EXPECT_EQ(SceneLines(loaded), lines);
  ParameterWindows again(loaded);
  ParameterWindow* shown = again.Open("a");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->TrackBarMin, typed->TrackBarMin);
  EXPECT_EQ(shown->TrackBarMax, typed->TrackBarMax);
  EXPECT_EQ(shown->TrackBarPosition, 4);  // the value 2 in steps of 0,5
  EXPECT_EQ(shown->Edit1, "-5");
  EXPECT_EQ(shown->Edit2, "10");
  EXPECT_EQ(again.Step, 0.5f);
  EXPECT_EQ(loaded.vars()[0].Value, 2);
  // Opening the window on the loaded scene must leave the workspace unmodified and must keep the
  // value at 2.
  EXPECT_FALSE(loaded.Modified());

  // Texts that a reader without ranges would not pass over are not written
  // as a range.
  const struct {
    std::string min, max, step;
    bool written;
  } cases[] = {
      {"-5", "10", "0,5", true}, {"", "", "0,25", true}, {"abc", "1", "1", false},
      {"Begin", "1", "1", false}, {"1", "x#", "1", false}, {"", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.min + " " + c.max + " " + c.step);
    ws.vars()[1].Minimum = c.min;
    ws.vars()[1].Maximum = c.max;
    ws.vars()[1].Step = c.step;
    lines = SceneLines(ws);
    const auto b = std::find(lines.begin(), lines.end(), "b");
    ASSERT_NE(b, lines.end());
    // Two lines after the name "b" is the line after its value, which is "Bereich" only when the
    // range was written.
    EXPECT_EQ(b + 2 != lines.end() && *(b + 2) == "Bereich", c.written);
    Workspace w(&fe, {});
    LoadSceneFromBytes(w, SceneBytes(ws));
    // The round trip confirms the rule: a written range brings its step back, and an unwritten one
    // leaves the loaded step empty.
    EXPECT_EQ(w.vars()[1].Step, c.written ? c.step : "");
  }
}

// Names reach the files whole: a typed name longer than a file line could
// carry among others is refused, and a name the program composes from long
// names is shortened, so the scene and the script open again.
TEST_F(SceneFileTest, NamesAFileCouldNotHoldAreRefusedOrShortenedWhenMade) {
  // Length is counted in characters: 33000 and kMaxNameLength + 1 letters are refused, while
  // kMaxNameLength two-byte characters pass.
  EXPECT_EQ(NameProblem(std::string(33000, 'A')), kNameLengthMessage);
  EXPECT_EQ(NameProblem(std::string(kMaxNameLength + 1, 'A')), kNameLengthMessage);
  std::string umlauts;
  for (std::size_t i = 0; i < kMaxNameLength; ++i) umlauts += "\xC3\xA4";  // characters, not bytes
  EXPECT_EQ(NameProblem(umlauts), "");
  EXPECT_EQ(FittingName("kurz"), "kurz");
  const std::string cut = FittingName(umlauts + "\xC3\xA4");
  // One character too many is cut to kMaxNameLength - 1 characters (twice as many bytes here) plus
  // one three-byte closing character. The result is exactly the limit, so NameProblem accepts it.
  EXPECT_TRUE(cut == umlauts.substr(0, 2 * (kMaxNameLength - 1)) + "\xE2\x80\xA6");
  EXPECT_EQ(NameProblem(cut), "");

  const std::string a(kMaxNameLength, 'A'), b(kMaxNameLength, 'B');
  Named(NewPoint(ws, 0, 0, 0), a);
  Named(NewPoint(ws, 1, 0, 0), b);
  Named(NewPoint(ws, 0, 1, 0), "C");
  // Selects objects through their tree nodes, as the user would, before running a construction
  // command.
  auto select = [&](std::initializer_list<std::string> names) {
    ws.tree().ClearSelection();
    for (const std::string& name : names) ws.tree().AddToSelection(ws.tree().NodeOf(FindObject(name, ws.document())));
  };
  select({a, b});
  // These commands compose the new object's name from the selected names. With two names already
  // at the limit, the composed name must be shortened, and the loop below checks all six names.
  StreckeDurch2Punkte(ws);
  select({a, b});
  GeradeDurch2Punkte(ws);
  select({a, b, "C"});
  EbeneDurch3Punkte(ws);
  ASSERT_EQ(ws.document().AllObjects().size(), 6u);
  for (TObject* object : ws.document().AllObjects()) EXPECT_EQ(NameProblem(object->Name), "") << object->Name.size();

  const std::string path = PathOf("lang.gmd");
  SaveScene(ws, path);
  Workspace loaded(&fe, {});
  LoadScene(loaded, path);
  // Comparing scene lines after the load shows that every shortened name is read back unchanged.
  EXPECT_EQ(SceneLines(loaded), SceneLines(ws));
}

TEST_F(SceneFileTest, ReadingRules) {
  // LF-only lines, unknown keys in the tail, a name "End", a parent named
  // "End", parameters after blocks, and a repeated entry number.
  std::string text =
      "Begin\nPunkt\nEnd\nPosition\n1\n2\n3\nCreationMode\nSchnitt\nFarbe\n255\nUnbekannt\n"
      "Parent1\nEnd\nParent1\nBegin\nChild1\nX\nEnd\n"
      "b\n4,5\nEnd\nirgendwas\n7\n";
  // Each line ends in LF only. The point is named "End", and the unknown key "Unbekannt" is passed
  // over. Parent1 appears twice, and the later "Begin" replaces "End". Two parameters follow the
  // block, with a stray End between them that is passed over.
  LoadSceneFromBytes(ws, text);
  TPunkt* p = FindPoint("End", ws.document());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->CreationMode, "Schnitt");
  EXPECT_EQ(p->Parents, (std::vector<std::string>{"Begin"}));
  EXPECT_EQ(p->Children, (std::vector<std::string>{"X"}));
  EXPECT_EQ(p->Coords, (Vector3{1, 2, 3}));
  ASSERT_EQ(ws.vars().size(), 2u);  // "b" and "irgendwas"
  EXPECT_EQ(ws.vars()[0].Name, "b");
  EXPECT_EQ(ws.vars()[0].Value, 4.5f);
  EXPECT_EQ(ws.vars()[1].Name, "irgendwas");
  // Loading creates no parameter windows and records no construction actions.
  EXPECT_TRUE(fe.createdParameters.empty());
  EXPECT_TRUE(ws.actions().Strings.empty());

  // Loading into a table that is not empty replaces by name.
  LoadSceneFromBytes(ws, "irgendwas\r\n1\r\nc\r\n2\r\n");
  ASSERT_EQ(ws.vars().size(), 3u);
  EXPECT_EQ(ws.vars()[0].Name, "b");
  EXPECT_EQ(ws.vars()[1].Value, 1);
  // A missing file does nothing and says nothing.
  LoadScene(ws, PathOf("fehlt.gmd"));
  EXPECT_TRUE(fe.messages.empty());
}

TEST_F(SceneFileTest, NonFiniteParameterValuesLoadAgain) {
  // INF and NaN must be written in a form the reader accepts again. The result is compared with
  // isnan, because NaN never compares equal to itself.
  SetVariable("a", ws.vars(), INFINITY);
  SetVariable("b", ws.vars(), NAN);
  Workspace loaded(&fe, {});
  LoadSceneFromBytes(loaded, SceneBytes(ws));
  ASSERT_EQ(loaded.vars().size(), 2u);
  EXPECT_EQ(loaded.vars()[0].Value, INFINITY);
  EXPECT_TRUE(std::isnan(loaded.vars()[1].Value));
}

TEST_F(SceneFileTest, NamesWindows1252CannotHoldAreRefusedAndNothingIsWritten) {
  std::string path = PathOf("alt.gmd");
  // A name that Windows-1252 can hold is written in that encoding, one byte per character. The
  // first 20 bytes show the name line as "P\xE4".
  Named(NewPoint(ws, 0, 0, 0), "P\xC3\xA4");  // Pä fits
  SaveScene(ws, path);
  EXPECT_EQ(ReadFileBytes(path).substr(0, 20), Crlf({"Begin", "Punkt", "P\xE4", "Position"}).substr(0, 20));
  std::string before = ReadFileBytes(path);
  Named(NewPoint(ws, 0, 0, 0), "P\xCE\xB1");  // Pα does not
  // The second point's name has a character outside Windows-1252, so SaveScene must throw a
  // FileError naming its code point.
  try {
    SaveScene(ws, path);
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("U+03B1"), std::string::npos) << e.what();
  }
  // The failed save leaves the earlier file byte for byte. The folder still holds one entry, so no
  // partial or temporary file stays behind.
  EXPECT_EQ(ReadFileBytes(path), before);
  // The command form of the save reports the same failure by returning false and showing exactly
  // one error message, instead of throwing.
  EXPECT_FALSE(SaveSceneCommand(ws, path));
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// ------------------------------------------------------------ damaged files --

const std::string kGoodPoint = Crlf({"Begin", "Punkt", "P1", "Position", "1", "2", "3", "CreationMode", "", "Farbe",
                                     "255", "End"});

// Each case appends a damaged tail to a parameter and a good point. The load must throw a message
// that names the fault and contains the damaged-file wording. It must keep a, keep P1, add nothing
// from the tail and leave the file as it was.
TEST_F(SceneFileTest, DamagedFilesEndTheLoadWithAMessageAndKeepWhatCameBefore) {
  struct Case {
    const char* what;
    std::string tail;     // follows a good parameter and a good point
    std::string message;  // part of the message
  };
  const Case cases[] = {
      {"value not a number", Crlf({"b", "zwei"}), "Zeile 16"},
      {"value missing", Crlf({"b"}), "fehlt der Wert"},
      {"no End at the end", Crlf({"Begin", "Punkt", "P2", "Position", "1", "2", "3", "CreationMode", "", "Farbe", "255"}),
       "\"End\""},
      {"no End before the next block",
       Crlf({"Begin", "Punkt", "P2", "Position", "1", "2", "3", "CreationMode", "", "Farbe", "255"}) + kGoodPoint,
       "\"End\""},
      {"block cut short", Crlf({"Begin", "Punkt", "P2", "End"}) + kGoodPoint, "unvollständig"},
      {"block cut at the end", Crlf({"Begin", "Punkt"}), "Datei endet"},
      {"unknown kind", Crlf({"Begin", "W\xFCrfel", "W1", "End"}), "Unbekannte Objektart"},
      {"locus without its values", Crlf({"Begin", "Ortslinie", "OL1", "End"}), "fehlt"},
      {"locus of a point that is not there",
       Crlf({"Begin", "Ortslinie", "OL1", "Punkt", "Q", "Parameter", "a", "Endwert", "1", "Startwert", "0",
             "Schritte", "4", "CreationMode", "Ortslinie", "Farbe", "255", "End"}),
       "den es nicht gibt"},
      {"locus of too many steps",
       Crlf({"Begin", "Ortslinie", "OL1", "Punkt", "P1", "Parameter", "a", "Endwert", "1", "Startwert", "0",
             "Schritte", "100001", "CreationMode", "Ortslinie", "Farbe", "255", "End"}),
       "Schritte"},
      {"locus cut short", Crlf({"Begin", "Ortslinie", "OL1", "Punkt", "P1", "Parameter"}), "Datei endet"},
      {"colour not an integer", Crlf({"Begin", "Punkt", "P2", "Position", "1", "2", "3", "CreationMode", "", "Farbe",
                                      "blau", "End"}),
       "keine ganze Zahl"},
      {"colour with a comma", Crlf({"Begin", "Kugel", "K1", "Position", "1", "2", "3", "Radius", "1", "CreationMode",
                                    "", "Farbe", "1,5", "End"}),
       "keine ganze Zahl"},
      {"colour beyond 32 bits", Crlf({"Begin", "Punkt", "P2", "Position", "1", "2", "3", "CreationMode", "", "Farbe",
                                      "99999999999", "End"}),
       "keine ganze Zahl"},
      {"colour line missing", Crlf({"Begin", "Punkt", "P2", "Position", "1", "2", "3", "CreationMode", "", "End"}),
       "Farbe"},
      {"expression fails", Crlf({"Begin", "Punkt", "P2", "Position", "1+", "2", "3", "CreationMode", "", "Farbe",
                                 "255", "End"}),
       "fehlerhaft"},
      {"no value and no parameter", Crlf({"Begin", "Punkt", "P2", "Position", "1/0", "2", "3", "CreationMode", "",
                                          "Farbe", "255", "End"}),
       "fehlerhaft"},
      {"no value at any value of its parameter", Crlf({"Begin", "Punkt", "P2", "Position", "a+", "2", "3",
                                                       "CreationMode", "", "Farbe", "255", "End"}),
       "fehlerhaft"},
      {"character not allowed", Crlf({"Begin", "Punkt", "P2", "Position", "1", "2#", "3", "CreationMode", "",
                                      "Farbe", "255", "End"}),
       "fehlerhaft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = PathOf("damaged.gmd");
    // The fixed head adds one parameter and one point ahead of each damaged tail, so exactly one
    // variable and P1 must survive.
    std::string bytes = Crlf({"a", "2"}) + kGoodPoint + c.tail;
    // The damaged file is written the same way each time. The closing check then shows that a
    // failed load does not rewrite the file.
    WriteFileAtomically(path, bytes);
    Workspace w(&fe, {});
    try {
      LoadScene(w, path);
      ADD_FAILURE() << "no error";
    } catch (const GeomiraError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("besch\xC3\xA4" "digt"), std::string::npos) << e.what();
    }
    EXPECT_NE(FindPoint("P1", w.document()), nullptr);
    EXPECT_EQ(FindObject("P2", w.document()), nullptr);
    EXPECT_EQ(w.vars().size(), 1u);
    EXPECT_EQ(ReadFileBytes(path), bytes);
  }
}

// A parameter value can leave a definition without a value (a slider at 0 for
// «1/b», a value beyond the single range). The program saves such a scene;
// loading it must keep the object (hidden, as the slider left it) and all
// that follows, and a parameter set below its users must reach them.
TEST_F(SceneFileTest, ObjectsWithoutAValueAtTheSavedParameterLoadHiddenAndFollowLaterParameters) {
  // Builds one point block whose first coordinate is the given text, with y and z at 0 and colour
  // 255.
  auto point = [](const std::string& name, const std::string& x) {
    return Crlf({"Begin", "Punkt", name, "Position", x, "0", "0", "CreationMode", "", "Farbe", "255", "End"});
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool visible;   // A after loading
    float x;        // A's first coordinate when visible
  };
  // In each case A's definition has no value at the saved b, except the fourth. There a later
  // parameter line sets b to 4 after A was read, so "2b" gives 8 and A stays visible. Every case
  // is followed by P1, which must still load.
  const Case cases[] = {
      {"1/b at b = 0", Crlf({"b", "0"}) + point("A", "1/b") + kGoodPoint, false, 0},
      {"b beyond the single range", Crlf({"b", "INF"}) + point("A", "b") + kGoodPoint, false, 0},
      {"sqrt of a negative b", Crlf({"b", "-4"}) + point("A", "sqrt(b)") + kGoodPoint, false, 0},
      {"parameter below its user", Crlf({"b", "1"}) + point("A", "2b") + kGoodPoint + Crlf({"b", "4"}), true, 8},
      {"parameter below its user, no value then",
       Crlf({"b", "1"}) + point("A", "1/b") + kGoodPoint + Crlf({"b", "-INF"}), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w(&fe, {});
    LoadSceneFromBytes(w, c.bytes);
    TPunkt* a = FindPoint("A", w.document());
    ASSERT_NE(a, nullptr);
    EXPECT_NE(FindPoint("P1", w.document()), nullptr);
    EXPECT_EQ(a->Visible, c.visible);
    if (c.visible) {
      EXPECT_EQ(a->Coords.x, c.x);
    }

    // Its own save loads again, to the same bytes.
    const std::string saved = SceneBytes(w);
    Workspace again(&fe, {});
    LoadSceneFromBytes(again, saved);
    EXPECT_EQ(SceneBytes(again), saved);
    ASSERT_NE(FindPoint("A", again.document()), nullptr);
    EXPECT_EQ(FindPoint("A", again.document())->Visible, c.visible);
  }

  // A value at which the definition exists again shows the object.
  Workspace w(&fe, {});
  LoadSceneFromBytes(w, cases[0].bytes);
  // At b = 2, 1/b has the value 0,5, so the hidden point is shown again at x 0,5.
  SetVariable("b", w.vars(), 2);
  ParameterChanged(w, "b");
  TPunkt* a = FindPoint("A", w.document());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Visible);
  EXPECT_EQ(a->Coords.x, 0.5f);
}

TEST_F(SceneFileTest, BinaryGarbageNeverCrashes) {
  // Fixed seed, so the same 200 inputs are tried on every run. Each round's length is state % 300,
  // taken before that round's bytes are made.
  std::uint32_t state = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    int length = static_cast<int>(state % 300);
    for (int i = 0; i < length; ++i) {
      // Linear congruential step with multiplier 1664525 and increment 1013904223, modulo 2^32
      // through unsigned overflow. Only the top byte is used because its low bits repeat quickly.
      state = state * 1664525u + 1013904223u;
      bytes += static_cast<char>(state >> 24);
    }
    // Splice in structure now and then, so that blocks are entered.
    if (round % 3 == 0) bytes = "Begin\r\nKugel\r\n" + bytes;
    // Every third round starts inside a sphere block and every fifth round starts with a parameter
    // name, so the loader's block and value paths get random input.
    if (round % 5 == 0) bytes = "a\r\n" + bytes;
    Workspace w(&fe, {});
    try {
      // Only GeomiraError is caught. Any other exception, and any crash, fails the test.
      LoadSceneFromBytes(w, bytes);
    } catch (const GeomiraError&) {
    }
  }
}

// ---------------------------------------------------------- the commands --

class SceneCommandTest : public SceneFileTest {
 protected:
  // The window's part of the whole-scene commands, recorded in `calls`;
  // messages and questions go on to fe.
  class WindowFrontend : public Frontend {
   public:
    explicit WindowFrontend(SceneCommandTest& test) : t_(test) {}
    void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override {
      t_.fe.ShowMessage(kind, caption, text);
    }
    Answer Ask(const std::string& caption, const std::string& text, bool withCancel) override {
      return t_.fe.Ask(caption, text, withCancel);
    }
    // Always returns true. A cancelled dialog is told apart from a real save only by the modified
    // flag, which only a successful save clears. ClearScene must therefore look at that flag to
    // know whether the save happened.
    bool SaveDocument() override {
      // Stands for a save that succeeds, or for a cancelled save dialog.
      t_.calls.push_back(t_.saveSucceeds ? "save" : "dialog cancelled");
      if (t_.saveSucceeds) t_.ws.MarkUnmodified();
      return true;
    }
    // With no chooseFile set, the dialog counts as cancelled and returns an empty path.
    std::string ChooseFileToOpen() override { return t_.chooseFile ? t_.chooseFile() : std::string(); }
    // Records each parameter whose window is dropped, so the order of calls during a clear can be
    // checked.
    void ParameterDropped(const std::string& name) override { t_.calls.push_back("window " + name); }
    void DocumentCleared() override { t_.calls.push_back("caption"); }

   private:
    SceneCommandTest& t_;
  };

  // The base fixture built ws with fe. From here on the whole-scene commands reach the recording
  // window frontend, which passes messages and questions on to fe.
  SceneCommandTest() { ws.SetFrontend(&window); }

  std::vector<std::string> calls;
  bool saveSucceeds = true;
  std::function<std::string()> chooseFile;  // the open dialog
  // Declared last and built from *this. Its forwarding uses calls, saveSucceeds and chooseFile,
  // which are declared above it.
  WindowFrontend window{*this};
  // Two parameters, four objects (s1 stays in the document with its tree node removed), one
  // recorded action and one memo line. Each thing a clear must empty has something in it.
  void Populate() {
    SetVariable("a", ws.vars(), 1);
    SetVariable("b", ws.vars(), 2);
    TPunkt& p = Named(NewPoint(ws, 0, 0, 0), "P1");
    TGerade& g = Named(NewLine(ws, 0, 0, 0, 1, 0, 0), "g1");
    g.Parents = {"P1"};
    p.Children = {"g1"};
    TStrecke& hidden = Named(NewSegment(ws, 0, 0, 0, 1, 0, 0), "s1");
    ws.tree().DeleteNode(ws.tree().NodeOf(&hidden));
    Named(NewPlane(ws, 0, 0, 1, 0), "E1");
    AddAction(ws.actions(), "Create|Punkt|-1|1|P1|0|0|0|x||");
    ws.Memo1() = {"Zeile"};
  }
};

TEST_F(SceneCommandTest, NewAsksAndClearsEverything) {
  // With Yes the save comes first. Then, for both Yes and No, the caption is reset and each
  // parameter's window is dropped, in table order.
  const std::pair<Answer, std::vector<std::string>> cases[] = {
      {Answer::Yes, {"save", "caption", "window a", "window b"}},
      {Answer::No, {"caption", "window a", "window b"}},
  };
  for (const auto& [answer, expectedCalls] : cases) {
    Populate();
    calls.clear();
    fe.questions.clear();
    fe.answers = {answer};
    // ClearScene returns false when the scene was cleared and true when it was kept, as the later
    // tests show.
    EXPECT_FALSE(ClearScene(ws));
    EXPECT_EQ(calls, expectedCalls);
    ASSERT_EQ(fe.questions.size(), 1u);
    EXPECT_EQ(fe.questions[0].text, "Die vorhandene Szene wird gel\xC3\xB6scht, wollen Sie erst speichern?");
    EXPECT_TRUE(fe.questions[0].withCancel);
    EXPECT_TRUE(ws.document().AllObjects().empty());
    // The six group headings stay in the tree after a clear. Only object nodes go.
    EXPECT_EQ(ws.tree().Count(), 6);
    EXPECT_TRUE(ws.vars().empty());
    EXPECT_EQ(ws.actions().Count(), 0);
    EXPECT_EQ(ws.actions().Cursor, 0);
    EXPECT_TRUE(ws.Memo1().empty());
  }
  // An empty scene asks nothing.
  fe.questions.clear();
  // The loop above left the scene empty, so the question is skipped.
  EXPECT_FALSE(ClearScene(ws));
  EXPECT_TRUE(fe.questions.empty());
}

TEST_F(SceneCommandTest, YesWhoseSaveDidNotHappenKeepsTheScene) {
  Populate();
  saveSucceeds = false;
  fe.answers = {Answer::Yes};
  // Yes was answered, but the dialog was cancelled and the workspace is still modified, so the
  // scene, its actions and its parameters must all stay.
  EXPECT_TRUE(ClearScene(ws));
  EXPECT_EQ(calls, std::vector<std::string>{"dialog cancelled"});
  EXPECT_EQ(ws.document().AllObjects().size(), 4u);
  EXPECT_EQ(ws.actions().Count(), 1);
  EXPECT_EQ(ws.vars().size(), 2u);
}

TEST_F(SceneCommandTest, CancelChangesNothing) {
  Populate();
  fe.answers = {Answer::Cancel};
  EXPECT_TRUE(ClearScene(ws));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ws.document().AllObjects().size(), 4u);
  EXPECT_EQ(ws.vars().size(), 2u);
  EXPECT_EQ(ws.actions().Count(), 1);

  // "Öffnen" asks for the file first; Cancel at the question then keeps
  // the scene as well.
  const std::string scene = PathOf("other.gmd");
  WriteFileAtomically(scene, kGoodPoint);
  bool asked = false;
  fe.answers = {Answer::Cancel};
  chooseFile = [&] {
    asked = true;
    return scene;
  };
  // The open command asks for the file before it asks about the current scene. Cancel at the
  // question then leaves the chosen file unread.
  OpenCommand(ws);
  EXPECT_TRUE(asked);
  EXPECT_EQ(ws.document().AllObjects().size(), 4u);
  EXPECT_EQ(FindObject("P1", ws.document())->Type(), ObjectKind::Point);
  EXPECT_EQ(ws.vars().size(), 2u);
}

// The scene in the window goes only once a file was chosen and read whole;
// a cancelled dialog or a file that cannot be opened leaves it, unasked.
TEST_F(SceneCommandTest, OpenClearsOnlyForAFileThatWasChosenAndRead) {
  // A scene that ends inside a block, and a script whose second line is no record. Both can be
  // opened but not read whole.
  WriteFileAtomically(PathOf("kaputt.gmd"), kGoodPoint + Crlf({"Begin", "Punkt", "P2", "Position"}));
  WriteFileAtomically(PathOf("kaputt.gms"), Crlf({"Create|Punkt|-1|0|Q|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||", "Unsinn"}));
  const struct {
    const char* what;
    std::string file;
    std::string message;  // part of it; empty: no message
  } cases[] = {
      {"dialog cancelled", "", ""},
      {"file gone", PathOf("fehlt.gmd"), "existiert nicht"},
      {"damaged scene", PathOf("kaputt.gmd"), "Datei endet"},
      {"script with a line that is no record", PathOf("kaputt.gms"), "Zeile 2"},
      {"folder", dir.string() + "/x.gmd/..", "existiert nicht"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Populate();
    fe.messages.clear();
    fe.questions.clear();
    calls.clear();
    chooseFile = [&] { return c.file; };
    OpenCommand(ws);
    // No question and no window calls in any case. The scene is cleared only after a chosen file
    // was read in full, so a failed read leaves all four objects, both parameters and the action
    // in place.
    EXPECT_TRUE(fe.questions.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ws.document().AllObjects().size(), 4u);
    EXPECT_EQ(ws.vars().size(), 2u);
    EXPECT_EQ(ws.actions().Count(), 1);
    if (c.message.empty()) {
      EXPECT_TRUE(fe.messages.empty());
    } else {
      ASSERT_EQ(fe.messages.size(), 1u);
      EXPECT_EQ(fe.messages[0].kind, MessageKind::Error);
      EXPECT_NE(fe.messages[0].text.find(c.message), std::string::npos) << fe.messages[0].text;
    }
    // Empties the scene so that the next round's Populate starts from nothing and the counts of
    // four objects and two parameters hold.
    ClearScene(ws);
  }
}

TEST_F(SceneCommandTest, OpenChoosesByTheEndingInUpperCase) {
  std::string scene = PathOf("scene.GmD");
  WriteFileAtomically(scene, kGoodPoint);
  chooseFile = [&] { return scene; };
  OpenCommand(ws);
  EXPECT_NE(FindPoint("P1", ws.document()), nullptr);
  // The workspace was empty, so nothing was asked. The only window call is the caption reset, and
  // the mixed-case ending still opens the file as a scene.
  EXPECT_EQ(calls, (std::vector<std::string>{"caption"}));

  calls.clear();
  // This time the scene holds P1, so the question comes first, and No discards it without saving.
  fe.answers = {Answer::No};
  WriteFileAtomically(PathOf("bau.gms"),
                      Crlf({"Create|Punkt|-1|0|Q|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||"}));
  chooseFile = [&] { return PathOf("bau.gms"); };
  OpenCommand(ws);
  EXPECT_EQ(calls, (std::vector<std::string>{"caption"}));
  // Read as a construction script, into the cleared scene.
  EXPECT_EQ(FindPoint("P1", ws.document()), nullptr);
  EXPECT_NE(FindPoint("Q", ws.document()), nullptr);
  // The script's record is kept as the one action, so a script replays into the action list where
  // a scene file does not.
  EXPECT_EQ(ws.actions().Count(), 1);

  // A cancelled dialog changes nothing; a damaged file shows its own message.
  calls.clear();
  chooseFile = [] { return std::string(); };
  OpenCommand(ws);
  EXPECT_TRUE(calls.empty());
  EXPECT_NE(FindPoint("Q", ws.document()), nullptr);
  WriteFileAtomically(scene, Crlf({"a", "x"}));
  // Opens the path directly, with no dialog. The reader's error text for the bad value "x" reaches
  // the user as one error message.
  OpenChosenFile(ws, scene);
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].kind, MessageKind::Error);
  EXPECT_NE(fe.messages[0].text.find("'x' ist kein g\xC3\xBCltiger Gleitkommawert"), std::string::npos)
      << fe.messages[0].text;
}
}  // namespace
}  // namespace geomira
