/*
 * Provides plain vectors, a colour and a layer set that are passed and copied by value. Arithmetic
 * works component by component and equality is exact, with no tolerance for rounding.
 */
#pragma once
// Small value types shared by the whole runtime.
#include <cmath>
#include <cstdint>

namespace zop {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  // Not explicit, so a braced pair such as {x, y} can be returned or passed as a Vec2.
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Lets a Vec2 stand where a Vec3 is expected, with z set to 0 unless given; xy() goes the other
  // way and drops z.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
};

// Defaults to opaque white. It has no constructors, so braces fill r, g, b, a in that order.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

/// A set of physics layers (bit n = layer n).
struct LayerMask {
  uint32_t bits = 0;
  // The range is tested first because shifting a 32-bit value by a negative count or by 32 or more
  // is undefined. With bits 5, layer 2 is in the set (5 >> 2 is 1) and layer 1 is not (5 >> 1 is
  // 2, low bit 0).
  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
};

// Multiply degrees by this to get radians: 90 becomes about 1.5708.
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace zop
