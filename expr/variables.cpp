#include "expr/variables.h"

namespace geomira {

int FindVariable(const std::string& name, const TVarsArray& table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].Name == name) return static_cast<int>(i);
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
  if (Frontend* frontend = table.Port()) frontend->ParameterCreated(letter, 1.0f);
}

}  // namespace geomira
