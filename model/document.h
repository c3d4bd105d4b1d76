#pragma once
// The scene document: all user objects, kept per kind in creation order. The
// kinds follow each other in the order Points, Lines, Strecken, Circles,
// OrtsLinien, Spheres, Planes (AllObjects, the drawing's groups). The
// document tells an observer (the synchronisation with the scene) when an
// object enters, leaves or is renamed, so that its drawing follows, and
// writers tell the document what they changed of an object (Changed): the
// drawing follows that by itself, and the crash journal asks which objects
// changed since it last looked.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "expr/variables.h"
#include "model/objects.h"

namespace geomira {

// What a writer changed of an object, as far as its drawing goes: its place
// and shape, whether it is shown, its colours.
enum class Change : std::uint8_t { Place = 1, Show = 2, Paint = 4 };

class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  virtual void ObjectAdded(TObject& object) = 0;
  // Called before the object is deleted.
  virtual void ObjectRemoved(TObject& object) = 0;
  virtual void ObjectRenamed(TObject& object) = 0;
  virtual void ObjectChanged(TObject& object, Change change) = 0;
};

class TDocument {
 public:
  TDocument() = default;
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;

  // Told of every object that enters, leaves or is renamed; null: nobody.
  void SetObserver(DocumentObserver* observer) { observer_ = observer; }

  // User objects of one kind in creation order.
  std::vector<TObject*> ObjectsOf(ObjectKind kind) const;
  // All user objects, kind by kind in the document's order (Points, Lines,
  // Strecken, Circles, OrtsLinien, Spheres, Planes).
  std::vector<TObject*> AllObjects() const;
  // Count of user objects of a kind.
  int CountOf(ObjectKind kind) const;
  // The first object of the kind that bears the name exactly (a scan).
  TObject* FirstNamed(ObjectKind kind, const std::string& name) const;

  // Step 1 of every creator: a new object of the kind with default values,
  // appended to its kind. Nothing else is set.
  TObject& Create(ObjectKind kind);
  // Removes a user object (with its markers). Tree nodes are not touched:
  // use Workspace::DestroyObject for that.
  void Destroy(TObject* object);
  // Moves an object made elsewhere (MakeObject) into the document.
  TObject& Adopt(std::unique_ptr<TObject> object);

  // True for a user object of this document (not a marker or an object
  // made elsewhere).
  bool Contains(const TObject* object) const { return members_.count(object) > 0; }

  // ---- changes ----
  // A writer changed the object's values (Place), visibility (Show) or
  // colours (Paint); a plane's marker is changed through its plane. The
  // observer is told, so that the drawing follows.
  void Changed(TObject& object, Change change);
  // A clock that moves with every change of a user object: its values, its
  // colours, its name, its entering. ChangedSince(t) gives the objects
  // changed after the clock read t, each once, oldest change first.
  // An object that leaves a name to another one (renamed, destroyed) counts
  // as a change of that other one too: the name is now its alone.
  std::uint64_t ChangeClock() const { return clock_; }
  std::vector<TObject*> ChangedSince(std::uint64_t since) const;

  // ---- the name index ----
  // FindObject's first hit for the name, from the index: an object is
  // indexed under the name it bears when it enters and under every name
  // SetName gives it (Rename uses it). A name written into a document's
  // object directly is not found by it.
  TObject* Named(const std::string& name) const;
  // True when no other user object bears the object's name.
  bool Bears(const TObject& object) const;
  // Gives a user object its name and keeps the index up to date.
  void SetName(TObject& object, const std::string& name);
  // stem + the smallest n >= 1 that no object bears. Remembers per stem
  // where the free numbers start (lowered when a name of the stem leaves),
  // so that naming objects one by one does not count up from 1 each time.
  std::string FreeName(const std::string& stem) const;

 private:
  void Enter(TObject& object);
  void Index(TObject* object, const std::string& name) const;
  void Unindex(const TObject* object) const;
  // The name left the index: its number may be free again.
  void FreeNumber(const std::string& name) const;
  void Touch(TObject& object);
  void TouchBearers(const std::string& name, const TObject* except);
  void Untouch(const TObject* object);

  std::vector<std::unique_ptr<TObject>>& List(ObjectKind kind) { return lists_[static_cast<int>(kind)]; }
  const std::vector<std::unique_ptr<TObject>>& List(ObjectKind kind) const { return lists_[static_cast<int>(kind)]; }

  DocumentObserver* observer_ = nullptr;
  std::vector<std::unique_ptr<TObject>> lists_[7];
  std::unordered_set<const TObject*> members_;
  // name -> the objects indexed under it; object -> the name it is indexed
  // under (an entry whose object now bears another name is dropped on sight).
  mutable std::unordered_map<std::string, std::vector<TObject*>> byName_;
  mutable std::unordered_map<const TObject*, std::string> indexedAs_;
  // Stem -> no number below this one is free.
  mutable std::unordered_map<std::string, long> firstFree_;
  // The change log: each changed object once, at its latest change (older
  // entries of it are null until the log is compacted).
  std::uint64_t clock_ = 0;
  std::vector<std::pair<std::uint64_t, TObject*>> log_;
  std::unordered_map<const TObject*, std::size_t> logged_;  // object -> its entry
};

// ---- lookup: the first user object whose Name equals the text exactly ----
TPunkt* FindPoint(const std::string& name, const TDocument& doc);
TGerade* FindLine(const std::string& name, const TDocument& doc);
TStrecke* FindSegment(const std::string& name, const TDocument& doc);
TEbene* FindPlane(const std::string& name, const TDocument& doc);
TKreis* FindCircle(const std::string& name, const TDocument& doc);
TKugel* FindSphere(const std::string& name, const TDocument& doc);
TOrtsLinie* FindLocus(const std::string& name, const TDocument& doc);
// Points, lines, segments, planes, circles, spheres, loci: the first hit.
TObject* FindObject(const std::string& name, const TDocument& doc);
bool ObjectExists(const std::string& name, const TDocument& doc);

// ---- names and modes ----
std::string GetName(const TObject* object);  // empty for no object
// Sets Name (and a point's label text) and replaces the old name in the
// parents' Children and the children's Parents (first match, ignoring case).
// Neither checks uniqueness nor touches the tree.
void Rename(TObject* object, const std::string& newName, TDocument& doc);
std::string GetCreationMode(const TObject* object);
void SetCreationMode(TObject* object, const std::string& mode);
// The name with all trailing decimal digits removed.
std::string StripTrailingDigits(const std::string& name);
// stem + the smallest n >= 1 that no object of any kind bears.
std::string FreeName(const std::string& stem, const TDocument& doc);

// ---- family links (resolved with FindObject) ----
void AddParent(TObject* object, const std::string& name);
void AddChild(TObject* object, const std::string& name);
TObject* ParentAt(const TObject* object, int index, const TDocument& doc);  // none for empty/dangling
TObject* ChildAt(const TObject* object, int index, const TDocument& doc);
int ParentCount(const TObject* object);  // -1 for no object
int ChildCount(const TObject* object);   // -1 for no object
// Deletes the first entry equal to the name ignoring case.
void RemoveChild(TObject* object, const std::string& name);
void ClearParents(TObject* object);
// ASCII case-insensitive equality, the rule for searching the name lists.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

// ---- parameters ----
// UsesParameter(expression, name) is declared in expr/evaluate.h.
TVariable* FindParameter(const std::string& name, TVarsArray& table);
// The object's own definition texts (or a locus's parameter) use the name, or
// any of its parents does, recursively. False for no object.
bool DependsOnParameter(const TObject* object, const std::string& name, const TDocument& doc);

// ---- colours ----
struct ColorName {
  const char* name;
  int red, green, blue;  // 0..255
};
// The first entry of every colour box, before the named colours.
inline constexpr const char* kCustomColorEntry = "benutzerdefiniert...";
// The 20 named colours in box order.
extern const std::array<ColorName, 20> ColorNames;

}  // namespace geomira
