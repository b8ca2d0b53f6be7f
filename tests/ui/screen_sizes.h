#pragma once
#include <vector>

#include "engine/math/Vec.h"

// Screens in device pixels: 360x640 at 2x, 390x844 at 3x, a 1080x1920 phone, a taller 20:9 one,
// and the same small phone at 1x.
inline const std::vector<eng::Vec2> kScreens{{720, 1280}, {1170, 2532}, {1080, 1920}, {1080, 2400}, {360, 640}};

// The sizes a first game is played at, in device pixels: 360x640 at 2x, 390x844 at 3x, 412x915
// at 2.625x, a 768x1024 tablet at 2x and a 1280x800 desktop window.
inline const std::vector<eng::Vec2> kPlayedScreens{{720, 1280}, {1170, 2532}, {1082, 2402}, {1536, 2048}, {1280, 800}};
