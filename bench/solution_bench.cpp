// One worked solution per pair kind, as the live pane recomputes it on every
// slider step. Objects with roots and fractions in their texts.
#include <benchmark/benchmark.h>

#include <sstream>

#include "console/console.h"
#include "model/document.h"
#include "solution/explain.h"

namespace geomira {
namespace {

struct Case {
  const char* name;
  solution::Question question;
  const char* a;
  const char* b;
};

const Case kCases[] = {
    {"intersect line-plane", solution::Question::Intersect, "g", "E"},
    {"intersect plane-plane", solution::Question::Intersect, "E", "F"},
    {"intersect line-line", solution::Question::Intersect, "g", "h"},
    {"intersect sphere-plane", solution::Question::Intersect, "K", "E"},
    {"intersect sphere-line", solution::Question::Intersect, "K", "g"},
    {"intersect sphere-sphere", solution::Question::Intersect, "K", "L"},
    {"distance point-point", solution::Question::Distance, "P", "Q"},
    {"distance point-line", solution::Question::Distance, "P", "g"},
    {"distance point-plane", solution::Question::Distance, "P", "E"},
    {"distance line-line", solution::Question::Distance, "g", "h"},
    {"distance line-plane", solution::Question::Distance, "g", "F"},
    {"distance plane-plane", solution::Question::Distance, "E", "G"},
    {"distance point-sphere", solution::Question::Distance, "P", "K"},
    {"distance line-sphere", solution::Question::Distance, "g", "K"},
    {"distance plane-sphere", solution::Question::Distance, "E", "K"},
    {"distance sphere-sphere", solution::Question::Distance, "K", "L"},
    {"angle line-line", solution::Question::Angle, "g", "h"},
    {"angle line-plane", solution::Question::Angle, "g", "E"},
    {"angle plane-plane", solution::Question::Angle, "E", "F"},
    {"forms plane", solution::Question::Forms, "E", nullptr},
    {"forms line", solution::Question::Forms, "g", nullptr},
    {"forms sphere", solution::Question::Forms, "K", nullptr},
    {"forms circle", solution::Question::Forms, "C", nullptr},
};

void BM_Explain(benchmark::State& state) {
  std::ostringstream out, err;
  console::Console c(out, err);
  c.Run(std::vector<std::string>{"point P 1 sqrt(2) 1/3", "point Q -2 1/2 sqrt(3)", "line g 1 2 3 1 1/2 sqrt(2)",
                                 "line h -1 0 2 2 -1 1/2", "plane E 2 1 sqrt(5) -6", "plane F 1 -1 0 2",
                                 "plane G 4 2 2*sqrt(5) 3", "sphere K 1 2 3 3", "sphere L 2 sqrt(2) 4 5/2",
                                 "circle C 1 2 3 5/66 -4/66 5/66 2"});
  const Case& k = kCases[state.range(0)];
  const TObject* a = FindObject(k.a, c.ws().document());
  const TObject* b = k.b ? FindObject(k.b, c.ws().document()) : nullptr;
  for (auto _ : state) {
    solution::Worked w = solution::Explain(c.ws(), k.question, a, b);
    benchmark::DoNotOptimize(w);
  }
  state.SetLabel(k.name);
}
BENCHMARK(BM_Explain)->DenseRange(0, sizeof kCases / sizeof kCases[0] - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace geomira
