/*
 * Builds and reads the bar-separated action records kept in a TActionsList, a list of strings with
 * a cursor. Records are written by Put, which ends every field with a bar, and read back by
 * ParseAction with TakeField and PeekField. AddAction is the single entry point that the Record
 * functions use: it inserts at the cursor and drops every entry after it. DemoteMacroBegin and
 * MarkDeletionMacro rewrite the leading kind of entries already stored. Text joins the entries
 * with CR LF.
 */
#include "model/action_list.h"

#include <algorithm>
#include <cctype>

#include "base/errors.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "model/kinds.h"
#include "model/workspace.h"

namespace geomira {
namespace {

// Takes the text up to the next bar and removes it with the bar. Without a
// bar nothing is taken or removed; `found` tells which happened.
std::string TakeField(std::string& rest, bool& found) {
  std::size_t bar = rest.find('|');
  found = bar != std::string::npos;
  if (!found) return {};
  std::string field = rest.substr(0, bar);
  rest.erase(0, bar + 1);
  return field;
}

// Looks at the next field without consuming it; ParseAction uses this to decide whether the
// optional visibility flag is present.
std::string PeekField(const std::string& rest) {
  std::size_t bar = rest.find('|');
  return bar == std::string::npos ? std::string() : rest.substr(0, bar);
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Appends each text followed by a bar.
void Put(std::string& out, const std::string& field) {
  out += field;
  out += '|';
}

// Node index and subject name of an object's own node.
void NodeFields(const Workspace& ws, const TObject& object, std::string& out) {
  const TreeNode* node = ws.tree().NodeOf(&object);
  // -1 and the object's own name stand in when the object has no tree node.
  Put(out, std::to_string(node ? ws.tree().AbsoluteIndex(node) : -1));
  Put(out, node ? node->Text : object.Name);
}

}  // namespace

const std::string& TActionsList::At(int index) const {
  if (index < 0 || index >= Count())
    throw GeomiraError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
  return Strings[static_cast<std::size_t>(index)];
}

void TActionsList::Clear() {
  Strings.clear();
  Cursor = 0;
  ++Changes;
  PendingParents.clear();
  // Start goes back to its defaults except generation, which rises by one, so each Clear gives a
  // new generation.
  const std::uint64_t generation = Start.generation;
  Start = {};
  Start.generation = generation + 1;
}

std::string TActionsList::Text() const {
  std::string text;
  for (const std::string& s : Strings) {
    text += s;
    text += "\r\n";
  }
  return text;
}

void AddAction(TActionsList& list, const std::string& text) {
  // Example: with 5 entries and Cursor 2, the text goes in at 2 and the cursor becomes 3; entries
  // 3 to 5 are erased, leaving 3 entries with the cursor at the end.
  int cursor = std::clamp(list.Cursor, 0, list.Count());
  list.Strings.insert(list.Strings.begin() + cursor, text);
  ++cursor;
  list.Strings.erase(list.Strings.begin() + cursor, list.Strings.end());
  list.Cursor = cursor;
  ++list.Changes;
  list.PendingParents.clear();
}

TActions ParseAction(const std::string& text) {
  TActions action;
  // Empty text gives a default TActions with every field empty.
  if (text.empty()) return action;
  std::string rest = text;
  bool found = false;
  action.ActionKind = TakeField(rest, found);
  action.ObjectKind = TakeField(rest, found);

  std::string piece = PeekField(rest);
  // Only "-1" or "0" counts as the flag; anything else is left as the node index and Visible stays
  // true. For "ChangeName||100||old|new", "100" is the index, SubjectName is "", Values[0] is
  // "old", and the final "new", with no bar after it, goes to Values[1].
  if (piece == "-1" || piece == "0") {
    action.Visible = piece == "-1";
    TakeField(rest, found);
  } else {
    action.Visible = true;
  }

  std::string index = TakeField(rest, found);
  action.NodeIndex = ReadInteger(index);

  // SubjectName, then Value1 ... Value16: each up to the next bar; the first
  // field without a bar after it takes the whole rest and ends the record.
  std::string* fields[17];
  fields[0] = &action.SubjectName;
  for (int i = 0; i < 16; ++i) fields[i + 1] = &action.Values[static_cast<std::size_t>(i)];
  // When all 17 fields end in a bar, any text that is left is ignored.
  for (std::string* field : fields) {
    std::string value = TakeField(rest, found);
    if (!found) {
      *field = rest;
      break;
    }
    *field = value;
  }
  return action;
}

void SplitNameList(const std::string& text, std::vector<std::string>& list) {
  // Empty text adds nothing, while "a#" adds both "a" and "".
  if (text.empty()) return;
  std::size_t start = 0;
  for (;;) {
    std::size_t hash = text.find('#', start);
    if (hash == std::string::npos) {
      list.push_back(text.substr(start));
      return;
    }
    list.push_back(text.substr(start, hash - start));
    start = hash + 1;
  }
}

std::string JoinNameList(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // An empty list and a list holding one empty name both join to "", so SplitNameList cannot
    // tell them apart.
    if (i) joined += '#';
    joined += names[i];
  }
  return joined;
}

std::string CreationText(const Workspace& ws, const TObject& object, const std::string& kind, bool visible) {
  std::string out;
  Put(out, kind);
  Put(out, Traits(object.Type()).kindWord);
  Put(out, visible ? "-1" : "0");
  NodeFields(ws, object, out);
  for (const std::string& field : RecordValuesOf(object)) Put(out, field);
  Put(out, Vector4Text(object.Colour()));
  Put(out, object.CreationMode);
  // The parents field is written only when there are parents, so the record then ends with the
  // creation mode.
  if (!object.Parents.empty()) Put(out, JoinNameList(object.Parents));
  return out;
}

std::string ChangeObjectText(const Workspace& ws, const TObject& newObject, const TObject& oldObject) {
  // A kind without record texts (loci) has no change form.
  if (newObject.Type() != oldObject.Type() || TextCount(newObject.Type(), TextUse::Record) == 0) return {};
  std::string out;
  Put(out, "ChangeObject");
  Put(out, Traits(newObject.Type()).kindWord);
  Put(out, "-1");
  const TreeNode* node = ws.tree().NodeOf(&newObject);
  // An object without its own node takes the index and text of the selected node.
  if (!node) node = ws.tree().Selected();
  Put(out, std::to_string(node ? ws.tree().AbsoluteIndex(node) : -1));
  Put(out, node ? node->Text : newObject.Name);
  for (const std::string& field : TextsOf(oldObject, TextUse::Record)) Put(out, field);
  for (const std::string& field : TextsOf(newObject, TextUse::Record)) Put(out, field);
  Put(out, Vector4Text(oldObject.Colour()));
  Put(out, Vector4Text(newObject.Colour()));
  return out;
}

std::string ChangeNameText(const std::string& oldName, const std::string& newName) {
  // This record has no visibility field; "100" is what ParseAction reads as the node index.
  return "ChangeName||100||" + oldName + "|" + newName;
}

void RecordCreation(Workspace& ws, const TObject& object, const std::string& kind, bool visible) {
  // Any other kind is silently not recorded.
  if (!StartsWith(kind, "Create") && !StartsWith(kind, "Delete")) return;
  AddAction(ws.actions(), CreationText(ws, object, kind, visible));
}

void RecordChange(Workspace& ws, const TObject& newObject, const TObject& oldObject, const std::string& kind) {
  if (kind == "ChangeName") {
    AddAction(ws.actions(), ChangeNameText(oldObject.Name, newObject.Name));
  } else if (kind == "ChangeObject") {
    std::string text = ChangeObjectText(ws, newObject, oldObject);
    if (!text.empty()) AddAction(ws.actions(), text);
  }
}

void DemoteMacroBegin(TActionsList& list, int index) {
  if (index < 0 || index >= list.Count()) return;
  std::string& text = list.Strings[static_cast<std::size_t>(index)];
  static const std::string kBegin = "create macro begin";
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The search runs on a lower-cased copy of the same length, so `at` is also the right position
  // in the original text; only the first match is replaced.
  std::size_t at = lower.find(kBegin);
  if (at != std::string::npos) text.replace(at, kBegin.size(), "Create");
}

void MarkDeletionMacro(TActionsList& list, int first, int last) {
  // At least two entries are needed, and every entry in the range must start with "Delete|".
  if (first < 0 || last >= list.Count() || last - first < 1) return;
  static const std::string kDelete = "Delete|";
  for (int i = first; i <= last; ++i)
    if (!StartsWith(list.Strings[static_cast<std::size_t>(i)], kDelete.c_str())) return;
  // Only the six letters of "Delete" are replaced and the bar stays, so "Delete|Point|…" becomes
  // "Delete Macro End|Point|…"; the first entry gets End and the last gets Begin.
  list.Strings[static_cast<std::size_t>(first)].replace(0, kDelete.size() - 1, "Delete Macro End");
  list.Strings[static_cast<std::size_t>(last)].replace(0, kDelete.size() - 1, "Delete Macro Begin");
}

}  // namespace geomira
