// What the integration graph tests share: a skinned root that builds what a test asks for, a
// graph area with a fixed column count and axis widths, integration data held in memory, and
// the golden images of tests/integration/screens/golden (reviewed once by eye;
// OST_WRITE_GOLDEN=1 writes them).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "integration/screens/SummationGraphPorts.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Root.h"

namespace ost::test {

class GraphTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    previousFontSize_ = CGGetBaseFontSize();
    CGSetBaseFontSize(14);
  }
  void TearDown() override {
    CGSetBaseFontSize(previousFontSize_);
    CGSetDecimalSeparatorStyle(0);
    SetSummationAxisColors(0x02333333, 0x02C0C0C0);
    SkinTest::TearDown();
  }
  int previousFontSize_ = 14;
};

class GraphRoot : public CGSkRoot {
 public:
  GraphRoot(CGCore* parent, std::function<void(GraphRoot*)> build)
      : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), build_(std::move(build)) {}
  void Build() override { build_(this); }
  // On paper every child at the print scale times its screen rectangle, laid out for paper.
  void Print(CDC* dc, CPrintInfo* info) override {
    CGSkRoot::Print(dc, info);
    const int k = CGGetPrintScale();
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* e = CGCast<CGPrimitive>(c)) {
        e->ScalePrintRect(k);
        e->ScalePrintLayoutAll(k);
      }
    }
  }
  void ScalePrintLayout(int k) override {}

 private:
  std::function<void(GraphRoot*)> build_;
};

// A graph area with the column count and axis widths a test sets; it records the selections.
class FakeGraphArea : public CGSkGroup, public ISummationGraphArea {
 public:
  FakeGraphArea(CGCore* parent, int width, int height)
      : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, width, height, 0, 1, 0x025E5E5E) {}
  int GetColumnCount() const override { return columns; }
  int GetLeftAxisWidth() const override { return leftWidth; }
  int GetRightAxisWidth() const override { return rightWidth; }
  void SelectColumn(int column) override { selected.push_back(column); }

  int columns = 24;
  int leftWidth = 50;
  int rightWidth = 50;
  std::vector<int> selected;
};

// One group's channels: colours, each column's values and the period's totals; a channel's
// series holds the first `held` rows.
class FakeSummationData : public ISummationGraphData {
 public:
  int GetGroupChannelCount(int group) const override { return group == 0 ? static_cast<int>(colors.size()) : -1; }
  int GetGroupColors(int group, int count, COLORREF* out) const override {
    if (group != 0) return -1;
    const int n = std::min<int>(count, static_cast<int>(colors.size()));
    for (int i = 0; i < n; ++i) out[i] = colors[i];
    return n;
  }
  int GetRowValues(int period, int year, int month, int day, int group, int row, int count,
                   double* out) const override {
    const std::vector<double>* values = nullptr;
    if (row == -1) {
      values = &totals;
    } else {
      auto it = rows.find(row);
      if (it == rows.end()) return 0;
      values = &it->second;
    }
    for (int i = 0; i < count && i < static_cast<int>(values->size()); ++i) out[i] = (*values)[i];
    return 1;
  }
  int GetChannelSeries(int period, int year, int month, int day, int group, int slot, int count,
                       double* out) const override {
    int written = 0;
    for (int row = 0; row < count && row < held; ++row) {
      auto it = rows.find(row);
      out[row] = it == rows.end() ? 0.0 : it->second[slot];
      ++written;
    }
    return written;
  }

  std::vector<COLORREF> colors;
  std::map<int, std::vector<double>> rows;
  std::vector<double> totals;
  int held = 24;
};

inline void ExpectGolden(const std::string& actual, const std::string& name, long tolerance = 60) {
  const std::string golden = SourceDir() + "/tests/integration/screens/golden/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = DifferingPixels(golden, actual, 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

// The screen's colour of a framework colour (palette-relative flag dropped).
inline COLORREF Plain(COLORREF color) { return color & 0xFFFFFF; }

}  // namespace ost::test
