/*
 * Registers explain, which sorts its words into an optional output flag, a question word and one
 * or two object names. It then looks the objects up in the document and prints the worked solution
 * as plain text, a JSON line or LaTeX.
 */
#include <nlohmann/json.hpp>

#include "console/console_commands.h"
#include "console/json_output.h"
#include "model/document.h"
#include "solution/explain.h"
#include "solution/output.h"

namespace geomira::console {

void RegisterExplainCommands(Console& console) {
  console.Register(
      "explain", 2, 4, "explain intersect|distance|angle A B | explain forms A [--json|--latex]",
      [](Console& c, const Arguments& args) {
        Arguments words;
        std::string format;
        // The flag may stand anywhere among the words, so "explain --json angle g h" works; a
        // second flag, even the same one again, is rejected.
        for (const std::string& a : args) {
          if (a == "--json" || a == "--latex") {
            if (!format.empty()) throw CommandError("Nur eine der Angaben --json und --latex ist möglich.");
            format = a;
          } else {
            words.push_back(a);
          }
        }
        using solution::Question;
        static const std::pair<const char*, Question> kinds[] = {{"intersect", Question::Intersect},
                                                                  {"distance", Question::Distance},
                                                                  {"angle", Question::Angle},
                                                                  {"forms", Question::Forms}};
        const Question* question = nullptr;
        // Only the first remaining word is matched against the question words.
        for (const auto& [word, q] : kinds)
          if (!words.empty() && words[0] == word) question = &q;
        if (!question)
          throw CommandError("Nach explain steht intersect, distance, angle oder forms.");
        // The word count includes the question word: forms needs two words and the others three,
        // so "explain forms A B" fails even though the argument count passed.
        std::size_t objects = *question == Question::Forms ? 1 : 2;
        if (words.size() != objects + 1)
          throw CommandError(*question == Question::Forms ? "explain forms braucht genau ein Objekt."
                                                          : "explain " + words[0] + " braucht genau zwei Objekte.");
        // For forms, found[1] stays null when it is passed to Explain.
        const TObject* found[2] = {nullptr, nullptr};
        for (std::size_t i = 0; i < objects; ++i) {
          found[i] = FindObject(words[i + 1], c.ws().document());
          if (!found[i]) throw CommandError("Ein Objekt \"" + words[i + 1] + "\" gibt es nicht.");
        }
        solution::Worked w = solution::Explain(c.ws(), *question, found[0], found[1]);
        if (format == "--json")
          c.out() << JsonLine(solution::WorkedJson(w)) << '\n';
        else if (format == "--latex")
          c.out() << solution::WorkedLatex(w);
        else
          c.out() << solution::WorkedText(w);
      });
}

}  // namespace geomira::console
