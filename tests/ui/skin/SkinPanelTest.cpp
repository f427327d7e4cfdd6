// The skinned panel, radio box and file-name field: the holder's background whatever the own
// colour, the sunken and etched frames, and the names a file-name field keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Draw.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"

namespace ost {
namespace {

// Drops the top byte, so a stored colour such as 0x025E5E5E compares equal to the pixel value
// 0x005E5E5E.
constexpr COLORREF Plain(COLORREF c) { return c & 0x00FFFFFF; }

TEST(SkinPanel, HolderBackgroundAndFrames) {
  CGGroup holder(nullptr, 1, CG_STATE_ACTIVE, 0, 0, 40, 20, 0, 1, 0x025E5E5E);
  auto* inner = new CGSkGroup(&holder, 2, CG_STATE_ACTIVE, 0, 0, 40, 20, 0, 0, 0x02FF0000);
  EXPECT_EQ(inner->GetBackColor(), 0x025E5E5Eu);
  // With no holder to take a background from, the panel reports the colour it was made with.
  CGSkGroup lone(nullptr, 3, CG_STATE_ACTIVE, 0, 0, 40, 20, 0, 0, 0x02FF0000);
  EXPECT_EQ(lone.GetBackColor(), 0x02FF0000u);
  CGSkRadioBox box(&holder, 4, CG_STATE_ACTIVE, 0, 0, 10, 10, 0, 0, 0x02FF0000, CG_LAYOUT_ROWS, 0, 0);
  EXPECT_EQ(box.GetBackColor(), 0x025E5E5Eu);

  COLORREF light = 0, dark = 0;
  // The frame colours are derived from the holder's grey, not from the blue the panel was given,
  // because the grey is the background it reports.
  CGGetHighlightShadowColors(0x025E5E5E, &light, &dark);
  struct Case {
    uint32_t style;
    const char* row;  // the top-left diagonal from the corner: d dark, l light, f fill
  } cases[] = {{0x10004, "ddllff"}, {3, "dddfff"}, {0, "ffffff"}};
  for (const Case& c : cases) {
    // A fresh canvas for each style keeps one frame from showing through in the next case.
    test::Canvas canvas(40, 20, RGB(1, 2, 3));
    inner->SetFrameStyle(c.style);
    inner->Draw(&canvas.dc);
    std::string seen;
    for (int i = 0; i < 6; ++i) {
      const COLORREF p = canvas.At(i, i);
      // A pixel matching none of the three colours becomes '?', which no expected row contains, so
      // an unpainted pixel fails the case.
      seen += p == Plain(dark) ? 'd' : p == Plain(light) ? 'l' : p == Plain(0x025E5E5E) ? 'f' : '?';
    }
    EXPECT_EQ(seen, c.row) << std::hex << c.style;
  }
}

TEST(SkinFileName, KeepsOnlyNamesAFileCouldHave) {
  const CGTextEditStyle style{1, 0, 0, CG_ALIGN_LEFT, 12};
  CGSkFileNameText field(nullptr, 1, CG_STATE_ACTIVE, 0, 0, 100, 20, style, u"start", 64);
  // The cases share one field and depend on their order: a refused name leaves the last accepted
  // one. "lpt1" leaves "start", while "a:b" leaves "data_01" from the case before it.
  struct Case {
    const char16_t* text;
    const char16_t* kept;
  } cases[] = {
      {u"lpt1", u"start"}, {u"lpt10", u"lpt10"}, {u"data_01", u"data_01"}, {u"a:b", u"data_01"},     {u".", u"data_01"},
      {u"..", u"data_01"}, {u"a/b", u"data_01"}, {u"CON", u"data_01"},     {u"model 2", u"model 2"},
  };
  for (const Case& c : cases) {
    field.SetEditText(c.text);
    CString text;
    field.GetEditText(&text);
    EXPECT_EQ(text, CString(c.kept)) << CString(c.text).str().size();
  }
}

}  // namespace
}  // namespace ost
