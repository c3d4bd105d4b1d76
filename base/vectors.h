#pragma once
// Small value vectors shared by every layer. Vector3 is used both in math order
// (X1, X2, X3) and in scene order (x, y, z) = (X2, X3, X1); the functions
// MathToScene and SceneToMath convert between the two.
#include <cmath>
#include <cstdint>

namespace geomira {

#ifdef GEOMIRA_COUNT_CONVERSIONS
// Order conversions made so far (a figure for the benchmarks, counted only in
// a build that asks for it).
inline std::uint64_t orderConversions = 0;
#define GEOMIRA_COUNT_CONVERSION() (++::geomira::orderConversions)
#else
#define GEOMIRA_COUNT_CONVERSION() ((void)0)
#endif

struct Vector3 {
  float x = 0, y = 0, z = 0;

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend bool operator==(Vector3 a, Vector3 b) = default;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  friend bool operator==(Vector4 a, Vector4 b) = default;
};

inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 a) { return std::sqrt(Dot(a, a)); }
inline Vector3 Normalized(Vector3 a) {
  float l = Length(a);
  return l > 0 ? a / l : a;
}

// Math (X1, X2, X3) -> scene (x, y, z) = (X2, X3, X1).
inline Vector3 MathToScene(Vector3 m) {
  GEOMIRA_COUNT_CONVERSION();
  return {m.y, m.z, m.x};
}
// Scene (x, y, z) -> math (X1, X2, X3) = (z, x, y).
inline Vector3 SceneToMath(Vector3 s) {
  GEOMIRA_COUNT_CONVERSION();
  return {s.z, s.x, s.y};
}

// Dot product and length of math-order vectors, summed in scene order (X2,
// X3, X1): the stored values of objects have always been summed so, and
// files, records and descriptions keep their last bits.
inline float SceneOrderDot(Vector3 a, Vector3 b) { return a.y * b.y + a.z * b.z + a.x * b.x; }
inline float SceneOrderLength(Vector3 a) { return std::sqrt(SceneOrderDot(a, a)); }

}  // namespace geomira
