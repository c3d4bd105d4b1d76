// Recomputation of a large scene that hangs on one parameter: what a slider
// drag costs per step (alone, and with the crash journal as the window brings
// it in line after every step), what drawing a locus costs, and what opening
// the scene from its file costs.
//
//   recompute_bench                       Google Benchmark timings
//   recompute_bench --once scene [STEPS]  slider steps, for callgrind
//   recompute_bench --once locus          one locus, for callgrind
//   recompute_bench --once chain LINKS    one slider step on a chain of LINKS
//
// Scene: parameter a; N points whose coordinates use a; N lines through
// pairs of them; N/2 planes through triples; N/2 intersections of line i with
// plane i; one locus of 100 steps on the first intersection point. N = 300
// (900 objects) and 3,400 (10,200 objects).
//
// Built with GEOMIRA_COUNT_CONVERSIONS, the slider steps also report the
// order conversions (math <-> scene) per step.
//
// Chain: X0 = (a, 0, 0); each link X(i+1) is the intersection of two lines
// from X(i) to two free points, so every point is reached along two paths.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/descriptions.h"
#include "construct/constructions.h"
#include "construct/locus.h"
#include "construct/recompute.h"
#include "expr/number_text.h"
#include "io/journal.h"
#include "io/scene_file.h"
#include "model/document.h"
#include "model/realise.h"

namespace geomira {
namespace {

constexpr int kPoints = 300;

// Small deterministic coordinates in [-5, 5) with two decimals.
struct Dice {
  std::uint32_t state = 12345;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) % 1000) / 100.0f - 5;
  }
};

void Select(Workspace& ws, std::initializer_list<TObject*> objects) {
  ws.tree().ClearSelection();
  for (TObject* o : objects) ws.tree().AddToSelection(ws.tree().NodeOf(o));
}

struct Scene {
  Workspace ws{nullptr, PropertyDescriber()};
  TPunkt* traced = nullptr;
  int visibleIntersections = 0;

  explicit Scene(int kPoints) {
    const int kPlanes = kPoints / 2, kIntersections = kPoints / 2;
    Dice dice;
    SetVariable("a", ws.vars(), 0);
    std::vector<TObject*> points, lines, planes;
    for (int i = 0; i < kPoints; ++i) {
      float x = dice.Next(), y = dice.Next(), z = dice.Next();
      TPunkt& p = NewPoint(ws, x, y, z);
      // Every point moves with a, each in its own way.
      p.Position = {NumberText(x) + "+a", NumberText(y) + "-" + NumberText(0.5f + 0.01f * i) + "*a",
                    NumberText(z) + "+a*a/10"};
      points.push_back(&p);
    }
    for (int i = 0; i < kPoints; ++i) {
      Select(ws, {points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>((i + 1) % kPoints)]});
      GeradeDurch2Punkte(ws);
      lines.push_back(ws.tree().Selected()->Object);
    }
    for (int i = 0; i < kPlanes; ++i) {
      Select(ws, {points[static_cast<std::size_t>(2 * i)], points[static_cast<std::size_t>(2 * i + 1)],
                  points[static_cast<std::size_t>((2 * i + 7) % kPoints)]});
      EbeneDurch3Punkte(ws);
      planes.push_back(ws.tree().Selected()->Object);
    }
    for (int i = 0; i < kIntersections; ++i) {
      Select(ws, {lines[static_cast<std::size_t>(i + kIntersections)], planes[static_cast<std::size_t>(i)]});
      Objekteschneiden(ws);
      if (AsPoint(ws.tree().Selected()->Object)) {
        ++visibleIntersections;
        if (!traced) traced = AsPoint(ws.tree().Selected()->Object);
      }
    }
  }
};

Scene& TheScene(int points = kPoints) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  auto& scene = scenes[points];
  if (!scene) scene = std::make_unique<Scene>(points);
  return *scene;
}

#ifdef GEOMIRA_COUNT_CONVERSIONS
void CountConversions(benchmark::State& state, std::uint64_t before) {
  state.counters["conversions_per_step"] =
      static_cast<double>(orderConversions - before) / static_cast<double>(state.iterations());
}
std::uint64_t Conversions() { return orderConversions; }
#else
void CountConversions(benchmark::State&, std::uint64_t) {}
std::uint64_t Conversions() { return 0; }
#endif

// Scene nodes written so far, where the synchronisation counts them.
template <class Sync>
double NodeWrites(const Sync& sync) {
  if constexpr (requires { sync.NodeWrites(); })
    return static_cast<double>(sync.NodeWrites());
  else
    return 0;
}

void BM_ParameterChanged(benchmark::State& state) {
  Scene& scene = TheScene(static_cast<int>(state.range(0)));
  float value = 0;
  const std::uint64_t conversions = Conversions();
  const double writes = NodeWrites(scene.ws.sync());
  for (auto _ : state) {
    value = value == 0 ? 0.5f : 0;  // a slider step back and forth
    SetVariable("a", scene.ws.vars(), value);
    ParameterChanged(scene.ws, "a");
  }
  CountConversions(state, conversions);
  state.counters["node_writes_per_step"] =
      (NodeWrites(scene.ws.sync()) - writes) / static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(scene.ws.document().AllObjects().size());
  state.counters["points_met"] = scene.visibleIntersections;
}
BENCHMARK(BM_ParameterChanged)->Arg(300)->Arg(3400)->Unit(benchmark::kMillisecond);

// The same slider step with the crash journal brought in line after it, as
// the window does after every change.
void BM_ParameterChangedJournal(benchmark::State& state) {
  Scene& scene = TheScene(static_cast<int>(state.range(0)));
  char pattern[] = "/tmp/geomira-journal-bench-XXXXXX";
  const char* directory = mkdtemp(pattern);
  if (!directory) {
    state.SkipWithError("no temporary directory");
    return;
  }
  {
    Journal journal{std::filesystem::path(directory)};
    journal.Sync(scene.ws);
    float value = 0;
    const std::uint64_t conversions = Conversions();
    for (auto _ : state) {
      value = value == 0 ? 0.5f : 0;
      SetVariable("a", scene.ws.vars(), value);
      ParameterChanged(scene.ws, "a");
      journal.Sync(scene.ws);
    }
    CountConversions(state, conversions);
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_ParameterChangedJournal)->Arg(300)->Arg(3400)->Unit(benchmark::kMillisecond);

// Opening the scene saved to a file, into a fresh workspace.
void BM_OpenScene(benchmark::State& state) {
  Scene& scene = TheScene(static_cast<int>(state.range(0)));
  char pattern[] = "/tmp/geomira-open-bench-XXXXXX";
  const char* directory = mkdtemp(pattern);
  if (!directory) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string file = (std::filesystem::path(directory) / "scene.gmd").string();
  SaveScene(scene.ws, file);
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ws = std::make_unique<Workspace>(nullptr, PropertyDescriber());
    state.ResumeTiming();
    LoadScene(*ws, file);
    state.PauseTiming();
    objects = ws->document().AllObjects().size();
    ws.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_OpenScene)->Arg(300)->Arg(3400)->Unit(benchmark::kMillisecond);

void BM_CreateLocus(benchmark::State& state) {
  Scene& scene = TheScene();
  const double writes = NodeWrites(scene.ws.sync());
  for (auto _ : state) {
    TOrtsLinie& locus = CreateLocus(scene.ws, "OL1", {1, 0, 0, 1}, *scene.traced, "a", 1, -1, 100, false);
    state.PauseTiming();
    RemoveChild(scene.traced, "OL1");
    scene.ws.DestroyObject(&locus);
    state.ResumeTiming();
  }
  // All written once when the locus is done: the restored objects and the locus.
  state.counters["node_writes_per_locus"] =
      (NodeWrites(scene.ws.sync()) - writes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreateLocus)->Unit(benchmark::kMillisecond);

struct Chain {
  Workspace ws{nullptr, PropertyDescriber()};
  TPunkt* last = nullptr;

  TObject* Named(TObject* object, const std::string& name) {
    Rename(object, name, ws.document());
    ws.tree().SetText(ws.tree().NodeOf(object), name);
    return object;
  }

  explicit Chain(int links) {
    SetVariable("a", ws.vars(), 0);
    TPunkt& x0 = NewPoint(ws, 0, 0, 0);
    x0.Position = {"a", "0", "0"};
    TObject* x = &x0;
    for (int i = 0; i < links; ++i) {
      TObject* q = &NewPoint(ws, 0, 1, static_cast<float>(i + 1));
      TObject* r = &NewPoint(ws, 0, 2, -static_cast<float>(i + 1));
      // Short names: a constructed name holds its parents' names.
      Select(ws, {x, q});
      GeradeDurch2Punkte(ws);
      TObject* g = Named(ws.tree().Selected()->Object, "g" + std::to_string(i));
      Select(ws, {x, r});
      GeradeDurch2Punkte(ws);
      TObject* h = Named(ws.tree().Selected()->Object, "h" + std::to_string(i));
      Select(ws, {g, h});
      Objekteschneiden(ws);
      x = Named(ws.tree().Selected()->Object, "X" + std::to_string(i + 1));
    }
    last = AsPoint(x);
  }
};

void BM_ParameterChangedChain(benchmark::State& state) {
  static std::map<int, std::unique_ptr<Chain>> chains;
  auto& chain = chains[static_cast<int>(state.range(0))];
  if (!chain) chain = std::make_unique<Chain>(static_cast<int>(state.range(0)));
  float value = 0;
  for (auto _ : state) {
    value = value == 0 ? 0.5f : 0;
    SetVariable("a", chain->ws.vars(), value);
    ParameterChanged(chain->ws, "a");
  }
  if (!chain->last || chain->last->Coords.x != value) state.SkipWithError("the chain's last point did not follow");
  state.counters["objects"] = static_cast<double>(chain->ws.document().AllObjects().size());
}
// Links: 26 as measured against the walk that followed every path (47 s at
// 26 links), 100 to show the growth.
BENCHMARK(BM_ParameterChangedChain)->Arg(26)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace geomira

int main(int argc, char** argv) {
  using namespace geomira;
  if (argc > 2 && std::strcmp(argv[1], "--once") == 0) {
    const std::string what = argv[2];
    if (what == "scene") {
      // Steps back and forth: a count of 1 and of 3 tell a first step
      // (expressions met for the first time) from the ones after it.
      auto& scene = TheScene();
      const int steps = argc > 3 ? std::atoi(argv[3]) : 1;
      for (int i = 0; i < steps; ++i) {
        SetVariable("a", scene.ws.vars(), i % 2 == 0 ? 0.5f : 0);
        ParameterChanged(scene.ws, "a");
      }
    } else if (what == "locus") {
      auto& scene = TheScene();
      CreateLocus(scene.ws, "OL1", {1, 0, 0, 1}, *scene.traced, "a", 1, -1, 100, false);
    } else if (what == "chain" && argc > 3) {
      Chain chain(std::atoi(argv[3]));
      SetVariable("a", chain.ws.vars(), 0.5f);
      ParameterChanged(chain.ws, "a");
      return chain.last && chain.last->Coords.x == 0.5f ? 0 : 1;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
