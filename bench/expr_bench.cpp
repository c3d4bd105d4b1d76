// Cost of the expression engine on typical coordinate texts: the simplifier,
// EvaluateExpression (compiled once per text), the text route it replaces,
// and the same expressions compiled once by muparser. The "Moving" variants
// change the parameters on every call, as a slider does; without it a
// compiled text answers from its last values.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <string>
#include <vector>

#include "expr/evaluate.h"
#include "expr/simplifier.h"
#include "expr/variables.h"

namespace {

struct Case {
  const char* name;
  const char* text;     // as the user types it
  const char* muparser; // the same expression in muparser's syntax
};

// The foot point of the origin on the plane 2x1 - x2 + a*x3 = 9, first
// coordinate, as it is built from the four coefficient texts.
const Case kCases[] = {
    {"number", "3,5", "3.5"},
    {"negative", "-2,25", "-2.25"},
    {"2a+1", "2a+1", "2*a+1"},
    {"sqrt(2)*b", "sqrt(2)*b", "sqrt(2)*b"},
    {"(a+1)^2", "(a+1)^2", "(a+1)^2"},
    {"foot point", "(2)*(9)/((2)^2+(-1)^2+(a)^2)", "2*9/(2^2+(-1)^2+a^2)"},
};

void SetUpTable(geomira::TVarsArray& table) {
  geomira::SetVariable("a", table, 1.5f);
  geomira::SetVariable("b", table, 2.0f);
}

void BM_SimplifyExpression(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  const std::string text = c.text;
  for (auto _ : state) benchmark::DoNotOptimize(geomira::SimplifyExpression(text));
}

void BM_EvaluateExpression(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  geomira::TVarsArray table;
  SetUpTable(table);
  const std::string text = c.text;
  for (auto _ : state) benchmark::DoNotOptimize(geomira::EvaluateExpression(text, table));
}

void BM_EvaluateExpressionText(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  geomira::TVarsArray table;
  SetUpTable(table);
  const std::string text = c.text;
  for (auto _ : state) benchmark::DoNotOptimize(geomira::EvaluateExpressionText(text, table));
}

void BM_EvaluateExpressionMoving(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  geomira::TVarsArray table;
  SetUpTable(table);
  const std::string text = c.text;
  float a = 1.5f;
  for (auto _ : state) {
    a += 0.001f;
    table[0].Value = a;
    table[1].Value = a + 0.5f;
    benchmark::DoNotOptimize(geomira::EvaluateExpression(text, table));
  }
}

void BM_MuparserMoving(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  double a = 1.5, b = 2.0;
  mu::Parser parser;
  parser.DefineVar("a", &a);
  parser.DefineVar("b", &b);
  parser.SetExpr(c.muparser);
  for (auto _ : state) {
    a += 0.001;
    b = a + 0.5;
    benchmark::DoNotOptimize(parser.Eval());
  }
}

void BM_Muparser(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  double a = 1.5, b = 2.0;
  mu::Parser parser;
  parser.DefineVar("a", &a);
  parser.DefineVar("b", &b);
  parser.SetExpr(c.muparser);
  for (auto _ : state) benchmark::DoNotOptimize(parser.Eval());
}

constexpr int kCount = static_cast<int>(sizeof kCases / sizeof kCases[0]);

}  // namespace

BENCHMARK(BM_SimplifyExpression)->DenseRange(0, kCount - 1);
BENCHMARK(BM_EvaluateExpression)->DenseRange(0, kCount - 1);
BENCHMARK(BM_Muparser)->DenseRange(0, kCount - 1);
BENCHMARK(BM_EvaluateExpressionMoving)->DenseRange(0, kCount - 1);
BENCHMARK(BM_MuparserMoving)->DenseRange(0, kCount - 1);
BENCHMARK(BM_EvaluateExpressionText)->DenseRange(0, kCount - 1);

BENCHMARK_MAIN();
