// The superimposed document on builder-made data documents: the source change rules, the
// candidate list as documents close, the time scale, the labels and titles, the print range and
// the channel lists of the two groups.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/document/DualSourceAdapter.h"
#include "model/document/Groups.h"
#include "tests/superimposed/DualDocFixture.h"

namespace ost {
namespace {

using test::DualDocTest;
using test::DualFileSpec;
using test::RecordingDualRoot;

// Checks the superimposed document's rules on small generated data files: what a change of sources
// resets or keeps, how sources are renumbered as documents close, and how scale, titles, print
// range and channel lists are derived from the two sources. A test adds data documents, creates
// the superimposed document over them, picks sources with MakeSource and then reads the state
// back. The order counts, since SetSources resets cursors, selection and grid interval under
// certain conditions, so values that are to be observed are set after it. Where notifications
// matter, a recording root is attached before the change.
constexpr SPreciseTime kNone{-1, 0.0};

// Exact comparison is enough: the times are stored and handed back, not calculated, and their
// fractions are exact in binary.
bool Same(const SPreciseTime& a, const SPreciseTime& b) { return a.seconds == b.seconds && a.fraction == b.fraction; }

TEST_F(DualDocTest, SetSourcesAppliesTheChangeRules) {
  CGDataDoc* docs[3] = {AddDocument({}, "a.nkt"), AddDocument({.intervalMs = 100}, "b.nkt"), AddDocument({}, "c.nkt")};
  // Gives a, b and c the grid indices 6, 7 and 8, so the index found later tells which document it
  // was taken from.
  for (int i = 0; i < 3; ++i) docs[i]->GetDisplayParams().GetTimeAxisParam().SetGridIntervalIndex(6 + i);
  struct Pick {
    // An empty source is written as {-1, -1}, because its group also reads back as -1.
    int doc;  // 0-2, -1 none
    int group;
  };
  struct Row {
    const char* what;
    Pick old0, old1, new0, new1;
    bool documentsChanged, groupsChanged, alignmentKept;
    // Compared only where the alignment is kept; in the other rows the marker 7 must still be
    // there.
    int changedSource;
    int gridIndex;  // -1: the document's own (10) stays
    int timeAxisMode;
  };
  // The alignment is kept when one of two existing sources is replaced or emptied. Otherwise the
  // grid index comes from the new source 0, or from source 1 if 0 is empty: "one first source" has
  // only document c, hence 8. This happens even when nothing changed, where a's 6 replaces the 10.
  // With both sources empty there is no document to ask and 10 stays. An empty source also forces
  // time axis mode 1.
  const Row rows[] = {
      {"only source 1 replaced", {0, 0}, {1, 0}, {0, 0}, {2, 0}, true, false, true, 1, -1, 0},
      {"only source 0 replaced", {0, 0}, {1, 0}, {2, 0}, {1, 0}, true, false, true, 0, -1, 0},
      {"both replaced", {0, 0}, {1, 0}, {1, 0}, {2, 0}, true, false, false, 0, 7, 0},
      {"same documents, another group", {0, 0}, {1, 0}, {0, 0}, {1, 1}, false, true, false, 0, 6, 0},
      {"nothing changed", {0, 0}, {1, 0}, {0, 0}, {1, 0}, false, false, false, 0, 6, 0},
      {"source 1 emptied", {0, 0}, {1, 0}, {0, 0}, {-1, -1}, true, false, true, 1, -1, 1},
      {"first sources", {-1, -1}, {-1, -1}, {1, 0}, {2, 0}, true, false, false, 0, 7, 0},
      {"one first source", {-1, -1}, {-1, -1}, {-1, -1}, {2, 0}, true, false, false, 0, 8, 1},
      {"both emptied", {0, 0}, {1, 0}, {-1, -1}, {-1, -1}, true, false, false, 0, -1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh document for each row keeps flags from leaking into the next, while the three data
    // documents are shared.
    CGDualDoc& dual = MakeDual();
    const auto source = [&](Pick p) { return p.doc < 0 ? SDualSource{} : dual.MakeSource(docs[p.doc], p.group); };
    dual.SetSources(source(row.old0), source(row.old1));
    // All of this is set after the first SetSources, which would otherwise reset part of it before
    // the call under test.
    dual.SetCursorA({1767225610, 0.5});
    dual.SetCursorB({1767225620, 0.0});
    dual.SetLegendSelection(3, 4);
    dual.SetTimeAxisMode(0);
    dual.GetTimeAxisParam().SetGridIntervalIndex(10);
    // 7 is no source number, so finding it afterwards proves that the call did not write the
    // field.
    dual.SetChangedSource(7);

    dual.SetSources(source(row.new0), source(row.new1));
    EXPECT_EQ(dual.AreDocumentsChanged(), row.documentsChanged);
    EXPECT_EQ(dual.AreGroupsChanged(), row.groupsChanged);
    EXPECT_EQ(dual.IsAlignmentKept(), row.alignmentKept);
    EXPECT_EQ(dual.GetChangedSource(), row.alignmentKept ? row.changedSource : 7);
    // Cursors are lost only when a document changes; {-1, 0.0} is the value of a cursor that is
    // not placed. The selection below is stricter: it survives only where the alignment is kept,
    // so a mere group change clears it but leaves the cursors.
    EXPECT_EQ(Same(dual.GetCursorA(), kNone), row.documentsChanged);
    EXPECT_EQ(Same(dual.GetCursorB(), kNone), row.documentsChanged);
    int selRow = 0, selChannel = 0;
    dual.GetLegendSelection(selRow, selChannel);
    EXPECT_EQ(selRow, row.alignmentKept ? 3 : -1);
    EXPECT_EQ(selChannel, row.alignmentKept ? 4 : -1);
    EXPECT_EQ(dual.GetTimeAxisParam().GetGridIntervalIndex(), row.gridIndex < 0 ? 10 : row.gridIndex);
    EXPECT_EQ(dual.GetTimeAxisMode(), row.timeAxisMode);
    EXPECT_FALSE(dual.IsRestoredFromFile());
    EXPECT_EQ(dual.GetSourceDoc(0), row.new0.doc < 0 ? nullptr : docs[row.new0.doc]);
    EXPECT_EQ(dual.GetSourceGroup(1), row.new1.group);
  }
}

TEST_F(DualDocTest, ClosingACandidateRenumbersOrClearsTheSources) {
  CGDataDoc* a = AddDocument({}, "a.nkt");
  CGDataDoc* b = AddDocument({}, "b.nkt");
  CGDataDoc* c = AddDocument({}, "c.nkt");
  CGDualDoc& dual = MakeDual();
  // File numbers count from 1 in this order, so a, b and c are 1, 2 and 3, and 0 stands for no
  // source.
  ASSERT_EQ(dual.GetCandidates(), (std::vector<CGDataDoc*>{a, b, c}));
  auto* root = new RecordingDualRoot(&dual);
  dual.SetSources(dual.MakeSource(c, 0), dual.MakeSource(a, 1));
  dual.SetLegendSelection(2, 5);
  // SetSources has already set this flag, so the close is judged by whether it leaves the value as
  // it was.
  const bool changedBefore = dual.AreDocumentsChanged();

  // Candidate 2 goes: source 0 (candidate 3) becomes 2, source 1 stays 1, no change reported.
  CloseDocument(b);
  SDualSource s0, s1;
  dual.GetSources(s0, s1);
  EXPECT_EQ(s0.fileNumber, 2);
  EXPECT_EQ(dual.GetSourceDoc(0), c);
  EXPECT_EQ(s1.fileNumber, 1);
  EXPECT_EQ(s1.groupIndex, 1);
  EXPECT_EQ(dual.AreDocumentsChanged(), changedBefore);
  int row = 0, channel = 0;
  dual.GetLegendSelection(row, channel);
  EXPECT_EQ(row, 2);
  // The root was attached before SetSources, so the empty list shows that neither that call nor
  // the renumbering notified it.
  EXPECT_TRUE(root->codes.empty());
  // "None" comes first, followed by the two remaining candidates.
  EXPECT_EQ(root->names.size(), 3u);
  EXPECT_EQ(root->names[0], CString(u"None"));

  // Source 0's document goes: it is cleared, source 1 is renumbered, synchronous mode, code 4.
  dual.SetTimeAxisMode(0);
  CloseDocument(c);
  dual.GetSources(s0, s1);
  EXPECT_EQ(s0.document, nullptr);
  EXPECT_EQ(s0.fileNumber, 0);
  EXPECT_EQ(s0.groupIndex, -1);
  EXPECT_EQ(dual.GetSourceDoc(1), a);
  EXPECT_EQ(s1.fileNumber, 1);
  EXPECT_EQ(dual.GetTimeAxisMode(), 1);
  EXPECT_TRUE(dual.AreDocumentsChanged());
  EXPECT_EQ(root->codes, std::vector<int>{kDualNotifySources});

  // With a source already empty, closing another document runs the change again.
  CGDataDoc* d = AddDocument({}, "d.nkt");
  // Document d was added after the superimposed document was made and is announced here, as the
  // shell does on opening.
  dual.OnDataDocOpenedOrClosed(d, true);
  EXPECT_EQ(dual.GetCandidates(), (std::vector<CGDataDoc*>{a, d}));
  root->codes.clear();
  CloseDocument(d);
  // The code is sent although d was never a source, and source 1 keeps its document.
  EXPECT_EQ(root->codes, std::vector<int>{kDualNotifySources});
  EXPECT_EQ(dual.GetSourceDoc(1), a);
}

TEST_F(DualDocTest, WithoutARootAClosedSourceIsStillCleared) {
  CGDataDoc* a = AddDocument({}, "a.nkt");
  CGDataDoc* b = AddDocument({}, "b.nkt");
  CGDualDoc& dual = MakeDual();
  dual.SetSources(dual.MakeSource(a, 0), dual.MakeSource(b, 0));
  // No root was created in this test, so clearing the source must not depend on there being one to
  // notify.
  CloseDocument(a);
  EXPECT_EQ(dual.GetSourceDoc(0), nullptr);
  EXPECT_EQ(dual.GetSourceDoc(1), b);
  EXPECT_FALSE(dual.HasSource(0));
}

TEST_F(DualDocTest, PixelsPerGridHoldWholeSamplesPerPixel) {
  struct Row {
    int gridIndex;
    int32_t intervalMs;
    double expected;
  };
  // Samples per division: just under 499, 560, 1,000, about 1,234, and a file that states no
  // interval (taken as 1 ms).
  const Row rows[] = {
      {25, 5194389, 100.0}, {24, 1080000, 560.0 / 6}, {13, 600, 100.0}, {25, 2100486, 1234.0 / 12}, {4, 0, 100.0},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.intervalMs);
    CGDataDoc* doc = AddDocument({.intervalMs = row.intervalMs, .scans = 3}, "p" + std::to_string(n++) + ".nkt");
    // Makes sure the file really carries the interval of the row, the 0 included, before anything
    // is derived from it.
    ASSERT_EQ(doc->GetSamplingIntervalMs(), row.intervalMs);
    CGDualDoc& dual = MakeDual();
    dual.GetTimeAxisParam().SetGridIntervalIndex(row.gridIndex);
    EXPECT_EQ(dual.GetPixelsPerGrid(0), 100.0);  // no document yet
    dual.SetSources(dual.MakeSource(doc, 0), SDualSource{});
    // Set a second time because taking the first source replaces the index with the document's
    // own.
    dual.GetTimeAxisParam().SetGridIntervalIndex(row.gridIndex);
    const double ppg = dual.GetPixelsPerGrid(0);
    EXPECT_NEAR(ppg, row.expected, 0.01);
    EXPECT_EQ(dual.GetPixelsPerGrid(1), 100.0);
    // The empty source 1 counts with its default of 100, so in the 560 row the larger value is 100
    // and not 93.33.
    EXPECT_DOUBLE_EQ(dual.GetMaxPixelsPerGrid(), std::max(ppg, 100.0));
    // One division of the wider scale must span exactly one grid interval of time.
    EXPECT_DOUBLE_EQ(dual.GetSecondsForPixels(dual.GetMaxPixelsPerGrid()),
                     dual.GetTimeAxisParam().GetGridIntervalSeconds());
  }
}

TEST_F(DualDocTest, LabelsAreFileNameSafeInTitlesAndTheDefaultName) {
  CGDataDoc* slashes = AddDocument({.batchName = "A/B:C"}, "one.nkt");
  CGDataDoc* stop = AddDocument({.batchName = "Run."}, "two.nkt");
  CGDataDoc* plain = AddDocument({}, "three.nkt");
  CGDataDoc* xovd = AddDocument({.batchName = "XOVD"}, "four.nkt");
  CGDualDoc& dual = MakeDual();
  CString text;
  // Without sources the title falls back to a fixed text, while the group title is empty and no
  // default name is offered.
  dual.GetSourcesTitle(text);
  EXPECT_EQ(text, CString(u"Superimposed Display"));
  dual.GetSourcesGroupTitle(text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(dual.GetDefaultName(text));

  dual.SetSources(dual.MakeSource(slashes, 0), dual.MakeSource(stop, 0));
  dual.GetSourcesTitle(text);
  // Slash and colon inside a label become underscores, and so does a final dot. The slash that
  // remains is the separator between the two sources.
  EXPECT_EQ(text, CString(u"A_B_C/Run_"));
  const CString g0 = dual.GetSourceGroupData(0)->GetName(), g1 = dual.GetSourceGroupData(1)->GetName();
  dual.GetSourcesGroupTitle(text);
  EXPECT_EQ(text, u"A_B_C:" + g0 + u"/Run_:" + g1);
  CString path;
  dual.MakeDefaultPath(path);
  // Folder and label both come from source 0.
  EXPECT_EQ(path, slashes->GetFolder() + u"/A_B_C.OVD");

  // Without a batch: the file name with the fallback, the file range name without it.
  dual.SetSources(SDualSource{}, dual.MakeSource(plain, 0));
  dual.GetSourcesTitle(text);
  // With source 0 empty, source 1's label stands alone, without a separator.
  EXPECT_EQ(text, CString(u"three.nkt"));
  dual.GetSourcesGroupTitle(text);
  EXPECT_EQ(text, u"three.nkt:" + dual.GetSourceGroupData(1)->GetName());

  // A label that only ends in "OVD" still gets the extension, so that an open finds the file.
  dual.SetSources(dual.MakeSource(xovd, 0), SDualSource{});
  dual.MakeDefaultPath(path);
  EXPECT_EQ(path, xovd->GetFolder() + u"/XOVD.OVD");
}

TEST_F(DualDocTest, PrintRangeKeepsTheCursorOrderAndReturnsItOrdered) {
  CGDataDoc* a = AddDocument({}, "a.nkt");
  CGDualDoc& dual = MakeDual();
  auto* root = new RecordingDualRoot(&dual);
  root->rangeStart = {1767225600, 0.0};
  root->rangeEnd = {1767225719, 0.0};
  dual.SetSources(dual.MakeSource(a, 0), SDualSource{});
  // Cursor A is deliberately placed later than B, so the two orders checked below differ.
  dual.SetCursorA({1767225700, 0.25});
  dual.SetCursorB({1767225610, 0.5});
  dual.GetPrintParam().SetPrintRange(1);
  SPreciseTime start, end;
  dual.GetPrintRange(&start, &end);
  // The caller receives the times in ascending order, while the print parameters keep A as start
  // and B as end.
  EXPECT_TRUE(Same(start, {1767225610, 0.5}));
  EXPECT_TRUE(Same(end, {1767225700, 0.25}));
  EXPECT_EQ(dual.GetPrintParam().GetStartTime().seconds, 1767225700);
  EXPECT_EQ(dual.GetPrintParam().GetEndTime().seconds, 1767225610);

  // A cursor not placed: the whole data; range 0 likewise; range 2 keeps stored times.
  dual.SetCursorB(kNone);
  dual.GetPrintRange(&start, &end);
  // The range comes from the root, which reports one only while its start is not negative; that is
  // why it was filled in above.
  EXPECT_TRUE(Same(start, root->rangeStart));
  EXPECT_TRUE(Same(end, root->rangeEnd));
  dual.GetPrintParam().SetPrintRange(2);
  dual.GetPrintParam().SetStartTime(1767225650);
  dual.GetPrintParam().SetEndTime(1767225660);
  // Both outputs may be null. The second call then shows that the stored times were not disturbed
  // by the first.
  dual.GetPrintRange(nullptr, nullptr);
  dual.GetPrintRange(&start, &end);
  EXPECT_EQ(start.seconds, 1767225650);
  EXPECT_EQ(end.seconds, 1767225660);
}

TEST_F(DualDocTest, SourceOnesChannelRecordsAreRebasedBehindSourceZeros) {
  CGDataDoc* a = AddDocument({}, "a.nkt");
  CGDataDoc* b = AddDocument({}, "b.nkt");
  CGDualDoc& dual = MakeDual();
  dual.SetSources(dual.MakeSource(a, 0), dual.MakeSource(b, 0));
  dual.SetYAxisGridDensity(3);

  std::vector<SNgChannelDisplayState> own0(50), own1(50);
  std::vector<SNgYAxisSetting> set0(50), set1(50);
  int n0 = 0, m0 = 0, n1 = 0, m1 = 0;
  // The groups' own lists, read directly, are the reference for the combined list below.
  dual.GetSourceGroupData(0)->GetChannelInfoLists(50, own0.data(), n0, 50, set0.data(), m0);
  dual.GetSourceGroupData(1)->GetChannelInfoLists(50, own1.data(), n1, 50, set1.data(), m1);
  // Without a channel in source 0 the offset would be zero, and without an axis setting in source
  // 1 a loop below would check nothing.
  ASSERT_GT(n0, 0);
  ASSERT_GT(m1, 0);

  std::vector<SNgChannelDisplayState> states(100);
  std::vector<SNgYAxisSetting> settings(100);
  int stateTotal = 0, state0 = 0, settingTotal = 0, setting0 = 0;
  dual.GetChannelInfoLists(100, states.data(), stateTotal, state0, 100, settings.data(), settingTotal, setting0);
  EXPECT_EQ(stateTotal, n0 + n1);
  EXPECT_EQ(state0, n0);
  EXPECT_EQ(settingTotal, m0 + m1);
  EXPECT_EQ(setting0, m0);
  for (int i = 0; i < n1; ++i) {
    // Source 1's records follow source 0's, so their indices move by source 0's count: if n0 were
    // 10, its channel 2 would become 12.
    EXPECT_EQ(states[n0 + i].channelArrayIndex, own1[i].channelArrayIndex + n0);
    const int32_t axis = own1[i].axisIndex;
    // 0xFFFF marks a channel without an axis and must not be shifted, or it would turn into a
    // false index. The -1 of an axis setting is treated the same way.
    EXPECT_EQ(states[n0 + i].axisIndex, axis == 0xFFFF ? 0xFFFF : axis + m0);
  }
  for (int i = 0; i < m1; ++i) {
    const int32_t ch = set1[i].channelIndex;
    EXPECT_EQ(settings[m0 + i].channelIndex, ch == -1 ? -1 : ch + n0);
  }
  // The density set on the superimposed document replaces that of the settings of both groups.
  for (int i = 0; i < settingTotal; ++i) EXPECT_EQ(settings[i].gridDensity, 3);

  // Limits smaller than both groups: source 1 gets only what is left.
  dual.GetChannelInfoLists(n0, states.data(), stateTotal, state0, m0, settings.data(), settingTotal, setting0);
  // Source 0 uses up both limits exactly, which leaves no room for source 1.
  EXPECT_EQ(stateTotal, n0);
  EXPECT_EQ(settingTotal, m0);

  // Gathers the channels of both sources before GetChannels hands out the list and its counts.
  dual.CollectChannels();
  int count = 0, count0 = 0;
  CGNgChannelAdapter* const* channels = nullptr;
  dual.GetChannels(count, channels, count0);
  EXPECT_EQ(count0, dual.GetSourceChannelCount(0));
  EXPECT_EQ(count, count0 + dual.GetSourceChannelCount(1));
  // Places are fixed at 50 for each source however many channels are in use: 0 to 49 belong to
  // source 0, and 50 is the first of source 1.
  EXPECT_EQ(dual.GetTotalChannelPlaces(), 100);
  EXPECT_TRUE(dual.IsSecondSourcePlace(50));
  EXPECT_FALSE(dual.IsSecondSourcePlace(49));
}

TEST_F(DualDocTest, SourcesThroughAnotherAdapterTakeTheDocumentsOwn) {
  CGDataDoc* a = AddDocument({}, "a.nkt");
  CGDataDoc* b = AddDocument({}, "b.nkt");
  CGDualDoc& dual = MakeDual();
  // The settings file's open hands sources through adapters of its own.
  CDataDocDualSource outsideA(*a), outsideB(*b);
  CGDataDoc stray;  // no data, so never a candidate
  CDataDocDualSource outsideStray(stray);
  // The file number 9 is deliberately not b's; the document is expected to find its own number, 2,
  // from the data document behind the adapter.
  dual.SetSources(SDualSource{&outsideB, 9, 1}, SDualSource{&outsideStray, 1, 0});
  SDualSource s0, s1;
  dual.GetSources(s0, s1);
  // The outside adapters are locals that end with this test body, before the fixture releases the
  // superimposed document, so its sources have to refer to its own adapters.
  EXPECT_EQ(s0.document, dual.GetSourceAdapter(b));
  EXPECT_EQ(s0.fileNumber, 2);
  EXPECT_EQ(s0.groupIndex, 1);
  // A document that is not a candidate leaves the source empty, with group -1, instead of being
  // taken over.
  EXPECT_EQ(s1.document, nullptr);
  EXPECT_EQ(s1.groupIndex, -1);
  // The same document through either adapter is no change of documents.
  dual.SetSources(SDualSource{&outsideB, 2, 1}, SDualSource{&outsideA, 1, 0});
  // The call before this one did change source 1, so the false below belongs to this call:
  // documents are compared, not adapters.
  dual.SetSources(SDualSource{dual.GetSourceAdapter(b), 2, 1}, SDualSource{&outsideA, 1, 0});
  EXPECT_FALSE(dual.AreDocumentsChanged());
}

}  // namespace
}  // namespace ost
