#pragma once
// The action list and the text form of action records. Every change to the
// document is one line of text; the list holds the lines in recording order
// and a cursor that says how many of them are applied (the rest is the redo
// tail). The record format lives at this level, not in history/, because the
// creation logic and the deletion in construct/ record actions too.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace geomira {

class TObject;
class Workspace;

// What the list's records start from: the scene loaded before the first of
// them (its scene-file lines, UTF-8; none for an empty document) and the
// entries the list already held then. A construction script and the crash
// journal need it to give the same document again.
struct DocumentStart {
  std::vector<std::string> scene;
  int count = 0;   // entries present when the scene was loaded
  int cursor = 0;  // and the cursor then
  // Grows whenever the document starts anew (cleared, or a scene loaded).
  std::uint64_t generation = 0;
};

// A child brought back by undoing its deletion before the parent it names
// (records of a deletion made parent first, undone one at a time): the
// parent's slot in its Parents stays empty until undo brings the parent back.
struct PendingParent {
  const TObject* child = nullptr;
  std::string childName;
  std::size_t slot = 0;  // index into the child's Parents
};

struct TActionsList {
  std::vector<std::string> Strings;  // one record per entry, in recording order
  int Cursor = 0;                    // entries [0, Cursor) are applied
  // Grows with every change of the list or the cursor made by recording,
  // undo, redo or clearing (the workspace's "changed since saving" state).
  std::uint64_t Changes = 0;
  DocumentStart Start;
  // Parent name -> children waiting for it. Only undo fills and uses it;
  // recording anything forgets it, so a later object that merely bears the
  // name adopts nobody.
  std::unordered_map<std::string, std::vector<PendingParent>> PendingParents;

  int Count() const { return static_cast<int>(Strings.size()); }
  // The entry at `index`; a GeomiraError with the list's index message when
  // there is none (undo or redo of a macro that runs off the list).
  const std::string& At(int index) const;
  // Empties the list and sets Cursor to 0; the document starts anew, empty.
  void Clear();
  // All entries, each followed by CR LF (what the action test window shows
  // and what a construction script holds).
  std::string Text() const;
};

// One parsed action. The field names are those of the text form.
struct TActions {
  std::string ActionKind;    // "Create", "Delete", "ChangeObject", "ChangeName", the four macro kinds
  std::string ObjectKind;    // "Punkt" ... "Ortslinie"; empty for "ChangeName"
  bool Visible = false;
  std::int32_t NodeIndex = 0;
  std::string SubjectName;
  std::array<std::string, 16> Values;  // Value1 ... Value16

  // Value1 ... Value16 by their number (1-based), as the text form counts them.
  std::string& Value(int number) { return Values.at(static_cast<std::size_t>(number - 1)); }
  const std::string& Value(int number) const { return Values.at(static_cast<std::size_t>(number - 1)); }
};

// Inserts the text at Cursor, increments Cursor and drops the redo tail.
void AddAction(TActionsList& list, const std::string& text);

// Parses one record. Throws ConversionError when the NodeIndex field is not
// an integer; nothing else is checked.
TActions ParseAction(const std::string& text);

// Appends the pieces of a "#"-joined name list; an empty text appends nothing.
void SplitNameList(const std::string& text, std::vector<std::string>& list);
// The names joined by "#".
std::string JoinNameList(const std::vector<std::string>& names);

// The creation or deletion text of an object ("Create", "Delete",
// "Create Macro Begin", "Create Macro End", "Delete Macro Begin",
// "Delete Macro End"). NodeIndex and SubjectName come from the object's own
// tree node (-1 and its Name when it has none).
std::string CreationText(const Workspace& ws, const TObject& object, const std::string& kind, bool visible);
// The "ChangeObject" text: old definition and colour from `oldObject`, new
// ones from `newObject`, node index and name from the edited object's node.
// Empty for a kind without a change form (loci) or objects of two kinds.
std::string ChangeObjectText(const Workspace& ws, const TObject& newObject, const TObject& oldObject);
// "ChangeName||100||" + old + "|" + new.
std::string ChangeNameText(const std::string& oldName, const std::string& newName);

// Builds the creation/deletion text and adds it to ws.actions(). A kind whose
// first six characters are neither "Create" nor "Delete" records nothing.
void RecordCreation(Workspace& ws, const TObject& object, const std::string& kind, bool visible);
// "ChangeName": the rename of oldObject's name to newObject's name;
// "ChangeObject": the edit from oldObject's state to newObject's. Any other
// kind records nothing. The old object is a detached object of the same kind.
void RecordChange(Workspace& ws, const TObject& newObject, const TObject& oldObject, const std::string& kind);

// Rewrites the record at `index`: the first occurrence of "Create Macro Begin"
// (ignoring case) becomes "Create". Used when an intersection's point pair
// turns the start point's record into a plain creation inside the macro.
void DemoteMacroBegin(TActionsList& list, int index);

// Makes the "Delete" records [first, last] one macro: the first becomes a
// "Delete Macro End", the last a "Delete Macro Begin" (redo at the first
// runs to the last, undo at the last runs back to the first). Nothing
// happens unless there are at least two records and all are plain "Delete".
void MarkDeletionMacro(TActionsList& list, int first, int last);

}  // namespace geomira
