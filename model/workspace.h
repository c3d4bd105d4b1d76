#pragma once
// Everything one running program works on: the scene (with the coordinate-
// system node and the camera), the document, the object tree, the parameter
// table, the properties lines, the view scale and the colour dice. The main
// window holds one, the console holds one, tests make their own.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "base/frontend.h"
#include "expr/variables.h"
#include "model/action_list.h"
#include "model/document.h"
#include "model/scene_sync.h"
#include "model/tree.h"
#include "scene/scene.h"

namespace geomira {

class Workspace;

// Writes an object's description into the properties lines (clearing them
// first). The sentences are analysis' work, and analysis sits above this
// layer, so a workspace is built with the one it uses: analysis'
// PropertyDescriber(). Core logic handed down, not an event for a front end.
class Describer {
 public:
  virtual ~Describer() = default;
  virtual void Describe(const TObject& object, std::vector<std::string>& memo, TVarsArray& table) const = 0;
  // The sentence a distance (or, with `angle`, an angle) measurement of the
  // two objects shows in place of the measurement's own; nothing keeps the
  // measurement's own sentence.
  virtual std::optional<std::string> MeasurementSentence(const Workspace& ws, const TObject& first,
                                                         const TObject& second, bool angle) const;
};

class Workspace {
 public:
  // `frontend` may be null (silent); `describer` may be null (no descriptions,
  // for tests of this layer only). The describer must outlive the workspace.
  Workspace(Frontend* frontend, const Describer* describer);
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // The one port to the front end; the parameter table reports through it too.
  Frontend* frontend() const { return frontend_; }
  void SetFrontend(Frontend* fe) { frontend_ = fe; }

  // root -> "TargetCube", "DummyCube1" (the coordinate-system group, with
  // inertia) -> "Objects" (scaled by k) -> the seven groups. The GUI adds the
  // axes, grids and coordinate planes to DummyCube1.
  Scene& scene() { return scene_; }
  const Scene& scene() const { return scene_; }
  SceneNode* targetCube() const { return targetCube_; }
  SceneNode* dummyCube1() const { return dummyCube1_; }

  TDocument& document() { return document_; }
  const TDocument& document() const { return document_; }
  // Makes and writes the objects' scene nodes from their values; owns
  // highlighting and the size compensation of the objects.
  SceneSync& sync() { return sync_; }
  const SceneSync& sync() const { return sync_; }
  ObjectTree& tree() { return tree_; }
  const ObjectTree& tree() const { return tree_; }
  TVarsArray& vars() { return vars_; }
  const TVarsArray& vars() const { return vars_; }
  // The properties text, line by line.
  std::vector<std::string>& Memo1() { return memo_; }
  const std::vector<std::string>& Memo1() const { return memo_; }
  // The view scale ("Maßstab"): Objects is scaled by k (SetScale).
  float k() const { return k_; }

  TActionsList& actions() { return actions_; }
  const TActionsList& actions() const { return actions_; }

  // ---- "changed since the last save or load" ----
  // Grows with every recorded action, undo, redo and parameter change (the
  // counters live with the action list and the parameter table, where those
  // changes happen). A caller that keeps its own copy of the document (an
  // automatic backup) compares revisions to see whether it is behind.
  std::uint64_t Revision() const { return actions_.Changes + vars_.Changes; }
  // Whether anything changed since the last MarkUnmodified: the quit
  // question and the save-first question of "Neu" and "Öffnen" ask only then.
  bool Modified() const { return Revision() != savedRevision_; }
  // Set by a successful save or load (of a scene or a script) and by a new scene.
  void MarkUnmodified() { savedRevision_ = Revision(); }
  // The scene or script file last loaded or saved; empty for a new scene.
  const std::string& documentFile() const { return documentFile_; }
  void SetDocumentFile(std::string file) { documentFile_ = std::move(file); }

  // Clears Memo1, describes the object, tells the frontend. Errors of the
  // description propagate; the lines written so far stay. While descriptions
  // are held (DescriptionHold) it only clears Memo1 and remembers the object.
  void Describe(const TObject& object);
  void ClearMemo();
  // The describer in use; another one (a setting chose another notation)
  // describes the object shown at once, unless its lines were written over.
  const Describer* describer() const { return describer_; }
  void SetDescriber(const Describer* describer);

  // A colour with red, green, blue uniform in [0, 1) and the given alpha.
  Vector4 RandomColour(float alpha);
  void Seed(std::uint32_t seed);

  // Deletes an object with its tree nodes (its own, its markers', and those
  // below them) and drops it from the selection. Family lists are untouched.
  void DestroyObject(TObject* object);

  // Applies k to the scale of Objects (CompensateSizes does the rest).
  void SetScale(float newK);

  // Shows the message box through the frontend, if any.
  void Message(MessageKind kind, const std::string& caption, const std::string& text);

 private:
  friend class DescriptionHold;
  Frontend* frontend_;
  const Describer* describer_;
  Scene scene_;
  SceneNode* targetCube_ = nullptr;
  SceneNode* dummyCube1_ = nullptr;
  TDocument document_;
  SceneSync sync_{*this};  // after the scene: it hangs its groups into it
  ObjectTree tree_;
  TVarsArray vars_{&frontend_};  // tells our frontend of parameters made on first use
  std::vector<std::string> memo_;
  float k_ = 1;
  TActionsList actions_;
  std::string documentFile_;
  std::uint64_t rngState_ = 0x853c49e6748fea9bULL;
  int descriptionHolds_ = 0;
  const TObject* heldObject_ = nullptr;  // the last object described while held
  bool memoUntold_ = false;              // the lines changed while held
  // The object the lines describe, and the lines as its description left them.
  const TObject* describedObject_ = nullptr;
  std::vector<std::string> describedMemo_;
  std::uint64_t savedRevision_ = 0;
};

// While one lives (the outermost one when they nest) descriptions are held
// back: a recomputation realises hundreds of objects and each realiser would
// otherwise rewrite the properties lines. When the outermost hold ends, the
// last object described meanwhile is described once, if it still exists.
class DescriptionHold {
 public:
  explicit DescriptionHold(Workspace& ws);
  ~DescriptionHold();
  DescriptionHold(const DescriptionHold&) = delete;
  DescriptionHold& operator=(const DescriptionHold&) = delete;

 private:
  Workspace& ws_;
};

}  // namespace geomira
