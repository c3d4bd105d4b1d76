#pragma once
// The parameter table: named one-letter parameters moved by the slider windows.
#include <cstdint>
#include <string>
#include <vector>

#include "base/frontend.h"

namespace geomira {

struct TVariable {
  std::string Name;  // exactly one letter, case-sensitive
  float Value = 0;
};

// The one parameter table of a running program, in creation order. The
// frontend, when set, is told about parameters created on first use.
class TVarsArray : public std::vector<TVariable> {
 public:
  Frontend* frontend = nullptr;
  // Grows with every SetVariable and every parameter created on first use.
  std::uint64_t Changes = 0;
  // Grows with every recomputation after a parameter change, which also runs
  // when the value stayed the same (and then still moves objects into their
  // recomputed form); the last parameter it ran for.
  std::uint64_t Recomputations = 0;
  std::string LastRecomputed;
};

// Index of the first entry named exactly `name`, or -1.
int FindVariable(const std::string& name, const TVarsArray& table);
// Overwrites the value, or appends a new entry.
void SetVariable(const std::string& name, TVarsArray& table, float value);
// Appends `letter` with value 1 and tells the frontend, unless it exists.
void EnsureVariable(const std::string& letter, TVarsArray& table);

}  // namespace geomira
