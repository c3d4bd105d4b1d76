// Loading a construction script of 5,000 records of mixed kinds (creations,
// constructions, intersections, point-pair macros, edits, renames and
// deletions) and replaying it with RedoAll; then undoing all of it.
//
//   history_bench            Google Benchmark timings
//   history_bench --once     one load and replay, for callgrind
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/descriptions.h"
#include "history/execute.h"
#include "io/script_file.h"
#include "io/text_file.h"

namespace geomira {
namespace {

// Colour fields in the script's number format, with comma decimals and four parts separated by
// semicolons.
const std::string kRed = "1,000000000;0,000000000;0,000000000;1,000000000";
const std::string kGreen = "0,000000000;1,000000000;0,000000000;0,800000000";

std::string Point(const std::string& kind, const std::string& name, const std::string& x1, const std::string& x2,
                  const std::string& x3, const std::string& mode = "", const std::string& parents = "") {
  // Builds a pipe-separated point record. The parents field and its trailing bar are appended only
  // when parents is non-empty.
  std::string text = kind + "|Punkt|-1|1|" + name + "|" + x1 + "|" + x2 + "|" + x3 + "|" + kRed + "|" + mode + "|";
  return parents.empty() ? text : text + parents + "|";
}

// Twenty records per round; every name carries the round number.
std::vector<std::string> ScriptOf(int records) {
  std::vector<std::string> lines;
  // Each pass adds twenty records and passes repeat until at least `records` exist. Round numbers
  // make every name unique, and x cycles through 0 to 6.
  for (int i = 0; static_cast<int>(lines.size()) < records; ++i) {
    const std::string n = std::to_string(i);
    const std::string x = std::to_string(i % 7);
    const std::string A = "A" + n, B = "B" + n, C = "C" + n;
    lines.push_back(Point("Create", A, x, "1", "2"));
    lines.push_back(Point("Create", B, "-1", x, "0"));
    lines.push_back(Point("Create", C, "0", "a", x + "+1"));
    lines.push_back("Create|Strecke|-1|4|s" + n + "|" + x + "|1|2|-1|" + x + "|0|" + kRed + "|Sdurch2P|" + A + "#" +
                    B + "|");
    lines.push_back("Create|Gerade|-1|5|g" + n + "|" + x + "|1|2|-1|1|-2|" + kRed + "|Gdurch2P|" + A + "#" + B + "|");
    lines.push_back("Create|Ebene|-1|6|E" + n + "|1|1|1|-3|" + kGreen + "|Edurch3P|" + A + "#" + B + "#" + C + "|");
    lines.push_back("Create|Kugel|-1|7|K" + n + "|" + x + "|1|2|3|" + kGreen + "||");
    lines.push_back("Create|Kreis|-1|8|k" + n + "|0|0|" + x + "|0|0|1|2|" + kGreen + "||");
    // The intersection point of g and E made here is deleted again at the end of the round.
    lines.push_back(Point("Create", "S" + n, "0", "0", "0", "Schnitt", "g" + n + "#E" + n + "#"));
    lines.push_back("ChangeObject|Punkt|-1|1|" + A + "|" + x + "|1|2|" + x + "|2|a|" + kRed + "|" + kRed + "|");
    // B is renamed to Q here; the later records of the round name only A, C, E, F, g, K and t.
    lines.push_back("ChangeName||100||" + B + "|Q" + n);
    lines.push_back("Create|Ebene|-1|9|F" + n + "|0|0|1|-" + x + "|" + kGreen + "||");
    lines.push_back("Create|Gerade|-1|10|h" + n + "|0|0|0|1|0|0|" + kRed + "|Normale|" + C + "#E" + n + "|");
    // The point pair of the sphere and the line: hidden segment, its two ends.
    lines.push_back("Create Macro Begin|Strecke|0|11|t" + n + "|0|0|0|1|0|0|" + kRed + "|Schnitt|K" + n + "#g" + n +
                    "|");
    lines.push_back(Point("Create", "U" + n, "0", "0", "0", "Anfangspunkt", "t" + n + "##"));
    lines.push_back(Point("Create Macro End", "V" + n, "1", "0", "0", "Endpunkt", "t" + n + "##"));
    lines.push_back("ChangeObject|Kugel|-1|7|K" + n + "|" + x + "|1|2|3|" + x + "|1|2|2|" + kGreen + "|" + kGreen +
                    "|");
    lines.push_back("Create|Gerade|-1|12|p" + n + "|1|1|1|0|1|a|" + kRed + "|Spurgerade|F" + n + "|");
    lines.push_back(Point("Delete", "S" + n, "0", "0", "0"));
    lines.push_back(Point("Create", "D" + n, "sqrt(2)", "1/3", "2*a"));
  }
  // Drops the surplus of the last round. Example: records 30 gives two rounds of 40 lines, cut
  // after the second round's tenth record (the ChangeObject of A1). For 5000 the 250 rounds fit
  // exactly.
  lines.resize(static_cast<std::size_t>(records));
  return lines;
}

std::string ScriptFile(int records) {
  // The file is written on the first call only. Later calls return the same path, whatever count
  // they pass.
  static std::string file;
  if (file.empty()) {
    file = (std::filesystem::temp_directory_path() / "geomira_history_bench.gms").string();
    WriteTextLines(file, ScriptOf(records));
  }
  return file;
}

void BM_LoadScriptAndRedoAll(benchmark::State& state) {
  const std::string file = ScriptFile(5000);
  for (auto _ : state) {
    // A fresh workspace each iteration, so every pass loads and replays the full script from
    // empty.
    Workspace ws{nullptr, PropertyDescriber()};
    LoadScript(ws, file);
    benchmark::DoNotOptimize(ws.actions().Cursor);
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_LoadScriptAndRedoAll)->Unit(benchmark::kMillisecond);

void BM_UndoAllAfterLoad(benchmark::State& state) {
  const std::string file = ScriptFile(5000);
  for (auto _ : state) {
    // The load is untimed, so only UndoAll is measured.
    state.PauseTiming();
    Workspace ws{nullptr, PropertyDescriber()};
    LoadScript(ws, file);
    state.ResumeTiming();
    UndoAll(ws);
    benchmark::DoNotOptimize(ws.actions().Cursor);
  }
}
BENCHMARK(BM_UndoAllAfterLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace geomira

int main(int argc, char** argv) {
  // The --once mode loads and replays once, with no benchmark harness. It exits 0 only if the
  // history cursor ends at 5000, and 1 otherwise.
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) {
    geomira::Workspace ws{nullptr, geomira::PropertyDescriber()};
    geomira::LoadScript(ws, geomira::ScriptFile(5000));
    return ws.actions().Cursor == 5000 ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  // Any argument Google Benchmark does not recognise ends the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
