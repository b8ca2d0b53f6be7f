/*
 * Small value types for vectors and rotations, with the scalar helpers that go with them.
 * Operators return new values, and only the compound assignments change their object. Rotations
 * are built from an axis and angle, from Euler angles or from a direction, combined by
 * multiplication, and applied to a vector with the same operator. Angles enter and leave in
 * degrees and become radians just before the calls into FloatMath, which keep the results
 * identical across builds. Degenerate input such as a zero vector falls back to a fixed value
 * instead of dividing by zero.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/math/FloatMath.h"

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec2{}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // A vector of length 1e-6 or less gives zero, not NaN, so callers can detect a missing direction
  // by testing the result, as LookRotation does.
  Vec3 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec3{}; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// t is not clamped, so values outside [0, 1] extrapolate: from x = 0 to x = 10, t = 1.5 gives 15.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
  Vec3 d = target - cur;
  float l = d.Length();
  // Returns the target itself when it is in reach, so repeated steps end exactly on it. The second
  // test keeps the division below from seeing a zero length when maxDelta is negative.
  if (l <= maxDelta || l < 1e-9f) return target;
  return cur + d / l * maxDelta;
}
// NaN fails both comparisons and passes through unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
constexpr float LerpF(float a, float b, float t) { return a + (b - a) * t; }

// Unit quaternion; angles in degrees like the authored data, applied Z, X, then Y.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    // The axis may have any length above 1e-6. The quaternion stores the sine and cosine of half
    // the angle: 90 degrees about up gives about (0, 0.707, 0, 0.707).
    Vec3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f, s = Sin(h);
    return {n.x * s, n.y * s, n.z * s, Cos(h)};
  }
  static Quat Euler(float ex, float ey, float ez) {
    // The rightmost factor acts on a vector first, so the order of the factors is part of the
    // meaning of the authored angles.
    return AngleAxis(ey, Vec3::Up()) * AngleAxis(ex, Vec3::Right()) * AngleAxis(ez, Vec3::Forward());
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  // Rotation whose forward (+z) points along dir, keeping up as close to `up` as possible.
  static Quat LookRotation(Vec3 dir, Vec3 up = Vec3::Up()) {
    Vec3 f = dir.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Cross(up, f).Normalized();
    // Looking along `up` leaves the cross product empty, so +X stands in as the right axis.
    if (r.SqrLength() < 1e-12f) r = Vec3::Right();
    // f and r are perpendicular unit vectors here, so u has unit length without normalising.
    Vec3 u = Cross(f, r);
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    // r, u and f are the columns of a rotation matrix. Each branch takes the root of a component
    // that is large enough, because s is four times that component and divides the others; a fixed
    // choice would divide by almost zero for some rotations. Looking along -Z gives diagonal (-1,
    // 1, -1), takes the m11 branch with s = 4 and yields (0, 1, 0, 0), a half turn about the
    // vertical.
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
      float s = std::sqrt(tr + 1.f) * 2.f;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
  }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Identity();
  }
  // The conjugate, which equals the inverse only while the quaternion has unit length.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  // a * b rotates by b first and then by a.
  constexpr Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Rotates v with two cross products instead of building a matrix; needs a unit quaternion. A 90
  // degree turn about up takes (0, 0, 1) to (1, 0, 0).
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.f;
    return v + t * w + Cross(u, t);
  }
  constexpr bool operator==(const Quat&) const = default;
  // Heading about the vertical axis, in degrees.
  float Yaw() const {
    // Measured from +Z toward +X, so facing +X is 90. The vertical part of the forward vector is
    // ignored.
    Vec3 f = (*this) * Vec3::Forward();
    return Atan2(f.x, f.z) * kRad2Deg;
  }
  static Quat Slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one end makes the blend take the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Near-equal rotations make Sin(th) tiny and the weights below unstable, so they blend
    // linearly and are normalised again.
    if (d > 0.9995f)
      return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.Normalized();
    float th = Acos(d), s = Sin(th);
    float wa = Sin((1 - t) * th) / s, wb = Sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
};

}  // namespace eng
