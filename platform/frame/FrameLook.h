// The colours the frame parts draw with: one set per look (light and dark).
#pragma once

#include "platform/WinTypes.h"

namespace ost {

struct SFrameLook {
  COLORREF face;           // bars and the frame's background
  COLORREF text;           // texts on the face
  COLORREF disabledText;   // disabled menu items and buttons
  COLORREF pane;           // a view's background
  COLORREF caption;        // inactive child frame caption
  COLORREF activeCaption;  // active child frame caption
  COLORREF captionText;
  COLORREF button;     // a button without art
  COLORREF workspace;  // the MDI client area
  COLORREF line;       // separators and pane borders
  COLORREF highlight;  // the hot menu item or title
  COLORREF highlightText;
  COLORREF menu;  // an open popup's background
};

const SFrameLook& LightFrameLook();
const SFrameLook& DarkFrameLook();

}  // namespace ost
