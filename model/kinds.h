#pragma once
// What differs between the seven kinds, declared once per kind: the words
// and the tree group, the definition texts (which of them records, scene
// files and the parameter test use, in which order), the numbers an object
// keeps, how a record's or a file's numbers make and place an object, the
// template settings and the size compensation. Records, files, the edit
// dialog, the parameter test and the console iterate over this table instead
// of switching on the kind. Descriptions live in analysis/ and are listed
// there per kind (analysis/descriptions.cpp).
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "expr/variables.h"
#include "model/objects.h"
#include "scene/node.h"

namespace geomira {

class Workspace;

// One named group of definition texts: three coordinates or one number. The
// name is the key in scene files ("Position") and in the console's JSON.
struct TextField {
  const char* name;
  int count;  // 3 or 1
  std::string* (*first)(TObject& object);  // the first of its `count` texts
  // The creation dialog stores this field as typed instead of simplified.
  bool storedAsTyped = false;
};

// A group of numbers an object keeps (its last computed values), by the name
// the console's JSON shows.
struct ValueField {
  const char* name;
  int count;  // 3 or 1
  void (*read)(const TObject& object, float* out);
};

// The uses of a kind's definition texts, each a list of fields in its order.
enum class TextUse {
  Record,      // action records (creation and change form) and the edit dialog
  Definition,  // scene-file blocks, and what a parameter change evaluates again
  Parameter,   // DependsOnParameter
};

// Numbers in record order (the record's definition texts, evaluated).
using RecordValues = std::vector<float>;

struct KindTraits {
  ObjectKind kind;
  const char* className;    // "TPunkt"
  const char* groupText;    // tree group node ("Punkte"); "" for loci
  const char* kindWord;     // records and files ("Punkt")
  const char* prefix;       // proposed names ("P")
  int imageIndex;           // tree kind tag
  const char* sceneGroup;   // document group node ("Points")
  int sceneOrder;           // the group's place under "Objects" (draw order)
  int lookupOrder;          // the kind's place in FindObject's search
  const char* editCaption;  // the edit dialog's caption; "" when not edited
  const char* deleteEntry;  // the object's context-menu entry ("Punkt löschen")
  const char* newEntry;     // the group's context-menu entries
  const char* deleteAllEntry;
  // The console's creation command and the names of its fields (the record
  // texts); "" for a kind the console does not create this way (loci).
  const char* consoleCommand;
  const char* consoleFields;

  // Every definition text field, and the fields of each use as indices into it.
  std::vector<TextField> fields;
  std::vector<int> recordFields, definitionFields, parameterFields;
  // The numbers the object keeps, in the order the JSON shows them.
  std::vector<ValueField> values;

  // Replaying a record evaluates its definition texts in this order (indices
  // into the record's texts); the parameters a text makes appear in it.
  std::vector<int> recordEvaluation;
  // The edit dialog's order, and which of its texts is a radius (-1: none),
  // evaluated first and refused when negative.
  std::vector<int> editEvaluation;
  int editRadius = -1;
  // The edit dialog shows the stored texts simplified.
  bool editShowsSimplified = false;
  // A scene file's colour number gives its alpha (else the alpha is 1).
  bool fileKeepsAlpha = false;
  // The number of value fields of a creation record before its colour.
  int recordValues = 0;

  // A fresh object of the kind, in no document.
  std::unique_ptr<TObject> (*make)();
  // How the kind is drawn: the kind of its scene nodes; the settings of its
  // group's template node (null: a group without template, lines); the
  // drawing constants every new node of the kind gets (null: none); the drawn
  // sizes for the view scale k (null: the kind keeps its sizes).
  NodeKind nodeKind = NodeKind::Group;
  void (*prepareTemplate)(SceneNode& node) = nullptr;
  void (*dress)(SceneNode& node) = nullptr;
  void (*compensateSize)(Workspace& ws, TObject& object, SceneNode& node, float k) = nullptr;
  // Writes the node's place, axes and shape sizes from the object's values
  // (SceneSync::Place; a plane's markers are placed by the sync itself).
  void (*placeNode)(const TObject& object, SceneNode& node) = nullptr;
  // The creator from a record's numbers, and from the numbers of the
  // definition texts (null: the definition is the record's texts).
  TObject& (*create)(Workspace& ws, const RecordValues& v) = nullptr;
  TObject& (*createFromDefinition)(Workspace& ws, const std::vector<float>& v) = nullptr;
  // The realiser from a record's numbers (a change record, the edit dialog).
  void (*place)(Workspace& ws, TObject& object, const RecordValues& v) = nullptr;
  // The realiser from the numbers of the definition texts (a parameter
  // changed); false when there is nothing to draw (a circle without radius).
  bool (*placeDefinition)(Workspace& ws, TObject& object, const std::vector<float>& v) = nullptr;
  // The texts that a record does not hold but that follow from those it does
  // (a plane's point from its normal and constant); null: none.
  void (*completeRecordTexts)(TObject& object, const RecordValues& v, TVarsArray& vars) = nullptr;
  // The same for a scene file (a plane's constant from its point and normal).
  void (*completeFileTexts)(TObject& object) = nullptr;
  // The value fields of a creation record for a kind without record texts
  // (a locus); null: the record texts.
  std::vector<std::string> (*ownRecordValues)(const TObject& object) = nullptr;
  // Whether the object itself uses a parameter beyond its texts (a locus
  // its parameter); null: only the texts of TextUse::Parameter count.
  bool (*usesParameter)(const TObject& object, const std::string& name) = nullptr;
};

// The seven kinds in the order point, segment, line, plane, circle, sphere, locus.
std::span<const KindTraits> AllKinds();
const KindTraits& Traits(ObjectKind kind);
// The kinds by sceneOrder (the document's groups, AllObjects) and by
// lookupOrder (FindObject, where names are shared).
std::span<const ObjectKind> KindsInSceneOrder();
std::span<const ObjectKind> KindsInLookupOrder();
std::optional<ObjectKind> KindFromWord(const std::string& kindWord);
std::optional<ObjectKind> KindFromImageIndex(int imageIndex);

// The fields of a use, in order.
std::vector<const TextField*> FieldsOf(ObjectKind kind, TextUse use);
// The number of texts of a use (a triple counts three).
int TextCount(ObjectKind kind, TextUse use);
// The texts of a use, in order.
std::vector<std::string> TextsOf(const TObject& object, TextUse use);
// Calls `visit` on the texts of a use in order, without copying them, until
// it returns true; whether it did.
bool AnyTextOf(const TObject& object, TextUse use, const std::function<bool(const std::string&)>& visit);
// The value fields of the object's creation record, before its colour.
std::vector<std::string> RecordValuesOf(const TObject& object);
// Writes the texts of a use from `texts`, starting at `at`.
void SetTexts(TObject& object, TextUse use, const std::vector<std::string>& texts, std::size_t at = 0);
// Copies every definition text from one object to another of the same kind.
void CopyTexts(const TObject& from, TObject& to);
// The object's numbers, all value fields in order.
std::vector<float> ValuesOf(const TObject& object);

// "-((" P1 ")*(" n1 ")+(" P2 ")*(" n2 ")+(" P3 ")*(" n3 "))": a plane's
// constant from a point of it and its normal, as texts.
std::string PlaneConstantText(const Texts3& point, const Texts3& normal);

}  // namespace geomira
