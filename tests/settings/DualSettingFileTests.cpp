#include <gtest/gtest.h>

#include <filesystem>

#include "settings/DualSettingFile.h"
#include "settings/SettingStreams.h"
#include "tests/settings/FakeDualDocument.h"
#include "tests/settings/SettingsTestSupport.h"
#include "tests/support/SettingsFileBuilder.h"

namespace ost {
namespace {

using test::FakeDualDoc;
using test::FakeDualPort;
using test::FakeSourceDoc;
using test::ReadAll;
using test::Wide;

TEST(DualSettingFile, ANewObjectWritesTheDefaultsOfTheTables) {
  CDualSettingFile file;
  EXPECT_EQ(test::FirstDifference(file.SaveBytes(), test::OvdFile({})), -1);
}

// A superimposed document with a value of its own in every field.
FakeDualDoc SampleDocument(FakeSourceDoc* base, FakeSourceDoc* superimposed) {
  FakeDualDoc d;
  d.sources[0] = {base, 1, 12};
  d.sources[1] = {superimposed, 2, 199};
  d.cursorA = {1700000000, 0.25};
  d.cursorB = {1700000100, 0.5};
  d.legendMode[0] = 3;
  d.legendMode[1] = 2;
  d.waveThickness = 4;
  d.showAlarm = 1, d.showCursorValue = 0, d.showLegend = 0, d.transparency = 33;
  d.zoom = 3, d.yGridDensity = 5, d.channelNameMode = 2, d.yClip = 1;
  d.timeAxis = {0x2213, 7, 9, 0};
  d.print = {1, 2, 3, 4, 5, 6, 0x02010203, 0x02040506, 1, 1600000000, 1600003600, 11, 2, u"superimposed"};
  d.range[0] = {1699990000, 0.125};
  d.range[1] = {1699999999, 0.875};
  d.displayValue[0] = -5;
  d.displayValue[1] = 300;
  d.thirdValue = 65000;
  d.factor = 2.5;
  d.timeAxisValue = 0xDEADBEEF;
  return d;
}

test::OvdSpec SampleSpec() {
  test::OvdSpec s;
  s.baseKind = 1, s.superimposedKind = 18;
  const uint32_t placement[11] = {44, 2, 3, 10, 11, 12, 13, 100, 200, 300, 400};
  std::copy(std::begin(placement), std::end(placement), s.placement);
  s.cursorA = {1700000000, 0.25}, s.cursorB = {1700000100, 0.5};
  s.range1 = {1699990000, 0.125}, s.range2 = {1699999999, 0.875};
  s.value1 = -5, s.value2 = 300, s.value3 = 65000, s.waveThickness = 4, s.factor = 2.5;
  s.showCursorValue = 0, s.transparency = 33, s.showAlarm = 1, s.showLegend = 0;
  s.timeDisplayMode = 0x2213, s.timeAxisValue = 0xDEADBEEF, s.gridDensity = 7, s.gridIndex = 9, s.gridShow = 0;
  s.zoom = 3, s.yGridDensity = 5, s.channelNameMode = 2, s.yClip = 1;
  const uint16_t print[6] = {1, 2, 3, 4, 5, 6};
  std::copy(std::begin(print), std::end(print), s.print);
  s.recordMarkColor = 0x02010203, s.viewerMarkColor = 0x02040506, s.colorMode = 1;
  s.printStart = 1600000000, s.printEnd = 1600003600, s.fontHeight = 11, s.legendPosition = 2;
  s.printText = u"superimposed";
  s.base = {u"/data/base/", 12, 3, {u"one.nkt"}, {}};
  s.superimposed = {u"/data/chain/", 199, 2, {u"p1.nl", u"p2.nl"}, {}};
  return s;
}

WINDOWPLACEMENT FramePlacement() {
  WINDOWPLACEMENT wp;
  wp.length = 44, wp.flags = 2, wp.showCmd = 3;
  wp.ptMinPosition = {10, 11};
  wp.ptMaxPosition = {12, 13};
  wp.rcNormalPosition = {100, 200, 300, 400};
  return wp;
}

void ExpectSameValues(const FakeDualDoc& a, const FakeDualDoc& b) {
  EXPECT_TRUE(PreciseTimeEqual(a.cursorA, b.cursorA));
  EXPECT_TRUE(PreciseTimeEqual(a.cursorB, b.cursorB));
  EXPECT_TRUE(PreciseTimeEqual(a.range[0], b.range[0]));
  EXPECT_TRUE(PreciseTimeEqual(a.range[1], b.range[1]));
  EXPECT_EQ(a.displayValue[0], b.displayValue[0]);
  EXPECT_EQ(a.displayValue[1], b.displayValue[1]);
  EXPECT_EQ(a.thirdValue, b.thirdValue);
  EXPECT_EQ(a.factor, b.factor);
  EXPECT_EQ(a.waveThickness, b.waveThickness);
  EXPECT_EQ(a.legendMode[0], b.legendMode[0]);
  EXPECT_EQ(a.legendMode[1], b.legendMode[1]);
  EXPECT_EQ(a.showAlarm, b.showAlarm);
  EXPECT_EQ(a.showCursorValue, b.showCursorValue);
  EXPECT_EQ(a.showLegend, b.showLegend);
  EXPECT_EQ(a.transparency, b.transparency);
  EXPECT_EQ(a.zoom, b.zoom);
  EXPECT_EQ(a.yGridDensity, b.yGridDensity);
  EXPECT_EQ(a.channelNameMode, b.channelNameMode);
  EXPECT_EQ(a.yClip, b.yClip);
  EXPECT_EQ(a.timeAxis, b.timeAxis);
  EXPECT_EQ(a.timeAxisValue, b.timeAxisValue);
  EXPECT_EQ(a.print, b.print);
  EXPECT_EQ(a.placement, b.placement);
  EXPECT_EQ(a.sources[0].groupIndex, b.sources[0].groupIndex);
  EXPECT_EQ(a.sources[1].groupIndex, b.sources[1].groupIndex);
}

TEST(DualSettingFile, ADocumentStoredAndSavedGivesTheFileOfTheTablesAndComesBackWhole) {
  FakeSourceDoc base(u"/data/base", {u"one.nkt"});
  FakeSourceDoc chain(u"/data/chain", {u"p1.nl", u"p2.nl"}, false);
  FakeDualDoc doc = SampleDocument(&base, &chain);
  FakeDualPort port;
  const WINDOWPLACEMENT frame = FramePlacement();
  port.framePlacement = &frame;

  CDualSettingFile file;
  file.StoreDualDocument(doc, DualSourceKind(&base), DualSourceKind(&chain), port);
  EXPECT_EQ(doc.placement, frame);  // handed to the document
  const auto bytes = file.SaveBytes();
  EXPECT_EQ(test::FirstDifference(bytes, test::OvdFile(SampleSpec())), -1);

  CDualSettingFile loaded;
  ASSERT_EQ(loaded.LoadBytes(bytes), kSettingLoadDone);
  FakeDualDoc target;
  target.sources[0].document = &base;
  target.sources[1].document = &chain;
  loaded.ApplyToDualDocument(target);
  ExpectSameValues(target, doc);
  EXPECT_EQ(target.sources[0].document, &base);  // only the groups change
  EXPECT_EQ(loaded.Source(1).fileNames, (std::vector<std::u16string>{u"p1.nl", u"p2.nl"}));
}

TEST(DualSettingFile, AnAbsentSourceIsStoredEmptyWithKind0) {
  FakeSourceDoc base(u"/d", {u"a.nkt"});
  FakeDualDoc doc;
  doc.sources[0] = {&base, 1, 0};
  FakeDualPort port;
  CDualSettingFile file;
  file.StoreDualDocument(doc, DualSourceKind(&base), DualSourceKind(nullptr), port);
  EXPECT_EQ(file.SourceKind(1), 0u);
  EXPECT_EQ(file.Source(1), (SDualSourceRecord{u"", -1, 0, {}}));
  EXPECT_EQ(file.Source(0).folder, u"/d/");
}

TEST(DualSettingFile, DualSourceKinds) {
  FakeSourceDoc display(u"/d", {u"a"}), event(u"/d", {u"a"}, false), displayChain(u"/d", {u"a", u"b"}),
      eventChain(u"/d", {u"a", u"b", u"c"}, false);
  EXPECT_EQ(DualSourceKind(nullptr), 0u);
  EXPECT_EQ(DualSourceKind(&display), 1u);
  EXPECT_EQ(DualSourceKind(&event), 2u);
  EXPECT_EQ(DualSourceKind(&displayChain), 17u);
  EXPECT_EQ(DualSourceKind(&eventChain), 18u);
}

TEST(DualSettingFile, TheOlderBlockIsDistributedOverTheCurrentBlocks) {
  for (uint32_t format : {0x03010100u, 0x03020100u}) {
    SCOPED_TRACE(format);
    test::OvdSpec spec = SampleSpec();
    spec.formatWord = format;
    auto bytes = test::OvdFile(spec);
    // A print text that fills the older field's 253 units.
    for (size_t i = 0; i < 253; ++i) {
      bytes[324 + 204 + 2 * i] = 'x';
      bytes[324 + 205 + 2 * i] = 0;
    }
    CDualSettingFile file;
    ASSERT_EQ(file.LoadBytes(bytes), kSettingLoadDone);
    EXPECT_EQ(file.FormatWord(), format);  // the header keeps what was read
    FakeSourceDoc base(u"/data/base", {u"one.nkt"});
    FakeSourceDoc chain(u"/data/chain", {u"p1.nl", u"p2.nl"}, false);
    FakeDualDoc expected = SampleDocument(&base, &chain);
    expected.placement = FramePlacement();
    expected.print.fontHeight = 2;  // not in the older block: the defaults
    expected.print.legendPosition = 3;
    expected.print.text = std::u16string(253, u'x');
    expected.timeAxis.gridShow = format == 0x03010100 ? 1 : 0;
    FakeDualDoc target;
    file.ApplyToDualDocument(target);
    ExpectSameValues(target, expected);

    // Saved again, it is written in the current layout.
    CDualSettingFile again;
    ASSERT_EQ(again.LoadBytes(file.SaveBytes()), kSettingLoadDone);
    EXPECT_EQ(again.FormatWord(), kDualFormatWord);
    FakeDualDoc second;
    again.ApplyToDualDocument(second);
    ExpectSameValues(second, expected);
  }
}

TEST(DualSettingFile, UnknownFormatWordsAndCutFilesAreRefused) {
  for (uint32_t format : {0u, 0x03030100u, 0x03100100u, 0x03000100u}) {
    test::OvdSpec spec;
    spec.formatWord = format;
    CDualSettingFile file;
    EXPECT_EQ(file.LoadBytes(test::OvdFile(spec)), kSettingLoadRefused) << format;
  }
  for (uint32_t format : {0x03040100u, 0x03020100u}) {
    test::OvdSpec spec = SampleSpec();
    spec.formatWord = format;
    const auto whole = test::OvdFile(spec);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      CDualSettingFile file;
      ASSERT_EQ(file.LoadBytes(std::span<const uint8_t>(whole.data(), cut)), kSettingLoadRefused) << cut;
    }
    CDualSettingFile file;
    EXPECT_EQ(file.LoadBytes(whole), kSettingLoadDone);
  }
}

TEST(DualSettingFile, FileCountsAreCheckedAgainstTheBytesThatRemain) {
  test::OvdSpec spec = SampleSpec();
  spec.base.storedCount = INT32_MAX;
  CDualSettingFile file;
  {
    const auto bytes = test::OvdFile(spec);
    test::AllocationProbe probe;
    EXPECT_EQ(file.LoadBytes(bytes), kSettingLoadRefused);
    EXPECT_LT(probe.Largest(), size_t{4096});
  }
  // A negative count is no names: the second source record follows at once.
  spec.base.storedCount = -3;
  spec.base.names.clear();
  ASSERT_EQ(file.LoadBytes(test::OvdFile(spec)), kSettingLoadDone);
  EXPECT_TRUE(file.Source(0).fileNames.empty());
  EXPECT_EQ(file.Source(1).fileNames.size(), 2u);
}

class DualSettingFileOnDisk : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
  test::TempFolder dir_{"dual"};
};

TEST_F(DualSettingFileOnDisk, OnlyPathsEndingInOvdAreWritten) {
  struct Case {
    std::string name;
    const char16_t* extension;
    bool written;
  };
  const Case cases[] = {{"a.OVD", nullptr, true}, {"b.ovd", nullptr, true},  {"c.OvD", nullptr, true},
                        {"d", u".OVD", true},     {"e.dat", nullptr, false}, {"f.OVD.bak", nullptr, false},
                        {"gOVD", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDualSettingFile file;
    EXPECT_EQ(file.Save(Wide(Path(c.name)).c_str(), c.extension), c.written ? kSettingSaveDone : kSettingSaveFailed);
    const std::string written = Path(c.name) + (c.extension ? ".OVD" : "");
    EXPECT_EQ(std::filesystem::exists(written), c.written);
  }
  CDualSettingFile file;
  EXPECT_EQ(file.Save(Wide(Path(std::string(300, 'a') + ".OVD")).c_str()), kSettingSaveFailed);
  EXPECT_EQ(test::FolderEntries(dir_.path()).size(), 5u);
}

TEST_F(DualSettingFileOnDisk, ASaveThatFailsAtAnyStepLeavesTheOldFileWhole) {
  CDualSettingFile old;
  ASSERT_EQ(old.Save(Wide(Path("x.OVD")).c_str()), kSettingSaveDone);
  const auto before = ReadAll(Path("x.OVD"));
  CDualSettingFile file;
  ASSERT_EQ(file.LoadBytes(test::OvdFile(SampleSpec())), kSettingLoadDone);
  int steps = 0;
  file.SetSaveFailureHook([&](CAtomicFile::Step) {
    ++steps;
    return false;
  });
  ASSERT_EQ(file.Save(Wide(Path("count.OVD")).c_str()), kSettingSaveDone);
  ASSERT_GE(steps, 4);
  for (int failAt = 1; failAt <= steps; ++failAt) {
    file.SetSaveFailureHook([failAt, n = 0](CAtomicFile::Step) mutable { return ++n == failAt; });
    EXPECT_EQ(file.Save(Wide(Path("x.OVD")).c_str()), kSettingSaveFailed) << failAt;
    EXPECT_EQ(ReadAll(Path("x.OVD")), before) << failAt;
    EXPECT_EQ(test::FolderEntries(dir_.path()), (std::vector<std::string>{"count.OVD", "x.OVD"})) << failAt;
  }
  file.SetSaveFailureHook({});
  ASSERT_EQ(file.Save(Wide(Path("x.OVD")).c_str()), kSettingSaveDone);
  EXPECT_EQ(ReadAll(Path("x.OVD")), test::OvdFile(SampleSpec()));
}

// --- opening the sources again ---------------------------------------------------------------

class OpenSources : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = dir_.path() + "/data/";
    moved_ = dir_.path() + "/moved/";
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(moved_);
  }
  static void Touch(const std::string& path) { test::WriteFile(path.c_str(), {1, 2, 3}); }
  // Loads an ".OVD" of the given sources and opens them.
  int Open(const test::OvdSourceSpec& base, const test::OvdSourceSpec& superimposed, const std::string& ovdFolder,
           SDualSource sources[2], IDualSourceDoc** first = nullptr) {
    test::OvdSpec spec = SampleSpec();
    spec.base = base;
    spec.superimposed = superimposed;
    EXPECT_EQ(file_.LoadBytes(test::OvdFile(spec)), kSettingLoadDone);
    IDualSourceDoc* opened = nullptr;
    const int result = file_.OpenSourceDocuments(Wide(ovdFolder + "display.OVD").c_str(), port_, &opened, sources);
    if (first) *first = opened;
    return result;
  }
  FakeSourceDoc* Knows(const std::string& path) {
    docs_.push_back(std::make_unique<FakeSourceDoc>(CString(u"/x"), std::vector<CString>{u"n"}));
    port_.documents.emplace_back(CString(Wide(path)), docs_.back().get());
    return docs_.back().get();
  }

  test::TempFolder dir_{"sources"};
  std::string data_, moved_;
  CDualSettingFile file_;
  FakeDualPort port_;
  std::vector<std::unique_ptr<FakeSourceDoc>> docs_;
};

TEST_F(OpenSources, FilesAreFoundInTheStoredFolderAndAChainGetsAllItsFiles) {
  Touch(data_ + "one.nkt");
  Touch(data_ + "p1.nl");
  FakeSourceDoc* one = Knows(data_ + "one.nkt");
  FakeSourceDoc* chain = Knows(data_ + "p1.nl");
  SDualSource sources[2];
  IDualSourceDoc* first = nullptr;
  ASSERT_EQ(Open({Wide(data_), 12, 1, {u"one.nkt"}, {}}, {Wide(data_), 300, 0, {u"p1.nl", u"p2.nl", u"p3.nl"}, {}},
                 moved_, sources, &first),
            1);
  EXPECT_EQ(first, one);
  EXPECT_EQ(sources[0].document, one);
  EXPECT_EQ(sources[0].fileNumber, 1);
  EXPECT_EQ(sources[0].groupIndex, 12);
  EXPECT_EQ(sources[1].document, chain);
  EXPECT_EQ(sources[1].fileNumber, 2);
  EXPECT_EQ(sources[1].groupIndex, -1);  // outside the 200 groups
  EXPECT_TRUE(one->joined.empty());
  EXPECT_EQ(chain->joined, (std::vector<CString>{Wide(data_ + "p1.nl"), Wide(data_ + "p2.nl"), Wide(data_ + "p3.nl")}));
}

TEST_F(OpenSources, AnOvdMovedWithItsFilesFindsThemInItsOwnFolder) {
  Touch(moved_ + "one.nkt");
  Touch(moved_ + "c1.nl");
  FakeSourceDoc* one = Knows(moved_ + "one.nkt");
  FakeSourceDoc* chain = Knows(moved_ + "c1.nl");
  SDualSource sources[2];
  // The stored folders: one that no longer exists, one written on Windows.
  ASSERT_EQ(Open({Wide(data_ + "gone/"), 0, 1, {u"one.nkt"}, {}},
                 {u"C:\\Data\\Plant\\", 1, 0, {u"c1.nl", u"c2.nl"}, {}}, moved_, sources),
            1);
  EXPECT_EQ(sources[0].document, one);
  EXPECT_EQ(sources[1].document, chain);
  EXPECT_EQ(chain->joined, (std::vector<CString>{Wide(moved_ + "c1.nl"), Wide(moved_ + "c2.nl")}));
}

TEST_F(OpenSources, TwoSourcesNamingTheSameFilesShareOneDocument) {
  Touch(data_ + "same.nkt");
  FakeSourceDoc* doc = Knows(data_ + "same.nkt");
  SDualSource sources[2];
  ASSERT_EQ(Open({Wide(data_), 1, 1, {u"same.nkt"}, {}}, {Wide(data_), 2, 0, {u"SAME.NKT"}, {}}, moved_, sources), 1);
  EXPECT_EQ(port_.opened.size(), 1u);
  EXPECT_EQ(sources[0].document, doc);
  EXPECT_EQ(sources[1].document, doc);
  EXPECT_EQ(sources[1].fileNumber, sources[0].fileNumber);
  EXPECT_EQ(sources[1].groupIndex, 2);
}

TEST_F(OpenSources, MissingFilesUnsafeNamesAndFailedOpensOpenNothing) {
  Touch(data_ + "x.nkt");
  Touch(dir_.path() + "/up.nkt");
  Knows(data_ + "x.nkt");
  SDualSource sources[2];
  // Not found in either folder, and names that would leave the folder.
  EXPECT_EQ(Open({Wide(data_), 0, 1, {u"missing.nkt"}, {}}, {Wide(data_), 0, 0, {u"../up.nkt"}, {}}, moved_, sources),
            0);
  EXPECT_EQ(Open({Wide(data_), 0, 1, {u".."}, {}}, {Wide(data_), 0, 0, {u"x.nkt", u"sub/y.nkt"}, {}}, moved_, sources),
            0);
  EXPECT_TRUE(port_.opened.empty());
  EXPECT_EQ(sources[0].document, nullptr);
  EXPECT_EQ(sources[1].document, nullptr);
  // A file that is there but cannot be opened as a document: no source, cursors reset.
  Touch(data_ + "bad.nkt");
  EXPECT_EQ(Open({Wide(data_), 0, 1, {u"bad.nkt"}, {}}, {}, moved_, sources), 0);
  FakeDualDoc target;
  target.cursorA = target.cursorB = {5, 0.5};
  file_.ApplyToDualDocument(target);
  EXPECT_EQ(target.cursorA.seconds, -1);
  EXPECT_EQ(target.cursorB.seconds, -1);
  EXPECT_EQ(CDualSettingFile::FindOpenDualDocument(port_), nullptr);
}

}  // namespace
}  // namespace ost
