// Creation, lookup and resizing in a document of school-scene size and above.
#include <benchmark/benchmark.h>

#include "analysis/descriptions.h"
#include "model/realise.h"

namespace geomira {
namespace {

// Each round adds three objects (a point, a line and a plane) and puts i into one coordinate of
// each, so a count of 1000 yields 3000 objects whose values differ from round to round.
void Fill(Workspace& ws, int count) {
  for (int i = 0; i < count; ++i) {
    NewPoint(ws, float(i), 1, 2);
    NewLine(ws, 0, float(i), 0, 1, 1, 0);
    NewPlane(ws, 1, 2, float(i + 1), -3);
  }
}

void BM_CreatePointWithDescription(benchmark::State& state) {
  // With a PropertyDescriber every creation also pays for the new object's description; the lookup
  // benchmarks below pass an empty describer instead.
  Workspace ws{nullptr, PropertyDescriber()};
  // Nothing is removed, so the document grows with every iteration and later iterations create
  // into a larger document.
  for (auto _ : state) benchmark::DoNotOptimize(&NewPoint(ws, 0.5f, 1.0f / 3, 2));
}
BENCHMARK(BM_CreatePointWithDescription);

void BM_CreatePlaneWithDescription(benchmark::State& state) {
  Workspace ws{nullptr, PropertyDescriber()};
  for (auto _ : state) benchmark::DoNotOptimize(&NewPlane(ws, 1, 2, 3, -4));
}
BENCHMARK(BM_CreatePlaneWithDescription);

void BM_FindObjectMiss(benchmark::State& state) {
  Workspace ws{nullptr, {}};
  Fill(ws, static_cast<int>(state.range(0)));
  // Times the lookup of "nobody" against 30, 300 or 3000 objects, three per Fill round.
  for (auto _ : state) benchmark::DoNotOptimize(FindObject("nobody", ws.document()));
}
BENCHMARK(BM_FindObjectMiss)->Arg(10)->Arg(100)->Arg(1000);

void BM_FindTreeNodeLast(benchmark::State& state) {
  Workspace ws{nullptr, {}};
  Fill(ws, static_cast<int>(state.range(0)));
  // The last node's text is read before timing, so every iteration searches for the entry at the
  // end of the tree.
  std::string last = ws.tree().NodeAt(ws.tree().Count() - 1)->Text;
  for (auto _ : state) benchmark::DoNotOptimize(FindTreeNode(last, ws.tree()));
}
BENCHMARK(BM_FindTreeNodeLast)->Arg(10)->Arg(100)->Arg(1000);

void BM_CompensateSizes(benchmark::State& state) {
  Workspace ws{nullptr, {}};
  Fill(ws, static_cast<int>(state.range(0)));
  // The scene does not change between iterations, so each call redoes the same work with factor 2.
  for (auto _ : state) CompensateSizes(ws, 2);
}
BENCHMARK(BM_CompensateSizes)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace geomira

BENCHMARK_MAIN();
