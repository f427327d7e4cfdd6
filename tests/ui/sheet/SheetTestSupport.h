// Helpers of the sheet tests: a column that shows "r<row>" in each cell and counts the rows it
// drew, the golden comparison of a screen, and the texts of a printed PDF.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextCodec.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/sheet/SheetFixture.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "ui/framework/Draw.h"
#include "ui/sheet/SheetArray.h"

namespace ost::test {

class RowTextColumn : public CGSheetArray {
 public:
  RowTextColumn(CGCore* parent, int width, int hasRowStates = 1, const char16_t* title = u"Rows")
      : CGSheetArray(parent, 0, CG_STATE_ACTIVE, hasRowStates, width, 1, 12, title) {}
  void Draw(CDC* dc) override {
    ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawRow(dc, row); });
  }
  void DrawRow(CDC* dc, int64_t row) override {
    drawn.insert(row);
    RECT r;
    GetRowRect(row, &r);
    const bool selected = IsRowSelected(row);
    CGFillRect3D(dc, r, 1, selected ? SheetColors().selectedCell : SheetColors().cell, SheetColors().cellEdgeTopLeft,
                 SheetColors().cellEdgeBottomRight);
    CGDrawTextInRect(dc, r, 2, CG_ALIGN_LEFT, SheetCellTextColorFor(GetRowState(row), selected), GetFont(), Text(row),
                     1);
  }
  void PrintDraw(CDC* dc, CPrintInfo* info) override {
    ForEachPrintedRow([&](int64_t row, const RECT& r) {
      printed.insert(row);
      CGDrawTextInRect(dc, r, 2, CG_ALIGN_LEFT, CG_BLACK, GetPrintFont(), Text(row), 1);
    });
  }
  void GetRowValueText(int64_t row, CString* out) const override { *out = Text(row); }
  static CString Text(int64_t row) { return CString(Utf8ToUtf16("r" + std::to_string(row))); }
  std::set<int64_t> drawn;
  std::set<int64_t> printed;
};

// The events fired on the elements it watches, in order: "name code".
class EventRecord {
 public:
  void Watch(CGPrimitive* element, const std::string& name, std::initializer_list<int> codes) {
    names_.push_back({element, name});
    for (int code : codes) {
      EventRecord* self = this;
      element->AddEventHandler(code, &EventRecord::Handler, sizeof self, &self);
    }
  }
  std::vector<std::string> events;
  void Clear() { events.clear(); }

 private:
  static void Handler(CGPrimitive* element, int code, void* data) {
    EventRecord* self = *static_cast<EventRecord**>(data);
    std::string name = "?";
    for (auto& [e, n] : self->names_) {
      if (e == element) name = n;
    }
    self->events.push_back(name + " " + std::to_string(code));
  }
  std::vector<std::pair<CGPrimitive*, std::string>> names_;
};

// Compares what the screen shows with tests/ui/sheet/golden/<name>.png (OST_WRITE_GOLDEN=1
// writes it instead); text may differ in a few edge pixels.
inline void ExpectSheetGolden(const TestScreen& screen, const std::string& name, long tolerance = 40) {
  ExpectScreenGoldenIn("tests/ui/sheet/golden", screen, name, tolerance);
}

// The page count pdfinfo reports, and the text of page `page` (1-based, 0 = all) by pdftotext.
inline int PdfPages(const std::string& pdf) {
  const std::string info = RunCommand("pdfinfo '" + pdf + "'");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

inline std::string PdfText(const std::string& pdf, int page = 0) {
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return RunCommand("pdftotext -layout" + range + " '" + pdf + "' -");
}

}  // namespace ost::test
