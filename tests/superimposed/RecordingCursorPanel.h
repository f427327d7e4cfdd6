// A cursor panel that records what the superimposed display asks of it: the print form and its
// document, the notifications its relay owner receives, the place on the page and the pages;
// the print sizes of its two groups are set by the test (base size times the print scale).
#pragma once

#include <vector>

#include "superimposed/DualCursorPanel.h"
#include "ui/framework/Root.h"

namespace ost::test {

class RecordingCursorPanel : public IDualCursorPanel {
 public:
  class CRelayOwner : public CGRoot {
   public:
    CRelayOwner() : CGRoot(nullptr, 0, 3, nullptr, 0) {}
    void OnNotify(int code, void* data) override {
      codes.push_back(code);
      last = data;
    }
    std::vector<int> codes;
    void* last = nullptr;
  };

  bool IsShown() const override { return shown; }
  CGRoot* GetRelayOwner() override { return &owner; }
  void PrepareForPrint(int flag, CGDualDoc* document) override {
    printForm = flag;
    printDocument = flag ? document : nullptr;
    ++prepares;
  }
  SIZE GetGroupPrintSize(int source, int scale) override {
    const int k = scale < 1 ? 1 : scale;
    if (source != 0 && source != 1) return SIZE{0, 0};
    return SIZE{base[source].cx * k, base[source].cy * k};
  }
  void PlaceForPrint(const RECT& rect, int scale) override {
    printRect = rect;
    printScale = scale < 1 ? 1 : scale;
  }
  void PrintPage(CDC*, int p) override { pages.push_back(p); }

  bool shown = false;
  CRelayOwner owner;
  int printForm = 0;
  CGDualDoc* printDocument = nullptr;
  int prepares = 0;
  SIZE base[2] = {{0, 0}, {0, 0}};
  RECT printRect{};
  int printScale = 1;
  std::vector<int> pages;
};

}  // namespace ost::test
