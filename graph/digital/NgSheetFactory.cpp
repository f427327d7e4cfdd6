/*
 * Builds the scroll bars, screen, columns and time column of the digital view by handing each
 * request to CGNew with the concrete class. The extended factories override the time column maker
 * alone, so by inheritance they make the same scroll bars, screen and columns as the plain one.
 * Nothing is tested here, so a null from CGNew goes straight to the caller.
 */
#include "graph/digital/NgSheetFactory.h"

#include "graph/digital/NgSDigital.h"
#include "graph/digital/NgSTimeLine.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

CGHScrollBar* CSheetFactory::MakeHScrollBar(CGCore* manager, int id, uint32_t state, int x, int y, int width,
                                            int height, int thickness) {
  return CGNew<CGSkHScrollBar>(manager, id, state, x, y, width, height, thickness);
}

CGVScrollBar* CSheetFactory::MakeVScrollBar(CGCore* manager, int id, uint32_t state, int x, int y, int width,
                                            int height, int thickness) {
  return CGNew<CGSkVScrollBar>(manager, id, state, x, y, width, height, thickness);
}

CGNgSDigitalScreen* CSheetFactory::MakeScreen(CGCore* manager, int id, uint32_t state) {
  return CGNew<CGNgSDigitalScreen>(manager, id, state);
}

CGNgSColumn* CSheetFactory::MakeColumn(CGCore* sheet, int id, uint32_t state, int height) {
  return CGNew<CGNgSColumn>(sheet, id, state, height);
}

CGNgSTimeLine* CSheetFactory::MakeTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                           int borderWidth, int fontHeight, const char16_t* title) {
  return CGNew<CGNgSTimeLine>(sheet, id, state, hasRowStates, width, borderWidth, fontHeight, title);
}

// The result comes back as the base type CGNgSTimeLine. Its own time text and width still apply
// through the virtual GetTimeText and FitWidth, but code that sets the format code or the zone has
// to cast first.
CGNgSTimeLine* CSheetFactoryEx::MakeTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                             int borderWidth, int fontHeight, const char16_t* title) {
  return CGNew<CGNgSTimeLineEx>(sheet, id, state, hasRowStates, width, borderWidth, fontHeight, title);
}

// The line made here is also a CGNgSTimeLineEx, so a cast to that type works for the lines of both
// extended factories.
CGNgSTimeLine* CSheetFactoryEx2::MakeTimeLine(CGCore* sheet, int id, uint32_t state, int hasRowStates, int width,
                                              int borderWidth, int fontHeight, const char16_t* title) {
  return CGNew<CGNgSTimeLineEx2>(sheet, id, state, hasRowStates, width, borderWidth, fontHeight, title);
}

}  // namespace ost
