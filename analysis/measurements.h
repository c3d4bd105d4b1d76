#pragma once
// Distances and angles between two objects, computed on their value types, and
// the German sentences that report them.
//
// Lines and planes are measured with their directions and normals as defined
// (Line::defined, Plane::defined) where these are not zero, and segments with
// end - start, so that configurations given in whole numbers give exact zeros.
#include <cstddef>
#include <optional>
#include <string>

#include "analysis/geometry.h"

namespace geomira::geo {

// Distance routines; every result is single precision.
float DistancePointPoint(Vector3 p, Vector3 q);
float DistancePointLine(Vector3 p, const Line& g);
float DistancePointPlane(Vector3 p, const Plane& e);
float DistancePointSegment(Vector3 p, const Segment& s);
float DistancePointCircle(Vector3 p, const Circle& k);
float DistanceLineLine(const Line& g1, const Line& g2);
float DistanceLinePlane(const Line& g, const Plane& e);
float DistancePlanePlane(const Plane& e1, const Plane& e2);
float DistanceSegmentLine(const Segment& s, const Line& g);
float DistanceSegmentSegment(const Segment& s1, const Segment& s2);
float DistanceSegmentPlane(const Segment& s, const Plane& e);
// The least distance between a line (or segment) and the points of a circle.
float DistanceLineCircle(const Line& g, const Circle& k);
float DistanceSegmentCircle(const Segment& s, const Circle& k);

// Angles in degrees, in [0, 90].
float AngleBetweenDirections(Vector3 a, Vector3 b);
float AngleDirectionPlane(Vector3 direction, Vector3 normal);

// "Der Abstand ist <exact> (~ <three decimals>)".
std::string DistanceText(float d);
// "Der Winkel beträgt <one decimal>°".
std::string AngleText(float degrees);

// What "Abstand bestimmen" reports for two objects in selection order: the
// distance, or the sentence that says they touch, cut or contain each other.
// Nothing for a pair that is not measured (a locus; a circle with a circle,
// plane or sphere).
std::optional<std::string> DistanceMessage(const Shape& first, const Shape& second);

// The number behind DistanceMessage (for spheres the gap between the surfaces,
// negative inside); nothing for a pair that is not measured.
std::optional<float> DistanceValue(const Shape& first, const Shape& second);

// What "Winkel bestimmen" reports: for two lines or segments, two planes, or a
// line or segment with a plane. Nothing for any other pair.
std::optional<std::string> AngleMessage(const Shape& first, const Shape& second);

// The angle behind AngleMessage, in degrees.
std::optional<float> AngleValue(const Shape& first, const Shape& second);

enum class Measure { Distance, Angle };

// The answer to a selection of the wrong size (fewer or more than two objects),
// or nothing when exactly two are selected.
std::optional<std::string> SelectionProblem(std::size_t selected, Measure measure);

}  // namespace geomira::geo
