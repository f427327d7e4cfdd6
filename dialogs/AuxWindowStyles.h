// The GUI style's share of three auxiliary windows: the progress window, the message image
// window and the File Information window.
//
// The main frame hands the record of the style in force to ApplyAuxWindowStyles whenever it
// applies a style (as its window is made, and on the Light and Dark commands). Each window reads
// its process-wide slot when it builds, lays out and draws itself: the frame image, borders and
// colours at each drawing, the button images when it builds its buttons. The slots are filled
// on the UI thread only; the progress window, which runs on the progress thread, finds the
// bitmaps it draws already fetched there, so that it never touches the bitmap cache itself.
#pragma once

#include <array>
#include <cstdint>

namespace ost {

class CGBitmap;

// Four integers of a group: an image (bitmap id, mask id or 0, width, height), four border
// widths (left, top, right, bottom) or colours (the rest 0).
using AuxStyleGroup = std::array<int32_t, 4>;

// Ten groups, in this order.
struct SAuxWindowStyles {
  AuxStyleGroup ProgressFrame;    // frame image: bitmap id, 0, width, height
  AuxStyleGroup ProgressBorders;  // left, top, right, bottom
  AuxStyleGroup ProgressClose;    // close button strip: bitmap id, mask id, width, height
  AuxStyleGroup ImageCopy;        // message image window's copy button
  AuxStyleGroup ImagePrint;       // its print button
  AuxStyleGroup ImageColors;      // band, frame, area (framework colours), 0
  AuxStyleGroup InfoCopy;         // File Information window's copy button
  AuxStyleGroup InfoPrint;        // its print button
  AuxStyleGroup SpareFrame;       // a frame image as the progress window's; read by no window
  AuxStyleGroup SpareBorders;     // frame borders as the progress window's; read by no window
};

inline constexpr SAuxWindowStyles kAuxWindowStylesLight{{25011, 0, 3, 3},     {1, 1, 1, 1},
                                                        {25012, 25013, 9, 9}, {419, 420, 24, 24},
                                                        {421, 422, 24, 24},   {0x02EFEDE8, 0x02333333, 0x02808080, 0},
                                                        {419, 420, 24, 24},   {421, 422, 24, 24},
                                                        {25011, 0, 3, 3},     {1, 1, 1, 1}};

inline constexpr SAuxWindowStyles kAuxWindowStylesDark{{25120, 0, 5, 5},     {2, 2, 2, 2},
                                                       {25121, 25122, 9, 9}, {419, 420, 24, 24},
                                                       {421, 422, 24, 24},   {0x02535353, 0x02000000, 0x02808080, 0},
                                                       {419, 420, 24, 24},   {421, 422, 24, 24},
                                                       {25120, 0, 5, 5},     {2, 2, 2, 2}};

// The record of the Dark or the Light style.
const SAuxWindowStyles& GetAuxWindowStyles(bool dark);

// The progress window's slot: its three groups and the bitmaps it draws, fetched from the bitmap
// cache when the slot was filled (null before, or for an id the cache has no bitmap of).
struct SProgressWindowStyle {
  AuxStyleGroup Frame{};
  AuxStyleGroup Borders{};
  AuxStyleGroup Close{};
  CGBitmap* FrameImage = nullptr;
  CGBitmap* CloseImage = nullptr;
  CGBitmap* CloseMask = nullptr;
};

struct SImageWindowStyle {
  AuxStyleGroup Copy{};
  AuxStyleGroup Print{};
  AuxStyleGroup Colors{};
};

struct SFileInfoWindowStyle {
  AuxStyleGroup Copy{};
  AuxStyleGroup Print{};
};

// Fills the three slots from the record. UI thread only; nothing is redrawn here.
void ApplyAuxWindowStyles(const SAuxWindowStyles& styles);

// The slots as last filled (zero before the first application).
const SProgressWindowStyle& GetProgressWindowStyle();
const SImageWindowStyle& GetImageWindowStyle();
const SFileInfoWindowStyle& GetFileInfoWindowStyle();

}  // namespace ost
