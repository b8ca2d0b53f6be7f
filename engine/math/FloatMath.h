#pragma once

// Trigonometry, exponentials and logarithms that give the same bits natively and in the browser.
// The C libraries differ (glibc natively, musl in wasm) in the last bit of sin, atan2, exp...; one
// bit of a heading is enough for a ranch to drift apart within seconds, and a seed must replay the
// same game in both builds. Each function works in double with only +, -, *, / and sqrt (exact in
// IEEE arithmetic everywhere) and rounds once to float.
namespace eng {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
// Angle of (x, y) in radians, in [-pi, pi]; the signs of zero as the C library treats them.
float Atan2(float y, float x);
// Arc cosine in radians, the argument clamped to [-1, 1].
float Acos(float x);
// Arc sine in radians, the argument clamped to [-1, 1].
float Asin(float x);
float Exp(float x);
float Exp2(float x);
// Base-2 logarithm; -infinity at 0, NaN below.
float Log2(float x);
// sqrt(x * x + y * y) without overflow at float range.
float Hypot(float x, float y);

}  // namespace eng
