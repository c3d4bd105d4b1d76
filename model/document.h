#pragma once
// The scene document: all user objects under the scene node "Objects" in seven
// groups, in this order: Points, Lines, Strecken, Circles, OrtsLinien, Spheres,
// Planes. Every group but Lines is a particle group whose child 0 is the
// template of its kind (never shown, listed or saved); user objects are the
// children from index 1 (from index 0 in Lines).
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "expr/variables.h"
#include "model/objects.h"
#include "scene/node.h"

namespace geomira {

class TDocument {
 public:
  // Appends the "Objects" group with its seven groups and templates to `holder`
  // (the coordinate-system node); the holder owns the nodes and must outlive
  // the document.
  explicit TDocument(SceneNode& holder);
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;

  SceneNode& Objects() const { return *objects_; }
  SceneNode& Group(ObjectKind kind) const;
  SceneNode& Points() const { return Group(ObjectKind::Point); }
  SceneNode& Lines() const { return Group(ObjectKind::Line); }
  SceneNode& Strecken() const { return Group(ObjectKind::Segment); }
  SceneNode& Circles() const { return Group(ObjectKind::Circle); }
  SceneNode& OrtsLinien() const { return Group(ObjectKind::Locus); }
  SceneNode& Spheres() const { return Group(ObjectKind::Sphere); }
  SceneNode& Planes() const { return Group(ObjectKind::Plane); }

  // Index of the first user object in a group: 1 behind the template, 0
  // in a group without one (Lines).
  static int FirstUserIndex(ObjectKind kind);
  // The template of a kind (nullptr for lines).
  TObject* Template(ObjectKind kind) const;
  // User objects of one kind in group order.
  std::vector<TObject*> ObjectsOf(ObjectKind kind) const;
  // All user objects, group by group in the document's group order (Points,
  // Lines, Strecken, Circles, OrtsLinien, Spheres, Planes).
  std::vector<TObject*> AllObjects() const;
  // Count of user objects of a kind.
  int CountOf(ObjectKind kind) const;

  // Step 1 of every creator: a new child of Lines, else a clone of the
  // group's template appended to the group. Nothing else is set.
  TObject& Create(ObjectKind kind);
  // Removes a user object (with its label or markers) from its group.
  // Tree nodes are not touched: use Workspace::DestroyObject for that.
  void Destroy(TObject* object);
  // Moves an object made elsewhere (MakeObject) into its group.
  TObject& Adopt(std::unique_ptr<TObject> object);

  // True for a user object of this document (not a template, marker or
  // object made elsewhere).
  bool Contains(const TObject* object) const { return members_.count(object) > 0; }

  // ---- the name index ----
  // FindObject's first hit for the name. Names given with SetName (Rename
  // uses it) are found at once; a name written into an object directly is
  // found by one scan and indexed from then on.
  TObject* Named(const std::string& name) const;
  // Gives a user object its name and keeps the index up to date.
  void SetName(TObject& object, const std::string& name);

 private:
  void Enter(TObject& object);
  void Index(TObject* object, const std::string& name) const;
  void Unindex(const TObject* object) const;

  SceneNode* objects_ = nullptr;
  SceneNode* groups_[7] = {};
  std::unordered_set<const TObject*> members_;
  // name -> the objects indexed under it; object -> the name it is indexed
  // under (an entry whose object now bears another name is dropped on sight).
  mutable std::unordered_map<std::string, std::vector<TObject*>> byName_;
  mutable std::unordered_map<const TObject*, std::string> indexedAs_;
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
