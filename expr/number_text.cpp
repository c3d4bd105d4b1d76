#include "expr/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

#include "base/errors.h"
#include "expr/number_parse.h"
#include "expr/powers_of_five.h"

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

namespace {

// A finite, non-zero magnitude to 15 significant digits, correctly rounded
// (half to even, as printf rounds): digits * 10^(exponent - 14) with
// 10^14 <= digits < 10^15.
struct Digits15 {
  std::uint64_t digits;
  int exponent;
};

constexpr int kMaxPow5 = 26;
constexpr std::uint64_t kLowest15 = 100000000000000ULL;   // 10^14
constexpr std::uint64_t kBeyond15 = 1000000000000000ULL;  // 10^15

// The digits in integer arithmetic, for 1E-12 <= a < 1E15 (every coordinate
// of a school scene): a = M * 2^(binary - 63) with the 64-bit significand M,
// so a * 10^k = M * 5^k * 2^(binary - 63 + k) is exact in 128 bits. False
// outside that range; printf decides there.
bool ExactDigits(long double a, Digits15* out) {
  static_assert(std::numeric_limits<long double>::digits == 64, "extended precision is the x87 80-bit format");
  if (!(a >= 1e-12L && a < 1e15L)) return false;
  __extension__ typedef unsigned __int128 U128;
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &a, sizeof bytes);
  const int binary = (((bytes[9] & 0x7F) << 8) | bytes[8]) - 16383;
  std::uint64_t significand;
  std::memcpy(&significand, bytes, sizeof significand);
  // 14 - floor(binary * log10(2)), exact in this range; one too many digits
  // at most, then one power less.
  int k = 14 - ((binary * 1233) >> 12);
  for (int attempt = 0; attempt < 2; ++attempt, --k) {
    if (k < 0 || k > kMaxPow5) return false;
    const U128 product = static_cast<U128>(significand) * kPow5[k];
    const int shift = 63 - binary - k;
    if (shift <= 0 || shift >= 127) return false;
    std::uint64_t m = static_cast<std::uint64_t>(product >> shift);
    if (m >= kBeyond15) continue;
    if (m < kLowest15) return false;
    const U128 rest = product & ((static_cast<U128>(1) << shift) - 1);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    if (rest > half || (rest == half && (m & 1))) ++m;
    int exponent = 14 - k;
    if (m == kBeyond15) {  // rounded up to the next power of ten
      m = kLowest15;
      ++exponent;
    }
    *out = {m, exponent};
    return true;
  }
  return false;
}

// "00" to "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The same through printf's conversion, for any magnitude.
Digits15 PrintedDigits(long double a) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 14);
  std::string_view s(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::size_t e = s.find('e');
  std::uint64_t digits = 0;
  for (char c : s.substr(0, e))
    if (IsDigit(c)) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  return {digits, std::atoi(std::string(s.substr(e + 1)).c_str())};
}

}  // namespace

std::string NumberText(long double v) {
  std::string out;
  AssignNumberText(out, v);
  return out;
}

void AssignNumberText(std::string& out, long double v) {
  out.clear();
  if (std::isnan(v)) {
    out += "NAN";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "INF" : "-INF";
    return;
  }
  if (v == 0) {
    out += '0';
    return;
  }
  // 15 significant digits, correctly rounded, independent of the locale.
  const long double a = std::fabs(v);
  Digits15 d;
  if (!ExactDigits(a, &d)) d = PrintedDigits(a);
  // The fifteen digits, from the last: the lower eight and the upper seven in
  // 32-bit arithmetic, two at a time.
  char digitBuffer[15];
  char* at = digitBuffer + sizeof digitBuffer;
  auto putPair = [&](std::uint32_t pair) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * pair], 2);
  };
  auto high = static_cast<std::uint32_t>(d.digits / 100000000);
  auto low = static_cast<std::uint32_t>(d.digits % 100000000);
  for (int i = 0; i < 4; ++i, low /= 100) putPair(low % 100);
  for (int i = 0; i < 3; ++i, high /= 100) putPair(high % 100);
  *--at = static_cast<char>('0' + high);
  std::string_view digits(digitBuffer, sizeof digitBuffer);
  while (digits.size() > 1 && digits.back() == '0') digits.remove_suffix(1);
  const int exponent = d.exponent;

  // Composed here, then copied into `out` at once.
  char text[40];
  std::size_t length = 0;
  auto put = [&](std::string_view piece) { length += piece.copy(text + length, piece.size()); };
  auto zeros = [&](std::size_t count) {
    std::fill_n(text + length, count, '0');
    length += count;
  };
  if (v < 0) put("-");
  if (exponent >= -4 && exponent < 15) {
    if (exponent >= 0) {
      std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= integerDigits) {
        put(digits);
        zeros(integerDigits - digits.size());
      } else {
        put(digits.substr(0, integerDigits));
        put(",");
        put(digits.substr(integerDigits));
      }
    } else {
      put("0,");
      zeros(static_cast<std::size_t>(-exponent - 1));
      put(digits);
    }
  } else {
    put(digits.substr(0, 1));
    if (digits.size() > 1) {
      put(",");
      put(digits.substr(1));
    }
    put("E");
    char exponentText[8];
    auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent);
    put(std::string_view(exponentText, static_cast<std::size_t>(written.ptr - exponentText)));
  }
  out.assign(text, length);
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
