#pragma once

#include <array>

#include "engine/value.h"

namespace demo {

// A 24-bit Windows bitmap file: a band of colour with a darker block, enough to tell two logos
// apart on a page. Colours are {red, green, blue}.
engine::Blob makeBitmap(int width, int height, std::array<int, 3> light, std::array<int, 3> dark);

// The bitmap behind the 8-byte header some of the suite's screens put before a stored picture.
engine::Blob withPictureHeader(const engine::Blob& bitmap);

// The logo stored for a demo company: the first with the picture header, the second a plain
// bitmap, any other none (null).
engine::Value companyLogo(int company);

}  // namespace demo
