#pragma once
// Shape geometry shared by the step and the queries. Spheres keep their radius in half.x; boxes
// are axis-aligned with half extents in half.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Vec.h"

namespace eng::shapes {

constexpr uint8_t kSphere = 0;
constexpr uint8_t kBox = 1;

inline Vec3 Min3(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
inline Vec3 Max3(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
inline Vec3 ClampBox(Vec3 p, Vec3 lo, Vec3 hi) {
  return {Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
}
inline float Axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline Vec3 UnitAxis(int i, float sign) {
  return i == 0 ? Vec3{sign, 0, 0} : (i == 1 ? Vec3{0, sign, 0} : Vec3{0, 0, sign});
}

struct Contact {
  Vec3 normal;  // from the first shape toward the second
  Vec3 point;
  float depth;  // negative when apart (a measure of the gap, exact for spheres)
};

// Box (c, h) against sphere (s, r); the normal points from the box toward the sphere.
// Always inlined, like Overlap: a wasm call passes these vectors and the contact through memory,
// and the step's loops call them for every pair (the wasm frame was 10 % slower out of line).
[[gnu::always_inline]] inline Contact BoxSphere(Vec3 c, Vec3 h, Vec3 s, float r) {
  Vec3 lo = c - h, hi = c + h;
  Vec3 q = ClampBox(s, lo, hi);
  Vec3 d = s - q;
  float d2 = d.SqrLength();
  if (d2 > 1e-12f) {
    float dist = std::sqrt(d2);
    return {d / dist, q, r - dist};
  }
  // Centre inside the box: leave through the nearest face.
  int axis = 1;
  float sign = 1, best = hi.y - s.y;
  const float faces[6] = {s.x - lo.x, hi.x - s.x, s.y - lo.y, hi.y - s.y, s.z - lo.z, hi.z - s.z};
  for (int f = 0; f < 6; ++f)
    if (faces[f] < best) {
      best = faces[f];
      axis = f / 2;
      sign = (f % 2) ? 1.f : -1.f;
    }
  Vec3 n = UnitAxis(axis, sign);
  Vec3 point = s + n * best;
  return {n, point, r + best};
}

[[gnu::always_inline]] inline Contact Overlap(uint8_t ta, Vec3 ca, Vec3 ha, uint8_t tb, Vec3 cb, Vec3 hb) {
  if (ta == kSphere && tb == kSphere) {
    Vec3 d = cb - ca;
    float d2 = d.SqrLength();
    float dist = std::sqrt(d2);
    Vec3 n = dist > 1e-6f ? d / dist : Vec3::Up();
    float depth = ha.x + hb.x - dist;
    return {n, ca + n * (ha.x - depth * 0.5f), depth};
  }
  if (ta == kBox && tb == kSphere) return BoxSphere(ca, ha, cb, hb.x);
  if (ta == kSphere && tb == kBox) {
    Contact k = BoxSphere(cb, hb, ca, ha.x);
    k.normal = -k.normal;
    return k;
  }
  Vec3 lo = Max3(ca - ha, cb - hb), hi = Min3(ca + ha, cb + hb);
  Vec3 o = hi - lo;
  // Least overlap wins; y first so that boxes resting on boxes stand on their faces.
  int axis = 1;
  float depth = o.y;
  if (o.x < depth) {
    axis = 0;
    depth = o.x;
  }
  if (o.z < depth) {
    axis = 2;
    depth = o.z;
  }
  float sign = Axis(cb, axis) >= Axis(ca, axis) ? 1.f : -1.f;
  return {UnitAxis(axis, sign), (lo + hi) * 0.5f, depth};
}

// Distance from p to the shape's surface (negative inside a sphere, 0 inside a box).
inline float Distance(uint8_t t, Vec3 c, Vec3 h, Vec3 p) {
  if (t == kSphere) return (p - c).Length() - h.x;
  return (p - ClampBox(p, c - h, c + h)).Length();
}

inline Vec3 ClosestPoint(uint8_t t, Vec3 c, Vec3 h, Vec3 p) {
  if (t == kBox) return ClampBox(p, c - h, c + h);
  Vec3 d = p - c;
  float l = d.Length();
  return l <= h.x ? p : c + d * (h.x / l);
}

// Ray (unit dir) against an axis-aligned box; enters at tEnter through the face `normal`.
inline bool RaySlab(Vec3 o, Vec3 dir, Vec3 lo, Vec3 hi, float& tEnter, float& tExit, Vec3* normal) {
  float t0 = -INFINITY, t1 = INFINITY;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = Axis(o, i), di = Axis(dir, i), l = Axis(lo, i), u = Axis(hi, i);
    if (std::fabs(di) < 1e-12f) {
      if (oi < l || oi > u) return false;
      continue;
    }
    float inv = 1.f / di;
    float a = (l - oi) * inv, b = (u - oi) * inv;
    float s = -1;
    if (a > b) {
      std::swap(a, b);
      s = 1;
    }
    if (a > t0) {
      t0 = a;
      axis = i;
      sign = s;
    }
    if (b < t1) t1 = b;
    if (t0 > t1) return false;
  }
  tEnter = t0;
  tExit = t1;
  if (normal) *normal = axis >= 0 ? UnitAxis(axis, sign) : -dir;
  return true;
}

// Nearest entry of a ray into a shape; a ray that starts inside does not hit it.
inline bool RayShape(uint8_t t, Vec3 c, Vec3 h, Vec3 o, Vec3 dir, float maxDistance, float& dist, Vec3& normal) {
  if (t == kSphere) {
    Vec3 oc = o - c;
    float b = Dot(oc, dir), cc = oc.SqrLength() - h.x * h.x;
    if (cc < 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float tt = -b - std::sqrt(disc);
    if (tt < 0 || tt > maxDistance) return false;
    dist = tt;
    normal = (o + dir * tt - c).Normalized();
    return true;
  }
  float t0, t1;
  if (!RaySlab(o, dir, c - h, c + h, t0, t1, &normal)) return false;
  if (t0 < 0 || t0 > maxDistance) return false;
  dist = t0;
  return true;
}

// A sphere of radius r swept along a ray; shapes it overlaps at the start are not hit.
inline bool SweepShape(uint8_t t, Vec3 c, Vec3 h, Vec3 o, float r, Vec3 dir, float maxDistance, float& dist,
                       Vec3& point, Vec3& normal) {
  if (t == kSphere) {
    Vec3 n;
    if (!RayShape(kSphere, c, Vec3{h.x + r, 0, 0}, o, dir, maxDistance, dist, n)) return false;
    normal = n;
    point = c + n * h.x;
    return true;
  }
  if (Distance(t, c, h, o) <= r) return false;
  Vec3 rr{r, r, r};
  float t0, t1;
  if (!RaySlab(o, dir, c - h - rr, c + h + rr, t0, t1, nullptr)) return false;
  if (t1 < 0) return false;
  float tt = std::max(0.f, t0), end = std::min(t1, maxDistance);
  // Conservative advancement: the gap is never overshot, and the box corners come out round.
  for (int i = 0; i < 64 && tt <= end; ++i) {
    Vec3 p = o + dir * tt;
    float gap = Distance(t, c, h, p) - r;
    if (gap < 1e-4f) {
      dist = tt;
      point = ClosestPoint(t, c, h, p);
      normal = (p - point).Normalized();
      if (normal.SqrLength() < 0.5f) normal = -dir;
      return true;
    }
    tt += gap;
  }
  return false;
}

}  // namespace eng::shapes
