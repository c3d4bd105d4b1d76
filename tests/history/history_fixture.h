#pragma once
// A workspace with descriptions and a frontend that records every message,
// plus the record texts the history tests are written in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/descriptions.h"
#include "base/frontend.h"
#include "history/execute.h"
#include "history/replay.h"
#include "model/document.h"
#include "model/workspace.h"

namespace geomira::testing {

class RecordingFrontend : public Frontend {
 public:
  struct Shown {
    MessageKind kind;
    std::string text;
  };
  void ShowMessage(MessageKind kind, const std::string&, const std::string& text) override {
    messages.push_back({kind, text});
  }
  Answer Ask(const std::string&, const std::string& text, bool) override {
    questions.push_back(text);
    return Answer::Yes;
  }
  // The replay's timer on the test's clock, when a test has one.
  void ReplayTimerChanged(bool on, int) override {
    if (replayTimer) replayTimer->SetEnabled(on);
  }
  std::vector<Shown> messages;
  std::vector<std::string> questions;
  ManualReplayTimer* replayTimer = nullptr;
};

inline constexpr const char* kRed = "1,000000000;0,000000000;0,000000000;1,000000000";
inline constexpr const char* kBlue = "0,000000000;0,000000000;1,000000000;1,000000000";

// "Create|Punkt|-1|0|NAME|X1|X2|X3|COLOUR|MODE|PARENTS|" (the parents field
// only when there are parents, as records write it).
inline std::string PointRecord(const std::string& name, const std::string& x1, const std::string& x2,
                               const std::string& x3, const std::string& kind = "Create",
                               const std::string& mode = "", const std::string& parents = "",
                               const std::string& colour = kRed, const std::string& visible = "-1") {
  std::string text = kind + "|Punkt|" + visible + "|0|" + name + "|" + x1 + "|" + x2 + "|" + x3 + "|" + colour +
                     "|" + mode + "|";
  if (!parents.empty()) text += parents + "|";
  return text;
}

// A segment or line record: two triples.
inline std::string TwoTripleRecord(const std::string& objectKind, const std::string& name, const std::string& a,
                                   const std::string& b, const std::string& kind = "Create",
                                   const std::string& mode = "", const std::string& parents = "",
                                   const std::string& visible = "-1") {
  std::string text = kind + "|" + objectKind + "|" + visible + "|0|" + name + "|" + a + "|" + b + "|" + kRed +
                     "|" + mode + "|";
  if (!parents.empty()) text += parents + "|";
  return text;
}

class HistoryTest : public ::testing::Test {
 protected:
  RecordingFrontend frontend;
  Workspace ws{&frontend, PropertyDescriber()};

  // Appends the lines behind the cursor, as a loaded script would.
  void Load(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) ws.actions().Strings.push_back(line);
  }
  TObject* Find(const std::string& name) const { return FindObject(name, ws.document()); }
  int Cursor() const { return ws.actions().Cursor; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (TObject* object : ws.document().AllObjects()) names.push_back(object->Name);
    return names;
  }
};

}  // namespace geomira::testing
