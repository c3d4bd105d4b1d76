#pragma once
// The checks of evaluation, shared by the text route and the compiler.
#include <cstddef>
#include <string>

namespace geomira {

// The scratch copy that the checks scan: reserved words (any case) and the
// allowed symbols ( ) * + , - / ^ and digits replaced by spaces. What is left
// are letters (parameters) and characters that are not allowed.
std::string CheckCopy(const std::string& text);

// The whole UTF-8 character starting at s[i], so a message shows it intact.
std::string CharacterAt(const std::string& s, std::size_t i);

}  // namespace geomira
