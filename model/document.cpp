/*
 * Keeps the document's user objects, owned per kind, together with a name index, a change log and
 * the free functions for lookup, renaming and family links. Create and Adopt append to a kind's
 * list, then Enter records membership, indexes the name and logs a change. Destroy reverses this,
 * telling the observer while the object still exists. The index maps are mutable so that the const
 * Named can drop stale entries on a lookup, and Unindex feeds FreeNumber so that FreeName's
 * per-stem start can move down again.
 */
#include "model/document.h"

#include <algorithm>
#include <cctype>

#include "model/kinds.h"

namespace geomira {
namespace {

template <class T>
T* FindIn(ObjectKind kind, const std::string& name, const TDocument& doc) {
  // FirstNamed scans the kind's list, so the cast assumes the caller picks a T that matches
  // `kind`.
  return static_cast<T*>(doc.FirstNamed(kind, name));
}

// The first index whose entry equals the name ignoring ASCII case, or -1 when none does.
int FindIgnoringCase(const std::vector<std::string>& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (SameNameIgnoringCase(list[i], name)) return static_cast<int>(i);
  return -1;
}

// An index out of range or an empty entry gives null without a lookup; a name nobody bears gives
// null from FindObject.
TObject* ResolveEntry(const std::vector<std::string>& list, int index, const TDocument& doc) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  const std::string& name = list[static_cast<std::size_t>(index)];
  if (name.empty()) return nullptr;
  return FindObject(name, doc);
}

}  // namespace

// The pointers stay owned by the document and are valid until Destroy removes their object.
std::vector<TObject*> TDocument::ObjectsOf(ObjectKind kind) const {
  std::vector<TObject*> result;
  const auto& list = List(kind);
  result.reserve(list.size());
  for (const auto& object : list) result.push_back(object.get());
  return result;
}

std::vector<TObject*> TDocument::AllObjects() const {
  std::vector<TObject*> result;
  for (ObjectKind kind : KindsInSceneOrder())
    for (const auto& object : List(kind)) result.push_back(object.get());
  return result;
}

int TDocument::CountOf(ObjectKind kind) const { return static_cast<int>(List(kind).size()); }

TObject* TDocument::FirstNamed(ObjectKind kind, const std::string& name) const {
  for (const auto& object : List(kind))
    if (object->Name == name) return object.get();
  return nullptr;
}

TObject& TDocument::Create(ObjectKind kind) { return Adopt(MakeObject(kind)); }

// Non-members such as markers are ignored. The search runs backwards, and std::next(back).base()
// turns the reverse iterator into a forward one at the same element. The observer, the log and the
// index are cleared before list.erase frees the object.
void TDocument::Destroy(TObject* object) {
  if (!object || !Contains(object)) return;  // not ours
  auto& list = List(object->Type());
  // From the end: undo and deletions along a chain remove the newest first.
  auto back = std::find_if(list.rbegin(), list.rend(), [&](const auto& o) { return o.get() == object; });
  if (back == list.rend()) return;
  auto at = std::next(back).base();
  if (observer_) observer_->ObjectRemoved(*object);
  Untouch(object);
  const std::string name = object->Name;
  Unindex(object);
  // Other bearers of the name are logged as changed, because the name is now theirs alone.
  if (!name.empty()) TouchBearers(name, object);
  members_.erase(object);
  list.erase(at);
}

TObject& TDocument::Adopt(std::unique_ptr<TObject> object) {
  // The reference is taken before the move, since `object` is empty afterwards.
  TObject& adopted = *object;
  List(adopted.Type()).push_back(std::move(object));
  Enter(adopted);
  // The observer is told after Enter, so it sees an indexed member.
  if (observer_) observer_->ObjectAdded(adopted);
  return adopted;
}

void TDocument::Enter(TObject& object) {
  members_.insert(&object);
  // Objects without a name are not indexed and cannot be found by Named.
  if (!object.Name.empty()) Index(&object, object.Name);
  Touch(object);
}

void TDocument::Index(TObject* object, const std::string& name) const {
  // Unindex comes first, so an object sits under at most one name and the emplace below always
  // inserts. Re-indexing under the same name only lowers that stem's hint, and FreeName rechecks
  // every candidate anyway.
  Unindex(object);
  byName_[name].push_back(object);
  indexedAs_.emplace(object, name);
}

void TDocument::Unindex(const TObject* object) const {
  auto entry = indexedAs_.find(object);
  if (entry == indexedAs_.end()) return;
  FreeNumber(entry->second);
  auto list = byName_.find(entry->second);
  if (list != byName_.end()) {
    // An empty bucket is erased, so Named and Bears find no key for the name.
    std::erase(list->second, object);
    if (list->second.empty()) byName_.erase(list);
  }
  indexedAs_.erase(entry);
}

void TDocument::SetName(TObject& object, const std::string& name) {
  const std::string old = object.Name;
  object.Name = name;
  // The name is set even for a non-member, but only members are indexed, logged and reported.
  if (!Contains(&object)) return;
  Index(&object, name);
  Touch(object);
  if (!old.empty() && old != name) TouchBearers(old, &object);
  if (observer_) observer_->ObjectRenamed(object);
}

// ---- changes ----

void TDocument::Changed(TObject& object, Change change) {
  // Changes to non-members are not logged, but the observer still hears of them.
  if (Contains(&object)) Touch(object);
  if (observer_) observer_->ObjectChanged(object, change);
}

void TDocument::Touch(TObject& object) {
  // Each object keeps one live log entry. try_emplace stores the index the new entry will get. On
  // a repeat touch, the old entry is nulled and the map moves to the new one. Because the clock
  // only grows, the log stays sorted by clock.
  auto [at, fresh] = logged_.try_emplace(&object, log_.size());
  if (!fresh) {
    log_[at->second].second = nullptr;
    at->second = log_.size();
  }
  log_.emplace_back(++clock_, &object);
  // Compacted when most entries are stale: the log stays as long as the
  // number of objects, however long the session.
  if (log_.size() > 64 && log_.size() > 2 * logged_.size()) {
    // For example, 65 entries for 30 live objects shrink to 30, and logged_ is rebuilt because
    // every index has shifted.
    std::erase_if(log_, [](const auto& entry) { return entry.second == nullptr; });
    for (std::size_t i = 0; i < log_.size(); ++i) logged_[log_[i].second] = i;
  }
}

void TDocument::TouchBearers(const std::string& name, const TObject* except) {
  auto list = byName_.find(name);
  if (list == byName_.end()) return;
  // Only bucket entries whose Name still equals `name` count; entries left stale by a direct
  // rename are skipped.
  const std::vector<TObject*> bearers = list->second;
  for (TObject* other : bearers)
    if (other != except && other->Name == name) Touch(*other);
}

void TDocument::Untouch(const TObject* object) {
  auto at = logged_.find(object);
  if (at == logged_.end()) return;
  // The entry is nulled rather than erased, so the stored indices of the other objects stay valid.
  log_[at->second].second = nullptr;
  logged_.erase(at);
}

std::vector<TObject*> TDocument::ChangedSince(std::uint64_t since) const {
  // The first entry with a clock greater than `since`; if `since` is 5, entries stamped 6 and
  // later are returned. Nulled entries are skipped, so each object appears at most once.
  auto from = std::upper_bound(log_.begin(), log_.end(), since,
                               [](std::uint64_t t, const auto& entry) { return t < entry.first; });
  std::vector<TObject*> changed;
  for (; from != log_.end(); ++from)
    if (from->second) changed.push_back(from->second);
  return changed;
}

bool TDocument::Bears(const TObject& object) const {
  auto list = byName_.find(object.Name);
  // A name with no bucket, the empty name included, counts as borne alone.
  if (list == byName_.end()) return true;
  for (const TObject* other : list->second)
    if (other != &object && other->Name == object.Name) return false;
  return true;
}

TObject* TDocument::Named(const std::string& name) const {
  if (auto list = byName_.find(name); list != byName_.end()) {
    // Entries of objects renamed behind the index's back leave it.
    std::vector<TObject*> stale;
    for (TObject* object : list->second)
      if (object->Name != name) stale.push_back(object);
    if (!stale.empty()) {
      // Unindex may erase the whole bucket, so the bucket is looked up again.
      for (TObject* object : stale) Unindex(object);
      list = byName_.find(name);
    }
    if (list != byName_.end()) {
      const std::vector<TObject*>& bearers = list->second;
      // With one bearer there is no order to settle; otherwise the kinds are walked in
      // KindsInLookupOrder, creation order within each kind.
      if (bearers.size() == 1) return bearers.front();
      // A shared name: the first in search order, lower group index first.
      for (ObjectKind kind : KindsInLookupOrder())
        for (const auto& object : List(kind))
          if (std::find(bearers.begin(), bearers.end(), object.get()) != bearers.end()) return object.get();
    }
  }
  return nullptr;
}

void TDocument::FreeNumber(const std::string& name) const {
  const std::string stem = StripTrailingDigits(name);
  const std::string digits = name.substr(stem.size());
  // Only the numbers FreeName makes ("P7", never "P07" or "P0").
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return;
  auto hint = firstFree_.find(stem);
  // Only an existing hint is lowered; a stem FreeName has never served gets none.
  if (hint != firstFree_.end()) hint->second = std::min(hint->second, std::stol(digits));
}

std::string TDocument::FreeName(const std::string& stem) const {
  // The hint is advanced in place and stops at the returned number. With P1 and P2 taken, the
  // candidates are P1, P2 and then P3, and the hint stays at 3. Until an object bears P3, a second
  // call returns P3 again.
  long& n = firstFree_.try_emplace(stem, 1).first->second;
  for (;; ++n) {
    std::string candidate = stem + std::to_string(n);
    if (!Named(candidate)) return candidate;
  }
}

// Points come first in FindObject's order: the first object of the name is
// the first point of it, if any point bears it.
TPunkt* FindPoint(const std::string& name, const TDocument& doc) { return AsPoint(doc.Named(name)); }
// The per-kind finders scan the lists and so also find names written into an object directly,
// which FindObject's index does not.
TGerade* FindLine(const std::string& name, const TDocument& doc) { return FindIn<TGerade>(ObjectKind::Line, name, doc); }
TStrecke* FindSegment(const std::string& name, const TDocument& doc) {
  return FindIn<TStrecke>(ObjectKind::Segment, name, doc);
}
TEbene* FindPlane(const std::string& name, const TDocument& doc) { return FindIn<TEbene>(ObjectKind::Plane, name, doc); }
TKreis* FindCircle(const std::string& name, const TDocument& doc) { return FindIn<TKreis>(ObjectKind::Circle, name, doc); }
TKugel* FindSphere(const std::string& name, const TDocument& doc) { return FindIn<TKugel>(ObjectKind::Sphere, name, doc); }
TOrtsLinie* FindLocus(const std::string& name, const TDocument& doc) {
  return FindIn<TOrtsLinie>(ObjectKind::Locus, name, doc);
}

TObject* FindObject(const std::string& name, const TDocument& doc) { return doc.Named(name); }

bool ObjectExists(const std::string& name, const TDocument& doc) { return FindObject(name, doc) != nullptr; }

std::string GetName(const TObject* object) { return object ? object->Name : std::string(); }

void Rename(TObject* object, const std::string& newName, TDocument& doc) {
  if (!object) return;
  // The old name is kept because the family lists still hold it. SetName reindexes first, so
  // relatives are found by their current names.
  std::string oldName = object->Name;
  object->SetLabel(newName);
  doc.SetName(*object, newName);
  for (const std::string& parentName : object->Parents) {
    if (parentName.empty()) continue;
    if (TObject* parent = FindObject(parentName, doc)) {
      int i = FindIgnoringCase(parent->Children, oldName);
      // Only the first case-insensitive match is replaced, and a relative that cannot be found is
      // skipped.
      if (i >= 0) parent->Children[static_cast<std::size_t>(i)] = newName;
    }
  }
  for (const std::string& childName : object->Children) {
    if (childName.empty()) continue;
    if (TObject* child = FindObject(childName, doc)) {
      int i = FindIgnoringCase(child->Parents, oldName);
      if (i >= 0) child->Parents[static_cast<std::size_t>(i)] = newName;
    }
  }
}

std::string GetCreationMode(const TObject* object) { return object ? object->CreationMode : std::string(); }

void SetCreationMode(TObject* object, const std::string& mode) {
  if (object) object->CreationMode = mode;
}

// "P12" gives "P", and an all-digit name gives the empty string.
std::string StripTrailingDigits(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  return name.substr(0, end);
}

std::string FreeName(const std::string& stem, const TDocument& doc) { return doc.FreeName(stem); }

void AddParent(TObject* object, const std::string& name) {
  if (object) object->Parents.push_back(name);
}

void AddChild(TObject* object, const std::string& name) {
  if (object) object->Children.push_back(name);
}

TObject* ParentAt(const TObject* object, int index, const TDocument& doc) {
  return object ? ResolveEntry(object->Parents, index, doc) : nullptr;
}

TObject* ChildAt(const TObject* object, int index, const TDocument& doc) {
  return object ? ResolveEntry(object->Children, index, doc) : nullptr;
}

// -1 for no object, so an object without parents (0) stays distinguishable.
int ParentCount(const TObject* object) { return object ? static_cast<int>(object->Parents.size()) : -1; }

int ChildCount(const TObject* object) { return object ? static_cast<int>(object->Children.size()) : -1; }

void RemoveChild(TObject* object, const std::string& name) {
  if (!object) return;
  int i = FindIgnoringCase(object->Children, name);
  // Only the first match is removed, so a duplicate entry survives.
  if (i >= 0) object->Children.erase(object->Children.begin() + i);
}

void ClearParents(TObject* object) {
  if (object) object->Parents.clear();
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // Different lengths never match. Bytes go through std::tolower as unsigned char, so only
  // single-byte case differences are folded.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

TVariable* FindParameter(const std::string& name, TVarsArray& table) {
  const int index = FindVariable(name, table);
  // Null when FindVariable reports a negative index; otherwise a pointer into the table itself.
  return index < 0 ? nullptr : &table[static_cast<std::size_t>(index)];
}

// Box order, which the colour boxes follow after kCustomColorEntry; the names are shown as
// written.
const std::array<ColorName, 20> ColorNames = {{
    {"Schwarz", 0, 0, 0},          {"Maroon", 128, 0, 0},         {"Grün", 0, 128, 0},
    {"Olive", 128, 128, 0},        {"Navy", 0, 0, 128},           {"Purpur", 128, 0, 128},
    {"Teal", 0, 128, 128},         {"Grau", 128, 128, 128},       {"Silber", 192, 192, 192},
    {"Rot", 255, 0, 0},            {"Lime", 0, 255, 0},           {"Gelb", 255, 255, 0},
    {"Blau", 0, 0, 255},           {"Fuchsia", 255, 0, 255},      {"Aqua", 0, 255, 255},
    {"Weiß", 255, 255, 255},       {"Dollar Grün", 192, 220, 192}, {"Himmel Blau", 166, 202, 240},
    {"Cream", 255, 251, 240},      {"Mittel Grau", 160, 160, 164},
}};

}  // namespace geomira
