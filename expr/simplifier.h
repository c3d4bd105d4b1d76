#pragma once
// Symbolic simplification of expression text and exact forms of numbers.
#include <string>

namespace geomira {

// Simplifies expression text: constants are computed, one-letter parameters
// collected into polynomials. Never throws; any failure gives "INF".
std::string SimplifyExpression(const std::string& text);

// A single-precision value as a fraction or rational multiple of a square root
// («1/3», «(2)*sqrt(2)», «-sqrt(5)»), else its NumberText.
std::string ExactNumberText(float x);

}  // namespace geomira
