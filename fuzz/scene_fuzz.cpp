// Loads arbitrary bytes as a scene file. A damaged file must end in a
// GeomiraError, never in a crash, a hang or another exception; whatever
// loaded must save and load again, and a second round trip must not change
// the text. Deleting everything must cope with any family links.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/frontend.h"
#include "construct/deletion.h"
#include "io/scene_file.h"

using namespace geomira;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilentFrontend fe;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  Workspace first(&fe, {});
  try {
    LoadSceneFromBytes(first, bytes);
  } catch (const GeomiraError&) {
    // What was loaded before the damage stays and must be savable.
  }
  std::string text1 = SceneBytes(first);

  Workspace second(&fe, {});
  LoadSceneFromBytes(second, text1);  // must not throw: it was written by us
  std::string text2 = SceneBytes(second);
  Workspace third(&fe, {});
  LoadSceneFromBytes(third, text2);
  if (SceneBytes(third) != text2) std::abort();

  static const char* kGroups[] = {"Punkte", "Strecken", "Geraden", "Ebenen", "Kreise", "Kugeln"};
  for (const char* group : kGroups) DeleteAllOfGroup(second, group);
  if (!second.document().AllObjects().empty()) std::abort();
  ClearScene(first);
  if (!first.document().AllObjects().empty() || !first.vars().empty()) std::abort();
  return 0;
}
