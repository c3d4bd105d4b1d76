// libFuzzer target: the compiled route against the text route. The first
// three bytes pick the values of a, b and A, the rest is the text. Both
// routes must give the same single value (bit for bit, any NaN alike), the
// same error with the same message, and create the same parameters in the
// same order; the table is evaluated twice, so cached programs run with
// values they were not compiled with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/frontend.h"
#include "expr/compiled.h"
#include "expr/evaluate.h"
#include "expr/variables.h"

namespace {

const float kValues[] = {1.0f,     -1.0f,   0.0f,     -0.0f,      0.1f,     -0.2f,        2.5f,
                         -2.5f,    3.0f,    0.5f,     1e-5f,      -3e20f,   1.0f / 3,     123456.789f,
                         30.0f,    90.0f,   7.0f,     1e-38f,     1e-45f,   3.4028235e38f, -16777217.0f,
                         0.7f,     1e15f,   999999.9f, 1.17549435e-38f, 45.0f, -180.0f,   2.0f,
                         0.001f,   1e10f,   -0.3f,   std::numeric_limits<float>::infinity()};
constexpr std::size_t kCount = sizeof kValues / sizeof kValues[0];

class Recorder : public geomira::SilentFrontend {
 public:
  void ParameterCreated(const std::string& name, float value) override {
    created += name + "=" + std::to_string(value) + ";";
  }
  std::string created;
};

std::string Result(float v) {
  if (std::isnan(v)) return "nan";
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return std::to_string(bits);
}

template <typename Evaluate>
std::string Outcome(Evaluate evaluate, const std::string& text, const geomira::TVarsArray& start) {
  Recorder recorder;
  geomira::Frontend* port = &recorder;
  geomira::TVarsArray table{&port};
  table = start;
  std::string out;
  try {
    out = Result(evaluate(text, table));
  } catch (const geomira::InvalidArgumentError& e) {
    out = std::string("I:") + e.what();
  } catch (const geomira::ConversionError& e) {
    out = std::string("C:") + e.what();
  }
  out += "|" + recorder.created + "|";
  for (const auto& v : table) out += v.Name + "=" + Result(v.Value) + ";";
  return out;
}

void PrintStats() {
  const auto& s = geomira::CompiledStats();
  std::fprintf(stderr,
               "compiled texts: %llu, evaluations: %llu, of them on the text route: %llu; texts kept on the "
               "text route: malformed %llu, symbolic %llu, limits %llu, marker %llu; roundings written out: %llu\n",
               static_cast<unsigned long long>(s.compiled), static_cast<unsigned long long>(s.evaluations),
               static_cast<unsigned long long>(s.textRouteEvaluations),
               static_cast<unsigned long long>(s.textRouteTexts[0]),
               static_cast<unsigned long long>(s.textRouteTexts[1]),
               static_cast<unsigned long long>(s.textRouteTexts[2]),
               static_cast<unsigned long long>(s.textRouteTexts[3]),
               static_cast<unsigned long long>(s.slowRoundings));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(PrintStats);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
  for (int round = 0; round < 2; ++round) {
    geomira::TVarsArray table;
    geomira::SetVariable("a", table, kValues[(data[0] + round * 7) % kCount]);
    geomira::SetVariable("b", table, kValues[(data[1] + round * 3) % kCount]);
    if (data[2] & 1) geomira::SetVariable("A", table, kValues[(data[2] >> 1) % kCount]);
    const std::string compiled = Outcome(geomira::EvaluateExpression, text, table);
    const std::string reference = Outcome(geomira::EvaluateExpressionText, text, table);
    if (compiled != reference) {
      std::fprintf(stderr, "text «%s»\ncompiled:  %s\ntext route: %s\n", text.c_str(), compiled.c_str(),
                   reference.c_str());
      std::abort();
    }
  }
  return 0;
}
