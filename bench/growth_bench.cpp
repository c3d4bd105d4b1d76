// Costs that must not grow with the document: objects made one by one as
// the point window makes them (proposed name and colour, "Zeichnen"), all of
// them undone, a chain of points (each the child of the one before) deleted
// from its first link, and a script saved after such a chain was opened as
// a scene; plus parameter lookup in a table of many parameters.
//
//   growth_bench --benchmark_filter=/10000      the sizes the old code managed
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "construct/creation.h"
#include "construct/deletion.h"
#include "history/execute.h"
#include "io/scene_file.h"
#include "io/script_file.h"
#include "model/document.h"
#include "model/realise.h"

namespace geomira {
namespace {

void CreatePoints(Workspace& ws, int count) {
  for (int i = 0; i < count; ++i) {
    CreationInput input;
    input.kind = ObjectKind::Point;
    input.colour = ProposeColour(ws);
    input.name = ProposeName(ObjectKind::Point, ws.document());
    input.fields = {std::to_string(i % 97), "1", "2"};
    CreateObject(ws, input);
  }
}

// Each point the child of the one before.
void Chain(Workspace& ws, int links) {
  TObject* previous = nullptr;
  for (int i = 0; i < links; ++i) {
    TPunkt& point = NewPoint(ws, static_cast<float>(i % 97), 0, 0);
    const std::string name = "K" + std::to_string(i);
    ws.document().SetName(point, name);
    ws.tree().SetText(ws.tree().NodeOf(&point), name);
    if (previous) {
      point.Parents = {previous->Name};
      AddChild(previous, name);
    }
    previous = &point;
  }
}

void BM_CreatePointsOneByOne(benchmark::State& state) {
  for (auto _ : state) {
    auto ws = std::make_unique<Workspace>(nullptr, nullptr);
    CreatePoints(*ws, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(ws->actions().Count());
    state.PauseTiming();
    ws.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UndoAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Workspace ws{nullptr, {}};
    CreatePoints(ws, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    UndoAll(ws);
    benchmark::DoNotOptimize(ws.actions().Cursor);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DeleteChain(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Workspace ws{nullptr, {}};
    Chain(ws, static_cast<int>(state.range(0)));
    TreeNode* first = ws.tree().NodeOf(FindObject("K0", ws.document()));
    state.ResumeTiming();
    DeleteObject(ws, first, /*record=*/true, /*withDependants=*/true);
    benchmark::DoNotOptimize(ws.actions().Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveScriptOfChain(benchmark::State& state) {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("geomira_growth_bench_" + std::to_string(getpid()) + ".gmd"))
                               .string();
  {
    Workspace maker{nullptr, {}};
    Chain(maker, static_cast<int>(state.range(0)));
    SaveScene(maker, file);
  }
  Workspace ws{nullptr, {}};
  LoadScene(ws, file);
  std::filesystem::remove(file);
  for (auto _ : state) benchmark::DoNotOptimize(ScriptFileLines(ws).size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FindVariable(benchmark::State& state) {
  TVarsArray table;
  for (int i = 0; i < state.range(0); ++i) table.push_back({"p" + std::to_string(i), 1.0f});
  const std::string last = "p" + std::to_string(state.range(0) - 1);
  FindVariable(last, table);  // a table loaded from a file is looked up many times
  for (auto _ : state) benchmark::DoNotOptimize(FindVariable(last, table));
}

BENCHMARK(BM_CreatePointsOneByOne)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UndoAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeleteChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveScriptOfChain)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FindVariable)->Arg(100)->Arg(200000);

}  // namespace
}  // namespace geomira

BENCHMARK_MAIN();
