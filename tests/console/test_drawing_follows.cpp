// The drawing follows the document by itself: whatever path changes an
// object (an edit, a parameter, undo, redo, a replay, a journal restored, a
// scene loaded), every object's node afterwards shows what a node written
// fresh from the object's values shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/descriptions.h"
#include "io/journal.h"
#include "model/kinds.h"
#include "tests/support/console_session.h"

namespace geomira::console {
namespace {

namespace fs = std::filesystem;

// The parts of a node that its object's values decide (the view scale and
// the highlighting decide the rest; a node's turn about its own axis depends
// on the way it came there). The nodes are read as the renderer reads them,
// from the scene, not through a lookup that could bring them up to date.
void ExpectDrawnAsValuesSay(const Workspace& ws, const std::string& when) {
  SCOPED_TRACE(when);
  std::size_t drawn = 0;
  const SceneNode& groups = ws.sync().Objects();
  for (int g = 0; g < groups.ChildCount(); ++g)
    for (int i = 0; i < groups.Child(g).ChildCount(); ++i) {
      const SceneNode& node = groups.Child(g).Child(i);
      const TObject* object = ws.sync().ObjectOf(&node);
      if (!object) continue;  // a template
      ++drawn;
      SCOPED_TRACE(object->Name);
      const KindTraits& traits = Traits(object->Type());
      SceneNode fresh(traits.nodeKind);
      if (traits.dress) traits.dress(fresh);
      traits.placeNode(*object, fresh);
      EXPECT_EQ(node.visible, object->Visible);
      EXPECT_EQ(node.material.frontDiffuse, object->Front);
      EXPECT_EQ(node.material.backDiffuse, object->Back);
      EXPECT_EQ(node.GetPosition(), fresh.GetPosition());
      switch (object->Type()) {
        case ObjectKind::Point:
          ASSERT_GT(node.ChildCount(), 0);
          EXPECT_EQ(node.Child(0).text.text, static_cast<const TPunkt&>(*object).LabelText);
          break;
        case ObjectKind::Segment:
          EXPECT_EQ(node.cylinder.height, fresh.cylinder.height);
          [[fallthrough]];
        case ObjectKind::Line:
          EXPECT_EQ(node.GetUp(), fresh.GetUp());
          break;
        case ObjectKind::Circle:
          EXPECT_EQ(node.torus.majorRadius, fresh.torus.majorRadius);
          [[fallthrough]];
        case ObjectKind::Plane:
          EXPECT_EQ(node.GetDirection(), fresh.GetDirection());
          break;
        case ObjectKind::Sphere: EXPECT_EQ(node.sphere.radius, fresh.sphere.radius); break;
        case ObjectKind::Locus:
          EXPECT_EQ(node.polyline.nodes, fresh.polyline.nodes);
          EXPECT_EQ(node.polyline.lineColor, static_cast<const TOrtsLinie&>(*object).LineColour);
          break;
      }
    }
  EXPECT_EQ(drawn, ws.document().AllObjects().size());
}

struct TempFolder {
  TempFolder() {
    char pattern[] = "/tmp/geomira-follows-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// Every kind, constructed objects (a line, a segment, an intersection, a
// locus) that follow their parents, a parameter, a colour changed and an
// object hidden.
const Lines kScene = {"point A a 0 0",
                      "point B 0 1 0",
                      "point C 0 0 1",
                      "select A B",
                      "join-line",
                      "select A C",
                      "join-segment",
                      "plane E 1 1 1 -a",
                      "circle k 0 0 a 0 0 1 2",
                      "sphere K a 1 0 2",
                      "select A E",
                      "normal",
                      "select k E",
                      "intersect",
                      "select A",
                      "locus L a -1 1 20",
                      "edit K a 1 0 2 --color 0 128 0",
                      "select C",
                      "toggle"};

TEST(DrawingFollows, EveryPathThatChangesAnObject) {
  TempFolder folder;
  ConsoleSession run(kScene, 5);
  ASSERT_EQ(run.status, 0) << run.out.str() << run.err.str();
  ASSERT_GT(run.ws().document().AllObjects().size(), 10u);
  ExpectDrawnAsValuesSay(run.ws(), "built");

  const struct {
    const char* when;
    Lines commands;
  } steps[] = {
      {"edit", {"edit B 0 2 1", "edit C 1 1 1 --color 255 0 0"}},
      {"parameter", {"set a 2"}},
      {"undo", {"undo", "undo"}},
      {"redo", {"redo"}},
      {"replay", {"undo-all", "play"}},
      {"parameter after replay", {"set a -1"}},
  };
  for (const auto& step : steps) {
    for (const std::string& command : step.commands) {
      run.Run(command);
      ASSERT_TRUE(run.ok) << command << ": " << run.out.str() << run.err.str();
    }
    ExpectDrawnAsValuesSay(run.ws(), step.when);
  }

  // The journal the window keeps, restored into a fresh workspace.
  Journal journal(folder.path);
  journal.Sync(run.ws());
  ASSERT_FALSE(journal.File().empty());
  Workspace restored(nullptr, PropertyDescriber());
  RestoreJournal(restored, journal.File());
  EXPECT_EQ(restored.document().AllObjects().size(), run.ws().document().AllObjects().size());
  ExpectDrawnAsValuesSay(restored, "journal restored");

  const std::string file = (folder.path / "szene.gmd").string();
  for (const std::string& command : Lines{"save " + file, "new", "load " + file}) {
    run.Run(command);
    ASSERT_TRUE(run.ok) << command << ": " << run.out.str() << run.err.str();
  }
  ExpectDrawnAsValuesSay(run.ws(), "loaded");
}

}  // namespace
}  // namespace geomira::console
