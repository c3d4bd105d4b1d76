#include "io/scene_file.h"

#include <filesystem>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "base/errors.h"
#include "construct/deletion.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "io/text_file.h"
#include "model/document.h"
#include "model/realise.h"

namespace geomira {
namespace {

constexpr const char* kCaption = "Geomira";
constexpr const char* kSaveFirst = "Die vorhandene Szene wird gelöscht, wollen Sie erst speichern?";

// ---------------------------------------------------------------- writing --

void PutTexts(std::vector<std::string>& lines, const char* key, const Texts3& texts) {
  lines.emplace_back(key);
  lines.insert(lines.end(), texts.begin(), texts.end());
}

// The names FindObject resolves; a family entry is written only when it names
// an object (looking each entry up would make saving quadratic).
using NameSet = std::unordered_set<std::string>;

std::string Resolved(const std::string& entry, const NameSet& names) {
  return !entry.empty() && names.count(entry) ? entry : std::string();
}

void PutBlock(std::vector<std::string>& lines, const NameSet& names, const TObject& object) {
  lines.emplace_back("Begin");
  lines.emplace_back(Info(object.Type()).kindWord);
  lines.push_back(object.Name);
  switch (object.Type()) {
    case ObjectKind::Point: PutTexts(lines, "Position", AsPoint(&object)->Position); break;
    case ObjectKind::Segment:
      PutTexts(lines, "Punkt1", AsSegment(&object)->Punkt1);
      PutTexts(lines, "Punkt2", AsSegment(&object)->Punkt2);
      break;
    case ObjectKind::Line:
      PutTexts(lines, "Aufpunkt", AsLine(&object)->Aufpunkt);
      PutTexts(lines, "Richtung", AsLine(&object)->Richtung);
      break;
    case ObjectKind::Plane:
      PutTexts(lines, "Aufpunkt", AsPlane(&object)->Aufpunkt);
      PutTexts(lines, "Normale", AsPlane(&object)->Normale);
      break;
    case ObjectKind::Circle:
      PutTexts(lines, "Position", AsCircle(&object)->Position);
      PutTexts(lines, "Direction", AsCircle(&object)->Direction);
      lines.emplace_back("Radius");
      lines.push_back(AsCircle(&object)->Radius);
      break;
    case ObjectKind::Sphere:
      PutTexts(lines, "Position", AsSphere(&object)->Position);
      lines.emplace_back("Radius");
      lines.push_back(AsSphere(&object)->Radius);
      break;
    case ObjectKind::Locus: break;  // loci have no first-level node
  }
  lines.emplace_back("CreationMode");
  lines.push_back(GetCreationMode(&object));
  lines.emplace_back("Farbe");
  lines.push_back(std::to_string(ColourNumber(object.Colour())));
  for (std::size_t i = 0; i < object.Parents.size(); ++i) {
    lines.push_back("Parent" + std::to_string(i + 1));
    lines.push_back(Resolved(object.Parents[i], names));
  }
  for (std::size_t i = 0; i < object.Children.size(); ++i) {
    lines.push_back("Child" + std::to_string(i + 1));
    lines.push_back(Resolved(object.Children[i], names));
  }
  lines.emplace_back("End");
}

// ---------------------------------------------------------------- reading --

// Where a kind keeps its values inside a block (line 0 = "Begin").
struct BlockLayout {
  std::vector<int> values;  // definition value lines, in field order
  std::vector<int> keys;    // definition key lines
  int tail;                 // the "CreationMode" key line
};

const BlockLayout* LayoutOf(ObjectKind kind) {
  static const BlockLayout point{{4, 5, 6}, {3}, 7};
  static const BlockLayout twoTriples{{4, 5, 6, 8, 9, 10}, {3, 7}, 11};
  static const BlockLayout circle{{4, 5, 6, 8, 9, 10, 12}, {3, 7, 11}, 13};
  static const BlockLayout sphere{{4, 5, 6, 8}, {3, 7}, 9};
  switch (kind) {
    case ObjectKind::Point: return &point;
    case ObjectKind::Segment:
    case ObjectKind::Line:
    case ObjectKind::Plane: return &twoTriples;
    case ObjectKind::Circle: return &circle;
    case ObjectKind::Sphere: return &sphere;
    case ObjectKind::Locus: return nullptr;
  }
  return nullptr;
}

std::string Quoted(const std::string& text) { return "\xE2\x80\x9E" + text + "\xE2\x80\x9C"; }

[[noreturn]] void Damaged(std::size_t line, const std::string& why) {
  throw FileError("Die Szenendatei ist beschädigt (Zeile " + std::to_string(line + 1) + "): " + why);
}

// The number after "Parent"/"Child"; 0 when there is none.
std::size_t EntryNumber(const std::string& key, std::size_t prefix) {
  std::size_t n = 0;
  for (std::size_t i = prefix; i < key.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(key[i]))) return 0;
    n = n * 10 + static_cast<std::size_t>(key[i] - '0');
    if (n > 1000000) return 0;
  }
  return n;
}

// Entries are expected to be numbered 1, 2, 3 ...; a repeated number replaces
// its entry, any other number appends.
void PutEntry(std::vector<std::string>& list, std::size_t number, const std::string& name) {
  if (number >= 1 && number <= list.size())
    list[number - 1] = name;
  else
    list.push_back(name);
}

// Number text, including the forms NumberText gives the non-finite values
// (a value beyond the single range is saved as "INF" and must load again).
float ParameterValue(const std::string& line) {
  std::string_view t = line;
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  if (t == "INF") return std::numeric_limits<float>::infinity();
  if (t == "-INF") return -std::numeric_limits<float>::infinity();
  if (t == "NAN") return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(ReadNumber(line));
}

class SceneReader {
 public:
  SceneReader(Workspace& ws, std::vector<std::string> lines) : ws_(ws), lines_(std::move(lines)) {}

  void Run() {
    WorkReport work(ws_.frontend, "Szene wird geladen", static_cast<long long>(lines_.size()));
    std::size_t i = 0;
    while (i < lines_.size()) {
      work.Progress(static_cast<long long>(i));
      const std::string& line = lines_[i];
      if (!line.empty() && line[0] >= 'a' && line[0] <= 'z') {
        i = ReadParameter(i);
      } else if (line == "Begin") {
        i = ReadBlock(i);
      } else {
        ++i;
      }
    }
  }

 private:
  std::size_t ReadParameter(std::size_t at) {
    if (at + 1 >= lines_.size()) Damaged(at, "Zum Parameter " + Quoted(lines_[at]) + " fehlt der Wert.");
    float value;
    try {
      value = ParameterValue(lines_[at + 1]);
    } catch (const GeomiraError& e) {
      Damaged(at + 1, "Der Wert des Parameters " + Quoted(lines_[at]) + " ist keine Zahl (" + e.what() + ").");
    }
    // By name, so that loading into a table that is not empty replaces
    // nothing but the parameter itself.
    int index = FindVariable(lines_[at], ws_.vars);
    if (index >= 0)
      ws_.vars[static_cast<std::size_t>(index)].Value = value;
    else
      ws_.vars.push_back({lines_[at], value});
    return at + 1;  // the value line is examined next, like any other line
  }

  const std::string& Line(std::size_t begin, int offset) const {
    std::size_t at = begin + static_cast<std::size_t>(offset);
    if (at >= lines_.size()) Damaged(lines_.size() - 1, "Die Datei endet mitten im Objekt (\"End\" fehlt).");
    return lines_[at];
  }

  std::size_t ReadBlock(std::size_t begin) {
    const std::string& kindWord = Line(begin, 1);
    auto kind = KindFromWord(kindWord);
    const BlockLayout* layout = kind ? LayoutOf(*kind) : nullptr;
    if (!layout) Damaged(begin + 1, "Unbekannte Objektart " + Quoted(kindWord) + ".");
    const std::string name = Line(begin, 2);

    // Key lines cannot be "Begin" or "End" unless the block is cut short.
    for (int key : layout->keys) {
      const std::string& text = Line(begin, key);
      if (text == "Begin" || text == "End")
        Damaged(begin + static_cast<std::size_t>(key), "Das Objekt " + Quoted(name) + " ist unvollständig.");
    }
    std::vector<std::string> texts;
    for (int v : layout->values) texts.push_back(Line(begin, v));

    // The rest: creation mode, colour and family entries up to "End".
    std::string mode;
    std::vector<std::string> parents, children;
    std::size_t at = begin + static_cast<std::size_t>(layout->tail);
    for (;;) {
      if (at >= lines_.size()) Damaged(lines_.size() - 1, "Das Objekt " + Quoted(name) + " endet nicht mit \"End\".");
      const std::string& key = lines_[at];
      if (key == "End") break;
      if (key == "Begin") Damaged(at, "Das Objekt " + Quoted(name) + " endet nicht mit \"End\".");
      bool isParent = key.compare(0, 6, "Parent") == 0;
      bool isChild = key.compare(0, 5, "Child") == 0;
      if (isParent || isChild || key == "CreationMode") {
        if (at + 1 >= lines_.size())
          Damaged(at, "Das Objekt " + Quoted(name) + " endet nicht mit \"End\".");
        const std::string& value = lines_[at + 1];
        if (isParent)
          PutEntry(parents, EntryNumber(key, 6), value);
        else if (isChild)
          PutEntry(children, EntryNumber(key, 5), value);
        else
          mode = value;
        at += 2;
      } else {
        ++at;
      }
    }
    std::size_t end = at;

    std::size_t colourLine = begin + static_cast<std::size_t>(layout->tail + 3);
    if (colourLine >= end) Damaged(end, "Dem Objekt " + Quoted(name) + " fehlt die Farbe.");
    std::int32_t v;
    try {
      v = ReadInteger(lines_[colourLine]);
    } catch (const GeomiraError&) {
      Damaged(colourLine, "Die Farbe von " + Quoted(name) + " ist keine ganze Zahl: " + Quoted(lines_[colourLine]) + ".");
    }

    std::vector<float> numbers;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      try {
        numbers.push_back(EvaluateExpression(texts[k], ws_.vars));
      } catch (const GeomiraError& e) {
        Damaged(begin + static_cast<std::size_t>(layout->values[k]),
                "Der Ausdruck " + Quoted(texts[k]) + " von " + Quoted(name) + " ist fehlerhaft (" + e.what() + ").");
      }
    }
    Create(*kind, name, texts, numbers, mode, parents, children, v);
    return end + 1;
  }

  void Create(ObjectKind kind, const std::string& name, const std::vector<std::string>& t,
              const std::vector<float>& n, const std::string& mode, const std::vector<std::string>& parents,
              const std::vector<std::string>& children, std::int32_t v) {
    TObject* object = nullptr;
    switch (kind) {
      case ObjectKind::Point: {
        TPunkt& p = NewPoint(ws_, n[0], n[1], n[2]);
        p.Position = {t[0], t[1], t[2]};
        object = &p;
        break;
      }
      case ObjectKind::Segment: {
        TStrecke& s = NewSegment(ws_, n[0], n[1], n[2], n[3], n[4], n[5]);
        s.Punkt1 = {t[0], t[1], t[2]};
        s.Punkt2 = {t[3], t[4], t[5]};
        object = &s;
        break;
      }
      case ObjectKind::Line: {
        TGerade& g = NewLine(ws_, n[0], n[1], n[2], n[3], n[4], n[5]);
        g.Aufpunkt = {t[0], t[1], t[2]};
        g.Richtung = {t[3], t[4], t[5]};
        object = &g;
        break;
      }
      case ObjectKind::Plane: {
        TEbene& e = NewPlanePointNormal(ws_, n[0], n[1], n[2], n[3], n[4], n[5]);
        e.Aufpunkt = {t[0], t[1], t[2]};
        e.Normale = {t[3], t[4], t[5]};
        e.Konstante.clear();  // not in the file
        object = &e;
        break;
      }
      case ObjectKind::Circle: {
        TKreis& k = NewCircle(ws_, n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
        k.Position = {t[0], t[1], t[2]};
        k.Direction = {t[3], t[4], t[5]};
        k.Radius = t[6];
        object = &k;
        break;
      }
      case ObjectKind::Sphere: {
        TKugel& k = NewSphere(ws_, n[0], n[1], n[2], n[3]);
        k.Position = {t[0], t[1], t[2]};
        k.Radius = t[3];
        object = &k;
        break;
      }
      case ObjectKind::Locus: return;
    }
    for (const std::string& p : parents) AddParent(object, p);
    for (const std::string& c : children) AddChild(object, c);
    object->Name = name;
    if (TreeNode* node = ws_.tree.NodeOf(object)) ws_.tree.SetText(node, name);
    if (TPunkt* point = AsPoint(object); point && point->Label) point->Label->text.text = name;
    SetCreationMode(object, mode);

    auto bits = static_cast<std::uint32_t>(v);
    Vector4 colour{static_cast<float>(bits & 255) / 255, static_cast<float>((bits >> 8) & 255) / 255,
                   static_cast<float>((bits >> 16) & 255) / 255, 1};
    if (kind == ObjectKind::Plane || kind == ObjectKind::Sphere)
      colour.w = v >= 16777216 ? static_cast<float>(bits >> 24) / 100 : 0.8f;
    object->SetColour(colour);
  }

  Workspace& ws_;
  std::vector<std::string> lines_;
};

bool EndsWithGmd(const std::string& fileName) {
  if (fileName.size() < 3) return false;
  std::string ending = fileName.substr(fileName.size() - 3);
  for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ending == "GMD";
}

}  // namespace

std::int64_t ColourNumber(Vector4 colour) {
  auto channel = [](float value, long double scale, long double top) {
    long double scaled = std::nearbyint(static_cast<long double>(value) * scale);
    if (!(scaled >= 0)) return 0LL;  // also NaN
    return static_cast<long long>(std::min(scaled, top));
  };
  return channel(colour.x, 255, 255) + 256 * channel(colour.y, 255, 255) + 65536 * channel(colour.z, 255, 255) +
         16777216LL * channel(colour.w, 100, 100);
}

std::vector<std::string> SceneLines(const Workspace& ws) {
  std::vector<std::string> lines;
  for (const TVariable& parameter : ws.vars) {
    lines.push_back(parameter.Name);
    lines.push_back(NumberText(parameter.Value));
  }
  NameSet names;
  for (const TObject* object : ws.document.AllObjects()) names.insert(object->Name);
  for (const TreeNode* node : ws.tree.AllNodes())
    if (node->Level() == 1 && node->Object) PutBlock(lines, names, *node->Object);
  return lines;
}

std::string SceneBytes(const Workspace& ws) {
  std::string text;
  for (const std::string& line : SceneLines(ws)) {
    text += line;
    text += "\r\n";
  }
  try {
    return ToWindows1252(text);
  } catch (const FileError& e) {
    throw FileError(std::string("Die Szene kann nicht gespeichert werden. ") + e.what());
  }
}

void SaveScene(const Workspace& ws, const std::string& fileName) {
  WriteFileAtomically(fileName, SceneBytes(ws));
}

void LoadScene(Workspace& ws, const std::string& fileName) {
  if (!FileExists(fileName)) return;
  LoadSceneFromBytes(ws, ReadFileBytes(fileName));
  ws.MarkUnmodified();
  ws.documentFile = fileName;
}

void LoadSceneFromBytes(Workspace& ws, std::string_view bytes) {
  SceneReader(ws, SplitLines(FromWindows1252(bytes), false)).Run();
}

bool ClearScene(Workspace& ws, const SceneCommandHooks& hooks) {
  // Only unsaved work is worth the question: a scene just loaded or saved
  // goes without one.
  if (ws.Modified() && ws.frontend) {
    Answer answer = ws.frontend->Ask(kCaption, kSaveFirst, true);
    if (answer == Answer::Cancel) return true;
    if (answer == Answer::Yes && hooks.save) hooks.save();
  }
  ws.actions.Clear();

  // Last node first, so that loci go before their points and nothing is
  // detached twice; plane markers go with their planes.
  for (;;) {
    TreeNode* last = nullptr;
    for (TreeNode* node : ws.tree.AllNodes())
      if (node->Object && !(node->Level() == 2 && node->Object->Type() == ObjectKind::Point)) last = node;
    if (!last) break;
    DeleteObject(ws, last, false, false);
  }
  // Objects without a node (hidden auxiliary objects) belong to the old
  // scene as well.
  for (TObject* object : ws.document.AllObjects()) ws.DestroyObject(object);

  ws.ClearMemo();
  if (hooks.resetCaption) hooks.resetCaption();
  if (hooks.destroyParameterWindow)
    for (const TVariable& parameter : ws.vars) hooks.destroyParameterWindow(parameter.Name);
  ws.vars.clear();
  ws.documentFile.clear();
  ws.MarkUnmodified();
  if (ws.frontend) ws.frontend->SceneChanged();
  return false;
}

std::string MainWindowCaption(const Workspace& ws) {
  if (ws.documentFile.empty()) return kCaption;
  return std::string(kCaption) + " - " + std::filesystem::path(ws.documentFile).filename().string();
}

bool ConfirmQuit(Workspace& ws, const SceneCommandHooks& hooks) {
  if (!ws.Modified() || !ws.frontend) return true;
  const Answer answer = ws.frontend->Ask(kCaption, kSaveBeforeQuit, true);
  if (answer == Answer::Cancel) return false;
  if (answer == Answer::No) return true;
  if (hooks.save) hooks.save();
  // A cancelled save dialog or a failed save leaves the work unsaved: stay.
  return !ws.Modified();
}

bool SaveSceneCommand(Workspace& ws, const std::string& fileName) {
  if (fileName.empty()) return false;
  try {
    SaveScene(ws, fileName);
    ws.MarkUnmodified();
    ws.documentFile = fileName;
    return true;
  } catch (const GeomiraError& e) {
    ws.Message(MessageKind::Error, kCaption, e.what());
    return false;
  }
}

void OpenChosenFile(Workspace& ws, const std::string& fileName, const SceneCommandHooks& hooks) {
  if (fileName.empty()) return;
  try {
    if (EndsWithGmd(fileName)) {
      LoadScene(ws, fileName);
    } else if (hooks.loadScript) {
      hooks.loadScript(fileName);
    } else {
      ws.Message(MessageKind::Error, kCaption, "Konstruktionsskripte können hier nicht geöffnet werden.");
    }
  } catch (const GeomiraError& e) {
    ws.Message(MessageKind::Error, kCaption, e.what());
  }
  if (ws.frontend) ws.frontend->SceneChanged();
}

void OpenCommand(Workspace& ws, const std::function<std::string()>& chooseFile, const SceneCommandHooks& hooks) {
  if (ClearScene(ws, hooks)) return;
  std::string fileName = chooseFile ? chooseFile() : std::string();
  OpenChosenFile(ws, fileName, hooks);
}

}  // namespace geomira
