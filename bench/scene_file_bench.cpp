// Scene files and deletion on scenes of growing size.
#include <benchmark/benchmark.h>

#include <string>

#include "base/frontend.h"
#include "construct/deletion.h"
#include "io/scene_file.h"
#include "model/document.h"
#include "model/realise.h"

using namespace geomira;

namespace {

// n points with a parameter each, and a line through every pair of neighbours.
void Build(Workspace& ws, int n) {
  // The parameter must exist before the points' y texts refer to it.
  SetVariable("a", ws.vars(), 2);
  for (int i = 0; i < n; ++i) {
    TPunkt& p = NewPoint(ws, static_cast<float>(i), 1, 0);
    // The texts take the place of the numbers just given: x is the index, y is "a" and z is zero,
    // so all n points hang on the single parameter.
    p.Position = {std::to_string(i), "a", "0"};
  }
  // The lines are wired by hand: name, tree text, parents, creation mode and a child entry on both
  // points. Each line is therefore linked to its two neighbours in both directions, as a
  // constructed line would be.
  auto points = ws.document().ObjectsOf(ObjectKind::Point);
  // The bound i + 1 < n gives n - 1 lines, so nine for n = 10 and none for n = 1.
  for (int i = 0; i + 1 < n; ++i) {
    TGerade& g = NewLine(ws, static_cast<float>(i), 1, 0, 1, 0, 0);
    ws.document().SetName(g, "g" + std::to_string(i + 1));
    // The tree node keeps the text it was created with unless it is set to the new name here.
    ws.tree().SetText(ws.tree().NodeOf(&g), g.Name);
    g.Parents = {points[static_cast<std::size_t>(i)]->Name, points[static_cast<std::size_t>(i + 1)]->Name};
    g.CreationMode = "Gdurch2P";
    AddChild(points[static_cast<std::size_t>(i)], g.Name);
    AddChild(points[static_cast<std::size_t>(i + 1)], g.Name);
  }
}

void BM_SaveScene(benchmark::State& state) {
  SilentFrontend fe;
  Workspace ws(&fe, {});
  Build(ws, static_cast<int>(state.range(0)));
  // Only serialisation to a byte string is timed; no file is written.
  for (auto _ : state) benchmark::DoNotOptimize(SceneBytes(ws));
}
BENCHMARK(BM_SaveScene)->Arg(10)->Arg(100)->Arg(1000);

void BM_LoadScene(benchmark::State& state) {
  SilentFrontend fe;
  Workspace source(&fe, {});
  Build(source, static_cast<int>(state.range(0)));
  // The bytes are produced once, outside timing; each iteration times building a fresh workspace
  // plus loading into it.
  std::string bytes = SceneBytes(source);
  for (auto _ : state) {
    Workspace ws(&fe, {});
    LoadSceneFromBytes(ws, bytes);
    benchmark::DoNotOptimize(ws.document().CountOf(ObjectKind::Point));
  }
  // Reporting iterations times file size lets the output show load throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadScene)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ClearScene(benchmark::State& state) {
  SilentFrontend fe;
  for (auto _ : state) {
    // Building the scene is excluded, so only the clearing of n points and n - 1 lines is
    // measured.
    state.PauseTiming();
    Workspace ws(&fe, {});
    Build(ws, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    ClearScene(ws);
  }
}
BENCHMARK(BM_ClearScene)->Arg(10)->Arg(100)->Arg(1000);

void BM_DeleteAllPoints(benchmark::State& state) {
  SilentFrontend fe;
  for (auto _ : state) {
    state.PauseTiming();
    Workspace ws(&fe, {});
    Build(ws, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    // Every point is parent of one or two lines, so this deletion meets dependants on every object
    // it removes.
    DeleteAllOfGroup(ws, "Punkte");
  }
}
BENCHMARK(BM_DeleteAllPoints)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
