#include "expr/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

#include "base/errors.h"
#include "expr/number_parse.h"

namespace geomira {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseNumberText(std::string_view text, long double* value) {
  text = Trimmed(text);
  // Validate first, without building anything: most texts asked are no numbers.
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  int digits = 0;
  bool comma = false;
  for (; i < n; ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == ',' && !comma) {
      comma = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t first = i;
    while (i < n && IsDigit(text[i])) ++i;
    if (i == first) return false;
  }
  if (i != n) return false;
  if (value == nullptr) return true;

  // Copy into the form std::from_chars reads: '.' for the comma, no '+', and
  // an exponent of at most nine digits (ten are far outside every range).
  std::string buffer;
  buffer.reserve(n + 2);
  bool negative = false;
  bool exponentNegative = false;
  i = 0;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  for (; i < n && text[i] != 'E' && text[i] != 'e'; ++i) buffer += text[i] == ',' ? '.' : text[i];
  if (i < n) {
    buffer += 'e';
    ++i;
    if (text[i] == '+' || text[i] == '-') exponentNegative = text[i++] == '-';
    if (exponentNegative) buffer += '-';
    while (i + 1 < n && text[i] == '0') ++i;
    std::string_view exponent = text.substr(i);
    bool huge = exponent.size() > 9;
    buffer += huge ? std::string_view("999999999") : exponent;
  }
  long double v = 0;
  const char* end = buffer.data() + buffer.size();
  auto result = std::from_chars(buffer.data(), end, v, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    v = exponentNegative ? 0.0L : std::numeric_limits<long double>::infinity();
  } else if (result.ec != std::errc() || result.ptr != end) {
    return false;
  }
  *value = negative ? -v : v;
  return true;
}

std::string NumberText(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";
  // 15 significant digits, correctly rounded, independent of the locale.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14);
  std::string_view s(buffer, static_cast<std::size_t>(result.ptr - buffer));
  bool negative = s.front() == '-';
  if (negative) s.remove_prefix(1);
  std::size_t e = s.find('e');
  std::string digits;
  for (char c : s.substr(0, e))
    if (IsDigit(c)) digits += c;
  int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= -4 && exponent < 15) {
    if (exponent >= 0) {
      std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= integerDigits) {
        out += digits + std::string(integerDigits - digits.size(), '0');
      } else {
        out += digits.substr(0, integerDigits) + "," + digits.substr(integerDigits);
      }
    } else {
      out += "0," + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "," + digits.substr(1);
    out += "E" + std::to_string(exponent);
  }
  return out;
}

bool IsNumberText(const std::string& text) { return ParseNumberText(text, nullptr); }

long double ReadNumber(const std::string& text) {
  long double v = 0;
  if (!ParseNumberText(text, &v)) throw ConversionError("'" + text + "' ist kein gültiger Gleitkommawert");
  return v;
}

int ReadInteger(const std::string& text) {
  std::string_view t = Trimmed(text);
  std::string_view digits = t;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int v = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  bool ok = !digits.empty() && result.ec == std::errc() && result.ptr == digits.data() + digits.size() &&
            !(digits.front() == '-' && t.front() == '+');
  if (!ok) throw ConversionError("'" + text + "' ist kein gültiger Integerwert");
  return v;
}

std::string FixedText(long double v, int decimals) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  char buffer[5000];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  std::string out(buffer, result.ptr);
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

}  // namespace geomira
