/*
 * Base fixture for construction tests: a Workspace wired to a frontend that records every message
 * with its caption and counts highlight clears and scene changes. The helpers create objects
 * through the New* functions and then rename both the document object and its tree node, so that
 * tests address objects by name. Select rebuilds the tree selection in the order given, which the
 * construction commands read as their operands. Set changes a parameter's value and then calls
 * ParameterChanged on the workspace.
 */
#pragma once
// A workspace with the real descriptions, a frontend that records messages,
// and short ways to make objects and select them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "analysis/descriptions.h"
#include "construct/constructions.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "model/action_list.h"
#include "model/document.h"
#include "model/realise.h"

namespace geomira::testing {

// Frontend whose message, highlight and scene calls leave traces the tests can inspect afterwards;
// captions and messages are kept in matching order.
class RecordingFrontend : public SilentFrontend {
 public:
  void ShowMessage(MessageKind, const std::string& caption, const std::string& text) override {
    captions.push_back(caption);
    messages.push_back(text);
  }
  void ClearHighlights() override { ++highlightClears; }
  void SceneChanged() override { ++sceneChanges; }
  std::vector<std::string> captions, messages;
  int highlightClears = 0;
  int sceneChanges = 0;
};

// Builds the three coordinate texts stored on objects, for example T3("8", "-6", "0") for a plane
// normal.
inline Texts3 T3(const char* a, const char* b, const char* c) { return {a, b, c}; }

class ConstructTest : public ::testing::Test {
 protected:
  RecordingFrontend frontend;
  // Declared after frontend, so the frontend already exists when the workspace takes its address.
  Workspace ws{&frontend, PropertyDescriber()};

  // Renames in two places: the document, which Find searches, and the tree node text, which Select
  // searches through FindTreeNode.
  void Name(TObject& o, const std::string& name) {
    Rename(&o, name, ws.document());
    ws.tree().SetText(ws.tree().NodeOf(&o), name);
  }
  // A point whose texts may use parameters (evaluated now).
  TPunkt& PointT(const std::string& name, const char* x1, const char* x2, const char* x3) {
    // The texts are evaluated against the current parameters, and the resulting numbers build the
    // point; the texts themselves are then stored in Position.
    Vector3 v = EvaluateTriple(x1, x2, x3, ws.vars());
    TPunkt& p = NewPoint(ws, v.x, v.y, v.z);
    p.Position = T3(x1, x2, x3);
    Name(p, name);
    return p;
  }
  TPunkt& Point(const std::string& name, float x1, float x2, float x3) {
    TPunkt& p = NewPoint(ws, x1, x2, x3);
    Name(p, name);
    return p;
  }
  TGerade& Line(const std::string& name, Vector3 p, Vector3 r) {
    TGerade& g = NewLine(ws, p.x, p.y, p.z, r.x, r.y, r.z);
    Name(g, name);
    return g;
  }
  // A line whose texts may use parameters.
  TGerade& Line(const std::string& name, Texts3 p, Texts3 r) {
    // Both triples are evaluated first; the plain Line overload makes and names the line, and then
    // the texts replace its base point and direction texts.
    Vector3 pv = EvaluateTriple(p[0], p[1], p[2], ws.vars()), rv = EvaluateTriple(r[0], r[1], r[2], ws.vars());
    TGerade& g = Line(name, pv, rv);
    g.Aufpunkt = p;
    g.Richtung = r;
    return g;
  }
  // The plane n·x + d = 0.
  TEbene& Plane(const std::string& name, Vector3 n, float d) {
    TEbene& e = NewPlane(ws, n.x, n.y, n.z, d);
    Name(e, name);
    return e;
  }
  TStrecke& Segment(const std::string& name, Vector3 a, Vector3 b) {
    TStrecke& s = NewSegment(ws, a.x, a.y, a.z, b.x, b.y, b.z);
    Name(s, name);
    return s;
  }
  TKugel& Sphere(const std::string& name, Vector3 c, float r) {
    TKugel& k = NewSphere(ws, c.x, c.y, c.z, r);
    Name(k, name);
    return k;
  }
  TKreis& Circle(const std::string& name, Vector3 c, Vector3 n, float r) {
    TKreis& k = NewCircle(ws, c.x, c.y, c.z, n.x, n.y, n.z, r);
    Name(k, name);
    return k;
  }

  void Select(std::initializer_list<const char*> names) {
    ws.tree().ClearSelection();
    for (const char* n : names) {
      TreeNode* node = FindTreeNode(n, ws.tree());
      // An ASSERT inside a void helper returns only from Select; the calling test carries on with
      // the selection made so far.
      ASSERT_NE(node, nullptr) << n;
      ws.tree().AddToSelection(node);
    }
  }
  // Sets the value and then reports the change to the workspace, in that order.
  void Set(const std::string& parameter, float value) {
    SetVariable(parameter, ws.vars(), value);
    ParameterChanged(ws, parameter);
  }
  TObject* Find(const std::string& name) { return FindObject(name, ws.document()); }
  int ObjectCount() { return static_cast<int>(ws.document().AllObjects().size()); }
  // Gives an empty string when nothing was shown, so it can be streamed after a failed ASSERT.
  std::string LastMessage() { return frontend.messages.empty() ? "" : frontend.messages.back(); }
};

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace geomira::testing
