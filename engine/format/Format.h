#pragma once
#include <string>

// Number texts as the game shows them. Money and prices are float32 values, so every
// formatter here first narrows its argument to float, then prints that float's exact
// binary value the way the .NET runtime prints a float. The decimal separator is always '.'.
namespace eng::fmt {

// General format of a float ("G", 7 significant digits): shortest digits, trailing zeros
// dropped, scientific ("1E+07", "1.234568E+07", "1E-05") when the exponent is >= 7 or < -4.
// Exact ties on the 7th digit round to even. -0 prints "0"; "NaN", "Infinity", "-Infinity".
std::string FormatGeneral(double v);

// Custom format "0.0" of a float: one decimal, rounded half away from zero.
std::string FormatFixed1(double v);

// "{0:0.0}" + "k" of v / 1000 (the division done in float, like the game's float money).
std::string FormatK(double v);

// The plain number (general format) below `switchAt`, else v / 1000 as "0.0" followed by `suffix`.
std::string ThousandsText(double v, double switchAt, char suffix = 'k');

// HUD counters and reward labels: plain below 10000, "12.3k" from 10000 on.
std::string CounterText(double v);

// Land signs, tool prices and market signs: plain below 1000, "1.5k" from 1000 on
// (the market passes 'K').
std::string SignText(double v, char suffix = 'k');

// "D2": at least two digits, the sign in front ("05", "-05", "123").
std::string D2(int v);

// Banker's rounding to an integer value (halves go to the even neighbour).
double RoundHalfEven(double v);
float RoundHalfEvenF(float v);

}  // namespace eng::fmt
