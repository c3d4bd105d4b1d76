#pragma once
// Number text: the one textual form of numbers in expressions, records and files.
// Decimal comma, C locale, 15 significant digits.
#include <string>

namespace geomira {

// General format, 15 significant digits, trailing zeros dropped, decimal comma;
// fixed notation for 0,0001 <= |v| < 1E15, else mantissa "E" exponent.
// "INF", "-INF", "NAN" for the non-finite values.
std::string NumberText(long double v);
// The same text written into `out`, reusing its storage (no allocation for a
// text that fits what `out` held).
void AssignNumberText(std::string& out, long double v);

// True when the whole text reads as a number: optional sign, digits with at most
// one decimal comma, optional exponent "E"/"e" with optional sign.
bool IsNumberText(const std::string& text);

// The strict inverse of NumberText (surrounding spaces allowed).
// Throws ConversionError with the German message for anything else.
long double ReadNumber(const std::string& text);

// Reads a whole decimal integer (surrounding spaces allowed), else ConversionError.
int ReadInteger(const std::string& text);

// Fixed notation with the given number of decimals and the decimal comma ("%0.9f").
std::string FixedText(long double v, int decimals);

}  // namespace geomira
