#pragma once
// The reverse of the input line: for an object, the line that makes it again
// ("E: 2x1+x2+2x3-6=0", "g: X=(1|2|3)+r*(1|0|0)", "S=Schnitt(g,E)"). Typed
// objects give their definition texts, constructed ones the construction
// word with their parents.
#include <string>

#include "model/objects.h"

namespace geomira::input {

// Empty for a locus, which the input line cannot make.
std::string InputText(const TObject& object);

// The name as the input line reads it: plain, or in quotes.
std::string NameText(const std::string& name);

}  // namespace geomira::input
