// The Display Group Setting root without its dialog shell: OK keeps the shown page's edits,
// Cancel writes nothing back, the mode coding only in shown groups, the tab hints, Copy and
// Paste across pages, and the Large layout.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/document/Groups.h"
#include "screens/settings/GroupSettingRoot.h"
#include "tests/screens/settings/DisplaySettingSupport.h"
#include "ui/framework/PageController.h"
#include "ui/sheet/SheetArray.h"

namespace ost {
namespace {

// A class of the same name serves the edits tests; the unnamed namespace keeps the two apart at
// link time.
class Source : public IChannelSource {
 public:
  explicit Source(int count) : table_(count, u"V") {}
  int64_t GetSourceDataCount() const override { return 100; }
  int GetSourceChannelCount() const override { return table_.Count(); }
  CGKtDefaultChSetting* GetSourceChannelSetting(int index) const override {
    return index >= 0 && index < table_.Count() ? table_.Table()[index] : nullptr;
  }
  test::ChannelTable table_;
};

// Holds what the root reported when it ended. The count lets a test tell one report from none or
// from several.
struct Ending {
  int result = 0;
  int calls = 0;
};

// The context must be the Ending passed to SetEndFunction, since the cast is unchecked. The
// fixture owns it, so it outlives the screen that each test makes locally.
void RecordEnd(void* context, int result) {
  auto* e = static_cast<Ending*>(context);
  e->result = result;
  ++e->calls;
}

// Every carried field of every place of the document's groups, as text for comparison.
std::vector<double> Snapshot(const CGGroupDataManager& groups) {
  // The list is flat, 14 numbers per place in group, place and field order, so comparing two
  // vectors compares place with place. Field f of place p in group g is at (g *
  // kGroupSettingPlaces + p) * 14 + f.
  std::vector<double> out;
  for (int g = 0; g < kGroupSettingGroups; ++g) {
    for (int p = 0; p < kGroupSettingPlaces; ++p) {
      SChannelDispParam r;
      ReadChannelDispParam(*groups.GetGroup(g)->GetChannelSetting(p), &r);
      const double fields[] = {double(r.channel), double(r.show), r.scaleMin, r.scaleMax, r.zoneMin, r.zoneMax,
                               double(r.numberFormat), double(r.color), double(r.yAxisNo), double(r.mode),
                               double(r.type), double(r.titleOn), double(r.gridOn), r.gridInterval};
      out.insert(out.end(), std::begin(fields), std::end(fields));
    }
  }
  return out;
}

class GroupSettingRootTest : public test::DisplaySettingTest {
 protected:
  void SetUp() override {
    test::DisplaySettingTest::SetUp();
    for (int g = 0; g < 3; ++g) groups.GetGroup(g)->SetName(g == 2 ? u"" : (g == 0 ? u"Boiler" : u"Pumps"));
    // Groups 0 and 5 get the same record with mode 0. Open shows only group 0, so the two can
    // later be compared to see what showing a group does to the mode.
    for (int g : {0, 5}) {
      SChannelDispParam p = test::Record(0);
      p.channel = 1;
      p.mode = 0;
      WriteChannelDispParam(*groups.GetGroup(g)->GetChannelSetting(0), p, &source);
    }
    // The edits are read last because they are a copy: a name or place written to the groups after
    // this would not reach them.
    edits->ReadGroups(&groups, 1);
    edits->ReadChannels(&source);
  }
  // The edits and the end function are set before the opening starts and group 0 is shown, so the
  // page has its data to fill from. Each call replaces the root pointer, which then refers to the
  // latest screen's root.
  void Open(test::TestScreen& screen) {
    root = screen.Show<CGGroupSettingRoot>();
    root->SetEdits(edits.get());
    root->SetEndFunction(RecordEnd, &ending);
    root->BeginOpening();
    root->ShowGroup(0);
  }
  // Page index and group index are the same. Leaving a page stores its sheet and name in the
  // edits, which the tests rely on.
  void SwitchTo(int g) { root->Pages()->SelectPage(root->Pages()->GetPage(g)); }

  Source source{6};
  CGGroupDataManager groups{nullptr, 0, nullptr, &source};
  // The fixture keeps ownership and the root gets a plain pointer. The edits therefore stay
  // readable after the root has ended.
  std::unique_ptr<CGGroupSettingEdits> edits = std::make_unique<CGGroupSettingEdits>();
  CGGroupSettingRoot* root = nullptr;
  Ending ending;
};

TEST_F(GroupSettingRootTest, OkKeepsTheShownPagesEditsWithoutAPageChange) {
  test::TestScreen screen({.client = {920, 680}});
  Open(screen);
  ASSERT_NE(root->Sheet(), nullptr);
  EXPECT_EQ(root->Sheet()->RowChannelIndex(0), 1);
  root->Sheet()->Column(kIdScaleMax)->SetRowDouble(0, 55);
  root->NameField()->SetEditText(CString(u"Renamed"));
  CGRect64 r;
  CGCast<CGPrimitive>(root->FindById(kGroupOkId))->GetRectInRoot(&r);
  // The click goes to the middle of the button's rectangle in root coordinates, so the test takes
  // the mouse path to OK instead of calling a handler.
  screen.Click({static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2)});
  EXPECT_EQ(ending.calls, 1);
  EXPECT_EQ(ending.result, CGGroupSettingRoot::kEndOk);
  EXPECT_EQ(root->GetSelectedGroup(), 0);
  EXPECT_DOUBLE_EQ(edits->Places(0)[0].scaleMax, 55);
  EXPECT_EQ(edits->names[0], CString(u"Renamed"));
  // Mode 0 came back as 2 in the shown group; group 5 was never shown and keeps its 0.
  EXPECT_EQ(edits->Places(0)[0].mode, 2);
  EXPECT_EQ(edits->Places(5)[0].mode, 0);
  // OK has only filled the edits and reported its result. Writing them to the groups is the
  // caller's step, done here by the test.
  edits->WriteGroups(&groups, &source);
  EXPECT_EQ(groups.GetGroup(0)->GetName(), CString(u"Renamed"));
  EXPECT_DOUBLE_EQ(groups.GetGroup(0)->GetChannelSetting(0)->GetScaleHigh(), 55);
}

TEST_F(GroupSettingRootTest, CancelAfterEditsOnTwoPagesLeavesTheDocument) {
  // Taken before the root opens, so it also covers changes that opening or switching pages might
  // make.
  const std::vector<double> before = Snapshot(groups);
  test::TestScreen screen({.client = {920, 680}});
  Open(screen);
  for (int g : {3, 7}) {
    SwitchTo(g);
    EXPECT_EQ(root->Pages()->GetCurrentIndex(), g);
    root->Sheet()->Column(kIdScaleMin)->SetRowDouble(1, -77);
    root->NameField()->SetEditText(CString(u"Edited"));
  }
  // Page 7 is still shown after the loop. Switching away stores its name and scale in the edits,
  // which the next checks need; page 3 was stored when page 7 was selected.
  SwitchTo(0);
  EXPECT_DOUBLE_EQ(edits->Places(3)[1].scaleMin, -77);
  EXPECT_EQ(edits->names[7], CString(u"Edited"));
  root->OnCancel();
  EXPECT_EQ(ending.result, CGGroupSettingRoot::kEndCancel);
  // The caller writes nothing after Cancel.
  EXPECT_EQ(Snapshot(groups), before);
}

TEST_F(GroupSettingRootTest, TabHintsFollowTheNames) {
  test::TestScreen screen({.client = {920, 680}});
  Open(screen);
  EXPECT_EQ(*root->Pages()->GetPage(0)->GetHintText(), CString(u"Boiler\nBoiler"));
  EXPECT_EQ(*root->Pages()->GetPage(2)->GetHintText(), CString(u"\n"));
  root->NameField()->SetEditText(CString(u"Steam"));
  // Setting the text is followed by the change event that the hint update listens for; the event
  // is sent by hand here.
  root->NameField()->FireEvent(CG_EVENT_VALUE_CHANGED);
  EXPECT_EQ(*root->Pages()->GetPage(0)->GetHintText(), CString(u"Steam\nSteam"));
  EXPECT_EQ(edits->names[0], CString(u"Boiler"));  // stored only on a page change or OK
  // The name field takes at most 32 characters.
  root->NameField()->SetEditText(CString(std::u16string(40, u'n').c_str()));
  CString name;
  root->NameField()->GetEditText(&name);
  EXPECT_EQ(name.GetLength(), kGroupSettingNameLength);
}

TEST_F(GroupSettingRootTest, CopyTakesAllRowsAndPasteWaitsForTheFirstCopy) {
  test::TestScreen screen({.client = {920, 680}});
  Open(screen);
  auto* paste = CGCast<CGPrimitive>(root->FindById(kGroupPasteId));
  // Visible without active is the disabled look; after the first copy the state becomes active.
  EXPECT_EQ(paste->GetState(), CG_STATE_VISIBLE);
  root->OnPaste();  // nothing to paste: no change
  // With -1, -1 as the selection, Copy still takes every place of the group.
  root->Sheet()->SetSelection(-1, -1);
  root->OnCopy();
  EXPECT_EQ(root->GetCopyCount(), kGroupSettingPlaces);
  EXPECT_EQ(paste->GetState(), CG_STATE_ACTIVE);
  // Paste on another page.
  SwitchTo(4);
  // Pasting goes to the selected cell, here row 0. Channel 1 expected there is the one SetUp bound
  // to row 0 of group 0.
  root->Sheet()->SetSelection(0, 0);
  root->OnPaste();
  EXPECT_EQ(root->Sheet()->RowChannelIndex(0), 1);
  // The next opening starts with Paste disabled again.
  root->BeginOpening();
  EXPECT_EQ(paste->GetState(), CG_STATE_VISIBLE);
}

TEST_F(GroupSettingRootTest, LargeModeDoublesTheLayoutButTheButtonRowsVerticalMargins) {
  {
    // The Normal screen lives in its own block, so it is gone before the font mode changes and the
    // Large one opens.
    test::TestScreen normal({.client = {920, 680}});
    Open(normal);
    root->LayoutAll();
    EXPECT_EQ(CGCast<CGPrimitive>(root->FindById(kGroupOkId))->GetHeight(), 20);
    EXPECT_EQ(CGCast<CGPrimitive>(root->GetFirstChild())->GetWidth(), 920);
  }
  CGFontSizeType::SetMode(1);
  // The client is smaller than the Large frame on purpose of the check: 1770 x 930 must come from
  // the layout and not from the 1000 x 700 window.
  test::TestScreen screen({.client = {1000, 700}});
  Open(screen);
  root->LayoutAll();
  auto* frame = CGCast<CGPrimitive>(root->GetFirstChild());
  EXPECT_EQ(frame->GetWidth(), 1770);
  EXPECT_EQ(frame->GetHeight(), 930);
  auto* ok = CGCast<CGPrimitive>(root->FindById(kGroupOkId));
  EXPECT_EQ(ok->GetWidth(), 200);
  // The row lays its buttons out as tall as it is inside its 5-pixel top and bottom margins.
  EXPECT_EQ(ok->GetHeight(), 60 - 5 - 5);
  auto* row = CGCast<CGPrimitive>(ok->GetParent());
  // The button row closes the frame at the bottom: 870 + 60 = 930, and the pages take the 870
  // above it.
  EXPECT_EQ(row->Rect().top, 870);
  EXPECT_EQ(row->GetHeight(), 60);
  EXPECT_EQ(root->Pages()->GetHeight(), 870);
  EXPECT_EQ(root->NameField()->GetWidth(), 360);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The chooser below captures nothing, so the list it was offered comes out through this variable.
std::vector<int> g_offered;

TEST_F(GroupSettingRootTest, ChannelChoiceOffersPlaceableChannelsAndKeepsTheCurrentOnCancel) {
  test::TestScreen screen({.client = {920, 680}});
  Open(screen);
  // Channel 2 loses both its data and its selectable mark, which takes it out of the choice. The
  // edits' table holds pointers to these settings, so no new read is needed.
  source.GetSourceChannelSetting(2)->SetNoData(1);
  source.GetSourceChannelSetting(2)->SetSelectable(0);
  CGGroupSettingRoot::SetChannelChooser([](int, const std::vector<int>& indices, const std::vector<CString>& labels,
                                           int current, bool* confirmed) {
    g_offered = indices;
    *confirmed = labels.size() == indices.size() && current == 1;
    // Returns the last offered channel even when it does not confirm. With current 1 the answer 5
    // is taken; with current 3 the same 5 is ignored and 3 stays.
    return indices.back();
  });
  const int chosen = CGGroupSettingRoot::SelectChannel(6, edits->channels.data(), 1);
  EXPECT_EQ(g_offered, (std::vector<int>{0, 1, 3, 4, 5}));
  EXPECT_EQ(chosen, 5);
  EXPECT_EQ(CGGroupSettingRoot::SelectChannel(6, edits->channels.data(), 3), 3);  // not confirmed
  // The chooser is static and would stay set for later tests. Without one, the current channel
  // comes back unchanged, as the next line shows with 4.
  CGGroupSettingRoot::SetChannelChooser(nullptr);
  EXPECT_EQ(CGGroupSettingRoot::SelectChannel(6, edits->channels.data(), 4), 4);
  // The sheet's channel cells go through it.
  root->Sheet()->Column(kIdChannel)->SetCurrentRow(2);
  root->Sheet()->Column(kIdChannel)->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(root->Sheet()->RowChannelIndex(2), -1);
  // Default ranges: the channel's span.
  EXPECT_DOUBLE_EQ(CGGroupSettingRoot::GetChannelLowerDefault(source.GetSourceChannelSetting(0)),
                   source.GetSourceChannelSetting(0)->GetSpanLow());
  // Without a channel there is no span to take, and the upper default is 10.
  EXPECT_DOUBLE_EQ(CGGroupSettingRoot::GetChannelUpperDefault(nullptr), 10);
  // A language switch re-applies the texts: the label keeps its " :".
  root->OnNotify(kLanguageSwitchedNotification, nullptr);
  CString label;
  CGCast<CGPrimitive>(root->FindById(kGroupNameLabelId))->GetText(&label);
  EXPECT_EQ(label, CString(u"Group Name :"));
}

}  // namespace
}  // namespace ost
