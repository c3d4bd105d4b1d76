#include "model/workspace.h"

#include <exception>
#include <utility>

namespace geomira {
namespace {

// The fixed nodes the document hangs under; returns the coordinate-system node.
SceneNode& BuildFixedScene(Scene& scene, SceneNode*& targetCube, SceneNode*& dummyCube1) {
  targetCube = &scene.root.AddNewChild(NodeKind::Group, "TargetCube");
  dummyCube1 = &scene.root.AddNewChild(NodeKind::Group, "DummyCube1");
  dummyCube1->SetUp({0, 0.93969262f, 0.34202012f});
  dummyCube1->SetDirection({-0.5f, -0.29619813f, 0.81379771f});
  dummyCube1->hasInertia = true;
  scene.camera.target = targetCube;
  scene.camera.position = {0, 0, 10};
  scene.camera.sceneScale = 1.1f;
  return *dummyCube1;
}

// The object and the objects inside it (a plane's intercept markers).
std::vector<const TObject*> ObjectsWithin(const TObject& object) {
  std::vector<const TObject*> out{&object};
  if (const TEbene* plane = AsPlane(&object))
    for (const TPunkt* marker : plane->Markers)
      if (marker) out.push_back(marker);
  return out;
}

}  // namespace

Workspace::Workspace(Frontend* fe, const Describer* describe)
    : frontend_(fe), describer_(describe) {
  sync_.Attach(BuildFixedScene(scene_, targetCube_, dummyCube1_));
  document_.SetObserver(&sync_);
}

void Workspace::Describe(const TObject& object) {
  memo_.clear();
  if (descriptionHolds_ > 0) {
    heldObject_ = &object;
    describedObject_ = nullptr;
    memoUntold_ = true;
    return;
  }
  describedObject_ = &object;
  if (describer_) {
    try {
      describer_->Describe(object, memo_, vars_);
    } catch (...) {
      describedMemo_ = memo_;
      if (frontend_) frontend_->PropertiesChanged(memo_);
      throw;
    }
  }
  describedMemo_ = memo_;
  if (frontend_) frontend_->PropertiesChanged(memo_);
}

std::optional<std::string> Describer::MeasurementSentence(const Workspace&, const TObject&, const TObject&,
                                                         bool) const {
  return std::nullopt;
}

void Workspace::SetDescriber(const Describer* describer) {
  if (describer == describer_) return;
  describer_ = describer;
  const TObject* shown = describedObject_;
  if (!shown || memo_ != describedMemo_ || !document_.Contains(shown)) return;
  try {
    Describe(*shown);
  } catch (const std::exception&) {
    // The lines written so far stay, as when a realiser describes.
  }
}

void Workspace::ClearMemo() {
  memo_.clear();
  describedObject_ = nullptr;
  if (descriptionHolds_ > 0) {
    memoUntold_ = true;
    return;
  }
  if (frontend_) frontend_->PropertiesChanged(memo_);
}

Vector4 Workspace::RandomColour(float alpha) {
  auto next = [this]() {
    // splitmix64: small, seedable and the same on every platform.
    std::uint64_t z = (rngState_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / 16777216.0f;  // 24 bits: exactly in [0, 1)
  };
  float r = next(), g = next(), b = next();
  return {r, g, b, alpha};
}

void Workspace::Seed(std::uint32_t seed) { rngState_ = seed; }

void Workspace::DestroyObject(TObject* object) {
  if (!object) return;
  const std::vector<const TObject*> inside = ObjectsWithin(*object);
  for (const TObject* o : inside)
    for (TreeNode* node = tree_.NodeOf(o), *last = nullptr; node && node != last; node = tree_.NodeOf(o)) {
      tree_.DeleteNode(node);
      last = node;
    }
  if (heldObject_ == object) heldObject_ = nullptr;
  // The properties lines do not go on describing an object that is gone
  // (lines written over the description since are left alone).
  for (const TObject* o : inside)
    if (describedObject_ == o) {
      describedObject_ = nullptr;
      if (memo_ == describedMemo_) ClearMemo();
    }
  document_.Destroy(object);
}

void Workspace::SetScale(float newK) {
  k_ = newK;
  sync_.Flush();  // a plane's markers are placed in the scaled frame
  sync_.Objects().SetScale(newK);
}

void Workspace::Message(MessageKind kind, const std::string& caption, const std::string& text) {
  if (frontend_) frontend_->ShowMessage(kind, caption, text);
}

DescriptionHold::DescriptionHold(Workspace& ws) : ws_(ws) {
  if (ws_.descriptionHolds_++ == 0) ws_.heldObject_ = nullptr;
}

DescriptionHold::~DescriptionHold() {
  if (--ws_.descriptionHolds_ > 0) return;
  const TObject* last = std::exchange(ws_.heldObject_, nullptr);
  const bool untold = std::exchange(ws_.memoUntold_, false);
  // Objects leave the document through DestroyObject, which forgets them;
  // the membership check guards against one removed by other means.
  if (!last || !ws_.document_.Contains(last)) {
    // Lines cleared meanwhile are shown cleared.
    if (untold && ws_.frontend_) ws_.frontend_->PropertiesChanged(ws_.memo_);
    return;
  }
  try {
    ws_.Describe(*last);
  } catch (const std::exception&) {
    // The lines written so far stay, as when a realiser describes.
  }
}

}  // namespace geomira
