// One worked solution per pair kind, as the live pane recomputes it on every
// slider step. Objects with roots and fractions in their texts.
#include <benchmark/benchmark.h>

#include <sstream>

#include "console/console.h"
#include "model/document.h"
#include "solution/explain.h"

namespace geomira {
namespace {

// One case is a report label, the kind of question, and the names of the objects it concerns; b is
// null for questions about a single object.
struct Case {
  const char* name;
  solution::Question question;
  const char* a;
  const char* b;
};

// DenseRange indexes this table, so adding a row adds a benchmark. Every name here must match an
// object that BM_Explain's console script creates, D included, which only exists after that
// script's last command.
const Case kCases[] = {
    {"intersect line-plane", solution::Question::Intersect, "g", "E"},
    {"intersect plane-plane", solution::Question::Intersect, "E", "F"},
    {"intersect line-line", solution::Question::Intersect, "g", "h"},
    {"intersect sphere-plane", solution::Question::Intersect, "K", "E"},
    {"intersect sphere-line", solution::Question::Intersect, "K", "g"},
    {"intersect sphere-sphere", solution::Question::Intersect, "K", "L"},
    {"intersect sphere-segment", solution::Question::Intersect, "K", "s"},
    {"intersect circle-plane", solution::Question::Intersect, "C", "F"},
    {"intersect circle-line", solution::Question::Intersect, "C", "k"},
    {"intersect point-line", solution::Question::Intersect, "P", "g"},
    {"intersect point-segment", solution::Question::Intersect, "P", "s"},
    {"intersect point-plane", solution::Question::Intersect, "P", "E"},
    {"intersect point-circle", solution::Question::Intersect, "P", "C"},
    {"intersect point-sphere", solution::Question::Intersect, "P", "K"},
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
    {"distance point-segment", solution::Question::Distance, "P", "s"},
    {"distance point-circle", solution::Question::Distance, "P", "C"},
    {"distance segment-segment", solution::Question::Distance, "s", "t"},
    {"distance segment-line", solution::Question::Distance, "s", "g"},
    {"distance segment-plane", solution::Question::Distance, "s", "E"},
    {"distance segment-sphere", solution::Question::Distance, "s", "K"},
    {"angle line-line", solution::Question::Angle, "g", "h"},
    {"angle line-plane", solution::Question::Angle, "g", "E"},
    {"angle plane-plane", solution::Question::Angle, "E", "F"},
    {"forms plane", solution::Question::Forms, "E", nullptr},
    {"forms line", solution::Question::Forms, "g", nullptr},
    {"forms sphere", solution::Question::Forms, "K", nullptr},
    {"forms circle", solution::Question::Forms, "C", nullptr},
    {"forms plane through three points", solution::Question::Forms, "D", nullptr},
};

// The console writes into these string streams, so nothing reaches the terminal during the run.
void BM_Explain(benchmark::State& state) {
  std::ostringstream out, err;
  console::Console c(out, err);
  // The script builds the scene with roots and fractions in the coordinates so that the worked
  // texts must carry them. Its last three commands select P, Q and R, run plane-3p and then rename
  // to D, the name the table's last case asks for.
  c.Run(std::vector<std::string>{"point P 1 sqrt(2) 1/3", "point Q -2 1/2 sqrt(3)", "line g 1 2 3 1 1/2 sqrt(2)",
                                 "line h -1 0 2 2 -1 1/2", "plane E 2 1 sqrt(5) -6", "plane F 1 -1 0 2",
                                 "plane G 4 2 2*sqrt(5) 3", "sphere K 1 2 3 3", "sphere L 2 sqrt(2) 4 5/2",
                                 "circle C 1 2 3 5/66 -4/66 5/66 2", "segment s 0 1/2 sqrt(3) 4 -1 2",
                                 "segment t -1 2 0 3 sqrt(2) 1", "line k 1 2 3 2 -1 1", "point R 2 -1 sqrt(2)",
                                 "select P Q R", "plane-3p", "rename D"});
  // The index runs from 0 to the table's last row, so it always stays inside kCases. Both objects
  // are looked up once, before timing, so the lookups are not part of the measured cost.
  const Case& k = kCases[state.range(0)];
  const TObject* a = FindObject(k.a, c.ws().document());
  const TObject* b = k.b ? FindObject(k.b, c.ws().document()) : nullptr;
  for (auto _ : state) {
    // Each iteration builds a complete Worked result from scratch, as the pane does on every
    // slider step. DoNotOptimize keeps that work from being dropped.
    solution::Worked w = solution::Explain(c.ws(), k.question, a, b);
    benchmark::DoNotOptimize(w);
  }
  // The label puts the case's name beside its numeric index in the report.
  state.SetLabel(k.name);
}
// Repeated, so each kind reports its median.
BENCHMARK(BM_Explain)
    ->DenseRange(0, sizeof kCases / sizeof kCases[0] - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace geomira
