#pragma once
// Numeric evaluation of expression text and the small vector helpers around it.
#include <string>

#include "base/vectors.h"
#include "expr/variables.h"

namespace geomira {

// Evaluates to single precision. Unknown letters become parameters (value 1).
// Throws InvalidArgumentError ("Das Zeichen # ist nicht einem Ausdruck erlaubt!")
// or ConversionError.
// Each text is compiled once (expr/compiled.h); the value is the one the text
// route below gives, bit for bit.
float EvaluateExpression(const std::string& text, TVarsArray& table);

// The reference route: parameter values substituted as number text, the text
// reduced by SimplifyExpression and read back. Same results and errors.
float EvaluateExpressionText(const std::string& text, TVarsArray& table);

// The text an object keeps as its definition: the simplified text; but where
// the simplifier gives up ("INF" or "NAN": its work limits, or a rule such as
// a letter to a broken power) on a text that evaluates with the table, the
// text itself, so the definition survives the next parameter change and save.
// Evaluates on a copy of the table: nothing is created, nobody is told.
std::string DefinitionText(const std::string& text, const TVarsArray& table);

// Evaluates x, y, z in this order.
Vector3 EvaluateTriple(const std::string& x, const std::string& y, const std::string& z,
                       TVarsArray& table);

// Four expressions separated by ";".
Vector4 ParseVector4Text(const std::string& text, TVarsArray& table);
// "%0.9f;%0.9f;%0.9f;%0.9f" with the decimal comma.
std::string Vector4Text(Vector4 v);

// A coordinate as shown to the user: exact form, else three decimals.
std::string CoordinateDisplayText(const std::string& expression, TVarsArray& table);

// The name occurs as a plain, case-sensitive substring of the expression.
bool UsesParameter(const std::string& expression, const std::string& name);

}  // namespace geomira
