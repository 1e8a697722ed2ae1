// The companies' logos: small bitmaps drawn in code.
#include "demo/logos.h"

#include <algorithm>
#include <cstdint>

namespace demo {

// Builds the file in memory: a 14-byte file header and a 40-byte info header, which together give
// the 54 used as pixel offset and in fileSize, then the pixel rows.
engine::Blob makeBitmap(int width, int height, std::array<int, 3> light, std::array<int, 3> dark) {
    // Each row is padded up to a multiple of four bytes: width 5 needs 15 bytes and gets 16.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowSize * height);
    const std::uint32_t fileSize = 54 + imageSize;
    engine::Blob b;
    // Values are written least significant byte first, as the bitmap format stores them.
    auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xff));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    b.push_back('B');
    b.push_back('M');
    u32(fileSize);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(width));
    u32(static_cast<std::uint32_t>(height));
    u16(1);
    u16(24);
    u32(0);
    u32(imageSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The dark block is a square of side height starting after width/10. It is a bar over
            // its top quarter (rows are stored bottom-up, so larger y is higher) plus a
            // middle-third stripe. At 180×64 the square spans x 19..81, the stripe x 40..59, and
            // the bar y above 48.
            const bool block = (x > width / 10 && x < width / 10 + height &&
                                (y > height * 3 / 4 ||
                                 (x > width / 10 + height / 3 && x < width / 10 + height * 2 / 3)));
            const auto& c = block ? dark : light;
            // shade darkens each channel by up to 39 from left to right, clamped at 0.
            const int shade = x * 40 / width;
            // Pixels are written blue, green, red, the reverse of the {red, green, blue} arrays.
            b.push_back(static_cast<std::uint8_t>(std::clamp(c[2] - shade, 0, 255)));
            b.push_back(static_cast<std::uint8_t>(std::clamp(c[1] - shade, 0, 255)));
            b.push_back(static_cast<std::uint8_t>(std::clamp(c[0] - shade, 0, 255)));
        }
        for (int p = width * 3; p < rowSize; ++p) b.push_back(0);
    }
    return b;
}

engine::Blob withPictureHeader(const engine::Blob& bitmap) {
    // Four fixed bytes, then the bitmap's length as four little-endian bytes, eight bytes in all.
    engine::Blob b = {1, 0, 0x00, 0x01};
    const auto size = static_cast<std::uint32_t>(bitmap.size());
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((size >> (8 * i)) & 0xff));
    b.insert(b.end(), bitmap.begin(), bitmap.end());
    return b;
}

engine::Value companyLogo(int company) {
    switch (company) {
        case 1:
            return engine::Value::fromBlob(
                withPictureHeader(makeBitmap(180, 64, {230, 240, 255}, {20, 60, 140})));
        case 2:
            return engine::Value::fromBlob(makeBitmap(160, 60, {255, 245, 225}, {150, 70, 10}));
        default:
            return {};
    }
}

}  // namespace demo
