/*
 * Builds the hosted digital view for the tests and lays it out for screen and print. The
 * constructor applies skin and style, shows the root, connects channels and time source, then
 * refreshes; the destructor resets the class-wide hooks and skins so the next test starts from
 * defaults.
 */
#include "tests/graph/digital/DigitalFixture.h"

#include <algorithm>

#include "platform/gdi/PrintInfo.h"
#include "ui/skin/SkinStyles.h"

namespace ost::test {

void DigitalRoot::Print(CDC* dc, CPrintInfo* info) {
  // Must come first, because the layout below reads this scale back through CGGetPrintScale.
  CGSetPrintScale(GetPrintScale(dc));
  const RECT page = info ? info->m_rectDraw : RECT{0, 0, 1000, 1000};
  SetPrintRect(CGRect64(0, 0, page.right - page.left, page.bottom - page.top));
  view->SetPrintRect(CGRect64(0, 0, page.right - page.left, page.bottom - page.top));
  view->ScalePrintLayoutAll(CGGetPrintScale());
  // Pages are counted after the layout, and an empty view still reports one page.
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(1, view->GetPageCount(dc))));
}

DigitalScreen::DigitalScreen(int64_t rows, int columns, int kind, SIZE client, bool dark)
    : screen(TestScreen::Options{.client = client}), time(rows) {
  if (dark) {
    CGApplyDarkSkin();
  } else {
    CGApplyLightSkin();
  }
  NgApplyDigitalStyle(dark ? NgDigitalDarkStyle() : NgDigitalLightStyle());
  root = screen.Show<DigitalRoot>(RECT{0, 0, client.cx, client.cy});
  view = root->view;
  for (int i = 0; i < columns; ++i) {
    channels.push_back(std::make_unique<CountingChannel>(kind, rows));
    // Letters repeat after 26 columns: column 0 and column 26 are both "CHA".
    channels.back()->label = CString(u"CH") + CString(std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
    pointers.push_back(channels.back().get());
  }
  view->SetChannels(columns, pointers.data());
  view->SetTimeSource(&time);
  view->SetRowCount(time.GetCount());
  view->SetCurrentColumn(0);
  Refresh();
}

DigitalScreen::~DigitalScreen() {
  CGNgSColumn::ResetHooks();
  CGNgSTimeLine::ResetHooks();
  NgResetDigitalSkins();
  CGResetWidgetSkins();
}

void DigitalScreen::Refresh() {
  view->LayoutAll();
  view->SyncScrollBars();
  root->Redraw();
  screen.Pump();
}

// Sums channel reads only; reads of the time source are counted in time.calls.
int64_t DigitalScreen::ChannelCalls() const {
  int64_t n = 0;
  for (const auto& c : channels) n += c->calls;
  return n;
}

void DigitalScreen::ResetCalls() {
  for (auto& c : channels) c->calls = 0;
  time.calls = 0;
}

}  // namespace ost::test
