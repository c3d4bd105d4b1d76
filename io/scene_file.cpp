#include "io/scene_file.h"

#include <filesystem>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/errors.h"
#include "construct/creation.h"
#include "construct/deletion.h"
#include "construct/locus.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "io/script_file.h"
#include "io/text_file.h"
#include "model/document.h"
#include "model/kinds.h"
#include "model/realise.h"

namespace geomira {
namespace {

constexpr const char* kCaption = "Geomira";
constexpr const char* kSaveFirst = "Die vorhandene Szene wird gelöscht, wollen Sie erst speichern?";

// ---------------------------------------------------------------- writing --

// The names FindObject resolves; a family entry is written only when it names
// an object (looking each entry up would make saving quadratic).
using NameSet = std::unordered_set<std::string>;

std::string Resolved(const std::string& entry, const NameSet& names) {
  return !entry.empty() && names.count(entry) ? entry : std::string();
}

void PutBlock(std::vector<std::string>& lines, const NameSet& names, const TObject& object) {
  lines.emplace_back("Begin");
  lines.emplace_back(Traits(object.Type()).kindWord);
  lines.push_back(object.Name);
  // Each definition field: its key, then its texts.
  TObject& texts = const_cast<TObject&>(object);
  for (const TextField* field : FieldsOf(object.Type(), TextUse::Definition)) {
    lines.emplace_back(field->name);
    const std::string* first = field->first(texts);
    lines.insert(lines.end(), first, first + field->count);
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

// A parameter's slider range follows its value line: "Bereich", then the
// minimum, maximum and step as typed. A reader that knows no ranges passes
// over these lines as it passes over number lines, so only texts that it
// takes for numbers (or empty lines) are written that way.
constexpr const char* kRangeKey = "Bereich";

bool PassableTopLine(const std::string& line);

bool PassableRangeText(const std::string& text) {
  if (text.empty()) return true;
  if (text == "Begin" || (text[0] >= 'a' && text[0] <= 'z')) return false;
  return PassableTopLine(text);
}

void PutParameter(std::vector<std::string>& lines, const TVariable& parameter) {
  lines.push_back(parameter.Name);
  lines.push_back(NumberText(parameter.Value));
  const std::string* texts[] = {&parameter.Minimum, &parameter.Maximum, &parameter.Step};
  if (std::all_of(std::begin(texts), std::end(texts), [](const std::string* t) { return t->empty(); })) return;
  if (!std::all_of(std::begin(texts), std::end(texts), [](const std::string* t) { return PassableRangeText(*t); }))
    return;
  lines.emplace_back(kRangeKey);
  for (const std::string* t : texts) lines.push_back(*t);
}

// A locus is written after every other block, so that its point is there
// when it is read. A reader that knows no loci stops at the first of them
// with "Unbekannte Objektart", having read the whole rest of the scene.
constexpr const char* kLocusPoint = "Punkt";
constexpr const char* kLocusParameter = "Parameter";
constexpr const char* kLocusEnd = "Endwert";
constexpr const char* kLocusStart = "Startwert";
constexpr const char* kLocusSteps = "Schritte";

void PutLocusBlock(std::vector<std::string>& lines, const TOrtsLinie& locus) {
  lines.emplace_back("Begin");
  lines.emplace_back(Traits(ObjectKind::Locus).kindWord);
  lines.push_back(locus.Name);
  lines.emplace_back(kLocusPoint);
  lines.push_back(locus.TracedPoint);
  lines.emplace_back(kLocusParameter);
  lines.push_back(locus.Parameter);
  lines.emplace_back(kLocusEnd);
  lines.push_back(NumberText(locus.EndValue));
  lines.emplace_back(kLocusStart);
  lines.push_back(NumberText(locus.StartValue));
  lines.emplace_back(kLocusSteps);
  lines.push_back(std::to_string(locus.Steps));
  lines.emplace_back("CreationMode");
  lines.push_back(GetCreationMode(&locus));
  lines.emplace_back("Farbe");
  lines.push_back(std::to_string(ColourNumber(locus.Colour())));
  lines.emplace_back("End");
}

// ---------------------------------------------------------------- reading --

// Where a kind keeps its values inside a block (line 0 = "Begin").
struct BlockLayout {
  std::vector<int> values;  // definition value lines, in field order
  std::vector<int> keys;    // definition key lines
  int tail;                 // the "CreationMode" key line
};

// Key lines and value lines follow from the kind's definition fields: each
// key is followed by its texts. None for a kind that files do not hold.
std::optional<BlockLayout> LayoutOf(ObjectKind kind) {
  std::vector<const TextField*> fields = FieldsOf(kind, TextUse::Definition);
  if (fields.empty()) return std::nullopt;
  BlockLayout layout{{}, {}, 3};
  for (const TextField* field : fields) {
    layout.keys.push_back(layout.tail++);
    for (int i = 0; i < field->count; ++i) layout.values.push_back(layout.tail++);
  }
  return layout;
}

std::string Quoted(const std::string& text) { return QuotedExcerpt(text); }

// `line` counts from 1. Messages quote only a short excerpt of what they cite.
[[noreturn]] void Damaged(std::size_t line, const std::string& why) {
  throw FileError("Die Szenendatei ist beschädigt (Zeile " + std::to_string(line) + "): " + why);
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

// Lines the top level passes over: the value lines of parameters, the two
// lines of a parameter with an upper-case name, stray "End" lines, empty
// lines. Anything else is not part of a scene file.
bool PassableTopLine(const std::string& line) {
  if (line.empty()) return true;
  if (std::all_of(line.begin(), line.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
    return true;
  try {
    ParameterValue(line);
    return true;
  } catch (const GeomiraError&) {
    return false;
  }
}

// A definition text the program accepted fails later only through the values
// of its parameters («1/b» at b = 0, a value beyond the single range): the
// program keeps such an object, hidden, until a value lets it exist again.
// The value of the text at the first of a few trial values of its parameters
// at which it evaluates, or nothing when it fails at all of them (a text that
// is damaged, or one without parameters).
std::optional<float> ValueAtTrialParameters(const std::string& text, const TVarsArray& vars) {
  static constexpr float kTrials[] = {1, 2, 0.5f, -1, 3, -2};
  for (float trial : kTrials) {
    TVarsArray table = vars;
    bool usesOne = false;
    for (TVariable& parameter : table)
      if (UsesParameter(text, parameter.Name)) {
        parameter.Value = trial;
        usesOne = true;
      }
    if (!usesOne) return std::nullopt;
    try {
      return EvaluateExpression(text, table);
    } catch (const GeomiraError&) {
    }
  }
  return std::nullopt;
}

// Reads the file line by line: only the block at hand is held.
class SceneReader {
 public:
  SceneReader(Workspace& ws, LineReader& in) : ws_(ws), in_(in) {}

  // A parameter line may stand after objects that use it; they are evaluated
  // again with the parameter's last value when the reading ends (also when
  // damage ends it), so the document is the one its saved form gives.
  void Run() {
    try {
      ReadLines();
    } catch (...) {
      ApplyLateParameters();
      throw;
    }
    ApplyLateParameters();
  }

 private:
  void ReadLines() {
    if (in_.Encoding() == TextEncoding::Utf16LE || in_.Encoding() == TextEncoding::Utf16BE)
      Damaged(1, "Die Datei ist als UTF-16 gespeichert; eine Szenendatei ist Windows-1252-Text.");
    WorkReport work(ws_.frontend(), "Szene wird geladen", in_.Size());
    std::string line;
    while (Get(line)) {
      work.Progress(in_.Position());
      if (!line.empty() && line[0] >= 'a' && line[0] <= 'z') {
        ReadParameter(line);
      } else if (line == kRangeKey && number_ == rangeLine_) {
        ReadRange();
      } else if (line == "Begin") {
        ReadBlock();
      } else if (!PassableTopLine(line)) {
        Damaged(number_, Quoted(line) + " gehört nicht zu einer Szenendatei.");
      } else if (line.size() == 1 && line[0] >= 'A' && line[0] <= 'Z') {
        loadedAnything_ = true;  // a parameter with an upper-case name: written, not read back
      }
    }
    // The program writes an empty scene as an empty file; lines from which
    // nothing comes are no scene.
    if (!loadedAnything_ && sawLines_)
      throw FileError("Die Datei enthält keine Szene: in ihren " + std::to_string(number_) +
                      " Zeilen stehen weder Parameter noch Objekte.");
  }

  void ApplyLateParameters() {
    for (const std::string& name : lateParameters_)
      if (FindVariable(name, ws_.vars()) >= 0) ParameterChanged(ws_, name);
    lateParameters_.clear();
  }
  // The next line (a pushed-back one first); false at the end. Lines with
  // control characters and a last line without its line break (a file cut
  // off) end the load.
  bool Get(std::string& line) {
    if (pushedBack_) {
      line = std::move(*pushedBack_);
      pushedBack_.reset();
      number_ = pushedBackNumber_;
      return true;
    }
    if (!in_.Next(line)) return false;
    number_ = in_.LineNumber();
    if (in_.LineHasControls())
      Damaged(number_, "Die Zeile enthält Steuerzeichen; die Datei ist keine Szenendatei (Binärdaten oder UTF-16?).");
    // Scene files are written in Windows-1252: a line that could not be
    // written again (bytes that are no UTF-8 in a UTF-8 file, characters
    // beyond Windows-1252) would leave a scene that cannot be saved.
    if (!FitsWindows1252(line))
      Damaged(number_,
              "Die Zeile enthält Zeichen, die in einer Szenendatei nicht stehen können (ungültiges UTF-8 oder "
              "Zeichen außerhalb von Windows-1252).");
    if (!in_.LineEnded())
      Damaged(number_, "Die Datei endet mitten in der Zeile " + Quoted(line) + "; sie ist unvollständig.");
    sawLines_ = true;
    return true;
  }

  void PushBack(std::string line, std::size_t number) {
    pushedBack_ = std::move(line);
    pushedBackNumber_ = number;
  }

  // A line that must be there: its absence means the file ends inside a block.
  std::string Need(const char* why) {
    std::string line;
    if (!Get(line)) Damaged(number_, why);
    return line;
  }

  static void CheckName(std::size_t line, const std::string& name) {
    if (std::string problem = StoredNameProblem(name); !problem.empty())
      Damaged(line, "Der Name " + Quoted(name) + " ist nicht erlaubt. " + problem);
  }

  void ReadParameter(const std::string& name) {
    const std::size_t at = number_;
    CheckName(at, name);
    std::string valueLine;
    if (!Get(valueLine)) Damaged(at, "Zum Parameter " + Quoted(name) + " fehlt der Wert.");
    float value;
    try {
      value = ParameterValue(valueLine);
    } catch (const GeomiraError& e) {
      Damaged(number_, "Der Wert des Parameters " + Quoted(name) + " ist keine Zahl (" + Excerpt(e.what(), 120) + ").");
    }
    // By name, so that loading into a table that is not empty replaces
    // nothing but the parameter itself.
    int index = FindVariable(name, ws_.vars());
    if (index >= 0)
      ws_.vars()[static_cast<std::size_t>(index)].Value = value;
    else
      ws_.vars().push_back({name, value});
    if (objectsRead_ && std::find(lateParameters_.begin(), lateParameters_.end(), name) == lateParameters_.end())
      lateParameters_.push_back(name);
    loadedAnything_ = true;
    rangeFor_ = name;
    rangeLine_ = number_ + 1;
    // The value line is examined next, like any other line.
    PushBack(std::move(valueLine), number_);
  }

  // The three lines after "Bereich": kept as texts, which the parameter's
  // window reads as if they were typed.
  void ReadRange() {
    static constexpr const char* kCutOff = "Die Datei endet mitten im Bereich eines Parameters.";
    std::string texts[3];
    for (std::string& text : texts) text = Need(kCutOff);
    const int index = FindVariable(rangeFor_, ws_.vars());
    if (index < 0) return;
    TVariable& parameter = ws_.vars()[static_cast<std::size_t>(index)];
    parameter.Minimum = texts[0];
    parameter.Maximum = texts[1];
    parameter.Step = texts[2];
  }

  void ReadBlock() {
    static constexpr const char* kCutOff = "Die Datei endet mitten im Objekt (\"End\" fehlt).";
    const std::size_t begin = number_;
    std::vector<std::string> fixed{"Begin"};
    fixed.push_back(Need(kCutOff));
    const std::string& kindWord = fixed[1];
    auto kind = KindFromWord(kindWord);
    if (kind == ObjectKind::Locus) {
      ReadLocusBlock(begin);
      return;
    }
    const std::optional<BlockLayout> layout = kind ? LayoutOf(*kind) : std::nullopt;
    if (!layout) Damaged(begin + 1, "Unbekannte Objektart " + Quoted(kindWord) + ".");
    while (static_cast<int>(fixed.size()) < layout->tail) fixed.push_back(Need(kCutOff));
    const std::string name = fixed[2];

    // Key lines cannot be "Begin" or "End" unless the block is cut short.
    for (int key : layout->keys) {
      const std::string& text = fixed[static_cast<std::size_t>(key)];
      if (text == "Begin" || text == "End")
        Damaged(begin + static_cast<std::size_t>(key), "Das Objekt " + Quoted(name) + " ist unvollständig.");
    }
    CheckName(begin + 2, name);
    std::vector<std::string> texts;
    for (int v : layout->values) texts.push_back(fixed[static_cast<std::size_t>(v)]);

    // The rest: creation mode, colour and family entries up to "End". The
    // colour number sits at a fixed place within it.
    const std::string notEnded = "Das Objekt " + Quoted(name) + " endet nicht mit \"End\".";
    const int colourOffset = layout->tail + 3;
    std::optional<std::string> colourText;
    std::size_t colourLine = 0;
    auto seen = [&](int offset, const std::string& text) {
      if (offset == colourOffset) {
        colourText = text;
        colourLine = number_;
      }
    };
    std::string mode;
    std::vector<std::string> parents, children;
    int at = layout->tail;
    for (;;) {
      std::string key;
      if (!Get(key)) Damaged(number_, notEnded);
      if (key == "End") break;
      if (key == "Begin") Damaged(number_, notEnded);
      seen(at, key);
      bool isParent = key.compare(0, 6, "Parent") == 0;
      bool isChild = key.compare(0, 5, "Child") == 0;
      if (isParent || isChild || key == "CreationMode") {
        std::string value;
        if (!Get(value)) Damaged(number_, notEnded);
        seen(at + 1, value);
        if (isParent || isChild) {
          if (!value.empty()) CheckName(number_, value);
          PutEntry(isParent ? parents : children, EntryNumber(key, isParent ? 6 : 5), value);
        } else {
          mode = value;
        }
        at += 2;
      } else {
        ++at;
      }
    }

    if (!colourText) Damaged(number_, "Dem Objekt " + Quoted(name) + " fehlt die Farbe.");
    std::int32_t v;
    try {
      v = ReadInteger(*colourText);
    } catch (const GeomiraError&) {
      Damaged(colourLine, "Die Farbe von " + Quoted(name) + " ist keine ganze Zahl: " + Quoted(*colourText) + ".");
    }

    std::vector<float> numbers;
    bool existsNow = true;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      try {
        numbers.push_back(EvaluateExpression(texts[k], ws_.vars()));
      } catch (const GeomiraError& e) {
        std::optional<float> trial = ValueAtTrialParameters(texts[k], ws_.vars());
        if (!trial)
          Damaged(begin + static_cast<std::size_t>(layout->values[k]),
                  "Der Ausdruck " + Quoted(texts[k]) + " von " + Quoted(name) + " ist fehlerhaft (" +
                      Excerpt(e.what(), 120) + ").");
        numbers.push_back(*trial);
        existsNow = false;
      }
    }
    TObject& object = Create(*kind, name, texts, numbers, mode, parents, children, v);
    if (!existsNow) HideObject(ws_, object);
    objectsRead_ = true;
    loadedAnything_ = true;
  }

  // Key and value lines up to "End"; the locus is sampled as the locus tool
  // would, from the parameter values read so far.
  void ReadLocusBlock(std::size_t begin) {
    static constexpr const char* kCutOff = "Die Datei endet mitten im Objekt (\"End\" fehlt).";
    const std::string name = Need(kCutOff);
    CheckName(begin + 2, name);
    std::unordered_map<std::string, std::pair<std::string, std::size_t>> values;
    for (;;) {
      const std::string key = Need(kCutOff);
      if (key == "End") break;
      if (key == "Begin") Damaged(number_, "Das Objekt " + Quoted(name) + " endet nicht mit \"End\".");
      std::string value = Need(kCutOff);
      values[key] = {std::move(value), number_};
    }
    auto text = [&](const char* key) -> const std::pair<std::string, std::size_t>& {
      auto it = values.find(key);
      if (it == values.end()) Damaged(number_, "Der Ortslinie " + Quoted(name) + " fehlt " + Quoted(key) + ".");
      return it->second;
    };
    auto number = [&](const char* key) {
      const auto& [t, line] = text(key);
      float v = 0;
      try {
        v = static_cast<float>(ReadNumber(t));
      } catch (const GeomiraError&) {
        Damaged(line, Quoted(key) + " der Ortslinie " + Quoted(name) + " ist keine Zahl.");
      }
      if (!std::isfinite(v)) Damaged(line, Quoted(key) + " der Ortslinie " + Quoted(name) + " ist nicht endlich.");
      return v;
    };
    const float endValue = number(kLocusEnd), startValue = number(kLocusStart);
    std::int32_t steps = 0, colourNumber = 0;
    try {
      steps = ReadInteger(text(kLocusSteps).first);
    } catch (const GeomiraError&) {
      steps = 0;
    }
    if (steps < 1 || steps > kMaxLocusSteps)
      Damaged(text(kLocusSteps).second, "Die Schritte der Ortslinie " + Quoted(name) + " müssen zwischen 1 und " +
                                            std::to_string(kMaxLocusSteps) + " liegen.");
    try {
      colourNumber = ReadInteger(text("Farbe").first);
    } catch (const GeomiraError&) {
      Damaged(text("Farbe").second, "Die Farbe von " + Quoted(name) + " ist keine ganze Zahl.");
    }
    const std::string& pointName = text(kLocusPoint).first;
    TPunkt* point = FindPoint(pointName, ws_.document());
    if (!point)
      Damaged(text(kLocusPoint).second,
              "Die Ortslinie " + Quoted(name) + " folgt dem Punkt " + Quoted(pointName) + ", den es nicht gibt.");
    const std::string& parameter = text(kLocusParameter).first;
    if (FindVariable(parameter, ws_.vars()) < 0)
      Damaged(text(kLocusParameter).second,
              "Der Parameter " + Quoted(parameter) + " der Ortslinie " + Quoted(name) + " fehlt.");

    const auto bits = static_cast<std::uint32_t>(colourNumber);
    const Vector4 colour{static_cast<float>(bits & 255) / 255, static_cast<float>((bits >> 8) & 255) / 255,
                         static_cast<float>((bits >> 16) & 255) / 255,
                         colourNumber >= 16777216 ? static_cast<float>(bits >> 24) / 100 : 1.0f};
    // The point's block lists the locus among its children already.
    const std::size_t childrenBefore = point->Children.size();
    const bool listed = std::find(point->Children.begin(), point->Children.end(), name) != point->Children.end();
    try {
      CreateLocus(ws_, name, colour, *point, parameter, endValue, startValue, steps, /*record=*/false);
    } catch (const GeomiraError& e) {
      Damaged(begin, "Die Ortslinie " + Quoted(name) + " kann nicht berechnet werden (" + Excerpt(e.what(), 120) + ").");
    }
    if (listed && point->Children.size() > childrenBefore) point->Children.pop_back();
    objectsRead_ = true;
    loadedAnything_ = true;
  }

  TObject& Create(ObjectKind kind, const std::string& name, const std::vector<std::string>& t,
              const std::vector<float>& n, const std::string& mode, const std::vector<std::string>& parents,
              const std::vector<std::string>& children, std::int32_t v) {
    const KindTraits& traits = Traits(kind);
    TObject* object = &(traits.createFromDefinition ? traits.createFromDefinition : traits.create)(ws_, n);
    SetTexts(*object, TextUse::Definition, t);
    if (traits.completeFileTexts) traits.completeFileTexts(*object);
    for (const std::string& p : parents) AddParent(object, p);
    for (const std::string& c : children) AddChild(object, c);
    ws_.document().SetName(*object, name);
    if (TreeNode* node = ws_.tree().NodeOf(object)) ws_.tree().SetText(node, name);
    object->SetLabel(name);
    SetCreationMode(object, mode);

    auto bits = static_cast<std::uint32_t>(v);
    Vector4 colour{static_cast<float>(bits & 255) / 255, static_cast<float>((bits >> 8) & 255) / 255,
                   static_cast<float>((bits >> 16) & 255) / 255, 1};
    if (traits.fileKeepsAlpha) colour.w = v >= 16777216 ? static_cast<float>(bits >> 24) / 100 : 0.8f;
    object->SetColour(colour);
    ws_.document().Changed(*object, Change::Paint);
    return *object;
  }

  Workspace& ws_;
  LineReader& in_;
  std::optional<std::string> pushedBack_;
  std::size_t pushedBackNumber_ = 0;
  std::size_t number_ = 0;  // of the line last taken
  bool loadedAnything_ = false;
  bool sawLines_ = false;
  bool objectsRead_ = false;
  std::vector<std::string> lateParameters_;  // set after objects were read, in order
  std::string rangeFor_;        // the parameter read last
  std::size_t rangeLine_ = 0;   // where its range would begin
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
  for (const TVariable& parameter : ws.vars()) PutParameter(lines, parameter);
  NameSet names;
  for (const TObject* object : ws.document().AllObjects()) names.insert(object->Name);
  const std::vector<TreeNode*> nodes = ws.tree().AllNodes();
  for (const TreeNode* node : nodes)
    if (node->Level() == 1 && node->Object) PutBlock(lines, names, *node->Object);
  for (const TreeNode* node : nodes)
    if (const TOrtsLinie* locus = AsLocus(node->Object); locus && node->Level() == 2) PutLocusBlock(lines, *locus);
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

namespace {

// The document now starts from the scene just loaded (also one that ended
// in an error: what came before the error is there).
void StartFromLoadedScene(Workspace& ws) {
  DocumentStart& start = ws.actions().Start;
  start.scene = SceneLines(ws);
  start.count = ws.actions().Count();
  start.cursor = ws.actions().Cursor;
  ++start.generation;
}

}  // namespace

namespace {

// What was read before an error stays, and the action list starts from it.
void ReadScene(Workspace& ws, LineReader& in) {
  SceneBatch drawing(ws.sync());
  try {
    SceneReader(ws, in).Run();
  } catch (const GeomiraError&) {
    StartFromLoadedScene(ws);
    throw;
  }
  StartFromLoadedScene(ws);
}

}  // namespace

void WarnOfInterruptedSave(Workspace& ws, const std::string& fileName) {
  const std::string copy = InterruptedSaveCopy(fileName);
  if (copy.empty()) return;
  ws.Message(MessageKind::Warning, kCaption,
             "Das letzte Speichern von " + QuotedExcerpt(fileName, 120) +
                 " wurde unterbrochen; die Datei kann alten und neuen Inhalt vermischt enthalten. Der vollständige "
                 "neue Inhalt liegt in " +
                 QuotedExcerpt(copy, 200) + ".");
}

void LoadScene(Workspace& ws, const std::string& fileName) {
  if (!FileExists(fileName)) return;
  WarnOfInterruptedSave(ws, fileName);
  LineReader in(fileName);
  ReadScene(ws, in);
  ws.MarkUnmodified();
  ws.SetDocumentFile(fileName);
}

void LoadSceneFromBytes(Workspace& ws, std::string_view bytes) {
  LineReader in(bytes);
  ReadScene(ws, in);
}

bool ClearScene(Workspace& ws) {
  // Only unsaved work is worth the question: a scene just loaded or saved
  // goes without one.
  if (ws.Modified() && ws.frontend()) {
    Answer answer = ws.frontend()->Ask(kCaption, kSaveFirst, true);
    if (answer == Answer::Cancel) return true;
    if (answer == Answer::Yes && ws.frontend()->SaveDocument()) {
      // Yes means saved: a cancelled save dialog or a failed save keeps
      // the scene as it is.
      if (ws.Modified()) return true;
    }
  }
  ws.actions().Clear();

  // Last node first, so that loci go before their points and nothing is
  // detached twice; plane markers go with their planes. A deletion only
  // removes nodes, so walking one snapshot backwards meets the remaining
  // nodes in the same order as asking the tree for its last node each time.
  const std::vector<TreeNode*> nodes = ws.tree().AllNodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    TreeNode* node = *it;
    if (!ws.tree().Holds(node)) continue;  // went with an earlier one
    if (node->Object && !(node->Level() == 2 && node->Object->Type() == ObjectKind::Point))
      DeleteObject(ws, node, false, false);
  }
  // Objects without a node (hidden auxiliary objects) belong to the old
  // scene as well.
  for (TObject* object : ws.document().AllObjects()) ws.DestroyObject(object);

  ws.ClearMemo();
  ws.SetDocumentFile("");
  if (ws.frontend()) {
    ws.frontend()->DocumentCleared();
    for (const TVariable& parameter : ws.vars()) ws.frontend()->ParameterDropped(parameter.Name);
  }
  ws.vars().clear();
  ws.MarkUnmodified();
  if (ws.frontend()) ws.frontend()->SceneChanged();
  return false;
}

std::string MainWindowCaption(const Workspace& ws) {
  if (ws.documentFile().empty()) return kCaption;
  return std::string(kCaption) + " - " + std::filesystem::path(ws.documentFile()).filename().string();
}

bool ConfirmQuit(Workspace& ws) {
  if (!ws.Modified() || !ws.frontend()) return true;
  const Answer answer = ws.frontend()->Ask(kCaption, kSaveBeforeQuit, true);
  if (answer == Answer::Cancel) return false;
  if (answer == Answer::No) return true;
  ws.frontend()->SaveDocument();
  // A cancelled save dialog or a failed save leaves the work unsaved: stay.
  return !ws.Modified();
}

bool SaveSceneCommand(Workspace& ws, const std::string& fileName) {
  if (fileName.empty()) return false;
  try {
    SaveScene(ws, fileName);
    ws.MarkUnmodified();
    ws.SetDocumentFile(fileName);
    return true;
  } catch (const GeomiraError& e) {
    ws.Message(MessageKind::Error, kCaption, e.what());
    return false;
  }
}

void OpenChosenFile(Workspace& ws, const std::string& fileName) {
  if (fileName.empty()) return;
  try {
    if (EndsWithGmd(fileName)) {
      LoadScene(ws, fileName);
    } else {
      LoadScript(ws, fileName);
    }
  } catch (const GeomiraError& e) {
    ws.Message(MessageKind::Error, kCaption, e.what());
  }
  if (ws.frontend()) ws.frontend()->SceneChanged();
}

std::string OpenProblem(const std::string& fileName) {
  if (!FileExists(fileName)) return "Die Datei " + QuotedExcerpt(fileName, 120) + " existiert nicht.";
  try {
    if (EndsWithGmd(fileName)) {
      // Read whole into a workspace of its own: damage anywhere shows.
      Workspace scratch(nullptr, {});
      LineReader in(fileName);
      SceneReader(scratch, in).Run();
    } else {
      const std::vector<std::string> lines = ReadScriptFile(fileName);
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::string problem = RecordProblem(lines[i]); !problem.empty())
          throw ScriptError(static_cast<int>(i) + 1, problem);
    }
  } catch (const GeomiraError& e) {
    return e.what();
  }
  return "";
}

void OpenCommand(Workspace& ws) {
  // The scene in the window goes only for a file that was chosen and read.
  const std::string fileName = ws.frontend() ? ws.frontend()->ChooseFileToOpen() : std::string();
  if (fileName.empty()) return;
  if (std::string problem = OpenProblem(fileName); !problem.empty()) {
    ws.Message(MessageKind::Error, kCaption, problem);
    return;
  }
  if (ClearScene(ws)) return;
  OpenChosenFile(ws, fileName);
}

}  // namespace geomira
