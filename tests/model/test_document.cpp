/*
 * Tests the document inside a Workspace. It covers objects of every kind with their scene nodes,
 * groups and templates, name lookups, the Parents and Children name lists, renaming, free-name
 * numbering, destruction and the properties memo. Objects refer to each other only by names in
 * those lists, so each lookup or rename goes through names. DocumentTest builds a workspace with
 * no frontend or describer and names objects through Add. The Workspace tests pass a frontend that
 * keeps the last memo shown and a describer that can fail after its first line.
 */
#include <gtest/gtest.h>

#include "base/errors.h"
#include "model/document.h"
#include "model/kinds.h"
#include "model/workspace.h"
#include "tests/support/drawn.h"

namespace geomira {
namespace {

// A workspace without descriptions, with objects placed by hand.
class DocumentTest : public ::testing::Test {
 protected:
  // Declared before doc, so the workspace exists when doc is bound to its document.
  Workspace ws{nullptr, {}};
  TDocument& doc = ws.document();

  // Creates an object of the given kind and names it through the document's SetName rather than by
  // writing the field.
  TObject& Add(ObjectKind kind, const std::string& name) {
    TObject& o = doc.Create(kind);
    doc.SetName(o, name);
    return o;
  }
};

// The seven object groups hang in fixed order under the coordinate-system node. Every kind but
// Line has a template. Each template is invisible, has its kind's node kind and maps to no object.
// Planes go into a particle group drawn farthest first.
TEST_F(DocumentTest, SevenGroupsInOrderWithTemplates) {
  SceneSync& sync = ws.sync();
  SceneNode& objects = sync.Objects();
  ASSERT_EQ(objects.ChildCount(), 7);
  const char* names[] = {"Points", "Lines", "Strecken", "Circles", "OrtsLinien", "Spheres", "Planes"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(objects.Child(i).name, names[i]);
  EXPECT_EQ(sync.Group(ObjectKind::Line).ChildCount(), 0);
  EXPECT_EQ(sync.Group(ObjectKind::Line).Kind(), NodeKind::Group);
  EXPECT_EQ(sync.Group(ObjectKind::Plane).Kind(), NodeKind::ParticleGroup);
  EXPECT_TRUE(sync.Group(ObjectKind::Plane).drawChildrenFarthestFirst);
  EXPECT_EQ(sync.Template(ObjectKind::Point)->sphere.radius, 0.05f);
  EXPECT_TRUE(sync.Template(ObjectKind::Segment)->material.blending);
  EXPECT_EQ(sync.Template(ObjectKind::Sphere)->sphere.slices, 50);
  EXPECT_EQ(sync.Template(ObjectKind::Sphere)->sphere.stacks, 50);
  EXPECT_EQ(sync.Template(ObjectKind::Plane)->plane.width, 11);
  EXPECT_EQ(sync.Template(ObjectKind::Plane)->plane.height, 11);
  EXPECT_EQ(sync.Template(ObjectKind::Line), nullptr);
  for (ObjectKind kind : {ObjectKind::Point, ObjectKind::Segment, ObjectKind::Circle, ObjectKind::Sphere,
                          ObjectKind::Plane, ObjectKind::Locus}) {
    EXPECT_FALSE(sync.Template(kind)->visible);
    EXPECT_EQ(sync.Template(kind)->Kind(), Traits(kind).nodeKind);
    EXPECT_EQ(sync.ObjectOf(sync.Template(kind)), nullptr);  // a template draws no object
    EXPECT_EQ(doc.CountOf(kind), 0);
  }
  // The document hangs below the coordinate-system node.
  EXPECT_EQ(objects.Parent(), ws.dummyCube1());
}

// A created object is drawn by a visible clone of its kind's template, placed after the template.
// A sphere's node therefore sits at index 1, while a line, with no template, sits at 0. AllObjects
// lists objects by kind order, so the later line comes before the sphere.
TEST_F(DocumentTest, CreatedObjectsAreDrawnByVisibleClonesOfTheTemplate) {
  TObject& sphere = doc.Create(ObjectKind::Sphere);
  EXPECT_TRUE(sphere.Visible);
  EXPECT_TRUE(Drawn(ws, sphere).visible);
  EXPECT_EQ(Drawn(ws, sphere).sphere.slices, 50);
  EXPECT_EQ(sphere.Type(), ObjectKind::Sphere);
  EXPECT_EQ(ws.sync().Group(ObjectKind::Sphere).IndexOf(&Drawn(ws, sphere)), 1);
  EXPECT_EQ(ws.sync().ObjectOf(&Drawn(ws, sphere)), &sphere);
  TObject& line = doc.Create(ObjectKind::Line);
  EXPECT_EQ(ws.sync().Group(ObjectKind::Line).IndexOf(&Drawn(ws, line)), 0);
  EXPECT_EQ(doc.AllObjects(), (std::vector<TObject*>{&line, &sphere}));  // the kinds' order
}

// For every kind, the drawing node has that kind's node kind, maps back to the object and hangs in
// the kind's group. Destroying the object leaves one child if the kind prepares a template and
// none otherwise.
TEST_F(DocumentTest, EveryKindIsDrawnByANodeOfItsKindThatLeavesWithIt) {
  for (const KindTraits& kind : AllKinds()) {
    TObject& o = doc.Create(kind.kind);
    ASSERT_NE(kind.placeNode, nullptr) << kind.kindWord;
    SceneNode& node = Drawn(ws, o);
    EXPECT_EQ(node.Kind(), kind.nodeKind) << kind.kindWord;
    EXPECT_EQ(ws.sync().ObjectOf(&node), &o);
    EXPECT_EQ(node.Parent(), &ws.sync().Group(kind.kind));
    ws.DestroyObject(&o);
    EXPECT_EQ(ws.sync().Group(kind.kind).ChildCount(), kind.prepareTemplate ? 1 : 0) << kind.kindWord;
  }
}

// FindObject walks the kinds in order, and within a kind the lower index first. The point X
// therefore wins over the plane X and over the second point X. Each kind-specific finder searches
// only its own kind.
TEST_F(DocumentTest, FindObjectSearchesKindsInOrderAndLowerIndexFirst) {
  TObject& plane = Add(ObjectKind::Plane, "X");
  TObject& point = Add(ObjectKind::Point, "X");
  TObject& second = Add(ObjectKind::Point, "X");
  TObject& line = Add(ObjectKind::Line, "g1");
  TObject& locus = Add(ObjectKind::Locus, "OL1");
  EXPECT_EQ(FindObject("X", doc), &point);
  EXPECT_NE(FindObject("X", doc), &second);
  EXPECT_EQ(FindPlane("X", doc), &plane);
  // The only line sits at index 0 of Lines and is still found.
  EXPECT_EQ(FindLine("g1", doc), &line);
  EXPECT_EQ(FindObject("g1", doc), &line);
  EXPECT_EQ(FindLocus("OL1", doc), &locus);
  EXPECT_EQ(FindObject("x", doc), nullptr);  // exact, case-sensitive
  EXPECT_FALSE(ObjectExists("", doc));
}


// RemoveChild removes only the first entry equal ignoring case and ignores a name that is not
// listed. FindObject compares exactly.
TEST_F(DocumentTest, RemoveChildIgnoresCaseButLookupDoesNot) {
  TObject& p = Add(ObjectKind::Point, "P1");
  AddChild(&p, "g1");
  AddChild(&p, "P1");
  AddChild(&p, "p1");
  RemoveChild(&p, "p1");  // the first entry equal ignoring case: "P1"
  EXPECT_EQ(p.Children, (std::vector<std::string>{"g1", "p1"}));
  RemoveChild(&p, "nothing");
  EXPECT_EQ(ChildCount(&p), 2);
  EXPECT_EQ(FindObject("p1", doc), nullptr);
  EXPECT_EQ(FindObject("P1", doc), &p);
}

// ParentAt looks up the stored name in the document. It gives null for an empty entry, a name no
// object has, or an index outside 0 to count-1. The free helpers take null: the counts give -1,
// and name and creation mode give the empty text.
TEST_F(DocumentTest, FamilyLinksResolveByName) {
  TObject& a = Add(ObjectKind::Point, "A");
  TObject& s = Add(ObjectKind::Point, "S");
  AddParent(&s, "A");
  AddParent(&s, "");
  AddParent(&s, "gone");
  EXPECT_EQ(ParentCount(&s), 3);
  EXPECT_EQ(ParentAt(&s, 0, doc), &a);
  EXPECT_EQ(ParentAt(&s, 1, doc), nullptr);  // empty entry
  EXPECT_EQ(ParentAt(&s, 2, doc), nullptr);  // dangling entry
  EXPECT_EQ(ParentAt(&s, 3, doc), nullptr);
  EXPECT_EQ(ParentAt(&s, -1, doc), nullptr);
  EXPECT_EQ(ChildAt(&a, 0, doc), nullptr);
  EXPECT_EQ(ParentCount(nullptr), -1);
  EXPECT_EQ(ChildCount(nullptr), -1);
  EXPECT_EQ(GetName(nullptr), "");
  EXPECT_EQ(GetCreationMode(nullptr), "");
  SetCreationMode(&s, "Schnitt");
  EXPECT_EQ(GetCreationMode(&s), "Schnitt");
  ClearParents(&s);
  EXPECT_EQ(ParentCount(&s), 0);
}

// Rename replaces the old name in every Parents and Children list, matching case-insensitively as
// "G1" shows, and leaves other entries such as "p3" alone. ParentAt still reaches the renamed
// objects afterwards.
TEST_F(DocumentTest, RenameUpdatesParentsAndChildren) {
  TObject& p1 = Add(ObjectKind::Point, "P1");
  TObject& p2 = Add(ObjectKind::Point, "P2");
  TObject& g = Add(ObjectKind::Line, "g1");
  TObject& e = Add(ObjectKind::Plane, "E1");
  g.Parents = {"P1", "P2"};
  g.CreationMode = "Gdurch2P";
  p1.Children = {"g1"};
  p2.Children = {"G1"};  // the list search ignores case
  g.Children = {"E1"};
  e.Parents = {"p3", "g1"};

  Rename(&g, "h", doc);
  EXPECT_EQ(g.Name, "h");
  EXPECT_EQ(p1.Children, (std::vector<std::string>{"h"}));
  EXPECT_EQ(p2.Children, (std::vector<std::string>{"h"}));
  EXPECT_EQ(e.Parents, (std::vector<std::string>{"p3", "h"}));
  EXPECT_EQ(ParentAt(&e, 1, doc), &g);

  Rename(&p1, "Q", doc);
  EXPECT_EQ(g.Parents, (std::vector<std::string>{"Q", "P2"}));
  EXPECT_EQ(ParentAt(&g, 0, doc), &p1);
}

// A point's label text follows its name, both in the object and in the drawn label node.
TEST_F(DocumentTest, RenameSetsThePointLabel) {
  auto& p = static_cast<TPunkt&>(Add(ObjectKind::Point, "P1"));
  Rename(&p, "A", doc);
  EXPECT_EQ(p.LabelText, "A");
  EXPECT_EQ(DrawnLabel(ws, p).text.text, "A");
}

// StripTrailingDigits cuts only the last run of digits: "a1b2" gives "a1b" and "123" gives "".
// FreeName counts names across all kinds. P1 is a point and P2 a line, so the next P is P3, and a
// stem nobody uses starts at 1.
TEST_F(DocumentTest, NamesAndStems) {
  Add(ObjectKind::Point, "P1");
  Add(ObjectKind::Line, "P2");
  struct Case {
    const char* in;
    const char* stem;
  };
  for (Case c : {Case{"P12", "P"}, Case{"g", "g"}, Case{"123", ""}, Case{"a1b2", "a1b"}, Case{"", ""}})
    EXPECT_EQ(StripTrailingDigits(c.in), c.stem) << c.in;
  EXPECT_EQ(FreeName("P", doc), "P3");
  EXPECT_EQ(FreeName("s", doc), "s1");
}

// FreeName remembers where the free numbers start; a number given up by a
// deletion or a rename is the next one proposed again.
TEST_F(DocumentTest, FreeNamesComeBackWhenTheirObjectsGo) {
  // The five points take P1 to P5 in turn, each from FreeName.
  std::vector<TObject*> points;
  for (int i = 1; i <= 5; ++i) points.push_back(&Add(ObjectKind::Point, FreeName("P", doc)));
  EXPECT_EQ(points[4]->Name, "P5");
  EXPECT_EQ(FreeName("P", doc), "P6");
  ws.DestroyObject(points[3]);
  // Destroying P4 frees 4, the lowest free number, so it comes before 6.
  EXPECT_EQ(FreeName("P", doc), "P4");
  Rename(points[1], "Q", doc);
  // Renaming P2 to Q frees 2, which is lower than 4.
  EXPECT_EQ(FreeName("P", doc), "P2");
  Add(ObjectKind::Line, "P2");
  Add(ObjectKind::Line, "P4");
  // Lines named P2 and P4 fill both gaps, and P1 to P5 are all held again, so 6 is next.
  EXPECT_EQ(FreeName("P", doc), "P6");
  // "P03" does not hold the number 3.
  Rename(points[2], "P03", doc);
  // 3 is now free and lower than 6.
  EXPECT_EQ(FreeName("P", doc), "P3");
}

// The comparison is case-sensitive, so "A" finds the second entry with value 3 although "a" comes
// first.
TEST_F(DocumentTest, FindParameterIsExact) {
  ws.vars().push_back({"a", 2});
  ws.vars().push_back({"A", 3});
  ASSERT_NE(FindParameter("A", ws.vars()), nullptr);
  EXPECT_EQ(FindParameter("A", ws.vars())->Value, 3);
  EXPECT_EQ(FindParameter("b", ws.vars()), nullptr);
}

// Destroying the object removes it from the document, its tree node from the tree and the
// selection, and its drawing node from the scene.
TEST_F(DocumentTest, DestroyRemovesObjectAndItsNodes) {
  TObject& p = Add(ObjectKind::Point, "P1");
  TreeNode& node = ws.tree().AddChild(*ws.tree().GroupNode(ObjectKind::Point), "P1", 1, &p);
  ws.tree().Select(&node);
  ws.DestroyObject(&p);
  EXPECT_EQ(FindObject("P1", doc), nullptr);
  EXPECT_EQ(FindTreeNode("P1", ws.tree()), nullptr);
  EXPECT_EQ(ws.tree().SelectionCount(), 0);
  // Its node goes with it; the template stays.
  EXPECT_EQ(ws.sync().Group(ObjectKind::Point).ChildCount(), 1);
  EXPECT_NE(ws.sync().Template(ObjectKind::Point), nullptr);
  // An object of no document is not destroyed.
  auto stray = MakeObject(ObjectKind::Point);
  // The object belongs to no document, so DestroyObject leaves it alone and the unique_ptr still
  // owns a usable object.
  ws.DestroyObject(stray.get());
  EXPECT_EQ(stray->Type(), ObjectKind::Point);
}

class MemoFrontend : public SilentFrontend {
 public:
  void PropertiesChanged(const std::vector<std::string>& lines) override { shown = lines; }
  // Starts with a marker line, so a test can tell an update to empty from no update at all.
  std::vector<std::string> shown{"never told"};
};

// Fails on the object named "bad" after its first line.
class FailingDescriber : public Describer {
 public:
  // Writes its first line before throwing, so callers can see what a partial memo keeps.
  void Describe(const TObject& o, std::vector<std::string>& memo, TVarsArray&) const override {
    memo.push_back("Position:");
    if (o.Name == "bad") throw ConversionError("Fehler");
    memo.push_back(o.Name);
  }
};

// Describe replaces the old memo instead of appending to it. On a ConversionError it keeps the
// lines written so far, still shows them in the frontend and lets the error through. ClearMemo
// reaches the frontend too, and the vars array reports through the same frontend.
TEST(Workspace, DescribeReplacesTheMemoAndKeepsPartialLinesOnError) {
  MemoFrontend frontend;
  FailingDescriber describer;
  Workspace ws{&frontend, &describer};
  ws.Memo1() = {"old"};
  TObject& p = ws.document().Create(ObjectKind::Point);
  p.Name = "P1";
  ws.Describe(p);
  EXPECT_EQ(ws.Memo1(), (std::vector<std::string>{"Position:", "P1"}));
  EXPECT_EQ(frontend.shown, ws.Memo1());
  p.Name = "bad";
  EXPECT_THROW(ws.Describe(p), ConversionError);
  EXPECT_EQ(ws.Memo1(), (std::vector<std::string>{"Position:"}));
  EXPECT_EQ(frontend.shown, ws.Memo1());
  ws.ClearMemo();
  EXPECT_TRUE(frontend.shown.empty());
  EXPECT_EQ(ws.vars().Port(), &frontend);
}

// The memo is emptied only when the object it describes is destroyed. Destroying another object,
// or destroying the described one after the memo was overwritten, keeps the lines.
TEST(Workspace, TheLinesStopDescribingAnObjectThatIsGone) {
  MemoFrontend frontend;
  FailingDescriber describer;
  Workspace ws{&frontend, &describer};
  TObject& a = ws.document().Create(ObjectKind::Point);
  a.Name = "A";
  TObject& b = ws.document().Create(ObjectKind::Point);
  b.Name = "B";
  TObject& c = ws.document().Create(ObjectKind::Line);
  c.Name = "c";
  const std::vector<std::string> aLines{"Position:", "A"};

  ws.Describe(a);
  ws.DestroyObject(&b);  // another object: the lines stay
  EXPECT_EQ(ws.Memo1(), aLines);
  ws.DestroyObject(&a);
  EXPECT_TRUE(ws.Memo1().empty());
  EXPECT_TRUE(frontend.shown.empty());

  // Lines written over the description (a measurement) are not taken away.
  ws.Describe(c);
  ws.Memo1() = {"Abstand: 2"};
  ws.DestroyObject(&c);
  EXPECT_EQ(ws.Memo1(), (std::vector<std::string>{"Abstand: 2"}));

  // While descriptions are held (a recomputation), the end of the hold
  // shows what is left.
  TObject& d = ws.document().Create(ObjectKind::Point);
  d.Name = "D";
  ws.Describe(d);
  {
    // During the hold the memo is not redrawn. When the hold ends, the memo shows what is left,
    // which is nothing here because D is gone.
    DescriptionHold hold(ws);
    ws.Describe(d);
    ws.DestroyObject(&d);
  }
  EXPECT_TRUE(ws.Memo1().empty());
  EXPECT_TRUE(frontend.shown.empty());
}

// Twenty colour entries in the order of the colour box, plus the text of the entry for a custom
// colour.
TEST(ColorNames, TableInBoxOrder) {
  EXPECT_EQ(ColorNames.size(), 20u);
  EXPECT_STREQ(ColorNames[0].name, "Schwarz");
  EXPECT_STREQ(ColorNames[2].name, "Grün");
  EXPECT_STREQ(ColorNames[15].name, "Weiß");
  EXPECT_EQ(ColorNames[16].red, 192);
  EXPECT_EQ(ColorNames[16].green, 220);
  EXPECT_EQ(ColorNames[19].blue, 164);
  EXPECT_STREQ(kCustomColorEntry, "benutzerdefiniert...");
}

}  // namespace
}  // namespace geomira
