#include "io/script_file.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <unordered_set>
#include <optional>
#include <utility>

#include "construct/creation.h"
#include "expr/number_text.h"
#include "model/document.h"
#include "model/kinds.h"

#include "history/execute.h"
#include "io/startup.h"
#include "io/text_file.h"

namespace geomira {

ScriptError::ScriptError(int line, const std::string& cause)
    : GeomiraError("Fehler in Zeile " + std::to_string(line) + " des Skripts: " + cause), line(line), cause(cause) {}

namespace {

std::vector<std::string> ReadLines(LineReader& in) {
  std::vector<std::string> lines;
  std::string line;
  while (in.Next(line)) {
    if (lines.size() >= kMaxScriptLines)
      throw FileError("Das Skript hat mehr als " + std::to_string(kMaxScriptLines) +
                      " Zeilen; so lange Konstruktionsverläufe werden nicht geladen.");
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> SplitFields(const std::string& record) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = record.find('|', start);
    if (bar == std::string::npos) {
      fields.push_back(record.substr(start));
      return fields;
    }
    fields.push_back(record.substr(start, bar - start));
    start = bar + 1;
  }
}

bool IsInteger(const std::string& text) {
  try {
    ReadInteger(text);
    return true;
  } catch (const GeomiraError&) {
    return false;
  }
}

// How many value fields the program writes for a kind: creation and
// deletion up to the creation mode (the parent list may follow), a change
// exactly its old and new blocks with both colours. -1: no such record.
int CreationValueCount(ObjectKind kind) { return Traits(kind).recordValues + 2; }

int ChangeValueCount(ObjectKind kind) {
  const int count = TextCount(kind, TextUse::Record);
  return count > 0 ? 2 * count + 2 : -1;
}

std::string NameFieldProblem(const std::string& name) {
  if (std::string problem = StoredNameProblem(name); !problem.empty())
    return "Der Name " + QuotedExcerpt(name) + " ist nicht erlaubt. " + problem;
  return "";
}

}  // namespace

std::string RecordProblem(const std::string& record) {
  if (record.empty()) return "";
  const std::vector<std::string> f = SplitFields(record);
  const std::string& kind = f[0];
  const std::string incomplete =
      "Der Eintrag " + QuotedExcerpt(record) + " ist unvollständig (die Datei wurde wohl abgeschnitten).";
  if (kind == "ChangeName") {
    if (f.size() != 6 || !f[1].empty() || !f[3].empty() || !IsInteger(f[2])) return incomplete;
    if (std::string p = NameFieldProblem(f[4]); !p.empty()) return p;
    return NameFieldProblem(f[5]);
  }
  const bool creationLike = kind == "Create" || kind == "Delete" || kind == "Create Macro Begin" ||
                            kind == "Create Macro End" || kind == "Delete Macro Begin" || kind == "Delete Macro End";
  if (!creationLike && kind != "ChangeObject")
    return QuotedExcerpt(record) + " ist kein Eintrag eines Konstruktionsskripts.";
  if (f.size() < 2) return incomplete;
  std::optional<ObjectKind> objectKind = KindFromWord(f[1]);
  if (!objectKind) return "Unbekannte Objektart " + QuotedExcerpt(f[1]) + ".";
  const std::size_t header = f.size() > 2 && (f[2] == "-1" || f[2] == "0") ? 4 : 3;
  if (f.size() <= header + 1) return incomplete;
  if (!IsInteger(f[header - 1]))
    return "Die Nummer " + QuotedExcerpt(f[header - 1]) + " im Eintrag ist keine ganze Zahl.";
  if (std::string p = NameFieldProblem(f[header]); !p.empty()) return p;
  // Every such record ends with "|": its last field is empty.
  if (!f.back().empty()) return incomplete;
  const int values = static_cast<int>(f.size() - header - 2);
  if (creationLike) {
    const int needed = CreationValueCount(*objectKind);
    if (values < needed) return incomplete;
    if (values > needed) {
      std::vector<std::string> parents;
      SplitNameList(f[header + 1 + static_cast<std::size_t>(needed)], parents);
      for (const std::string& parent : parents)
        if (!parent.empty())
          if (std::string p = NameFieldProblem(parent); !p.empty()) return p;
    }
    return "";
  }
  const int needed = ChangeValueCount(*objectKind);
  if (needed < 0) return "Eine Ortslinie kann nicht geändert werden.";
  if (values != needed) return incomplete;
  return "";
}

std::vector<std::string> ScriptLines(std::string_view bytes) {
  LineReader in(bytes);
  return ReadLines(in);
}

std::vector<std::string> ReadScriptFile(const std::string& fileName) {
  LineReader in(fileName);
  return ReadLines(in);
}

std::vector<std::string> StartRecords(const DocumentStart& start) {
  std::vector<std::string> records;
  if (start.scene.empty()) return records;
  std::string text;
  for (const std::string& line : start.scene) {
    text += line;
    text += "\r\n";
  }
  Workspace scratch(nullptr, {});
  try {
    LoadSceneFromBytes(scratch, ToWindows1252(text));
  } catch (const GeomiraError&) {
    // The lines were written by the program from what it had loaded; what
    // loads of them is what there was.
  }
  // Parents before their children, so that every creation finds its parents
  // and recomputes as the loaded object stood.
  std::vector<TObject*> objects;
  for (const TreeNode* node : scratch.tree().AllNodes())
    if (node->Level() == 1 && node->Object) objects.push_back(node->Object);
  // With a stack of its own: a chain of parents may be far longer than the
  // call stack is deep.
  std::unordered_set<const TObject*> done, onPath;
  struct Visit {
    TObject* object;
    std::size_t parent = 0;  // the next of its parents to look at
  };
  std::vector<Visit> path;
  for (TObject* start : objects) {
    if (done.count(start)) continue;
    path.push_back({start});
    onPath.insert(start);
    while (!path.empty()) {
      Visit& top = path.back();
      if (top.parent < top.object->Parents.size()) {
        const std::string& name = top.object->Parents[top.parent++];
        TObject* parent = name.empty() ? nullptr : FindObject(name, scratch.document());
        if (parent && scratch.tree().NodeOf(parent) && !done.count(parent) && !onPath.count(parent)) {
          onPath.insert(parent);
          path.push_back({parent});
        }
        continue;
      }
      TObject* object = top.object;
      path.pop_back();
      onPath.erase(object);
      done.insert(object);
      records.push_back(CreationText(scratch, *object, "Create", true));
    }
  }
  // Loci after everything, as in the scene file: their points are there.
  for (const TreeNode* node : scratch.tree().AllNodes())
    if (node->Level() == 2 && AsLocus(node->Object)) records.push_back(CreationText(scratch, *node->Object, "Create", true));
  return records;
}

std::vector<std::string> ScriptFileLines(const Workspace& ws) {
  std::vector<std::string> lines = StartRecords(ws.actions().Start);
  // Opening a script redoes every line, and the file has no place for a
  // cursor: undone entries would come back as done. They are left out.
  const auto& strings = ws.actions().Strings;
  const int applied = std::clamp(ws.actions().Cursor, 0, static_cast<int>(strings.size()));
  lines.insert(lines.end(), strings.begin(), strings.begin() + applied);
  return lines;
}

void SaveScript(const Workspace& ws, const std::string& fileName) { WriteTextLines(fileName, ScriptFileLines(ws)); }

bool SaveScriptCommand(Workspace& ws, const std::string& fileName) {
  if (fileName.empty()) return false;
  try {
    SaveScript(ws, fileName);
    ws.MarkUnmodified();
    ws.SetDocumentFile(fileName);
    return true;
  } catch (const GeomiraError& error) {
    ws.Message(MessageKind::Error, "Geomira", error.what());
    return false;
  }
}

void LoadScriptLines(Workspace& ws, std::vector<std::string> lines) {
  // A line that no record of the program could be (a file cut off, another
  // kind of text) stops the loading before it runs; the lines before it
  // run, even a macro that would reach beyond it stops there.
  std::size_t bad = lines.size();
  std::string problem;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    problem = RecordProblem(lines[i]);
    if (!problem.empty()) {
      bad = i;
      break;
    }
  }
  std::vector<std::string> rest(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(bad)),
                                std::make_move_iterator(lines.end()));
  lines.resize(bad);
  ws.actions().Strings = std::move(lines);
  ws.actions().Cursor = 0;
  auto restore = [&] {
    for (std::string& line : rest) ws.actions().Strings.push_back(std::move(line));
  };
  try {
    RedoAll(ws);
  } catch (const MacroError& error) {
    restore();
    throw ScriptError(error.entryIndex + 1, Excerpt(error.what(), 300));
  } catch (const GeomiraError& error) {
    restore();
    // A failing redo leaves the cursor on the failing entry.
    throw ScriptError(ws.actions().Cursor + 1, Excerpt(error.what(), 300));
  }
  restore();
  if (!problem.empty()) throw ScriptError(static_cast<int>(bad) + 1, problem);
}

void LoadScript(Workspace& ws, const std::string& fileName) {
  WarnOfInterruptedSave(ws, fileName);
  LoadScriptLines(ws, ReadScriptFile(fileName));
  ws.MarkUnmodified();
  ws.SetDocumentFile(fileName);
}

bool IsSceneFileName(const std::string& fileName) { return KindOfStartFile(fileName) == StartFileKind::Scene; }

bool LoadCommandLineFile(Workspace& ws, const std::string& fileName) {
  try {
    if (IsSceneFileName(fileName))
      LoadScene(ws, fileName);
    else
      LoadScript(ws, fileName);
    return true;
  } catch (const GeomiraError& error) {
    // The complaint, and the loader's own reason below it.
    ws.Message(MessageKind::Error, "Geomira", std::string(kLoadFailedMessage) + "\n\n" + Excerpt(error.what(), 400));
    return false;
  }
}

}  // namespace geomira
