/*
 * Registers two console commands around the input line. "input" joins its words with single spaces
 * and runs them as one input, and turns an input error into a console error that names the
 * character where the input went wrong. "input-text" joins its words into an object name and
 * prints that object's input text, refusing unknown objects and objects that have none.
 */
#include "console/console_commands.h"
#include "input/input_line.h"
#include "input/input_text.h"
#include "model/document.h"

namespace geomira::console {
namespace {

// Joins the words with one space between each and adds no space before the first; an empty list
// gives an empty string. The error position in "input" is counted against this joined text.
std::string Joined(const Arguments& args) {
  std::string line;
  for (const std::string& word : args) line += (line.empty() ? "" : " ") + word;
  return line;
}

// The character (not byte) where a refused input goes wrong, counted from 1.
std::size_t CharacterAt(const std::string& text, std::size_t byte) {
  // Starts at 1 and counts each UTF-8 lead byte (any byte not of the form 10xxxxxx) before the
  // byte offset. For example, "äb" with byte 2 gives 2, because "ä" takes two bytes. An offset
  // past the end stops at the text's size.
  std::size_t count = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

void RegisterInputCommands(Console& console) {
  // The input line: the rest of the line is one input.
  console.Register("input", 1, -1, "input TEXT...", [](Console& c, const Arguments& args) {
    const std::string line = Joined(args);
    try {
      input::RunInput(c.ws(), line);
    } catch (const input::InputError& error) {
      // The span's start is a byte offset into the joined line, so it is turned into a character
      // position before it is reported.
      throw GeomiraError(std::string(error.what()) + " (Zeichen " + std::to_string(CharacterAt(line, error.span.from)) +
                         ")");
    }
  });
  console.Register("input-text", 1, -1, "input-text NAME", [](Console& c, const Arguments& args) {
    const std::string name = Joined(args);
    TObject* object = FindObject(name, c.ws().document());
    if (!object) throw CommandError("Ein Objekt \"" + name + "\" gibt es nicht.");
    const std::string text = input::InputText(*object);
    if (text.empty()) throw CommandError("Für \"" + name + "\" gibt es keine Eingabe (Ortslinie).");
    c.out() << text << '\n';
  });
}

}  // namespace geomira::console
