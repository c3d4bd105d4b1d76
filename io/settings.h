#pragma once
// The display settings of the 3D view and their file "config.ini".
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace geomira {

// A colour as a 32-bit RGB value, red in the low byte.
using ColorValue = std::uint32_t;

inline constexpr ColorValue kDefaultBackgroundColor = 3552822;  // R = G = B = 54
inline constexpr ColorValue kWhite = 16777215;
inline constexpr ColorValue kLightGrey = 13421772;  // R = G = B = 204

class TSetting {
 public:
  bool AntiAliasing = true;
  ColorValue BackgroundColor = kDefaultBackgroundColor;
  ColorValue GridColor = kWhite;
  ColorValue TicksColor = kWhite;
  ColorValue GroundPlaneColor = kLightGrey;
  float GridAlpha = 0.5f;
  float TicksAlpha = 1.0f;
  float GroundPlaneAlpha = 0.5f;
  bool ShowAxes = true;
  bool ShowLabels = true;
  bool ShowX1X2Plane = true;
  bool ShowX2X3Plane = false;
  bool ShowX1X3Plane = false;
  bool ShowX1X2Grid = true;
  bool ShowX1X3Grid = false;
  bool ShowX2X3Grid = false;
  float Step = 1.0f;
  std::int32_t MouseSensitivity = 10;
  bool ShowRightPanel = true;
  bool ShowLeftPanel = true;
  float Scale = 1.0f;
  // Exact values in school notation in the properties pane and the
  // measurement sentences ("Schulschreibweise").
  bool SchoolNotation = false;
  // Each object's input text beside its name in the object tree.
  bool ShowInputText = false;

  // Colours and alphas back to the defaults; everything else stays.
  void ResetColors();
};

// Red, green and blue of a colour value, each 0..255.
inline int RedOf(ColorValue c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(ColorValue c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(ColorValue c) { return static_cast<int>((c >> 16) & 0xFF); }
inline ColorValue MakeColorValue(int r, int g, int b) {
  return static_cast<ColorValue>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// An INI text kept as sections in file order, each with its entries in order, so
// that writing our keys leaves every other entry of the file where it was.
class IniFile {
 public:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_map<std::string, std::size_t> keyIndex;  // lower-case key -> entry
  };

  static IniFile Parse(const std::string& text);
  std::string Text() const;

  // The value of the key, or nullptr. Section and key names ignore case.
  const std::string* Find(const std::string& section, const std::string& key) const;
  // Overwrites an existing entry or appends it (and the section) at the end.
  void Set(const std::string& section, const std::string& key, const std::string& value);

  const std::vector<Section>& Sections() const { return sections_; }

 private:
  Section* FindSection(const std::string& name);
  Section& AddSection(const std::string& name);
  static void Put(Section& section, const std::string& key, const std::string& value, bool overwrite);

  // Reading and writing stay linear in the size of the file, however many
  // sections and keys it holds: lookups go through these indexes.
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-case name -> section
};

// Number formats of the settings file and of the scale fields ("%0.5g" and the
// like): C-style general format with the given significant digits, decimal comma.
std::string GeneralText(double v, int digits);
// Reads a number written with a decimal comma (a point is taken too); false when
// the whole text is not a number.
bool ParseDecimal(const std::string& text, double& value);

// Writes every key of the settings into `ini`, sections Version, Display, Colors,
// Grid, Environment in this order when they are new.
void WriteSettings(const TSetting& settings, IniFile& ini);
// Reads the keys that survive a restart: the anti-aliasing switch, the four
// colours, the three alphas and the school notation. Missing or unreadable
// keys get their defaults.
void ReadSettings(const IniFile& ini, TSetting& settings);

// The directory of the running program file.
std::filesystem::path ProgramDirectory();
// Where "config.ini" lives: next to the program when that directory is writable,
// else in the user's configuration directory ($XDG_CONFIG_HOME or ~/.config,
// sub-folder "geomira").
std::filesystem::path SettingsFilePath(const std::filesystem::path& programDirectory);

// Settings files beyond this size are not read (nor replaced).
inline constexpr std::size_t kMaxSettingsBytes = 4u << 20;
// Reads the file when it exists; returns false (and leaves the settings alone)
// when there is no file. FileError (settings left alone) when it cannot be
// read or is larger than kMaxSettingsBytes.
bool LoadSettingsFile(const std::filesystem::path& file, TSetting& settings);
// Writes all keys, keeping the other entries of an existing file. Throws
// FileError when the file cannot be written, or an existing one cannot be
// read or is too large (it is then left as it is).
void SaveSettingsFile(const std::filesystem::path& file, const TSetting& settings);

}  // namespace geomira
