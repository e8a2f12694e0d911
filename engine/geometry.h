// Small value types shared by the whole engine: positions, sizes and colours.
#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
};

// Red, green, blue and opacity, 8 bits each.
struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// Ease in and out: 3u^2 - 2u^3 of u clamped to [0, 1].
inline float smoothstep01(float u) {
  if (u < 0) u = 0;
  if (u > 1) u = 1;
  return u * u * (3 - 2 * u);
}

// A window's place on the desktop: its top-left corner and its size, in the desktop's pixels.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

}  // namespace engine
