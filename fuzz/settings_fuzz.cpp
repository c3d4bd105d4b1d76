// Reads arbitrary bytes as "config.ini". Reading must never fail or hang
// (an unreadable value gives its key's default), the values read must lie
// in their ranges, and writing the settings into the file and reading the
// result again must give the same settings and keep every other entry.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/settings.h"

using namespace geomira;

namespace {

bool Same(const TSetting& a, const TSetting& b) {
  return a.AntiAliasing == b.AntiAliasing && a.BackgroundColor == b.BackgroundColor && a.GridColor == b.GridColor &&
         a.TicksColor == b.TicksColor && a.GroundPlaneColor == b.GroundPlaneColor && a.GridAlpha == b.GridAlpha &&
         a.TicksAlpha == b.TicksAlpha && a.GroundPlaneAlpha == b.GroundPlaneAlpha;
}

bool InRange(float alpha) { return alpha >= 0 && alpha <= 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  IniFile ini = IniFile::Parse(text);
  TSetting read;
  ReadSettings(ini, read);
  if (!InRange(read.GridAlpha) || !InRange(read.TicksAlpha) || !InRange(read.GroundPlaneAlpha)) std::abort();

  // Our keys written over the file's, then read back.
  WriteSettings(read, ini);
  const std::string written = ini.Text();
  IniFile again = IniFile::Parse(written);
  TSetting back;
  ReadSettings(again, back);
  if (!Same(read, back)) std::abort();
  // Every entry of the written text survives another round unchanged.
  if (IniFile::Parse(again.Text()).Text() != again.Text()) std::abort();
  for (const IniFile::Section& section : ini.Sections())
    for (const auto& [key, value] : section.entries) {
      const std::string* found = again.Find(section.name, key);
      if (!found || *found != value) std::abort();
    }
  return 0;
}
