#pragma once
// One table for every window built on the dialog layer: what a status of a
// core function means to the window (hide, stay, propose a name, revert a
// field) and the German message the user sees with it.
#include "base/frontend.h"
#include "construct/creation.h"
#include "construct/edit.h"

namespace geomira::ui {

// What a window does after its core function returned.
enum class DialogReaction {
  Hide,          // done: the window closes
  Stay,          // the window stays with its contents
  ProposeName,   // the window writes the proposed name into its name box and stays
  RevertRadius,  // the window takes the last edit of its radius field back and stays
};

// The core functions whose statuses the windows show.
enum class StatusFamily { Creation, Edit, Parameter, Settings, Locus, Replay };

struct StatusOutcome {
  DialogReaction reaction = DialogReaction::Stay;
  // The message the user sees for this status; null when there is none or
  // when its text depends on the case (the core then words it).
  const char* message = nullptr;
  MessageKind kind = MessageKind::Information;
};

// Looks the status up; an unknown one stays without a message.
StatusOutcome OutcomeOf(StatusFamily family, int status);
inline StatusOutcome OutcomeOf(CreationStatus status) {
  return OutcomeOf(StatusFamily::Creation, static_cast<int>(status));
}
inline StatusOutcome OutcomeOf(EditStatus status) { return OutcomeOf(StatusFamily::Edit, static_cast<int>(status)); }

}  // namespace geomira::ui
