// Image files made by code for the image tests and the decoder's fuzz seeds: BMP (24-bit,
// bottom-up), GIF (a palette of up to 4 colours, one or more frames) and JPEG (through
// gdk-pixbuf's encoder, progressive ones through libjpeg's). PNG files come from the drawing
// layer's own writer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/WinTypes.h"

namespace ost::test {

using PixelFunction = std::function<COLORREF(int x, int y)>;

std::vector<uint8_t> BmpImage(int width, int height, const PixelFunction& pixel);

// `index(x, y)` picks one of `palette`'s colours (at most 4); `frames` copies of the image
// follow one another (an animation), frame k with its colour indices moved on by k.
std::vector<uint8_t> GifImage(int width, int height, const std::vector<COLORREF>& palette,
                              const std::function<int(int x, int y)>& index, int frames = 1);

// A GIF of 34 bytes whose screen and one frame declare `width` x `height` (16 bits each) but
// whose data holds only a clear code and the end code: a tiny file that decodes to a huge
// picture.
std::vector<uint8_t> GifDeclaringSize(int width, int height);

std::vector<uint8_t> JpegImage(int width, int height, const PixelFunction& pixel, int quality = 95);

// A progressive JPEG in libjpeg's own progression (10 scans for colour), its last scan repeated
// `extraScans` more times before the end of the image: the shape of a file of many nearly empty
// scans.
inline constexpr int kProgressiveJpegScans = 10;
std::vector<uint8_t> ProgressiveJpegImage(int width, int height, const PixelFunction& pixel, int extraScans = 0);

// A PNG of the pixels (RGB, or 1-bit grey for `bitsPixel` 1).
std::vector<uint8_t> PngImage(int width, int height, const PixelFunction& pixel, int bitsPixel = 24);

}  // namespace ost::test
