#include "construct/creation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/errors.h"
#include "expr/evaluate.h"
#include "expr/simplifier.h"
#include "model/action_list.h"
#include "model/document.h"
#include "model/realise.h"

namespace geomira {
namespace {

constexpr const char* kCaption = "Geomira";

std::string Paren(const std::string& text) { return "(" + text + ")"; }

Texts3 Simplified(const TVarsArray& table, const std::string& a, const std::string& b, const std::string& c) {
  return {DefinitionText(a, table), DefinitionText(b, table), DefinitionText(c, table)};
}

// Evaluates the fields in their order (new parameters appear in that order).
// A value that is not finite is as unusable as a text that does not evaluate.
std::vector<float> Evaluate(const std::vector<std::string>& fields, TVarsArray& table) {
  std::vector<float> values;
  values.reserve(fields.size());
  for (const std::string& text : fields) {
    float v = EvaluateExpression(text, table);
    if (!std::isfinite(v)) throw ConversionError("'" + text + "' ist kein gültiger Gleitkommawert");
    values.push_back(v);
  }
  return values;
}

Vector4 ToColour(BoxColour c, float alpha) {
  return {static_cast<float>(c.red) / 255.0f, static_cast<float>(c.green) / 255.0f,
          static_cast<float>(c.blue) / 255.0f, alpha};
}

// The window's texts of a panel whose fields are the kind's record texts:
// simplified, but the fields that keep what was typed.
void StoreTexts(TObject& object, const std::vector<std::string>& fields, const TVarsArray& table) {
  std::size_t at = 0;
  for (const TextField* field : FieldsOf(object.Type(), TextUse::Record)) {
    std::string* texts = field->first(object);
    for (int i = 0; i < field->count; ++i, ++at)
      texts[i] = field->storedAsTyped ? fields[at] : DefinitionText(fields[at], table);
  }
}

// Makes the object with its creator and writes the window's definition texts.
TObject& Make(Workspace& ws, const CreationInput& in, const std::vector<float>& v) {
  const auto& f = in.fields;
  if (in.kind == ObjectKind::Line && in.lineMode == LineMode::PunktPunkt) {
    TGerade& line = NewLine(ws, v[0], v[1], v[2], v[3] - v[0], v[4] - v[1], v[5] - v[2]);
    line.Aufpunkt = Simplified(ws.vars(), f[0], f[1], f[2]);
    line.Richtung = Simplified(ws.vars(), f[3] + "-" + Paren(f[0]), f[4] + "-" + Paren(f[1]), f[5] + "-" + Paren(f[2]));
    return line;
  }
  if (in.kind == ObjectKind::Plane && in.planeMode == PlaneMode::Parameterform) {
    TEbene& plane = NewPlaneParametric(ws, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    Texts3 a{f[0], f[1], f[2]}, u{f[3], f[4], f[5]}, w{f[6], f[7], f[8]};
    Texts3 n{CrossText(u, w, 0), CrossText(u, w, 1), CrossText(u, w, 2)};
    plane.Aufpunkt = Simplified(ws.vars(), a[0], a[1], a[2]);
    plane.Normale = Simplified(ws.vars(), n[0], n[1], n[2]);
    plane.Konstante = PlaneConstantText(a, n);
    return plane;
  }
  if (in.kind == ObjectKind::Plane && in.planeMode == PlaneMode::PunktNormale) {
    TEbene& plane = NewPlanePointNormal(ws, v[0], v[1], v[2], v[3], v[4], v[5]);
    Texts3 p{f[0], f[1], f[2]}, n{f[3], f[4], f[5]};
    plane.Aufpunkt = Simplified(ws.vars(), p[0], p[1], p[2]);
    plane.Normale = Simplified(ws.vars(), n[0], n[1], n[2]);
    plane.Konstante = PlaneConstantText(p, n);
    return plane;
  }
  // Every other panel holds the kind's record texts (a plane's coordinate
  // equation): the kind's creator and its texts.
  const KindTraits& traits = Traits(in.kind);
  if (!traits.create) throw InvalidArgumentError("Für diese Objektart gibt es kein Erstellungsfenster.");
  TObject& object = traits.create(ws, v);
  StoreTexts(object, f, ws.vars());
  if (auto* plane = AsPlane(&object))
    plane->Aufpunkt = Simplified(ws.vars(), PlaneFootText(f[0], f[1], f[2], f[3], 0),
                                 PlaneFootText(f[0], f[1], f[2], f[3], 1), PlaneFootText(f[0], f[1], f[2], f[3], 2));
  return object;
}

void SetDialogColour(Workspace& ws, TObject& object, BoxColour colour) {
  switch (object.Type()) {
    case ObjectKind::Point: {
      auto& point = static_cast<TPunkt&>(object);
      point.SetColour(ToColour(colour, 1.0f));
      // The label stays a little transparent, as the creator made it.
      point.LabelFront.w = 0.8f;
      break;
    }
    case ObjectKind::Segment:
    case ObjectKind::Line:
      object.SetColour(ToColour(colour, 1.0f));
      break;
    case ObjectKind::Plane:
    case ObjectKind::Circle:
      object.Front = object.Back = ToColour(colour, 0.8f);
      break;
    case ObjectKind::Sphere:
    case ObjectKind::Locus:
      object.Front = ToColour(colour, 0.8f);
      break;
  }
  ws.document().Changed(object, Change::Paint);
}

void BadInput(Workspace& ws, ObjectKind kind) {
  // The segment window shows a plain box, the others an error box.
  ws.Message(kind == ObjectKind::Segment ? MessageKind::Information : MessageKind::Error, kCaption,
             kBadInputMessage);
}

// Decodes one UTF-8 sequence at s[i] and steps over it; -1 for a malformed one.
long DecodeUtf8(const std::string& s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return -1;
  long code = extra == 0 ? c : c & (0x3F >> extra);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(extra); ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) return -1;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return code;
}

bool IsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The reason a line, plane or circle cannot be drawn from these values, as
// its creator would compute it; empty when it can.
std::string Degeneracy(const CreationInput& in, const std::vector<float>& v) {
  auto at = [&](std::size_t i) { return Vector3{v[i], v[i + 1], v[i + 2]}; };
  switch (in.kind) {
    case ObjectKind::Line: {
      Vector3 r = in.lineMode == LineMode::PunktVektor ? at(3) : at(3) - at(0);
      return IsZero(r) || !IsFinite(r) ? kZeroDirectionMessage : "";
    }
    case ObjectKind::Plane: {
      Vector3 n = at(0);
      float d = 0;
      if (in.planeMode == PlaneMode::Parameterform) {
        n = Cross(at(3), at(6));
        d = -Dot(at(0), n);
      } else if (in.planeMode == PlaneMode::PunktNormale) {
        n = at(3);
        d = -Dot(n, at(0));
      }
      return IsZero(n) || !IsFinite(n) || !std::isfinite(d) ? kZeroNormalMessage : "";
    }
    case ObjectKind::Circle:
      return IsZero(at(3)) ? kZeroNormalMessage : "";
    default:
      return "";
  }
}

}  // namespace

const char* ModeText(LineMode mode) { return mode == LineMode::PunktVektor ? "Punkt-Vektor" : "Punkt-Punkt"; }

const char* ModeText(PlaneMode mode) {
  switch (mode) {
    case PlaneMode::Koordinatengleichung: return "Koordinatengleichung";
    case PlaneMode::Parameterform: return "Parameterform";
    case PlaneMode::PunktNormale: return "Punkt-Normale";
  }
  return "";
}

BoxColour ProposeColour(Workspace& ws) {
  Vector4 dice = ws.RandomColour(1.0f);
  auto die = [](float u) { return std::min(14, static_cast<int>(u * 15.0f)); };
  int r1 = die(dice.x), r2 = die(dice.y), r3 = die(dice.z);
  return {16 * r3, 16 * r2, 16 * r1};
}

std::string ProposeName(ObjectKind kind, const TDocument& doc) { return FreeName(Traits(kind).prefix, doc); }

bool FitsWindows1252(const std::string& text) {
  // The characters that Windows-1252 puts at 0x80..0x9F.
  static const long extras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
  for (std::size_t i = 0; i < text.size();) {
    long code = DecodeUtf8(text, i);
    if (code < 0) return false;
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) continue;
    bool found = false;
    for (long e : extras) found = found || e == code;
    if (!found) return false;
  }
  return true;
}

namespace {

// Characters of a UTF-8 text (continuation bytes are not counted).
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

std::string NameProblem(const std::string& name) {
  if (std::string problem = StoredNameProblem(name); !problem.empty()) return problem;
  if (CharacterCount(name) > kMaxNameLength) return kNameLengthMessage;
  return "";
}

std::string FittingName(const std::string& name) {
  if (CharacterCount(name) <= kMaxNameLength) return name;
  std::size_t count = 0, end = 0;
  for (; end < name.size(); ++end)
    if ((static_cast<unsigned char>(name[end]) & 0xC0) != 0x80 && ++count == kMaxNameLength) break;
  return name.substr(0, end) + "\xE2\x80\xA6";
}

std::string TextsProblem(const std::vector<std::string>& texts) {
  for (const std::string& text : texts)
    if (text.size() > kMaxTextLength) return kTextLengthMessage;
  return {};
}

std::string StoredNameProblem(const std::string& name) {
  if (name.empty()) return kEmptyNameMessage;
  if (name.find_first_of("|#") != std::string::npos) return kNameSeparatorMessage;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return kNameCharsetMessage;
  if (!FitsWindows1252(name)) return kNameCharsetMessage;
  return "";
}

int FieldCount(ObjectKind kind, LineMode lineMode, PlaneMode planeMode) {
  (void)lineMode;  // both line panels have six fields
  if (kind == ObjectKind::Plane && planeMode == PlaneMode::Parameterform) return 9;
  if (kind == ObjectKind::Plane && planeMode == PlaneMode::PunktNormale) return 6;
  // The other panels hold the kind's record texts; a kind without them has no window.
  return TextCount(kind, TextUse::Record);
}

std::string PlaneFootText(const std::string& n1, const std::string& n2, const std::string& n3,
                          const std::string& d, int i) {
  const std::string n[3] = {n1, n2, n3};
  std::string square = Paren(n1) + "^2+" + Paren(n2) + "^2+" + Paren(n3) + "^2";
  return "-" + Paren(n[i]) + "*" + Paren(d) + "/" + Paren(square);
}

std::string CrossText(const Texts3& u, const Texts3& v, int i) {
  int a = (i + 1) % 3, b = (i + 2) % 3;
  return Paren(u[static_cast<std::size_t>(a)]) + "*" + Paren(v[static_cast<std::size_t>(b)]) + "-" +
         Paren(u[static_cast<std::size_t>(b)]) + "*" + Paren(v[static_cast<std::size_t>(a)]);
}

CreationResult CreateObject(Workspace& ws, const CreationInput& input) {
  SceneBatch drawing(ws.sync());
  CreationResult result;
  const int count = FieldCount(input.kind, input.lineMode, input.planeMode);
  if (count == 0) throw InvalidArgumentError("Für diese Objektart gibt es kein Erstellungsfenster.");

  // 1. The name check.
  if (ObjectExists(input.name, ws.document())) {
    ws.Message(MessageKind::Information, kCaption, kNameTakenMessage);
    result.status = CreationStatus::NameTaken;
    result.proposedName = FreeName(StripTrailingDigits(input.name), ws.document());
    return result;
  }
  if (std::string problem = NameProblem(input.name); !problem.empty()) {
    ws.Message(MessageKind::Information, kCaption, problem);
    result.status = CreationStatus::NameRefused;
    return result;
  }
  if (static_cast<int>(input.fields.size()) != count) {
    BadInput(ws, input.kind);
    return result;
  }
  if (std::string problem = TextsProblem(input.fields); !problem.empty()) {
    ws.Message(MessageKind::Information, kCaption, problem);
    return result;
  }

  // 2. Evaluation; the sphere's radius is looked at first.
  std::vector<float> values;
  try {
    if (input.kind == ObjectKind::Sphere && EvaluateExpression(input.fields[3], ws.vars()) < 0) {
      ws.Message(MessageKind::Information, kCaption, kNegativeRadiusMessage);
      result.status = CreationStatus::NegativeRadius;
      return result;
    }
    values = Evaluate(input.fields, ws.vars());
  } catch (const std::exception&) {
    BadInput(ws, input.kind);
    return result;
  }

  // A creator would draw nothing sensible from these: no direction, no
  // normal (NaN foot points and intercepts otherwise).
  if (std::string reason = Degeneracy(input, values); !reason.empty()) {
    ws.Message(MessageKind::Information, kCaption, reason);
    result.status = CreationStatus::Degenerate;
    return result;
  }

  // 3. and 4. Creator, name, texts, colour, description, record. A failure
  // before the record takes the new object away again, so no unrecorded
  // object with a provisional name stays behind.
  TObject* object = nullptr;
  try {
    object = &Make(ws, input, values);
    TreeNode* node = ws.tree().NodeOf(object);
    ws.tree().SetText(node, input.name);
    Rename(object, input.name, ws.document());
    SetDialogColour(ws, *object, input.colour);
    if (input.kind != ObjectKind::Circle && input.kind != ObjectKind::Sphere) ws.Describe(*object);
  } catch (const std::exception&) {
    if (object) {
      ws.DestroyObject(object);
      ws.ClearMemo();
    }
    BadInput(ws, input.kind);
    return result;
  }
  RecordCreation(ws, *object, "Create", true);
  result.status = CreationStatus::Created;
  result.object = object;
  if (input.kind == ObjectKind::Sphere) {
    try {
      ws.Describe(*object);
    } catch (const std::exception&) {
      // The sphere is made and recorded; only its description failed.
      BadInput(ws, input.kind);
    }
  }
  return result;
}

}  // namespace geomira
