/*
 * Looks up, sets and creates parameters while keeping the table's cached name-to-position map
 * current; the map is extended lazily and rebuilt when stale. Each set or creation bumps Changes.
 */
#include "expr/variables.h"

namespace geomira {

int FindVariable(const std::string& name, const TVarsArray& table) {
  // At most two passes: the second runs only after a cached position pointed at an entry no longer
  // bearing the name, so it rescans from scratch.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (table.positioned_ > table.size()) table.ForgetPositions();
    for (; table.positioned_ < table.size(); ++table.positioned_)
      table.positions_.try_emplace(table[table.positioned_].Name, table.positioned_);
    auto hit = table.positions_.find(name);
    if (hit == table.positions_.end()) return -1;
    if (hit->second < table.size() && table[hit->second].Name == name) return static_cast<int>(hit->second);
    // Entries were replaced behind the table's back: read it anew.
    table.ForgetPositions();
  }
  return -1;
}

void SetVariable(const std::string& name, TVarsArray& table, float value) {
  int i = FindVariable(name, table);
  if (i >= 0) {
    table[static_cast<std::size_t>(i)].Value = value;
  } else {
    table.push_back({name, value});
  }
  ++table.Changes;
}

void EnsureVariable(const std::string& letter, TVarsArray& table) {
  if (FindVariable(letter, table) >= 0) return;
  table.push_back({letter, 1.0f});
  ++table.Changes;
  // The front end is told only after the entry exists.
  if (Frontend* frontend = table.Port()) frontend->ParameterCreated(letter, 1.0f);
}

}  // namespace geomira
