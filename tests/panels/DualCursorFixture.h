// The dual cursor panel tests' bench: two builder-made data documents (A.tsd, B.tsd) as the
// sources of a superimposed document shown by a real superimposed graph on a headless screen, and
// the panel's two cursor information groups built over them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/data/ChannelSettings.h"
#include "model/document/Groups.h"
#include "panels/DualCursorGroup.h"
#include "platform/TextCodec.h"
#include "superimposed/DualGraphRoot.h"
#include "superimposed/graph/DualWaveform.h"
#include "tests/superimposed/DualDocFixture.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Digital.h"
#include "ui/framework/FontSizeType.h"

namespace ost::test {

inline constexpr int64_t kTen = 1767261600;  // 2026-01-01 10:00:00 UTC

inline SPreciseTime At(int h, int m, int s = 0) { return {kTen + (h - 10) * 3600 + m * 60 + s, 0}; }

inline std::string U8(const CString& s) { return Utf16ToUtf8(s.str()); }

inline std::vector<std::string> Split(const std::string& s, const std::string& by) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = s.find(by, from)) != std::string::npos; from = at + by.size()) out.push_back(s.substr(from, at - from));
  out.push_back(s.substr(from));
  return out;
}

class DualCursorFixture : public DualDocTest {
 protected:
  void SetUp() override {
    DualDocTest::SetUp();
    ASSERT_TRUE(UsePinnedFonts());
  }
  void TearDown() override {
    panel_.reset();
    screen_.reset();
    CGDualWaveform::ResetHooks();
    CGFontSizeType::SetMode(0);
    DualDocTest::TearDown();
  }
  // Source 0: 10:00-11:00 every second; source 1 from `secondStart`, every `secondMs`; group 0
  // of each (an empty second source without `withSecond`). The graph hosted, the panel built.
  CGDualDoc& Build(int64_t secondStart = kTen + 1800, int secondMs = 1000, int secondScans = 3601,
                   bool withSecond = true, int mode = -1) {
    DualFileSpec first, second;
    first.scans = 3601;
    first.firstSeconds = kTen;
    second.scans = secondScans;
    second.intervalMs = secondMs;
    second.firstSeconds = secondStart;
    a_ = AddDocument(first, "A.tsd");
    CGDualDoc& dual = MakeDual();
    SDualSource none;
    if (withSecond) {
      b_ = AddDocument(second, "B.tsd");
      dual.CollectCandidates();
      dual.SetSources(dual.MakeSource(a_, 0), dual.MakeSource(b_, 0));
    } else {
      dual.CollectCandidates();
      dual.SetSources(dual.MakeSource(a_, 0), none);
    }
    if (mode >= 0) dual.SetTimeAxisMode(mode);
    screen_ = std::make_unique<TestScreen>(TestScreen::Options{.client = {900, 500}});
    root_ = CGDualGraphRoot::Create(&dual, 0, 3, nullptr, nullptr, 1);
    EXPECT_NE(root_, nullptr);
    screen_->Host(root_);
    panel_ = std::make_unique<CGDualCursorGroup>(nullptr, 12);
    panel_->Build();
    panel_->SetPosSize(0, 0, 521, 2 * CGDualCursorGroup::GetGroupHeight());
    panel_->LayoutAll();
    return dual;
  }
  CGCursorInfoGroup& Group(int i) { return *panel_->GetInfoGroup(i); }
  std::string Field(int source, int which) {
    CGIntDigital* f = Group(source).GetNumberField(which);
    if (f->GetState() & CG_STATE_MASKED_TEXT) return "";
    int64_t v = 0;
    f->GetValue(&v);
    return std::to_string(v);
  }
  // The two sources' windows set apart: source 0 from 10:00, source 1 from its own start.
  void PlaceWindows(const SPreciseTime& second) {
    SDualWindows w = root_->ReadWindows();
    w.src[0].scroll = {At(10, 0), At(11, 0)};
    w.src[1].scroll = {second, DualAddSeconds(second, 3600)};
    w.src[0].window = {At(10, 0), DualAddSeconds(At(10, 0), w.span)};
    w.src[1].window = {second, DualAddSeconds(second, w.span)};
    root_->WriteWindows(w);
  }
  const CGKtChannelSetting* Channel(CGDataDoc* doc, int row) {
    const CGZRGroupData* group = doc->GetGroupDataManager()->GetGroup(0);
    for (int place = 0, j = 0; place < 50; ++place) {
      const CGKtChannelSetting* s = group->GetChannelSetting(place);
      if (!s || !s->IsBound()) continue;
      if (j++ == row) return s;
    }
    return nullptr;
  }

  CGDataDoc* a_ = nullptr;
  CGDataDoc* b_ = nullptr;
  CGDualGraphRoot* root_ = nullptr;
  std::unique_ptr<TestScreen> screen_;
  std::unique_ptr<CGDualCursorGroup> panel_;
};

}  // namespace ost::test
