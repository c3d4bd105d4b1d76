#include "ui/dialogs/status_table.h"

#include "construct/locus.h"

namespace geomira::ui {

namespace {

struct Row {
  StatusFamily family;
  int status;
  StatusOutcome outcome;
};

template <class E>
constexpr int S(E e) {
  return static_cast<int>(e);
}

// The core reports these messages through the frontend as it finds them; a
// window shows the table's text itself only when the core said nothing.
const Row kRows[] = {
    {StatusFamily::Creation, S(CreationStatus::Created), {DialogReaction::Hide, nullptr}},
    {StatusFamily::Creation, S(CreationStatus::NameTaken), {DialogReaction::ProposeName, kNameTakenMessage}},
    {StatusFamily::Creation, S(CreationStatus::NameRefused), {DialogReaction::Stay, nullptr}},
    {StatusFamily::Creation,
     S(CreationStatus::BadInput),
     {DialogReaction::Stay, kBadInputMessage, MessageKind::Error}},
    {StatusFamily::Creation, S(CreationStatus::NegativeRadius), {DialogReaction::RevertRadius, kNegativeRadiusMessage}},
    {StatusFamily::Creation, S(CreationStatus::Degenerate), {DialogReaction::Stay, nullptr}},
    {StatusFamily::Locus, S(LocusStatus::Drawn), {DialogReaction::Hide, nullptr}},
    {StatusFamily::Locus, S(LocusStatus::Refused), {DialogReaction::Stay, nullptr}},
    // "Übernehmen" keeps the window; "OK" closes it after a successful apply.
    {StatusFamily::Edit, S(EditStatus::Applied), {DialogReaction::Stay, nullptr}},
    {StatusFamily::Edit, S(EditStatus::BadInput), {DialogReaction::Stay, kBadInputMessage, MessageKind::Error}},
    {StatusFamily::Edit, S(EditStatus::NegativeRadius), {DialogReaction::RevertRadius, kNegativeRadiusMessage}},
    {StatusFamily::Edit, S(EditStatus::Degenerate), {DialogReaction::Stay, nullptr}},
    {StatusFamily::Edit, S(EditStatus::ObjectGone), {DialogReaction::Hide, kEditObjectGoneMessage}},
};

}  // namespace

StatusOutcome OutcomeOf(StatusFamily family, int status) {
  for (const Row& row : kRows)
    if (row.family == family && row.status == status) return row.outcome;
  return {};
}

}  // namespace geomira::ui
