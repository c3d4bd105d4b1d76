// libFuzzer target: any text goes through the simplifier and the evaluator.
// The simplifier never throws; evaluation throws only its two German errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "expr/evaluate.h"
#include "expr/simplifier.h"
#include "expr/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string simplified = geomira::SimplifyExpression(text);
  // Simplifying is a pure function of the text.
  if (geomira::SimplifyExpression(text) != simplified) std::abort();

  geomira::TVarsArray table;
  geomira::SetVariable("a", table, 2.5f);
  geomira::SetVariable("b", table, -0.1f);
  geomira::SetVariable("A", table, 3.0f);
  try {
    geomira::EvaluateExpression(text, table);
  } catch (const geomira::InvalidArgumentError&) {
  } catch (const geomira::ConversionError&) {
  }
  // The stored simplified text must be readable again without surprises.
  try {
    geomira::EvaluateExpression(simplified, table);
  } catch (const geomira::InvalidArgumentError&) {
  } catch (const geomira::ConversionError&) {
  }
  return 0;
}
