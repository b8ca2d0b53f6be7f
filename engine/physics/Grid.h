#pragma once
// Cell arithmetic of the broad phase: cells are packed into 64-bit keys and hashed into buckets.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Vec.h"

namespace eng::grid {

constexpr int32_t kCellLimit = (1 << 20) - 1;

// Clamped to the packable range; a NaN lands on the low edge instead of an undefined conversion.
inline int32_t CellCoord(float v, float inv) {
  float c = std::floor(v * inv);
  if (c > float(kCellLimit)) return kCellLimit;
  if (!(c >= -float(kCellLimit))) return -kCellLimit;
  return int32_t(c);
}

inline uint64_t PackCell(int32_t x, int32_t y, int32_t z) {
  return (uint64_t(uint32_t(x) & 0x1FFFFF) << 42) | (uint64_t(uint32_t(y) & 0x1FFFFF) << 21) |
         uint64_t(uint32_t(z) & 0x1FFFFF);
}

inline int32_t SignExtend21(uint64_t v) { return int32_t(uint32_t(v << 11)) >> 11; }

struct Cell {
  int32_t x, y, z;
  bool operator==(const Cell&) const = default;
};

inline Cell UnpackCell(uint64_t k) { return {SignExtend21(k >> 42 & 0x1FFFFF), SignExtend21(k >> 21 & 0x1FFFFF), SignExtend21(k & 0x1FFFFF)}; }

inline uint64_t HashKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  return k;
}

// Without early outs: the answer is a coin toss in a crowd, and mispredicted branches cost more
// than the six comparisons.
inline bool AabbOverlap(Vec3 amin, Vec3 amax, Vec3 bmin, Vec3 bmax) {
  return (amin.x <= bmax.x) & (bmin.x <= amax.x) & (amin.y <= bmax.y) & (bmin.y <= amax.y) & (amin.z <= bmax.z) &
         (bmin.z <= amax.z);
}

// The cells a box covers at one level of the grid.
struct CellRange {
  int32_t x0, x1, y0, y1, z0, z1;
  // In floating point: a shape spanning the whole range would overflow 64 bits.
  double count() const { return double(x1 - x0 + 1) * double(y1 - y0 + 1) * double(z1 - z0 + 1); }
  bool empty() const { return x1 < x0 || y1 < y0 || z1 < z0; }
  // The same cells on a level 2^shift times wider: a coarse cell holds whole fine ones.
  CellRange Shifted(int shift) const { return {x0 >> shift, x1 >> shift, y0 >> shift, y1 >> shift, z0 >> shift, z1 >> shift}; }
  CellRange Clipped(const CellRange& o) const {
    return {std::max(x0, o.x0), std::min(x1, o.x1), std::max(y0, o.y0), std::min(y1, o.y1), std::max(z0, o.z0), std::min(z1, o.z1)};
  }
};

// One level: cells `size` wide and `size * height` tall, starting `floor` cells below y = 0.
struct Level {
  float inv = 1, invY = 1, floorY = 0;
  Level() = default;
  Level(float size, float height, float floor) : inv(1.f / size), invY(1.f / (size * height)), floorY(floor * size * height) {}
  CellRange Range(Vec3 lo, Vec3 hi) const {
    return {CellCoord(lo.x, inv), CellCoord(hi.x, inv),          CellCoord(lo.y - floorY, invY),
            CellCoord(hi.y - floorY, invY), CellCoord(lo.z, inv), CellCoord(hi.z, inv)};
  }
  Cell Coords(Vec3 p) const { return {CellCoord(p.x, inv), CellCoord(p.y - floorY, invY), CellCoord(p.z, inv)}; }
  uint64_t CellOf(Vec3 p) const { return PackCell(CellCoord(p.x, inv), CellCoord(p.y - floorY, invY), CellCoord(p.z, inv)); }
};

}  // namespace eng::grid
