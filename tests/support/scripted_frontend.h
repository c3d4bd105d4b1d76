/*
 * Stands in for the user interface in tests. Messages and questions are kept in order for later
 * checks, and each question takes its answer from the front of the answers queue, or Yes once the
 * queue is empty.
 */
#pragma once
// A frontend for tests: records every message and question and answers the
// questions from a queue (Yes when the queue is empty).
#include <deque>
#include <string>
#include <vector>

#include "base/frontend.h"

namespace geomira::testing {

class ScriptedFrontend : public Frontend {
 public:
  struct Message {
    MessageKind kind;
    std::string caption, text;
  };
  struct Question {
    std::string text;
    bool withCancel;
    // The answer actually returned, so a test can tell a queued answer from the Yes default.
    Answer answer;
  };

  std::deque<Answer> answers;
  std::vector<Message> messages;
  std::vector<Question> questions;
  std::vector<std::string> createdParameters;
  // Counts ClearHighlights calls; nothing else about them is recorded.
  int highlightClears = 0;

  void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override {
    messages.push_back({kind, caption, text});
  }
  Answer Ask(const std::string&, const std::string& text, bool withCancel) override {
    Answer answer = Answer::Yes;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    questions.push_back({text, withCancel, answer});
    return answer;
  }
  void ParameterCreated(const std::string& name, float) override { createdParameters.push_back(name); }
  void ClearHighlights() override { ++highlightClears; }

  std::vector<std::string> QuestionTexts() const {
    std::vector<std::string> texts;
    for (const Question& q : questions) texts.push_back(q.text);
    return texts;
  }
};

}  // namespace geomira::testing
