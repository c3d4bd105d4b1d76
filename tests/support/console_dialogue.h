/*
 * Runs a Console in-process with seeded dice, capturing its standard and error output in two
 * string streams that every call of Run appends to. Each reader re-splits the whole captured
 * output on each call and then filters it. Dialogue keeps "message: " and "question: " lines with
 * their prefix, and Jsons parses each line that starts with '{'.
 */
#pragma once
// One console run over a list of command lines, with its output split into
// lines, the dialogue (messages and questions) and the JSON lines.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"

namespace geomira::testing {

class ConsoleSession {
 public:
  using Lines = std::vector<std::string>;

  explicit ConsoleSession(std::uint32_t seed = 7) { console.ws().Seed(seed); }
  explicit ConsoleSession(const Lines& commands, std::uint32_t seed = 7) : ConsoleSession(seed) { Run(commands); }

  int Run(const Lines& commands) { return status = console.Run(commands); }

  static Lines Split(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  Lines Out() const { return Split(out.str()); }
  Lines Err() const { return Split(err.str()); }
  Lines Dialogue() const {
    Lines lines;
    for (const std::string& line : Out())
      if (line.rfind("message: ", 0) == 0 || line.rfind("question: ", 0) == 0) lines.push_back(line);
    return lines;
  }
  std::vector<nlohmann::json> Jsons() const {
    std::vector<nlohmann::json> all;
    for (const std::string& line : Out())
      if (!line.empty() && line[0] == '{') all.push_back(nlohmann::json::parse(line));
    return all;
  }
  nlohmann::json LastJson() const {
    std::vector<nlohmann::json> all = Jsons();
    return all.empty() ? nlohmann::json() : all.back();
  }

  std::ostringstream out, err;
  // Declared after out and err, so both streams exist before the console is built on them.
  console::Console console{out, err};
  int status = -1;
};

}  // namespace geomira::testing
