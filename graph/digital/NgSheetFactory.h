// The makers of the digital view's parts. ISheetFactory's five making operations pass their
// arguments unchanged to the constructor of the class they make and answer the new part (a
// framework node under the given parent, owned by it), or null when memory runs out. The three
// standard factories hold no data and differ only in the time column they make: the plain one
// in the PC's local time, the extended one by a format code, the second extended one whose time
// font follows the line's font.
#pragma once

#include <cstdint>

#include "ui/framework/Scroll.h"

namespace ost {

class CGNgSDigitalScreen;
class CGNgSColumn;
class CGNgSTimeLine;

class ISheetFactory {
 public:
  virtual ~ISheetFactory() = default;
  virtual CGHScrollBar* MakeHScrollBar(CGCore* manager, int id, uint32_t state, int x, int y, int width, int height,
                                       int thickness) = 0;
  virtual CGVScrollBar* MakeVScrollBar(CGCore* manager, int id, uint32_t state, int x, int y, int width, int height,
                                       int thickness) = 0;
  virtual CGNgSDigitalScreen* MakeScreen(CGCore* manager, int id, uint32_t state) = 0;
  virtual CGNgSColumn* MakeColumn(CGCore* sheet, int id, uint32_t state, int height) = 0;
  virtual CGNgSTimeLine* MakeTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                      int borderWidth, int fontHeight, const char16_t* title) = 0;
};

class CSheetFactory : public ISheetFactory {
 public:
  CGHScrollBar* MakeHScrollBar(CGCore* manager, int id, uint32_t state, int x, int y, int width, int height,
                               int thickness) override;
  CGVScrollBar* MakeVScrollBar(CGCore* manager, int id, uint32_t state, int x, int y, int width, int height,
                               int thickness) override;
  CGNgSDigitalScreen* MakeScreen(CGCore* manager, int id, uint32_t state) override;
  CGNgSColumn* MakeColumn(CGCore* sheet, int id, uint32_t state, int height) override;
  CGNgSTimeLine* MakeTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int borderWidth,
                              int fontHeight, const char16_t* title) override;
};

class CSheetFactoryEx : public CSheetFactory {
 public:
  CGNgSTimeLine* MakeTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int borderWidth,
                              int fontHeight, const char16_t* title) override;
};

class CSheetFactoryEx2 : public CSheetFactoryEx {
 public:
  CGNgSTimeLine* MakeTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width, int borderWidth,
                              int fontHeight, const char16_t* title) override;
};

}  // namespace ost
