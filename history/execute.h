#pragma once
// Applying action records to the document: the executor, the inverse record
// used by undo, undo and redo on the workspace's action list, macros (runs of
// records that undo and redo as one step) and the enabling rule of the
// "Bearbeiten" menu.
#include <string>

#include "base/errors.h"
#include "history/actions.h"
#include "model/workspace.h"

namespace geomira {

// A macro that cannot be run to its end: a "Create Macro Begin" without its
// "Create Macro End", a "Delete Macro Begin" without a begin before it, a
// deletion macro's "Delete Macro End" without its "Delete Macro Begin" (or
// the other way round), or a macro record inside another macro. `entryIndex` is the list index of the
// record whose macro is broken.
class MacroError : public GeomiraError {
 public:
  MacroError(const std::string& message, int entryIndex) : GeomiraError(message), entryIndex(entryIndex) {}
  int entryIndex;
};

inline constexpr const char* kMissingMacroEnd =
    "Unvollständiges Makro: Zu \"Create Macro Begin\" fehlt das \"Create Macro End\".";
inline constexpr const char* kMissingMacroBegin =
    "Unvollständiges Makro: Vor \"Delete Macro Begin\" steht kein \"Create Macro Begin\".";
inline constexpr const char* kMissingDeletionMacroEnd =
    "Unvollständiges Makro: Zu \"Delete Macro End\" fehlt das \"Delete Macro Begin\".";
inline constexpr const char* kMissingDeletionMacroBegin =
    "Unvollständiges Makro: Vor \"Delete Macro Begin\" steht kein \"Delete Macro End\".";
inline constexpr const char* kNestedMacro =
    "Fehlerhaftes Makro: Innerhalb eines Makros darf kein weiterer Makrobefehl stehen.";

// Applies one record to ws's document, in six blocks (creation, deletion,
// macro redo, macro undo, change, rename); one record may run two of them.
// Records nothing itself. Evaluation and conversion errors propagate; what
// the blocks before the failure did stays done.
void ExecuteAction(Workspace& ws, const TActions& action);

// The record that undoes `action`: creation and deletion swap (the macro
// kinds crosswise), a change swaps its old and new blocks, a rename its names.
TActions InvertAction(const TActions& action);

// Steps the cursor back and executes the inverse of the entry there; nothing
// at 0. At a macro's last record, the whole macro. Undoing a deletion brings
// back the links of objects restored before the parent they name, once that
// parent is restored by undo too.
void UndoAction(Workspace& ws);
// Executes the entry at the cursor and steps forward; nothing at the end; at
// a macro's first record, the whole macro. A failing redo leaves the cursor
// where it was.
void RedoAction(Workspace& ws);
// UndoAction as many times as the cursor was high when it started.
void UndoAll(Workspace& ws);
// RedoAction as many times as entries were ahead of the cursor at the start.
void RedoAll(Workspace& ws);

// Which of "Rückgängig machen" and "Wiederherstellen" the "Bearbeiten" menu
// enables when it opens.
struct EditMenuEnabling {
  bool undo = false;
  bool redo = false;
};
EditMenuEnabling EditMenuState(const TActionsList& list);

}  // namespace geomira
