// The style and text appliers: the order of the setters each reaches, the parts arriving in both
// skin sets of their classes, the Light and Dark records differing where the styles do, and the
// legend title texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/factory/GraphStyles.h"

namespace ost {
namespace {

// The tests push skin and text records through the appliers and read them back through the static
// getters of the graph classes. The setter name lists are compared first, then marked copies of
// the Dark records are applied and looked for in skin sets 0 and 1. Light and Dark are compared as
// plain records, without being applied. Texts are followed into the time axes and into legend
// lists made afterwards. What an applier sets is shared by the whole process, so the two tests
// that apply something hold a ResetStyles to undo it.
std::vector<std::string> Strings(const std::vector<const char*>& names) { return {names.begin(), names.end()}; }

// Declare it first in a test: locals are destroyed in reverse order, so the reset runs after the
// legend lists made later are gone. As a destructor it also runs when a failed ASSERT leaves the
// test early.
struct ResetStyles {
  ~ResetStyles() {
    CGNgProgress::ResetClassSettings();
    CGNgTAxis::ResetClassSettings();
    CGNgTAxis::ResetTexts();
    CGNgGraphCursor::ResetSkins();
    CGNgCursorValue::ResetSkins();
    CGNgLegendList::ResetSkinForTest();
    CGNgGraphImageBar::ResetSkinForTest();
    CGNgGraphImage::ResetSkinForTest();
    CGNgHScrollBar::ResetSkins();
    CGNgYAxis::ResetClassSettings();
    CGNgZoom::ResetSkins();
    CGNgYAxisManager::ResetMarkerSkins();
    CGNgMarkNote::ResetClassSettingsForTest();
    ResetNgTreeForTest();
    SetLegendTitleTexts(CString(), CString());
  }
};

// Whole vectors are compared, so a setter that is added, dropped or moved fails here. Names are
// not strictly one per entry: the progress title and total label share one string.
TEST(GraphStyles, AppliersCallTheSettersInTheRecordsOrder) {
  EXPECT_EQ(Strings(NgGraphSkinASetters()),
            (std::vector<std::string>{"CGNgYAxisManager::SetMarkerSkins", "CGNgYAxis::SetButtonSkins",
                                      "CGNgZoom::SetSkins", "CGNgMarkNote::SetSkin", "CGNgLegendList::SetSkin"}));
  // SetNgTreeSkin comes twice, for the trees and again for the splitter's grip at the end. That
  // order decides whose grip image stays, as the next test shows.
  EXPECT_EQ(Strings(NgGraphSkinBSetters()),
            (std::vector<std::string>{"CGNgProgress::SetSkins", "CGNgYAxis::SetFrameSkins", "CGNgTAxis::SetColorSets",
                                      "CGNgGraphCursor::SetSkins", "CGNgHScrollBar::SetSkins",
                                      "CGNgCursorValue::SetSkins", "CGNgMarkNote::SetBalloonColors",
                                      "CGNgLegendList::SetSkin", "SetNgTreeSkin", "CGNgGraphImageBar::SetSkin",
                                      "CGNgGraphImage::SetSkin", "CGNgHSplitter grip (SetNgTreeSkin)"}));
  EXPECT_EQ(Strings(NgGraphTextSetters()), (std::vector<std::string>{"CGNgProgress::SetTitle, SetTotalLabel",
                                                                     "SetLegendTitleTexts", "CGNgTAxis::SetTexts"}));
}

TEST(GraphStyles, EveryPartReachesBothSetsOfItsClass) {
  ResetStyles reset;
  // Both records are copies of the Dark ones, so marking fields leaves the shared records alone.
  // The marks all differ, so a part that lands in the wrong class shows up as a wrong value.
  SNgGraphSkinA a = NgGraphDarkSkinA();
  a.legendList.toggleImage = 777;
  SNgGraphSkinB b = NgGraphDarkSkinB();
  b.progress.frame = 0xFF010203;
  b.timeAxis.major = 0x02010101;
  b.cursor.lineColour = 0x02020202;
  b.cursorValues.frame = 0xFF030303;
  b.legendList.toggleImage = 888;  // the later part wins
  b.treeNodes.textEnabled = 0x02040404;
  b.imageBar[0] = 0x02050505;
  b.images.frame = 0x02060606;
  // The tree part keeps its own Dark grip image, so reading 999 back shows that the splitter's
  // value was written after it.
  b.splitter.gripImage = 999;
  ApplyGraphSkinA(a);
  // This must be read between the two appliers, since ApplyGraphSkinB replaces the same legend
  // skin: 777 before it, 888 after.
  EXPECT_EQ(CGNgLegendList::GetSkin(0).toggleImage, 777);
  ApplyGraphSkinB(b);
  for (const int set : {0, 1}) {
    SCOPED_TRACE(set);
    EXPECT_EQ(CGNgProgress::GetSkin(set).frame, 0xFF010203u);
    EXPECT_EQ(CGNgTAxis::GetColorSet(set).major, 0x02010101u);
    EXPECT_EQ(CGNgGraphCursor::GetSkin(set).lineColour, 0x02020202u);
    EXPECT_EQ(CGNgCursorValue::GetSkin(set).frame, 0xFF030303u);
    EXPECT_EQ(CGNgLegendList::GetSkin(set).toggleImage, 888);
    EXPECT_EQ(GetNgTreeSkin(set).textEnabled, 0x02040404u);
    EXPECT_EQ(GetNgTreeSkin(set).gripImage, 999);  // the splitter's grip over the trees' part
    EXPECT_EQ(CGNgGraphImageBar::GetSkin(set)[0], 0x02050505u);
    EXPECT_EQ(CGNgGraphImage::GetSkin(set).frame, 0x02060606u);
  }
}

TEST(GraphStyles, LightAndDarkDifferWhereTheStylesDo) {
  const SNgGraphSkinB& light = NgGraphLightSkinB();
  const SNgGraphSkinB& dark = NgGraphDarkSkinB();
  EXPECT_NE(light.progress.textColor, dark.progress.textColor);
  EXPECT_NE(light.timeAxis.minor, dark.timeAxis.minor);
  EXPECT_NE(light.cursor.lineColour, dark.cursor.lineColour);
  EXPECT_NE(light.treeNodes.checkImage, dark.treeNodes.checkImage);
  EXPECT_NE(light.scrollBar.Bar.Thumb.ImageId, dark.scrollBar.Bar.Thumb.ImageId);
  // The equalities tie the combined records to the constants of the single classes, so changing a
  // grip or toggle image in one place only is noticed.
  EXPECT_EQ(light.splitter.gripImage, kNgTreeLightSkin.gripImage);
  EXPECT_EQ(dark.splitter.gripImage, kNgTreeDarkSkin.gripImage);
  EXPECT_EQ(NgGraphLightSkinA().legendList.toggleImage, kNgLegendListLightSkin.toggleImage);
  EXPECT_EQ(NgGraphDarkSkinA().legendList.toggleImage, kNgLegendListDarkSkin.toggleImage);
}

TEST(GraphStyles, TextsReachTheProgressTheLegendAndTheTimeAxes) {
  ResetStyles reset;
  SNgGraphTexts texts;
  texts.progressTitle = u"Loading";
  texts.progressTotal = u"Total";
  texts.legendTitle = u"Key";
  texts.legendNumbered = u"Chart %d (%s)";
  // Text i is a single letter, 'A' + i % 26, so text 3 is "D". The modulo keeps the letters within
  // A to Z whatever the count is.
  for (int i = 0; i < kNgTAxisTextCount; ++i) texts.timeAxis[i] = CString(std::u16string(1, u'A' + i % 26).c_str());
  ApplyGraphTexts(texts);
  EXPECT_EQ(GetLegendTitleText(), CString(u"Key"));
  EXPECT_EQ(CGNgTAxis::GetText(3), CString(u"D"));
  CGNgLegendList plain(nullptr, 0, 3, 0, 0, 150, 300);
  EXPECT_EQ(plain.GetTitleText(), CString(u"Key"));
  // The numbered title: only the first "%d" is replaced, any other directive stays as text.
  CGNgLegendList numbered(nullptr, 0, 3, 0, 0, 150, 300);
  // The last argument 1 appears as 2 in the title, so the number shown is one higher than the
  // value passed.
  numbered.BuildChildrenNumbered(nullptr, 150, 1);
  EXPECT_EQ(numbered.GetTitleText(), CString(u"Chart 2 (%s)"));
}

}  // namespace
}  // namespace ost
