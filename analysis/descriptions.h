#pragma once
// The properties text of an object: German sentences about its defining
// vectors (in exact form) and its position relative to axes and coordinate
// planes. Each clears the memo first. Evaluation errors propagate; the lines
// written so far stay.
#include <string>
#include <vector>

#include "expr/variables.h"
#include "model/objects.h"
#include "model/workspace.h"

namespace geomira {

using Memo = std::vector<std::string>;

void DescribePoint(const TPunkt& point, Memo& memo, TVarsArray& table);
void DescribeSegment(const TStrecke& segment, Memo& memo, TVarsArray& table);
void DescribeLine(const TGerade& line, Memo& memo, TVarsArray& table);
void DescribePlane(const TEbene& plane, Memo& memo, TVarsArray& table);
void DescribeCircle(const TKreis& circle, Memo& memo, TVarsArray& table);
void DescribeSphere(const TKugel& sphere, Memo& memo, TVarsArray& table);
// Picks the description by kind (a locus has none: the memo is only cleared).
void DescribeObject(const TObject& object, Memo& memo, TVarsArray& table);
// DescribeObject for the workspace (model/workspace.h): every real front end
// builds its workspace with this one.
const Describer* PropertyDescriber();

}  // namespace geomira
