// Bitmaps from image bytes and files, the program's resource bitmaps, and PNG writing.
//
// Pictures (BMP, PNG, JPEG and GIF: the first frame) are decoded through gdk-pixbuf, but only
// after their format and dimensions have been read from their header here: an image wider or
// taller than kMaxImageSide, or of more than kMaxImagePixels pixels, is refused before any
// decoder allocates for it. A missing, unknown, damaged or oversized image gives null.
//
// Resource bitmaps are PNG files "<resource folder>/bitmaps/<id>.png", read with libpng and
// kept at the depth the file declares: a 1-bit grey or two-colour palette file gives a 1-bit
// bitmap, a file with an alpha channel a 32-bit one, any other a 24-bit one.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/CString.h"
#include "platform/gdi/GdiObjects.h"

namespace ost {

// The pixel cap of every decoded image: 32 Mi pixels (128 MiB at 4 bytes a pixel), at most
// 32767 pixels on a side (the largest surface Cairo makes).
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 25;
inline constexpr int kMaxImageSide = 32767;
// The most scans a JPEG may have. A progressive picture is decoded scan by scan over the whole
// image, so each scan costs a full pass (about 70 ms at the pixel cap) however few bytes it
// holds; ordinary files have about ten (libjpeg's progression writes 10 for colour, 6 for grey).
// A file with more is refused as damaged before it is decoded.
inline constexpr int kMaxJpegScans = 64;
// The same cost bounds a progressive JPEG's pixels times its scans: at most 8 full passes at the
// pixel cap (about half a second), so that one picture of many scans cannot hold the viewer for
// seconds. Ordinary files keep well within (10 scans up to 26 Mi pixels); a file past it is
// refused as damaged, before it is decoded.
inline constexpr int64_t kMaxJpegPixelScans = int64_t{8} * kMaxImagePixels;
// Image files longer than this are not read.
inline constexpr uint64_t kMaxImageFileBytes = uint64_t{256} << 20;

enum class ImageFormat { unknown, png, bmp, gif, jpeg };

struct ImageInfo {
  ImageFormat format = ImageFormat::unknown;
  int width = 0;
  int height = 0;
  // PNG only: the declared bit depth and colour type.
  int pngBitDepth = 0;
  int pngColorType = 0;
};

// Reads the format and the dimensions from the header; false for an unknown format, a header
// cut short, dimensions beyond the cap or, for JPEG, more than kMaxJpegScans scans (counted by
// walking the markers, the entropy-coded data skipped) or a progressive one past
// kMaxJpegPixelScans. For GIF the dimensions are the largest extent of the
// logical screen and the first frame.
bool ReadImageInfo(std::span<const uint8_t> bytes, ImageInfo* info);

// A 24-bit bitmap (32-bit when the image has transparency), or null.
std::shared_ptr<gdi::BitmapData> DecodeImage(std::span<const uint8_t> bytes);
std::shared_ptr<gdi::BitmapData> LoadImageFile(const CString& path);

// The folder holding the program's resources: "resources" beside the executable, unless
// SetResourceFolder named another (tests and installs that keep them elsewhere).
void SetResourceFolder(const CString& folder);
CString ResourceFolder();
// The resource bitmap of that id, or null (ids of 0 or less, missing or damaged files).
std::shared_ptr<gdi::BitmapData> LoadResourceBitmap(int id);
// A PNG read with libpng at its declared depth (as for resource bitmaps), or null.
std::shared_ptr<gdi::BitmapData> ReadPng(std::span<const uint8_t> bytes);

// PNG of a surface: RGB for RGB24 surfaces, RGBA (unpremultiplied) for ARGB32 ones, 1-bit grey
// for 1-bit bitmaps (`bitsPixel` 1).
bool EncodePng(cairo_surface_t* surface, int bitsPixel, std::vector<uint8_t>* out);
// Writes it through a temporary file and a rename.
bool WritePng(cairo_surface_t* surface, const CString& path, int bitsPixel = 0);
bool WritePng(const CBitmap& bitmap, const CString& path);

}  // namespace ost
