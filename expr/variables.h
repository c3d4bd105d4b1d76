#pragma once
// The parameter table: named one-letter parameters moved by the slider windows.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/frontend.h"

namespace geomira {

struct TVariable {
  TVariable() = default;
  TVariable(std::string name, float value) : Name(std::move(name)), Value(value) {}

  std::string Name;  // exactly one letter, case-sensitive
  float Value = 0;
  // The minimum, maximum and step of its slider window as the user typed
  // them (empty: the window's own); scene files keep them.
  std::string Minimum, Maximum, Step;
};

// The one parameter table of a running program, in creation order.
class TVarsArray : public std::vector<TVariable> {
 public:
  TVarsArray() = default;
  // Parameters created on first use are told to the front end that `*port`
  // names at that moment. The workspace passes the place where it keeps its
  // one frontend, so the table never holds a front end of its own.
  explicit TVarsArray(Frontend* const* port) : port_(port) {}
  // A copy takes the entries, not the port: a copy made to evaluate on the
  // side tells nobody, and a table assigned to keeps its own.
  TVarsArray(const TVarsArray& other) : std::vector<TVariable>(other), Changes(other.Changes) {}
  TVarsArray& operator=(const TVarsArray& other) {
    std::vector<TVariable>::operator=(other);
    Changes = other.Changes;
    ForgetPositions();
    return *this;
  }
  // Emptying also forgets the positions of the names.
  void clear() {
    std::vector<TVariable>::clear();
    ForgetPositions();
  }
  Frontend* Port() const { return port_ ? *port_ : nullptr; }

  // Grows with every SetVariable and every parameter created on first use.
  std::uint64_t Changes = 0;
  // Grows with every recomputation after a parameter change, which also runs
  // when the value stayed the same (and then still moves objects into their
  // recomputed form); the last parameter it ran for.
  std::uint64_t Recomputations = 0;
  std::string LastRecomputed;

 private:
  friend int FindVariable(const std::string& name, const TVarsArray& table);
  void ForgetPositions() const {
    positions_.clear();
    positioned_ = 0;
  }

  Frontend* const* port_ = nullptr;
  // Name -> position of its first entry, for the first positioned_ entries;
  // entries appended since are taken in when a name is looked up. A table
  // that shrank or whose entry no longer bears the name is read anew.
  mutable std::unordered_map<std::string, std::size_t> positions_;
  mutable std::size_t positioned_ = 0;
};

// Index of the first entry named exactly `name`, or -1. Hashed: a table of
// many parameters costs no more per lookup than one of a few.
int FindVariable(const std::string& name, const TVarsArray& table);
// Overwrites the value, or appends a new entry.
void SetVariable(const std::string& name, TVarsArray& table, float value);
// Appends `letter` with value 1 and tells the frontend, unless it exists.
void EnsureVariable(const std::string& letter, TVarsArray& table);

}  // namespace geomira
