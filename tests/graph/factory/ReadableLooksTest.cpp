// Every text colour of the two looks against the colour it is drawn on: the widget records' plain
// backgrounds and the graph records' boxes reach the readable contrast, and a legend name keeps
// reading on whatever background the user gives the graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/factory/GraphStyles.h"
#include "graph/overlays/NgTree.h"
#include "ui/framework/Contrast.h"
#include "ui/framework/Draw.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

struct SPair {
  std::string what;
  COLORREF text;
  COLORREF back;
};

// An ARGB colour of the graph records as a COLORREF (its alpha dropped: the boxes are nearly opaque).
COLORREF FromArgb(uint32_t argb) {
  return 0x02000000u | ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

std::vector<SPair> SkinPairs(const SSkinStyle& s) {
  const COLORREF root = s.Root.BackColor;
  return {
      {"Label", s.Label.TextColor, s.Label.BackColor},
      {"Edit", s.Edit.TextColor, s.Edit.BackColor},
      {"Combo", s.Combo.TextColor, s.Combo.BackColor},
      {"Entry", s.Entry.TextColor, s.Entry.FillColor},
      {"ComboBox", s.ComboBox.TextColor, s.ComboBox.FillColor},
      {"Calendar", s.Calendar.TextColor, s.Calendar.FillColor},
      {"DigitalVolume", s.DigitalVolume.TextColor, s.DigitalVolume.FillColor},
      {"TabPage selected tab on its page", s.TabPage.SelectedTabTextColor, s.TabPage.PageColor},
      {"GroupBox on the root", s.GroupBox.TextColor, root},
      {"RadioGroupBox on the root", s.RadioGroupBox.TextColor, root},
      {"TogGroupBox on the root", s.TogGroupBox.TextColor, root},
      {"RadioIconButton on the root", s.RadioIconButton.TextColor, root},
      {"TogIconButton on the root", s.TogIconButton.TextColor, root},
      {"ButtonLabel on the root", s.ButtonLabel.TextColor, root},
  };
}

std::vector<SPair> GraphPairs(const SNgGraphSkinB& b, const SNgTreeSkin& tree) {
  return {
      {"progress text, top", b.progress.textColor, FromArgb(b.progress.gradientTop)},
      {"progress text, bottom", b.progress.textColor, FromArgb(b.progress.gradientBottom)},
      {"cursor value, top", b.cursor.textColour, FromArgb(b.cursorValues.gradientTop)},
      {"cursor value, bottom", b.cursor.textColour, FromArgb(b.cursorValues.gradientBottom)},
      {"selected legend name", tree.textSelected, tree.selectedBack},
  };
}

TEST(ReadableLooks, EveryTextReadsOnItsBackgroundInBothLooks) {
  struct SLook {
    const char* name;
    const SSkinStyle& skin;
    const SNgGraphSkinB& graph;
    const SNgTreeSkin& tree;
  };
  const SLook looks[] = {{"Light", CGGetLightSkinStyle(), NgGraphLightSkinB(), kNgTreeLightSkin},
                         {"Dark", CGGetDarkSkinStyle(), NgGraphDarkSkinB(), kNgTreeDarkSkin}};
  for (const SLook& look : looks) {
    std::vector<SPair> pairs = SkinPairs(look.skin);
    for (const SPair& p : GraphPairs(look.graph, look.tree)) pairs.push_back(p);
    for (const SPair& p : pairs)
      EXPECT_GE(ContrastRatio(p.text, p.back), kReadableContrast)
          << look.name << " " << p.what << std::hex << ": 0x" << p.text << " on 0x" << p.back;
  }
}

TEST(ReadableLooks, ContrastRatiosFollowRelativeLuminance) {
  const struct {
    COLORREF a, b;
    double ratio;
  } cases[] = {
      {RGB(0, 0, 0), RGB(255, 255, 255), 21.0},
      {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},  // the order does not matter
      {RGB(119, 119, 119), RGB(255, 255, 255), 4.48},
      {RGB(118, 118, 118), RGB(255, 255, 255), 4.54},
      {RGB(0, 0, 255), RGB(255, 255, 255), 8.59},
      {RGB(128, 128, 128), RGB(128, 128, 128), 1.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " " << c.b;
}

// The legend's names: each look's text colour on a white and a black graph, and on the colours
// between, is the style's where it reads and black or white where it would not.
TEST(ReadableLooks, ALegendNameReadsOnAnyGraphBackground) {
  for (const SNgTreeSkin* tree : {&kNgTreeLightSkin, &kNgTreeDarkSkin})
    for (int grey = 0; grey <= 255; grey += 15) {
      const COLORREF back = RGB(grey, grey, grey);
      const COLORREF shown = ReadableTextColor(tree->textEnabled, back);
      EXPECT_GE(ContrastRatio(shown, back), kReadableContrast) << grey;
      if (ContrastRatio(tree->textEnabled, back) >= kReadableContrast) {
        EXPECT_EQ(shown, tree->textEnabled) << grey;
      }
    }
  EXPECT_EQ(ReadableTextColor(kNgTreeDarkSkin.textEnabled, RGB(255, 255, 255)), CG_BLACK);
  EXPECT_EQ(ReadableTextColor(kNgTreeLightSkin.textEnabled, RGB(0, 0, 0)), 0x2FFFFFFu);
}

}  // namespace
}  // namespace ost
