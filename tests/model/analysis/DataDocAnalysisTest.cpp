// A loaded data document as the analysis's data: the places of its groups, its samples and
// its analysis result channels, evaluated through the fake engine program.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "model/analysis/DataDocAnalysisData.h"
#include "platform/PrivateFolder.h"
#include "platform/TextCodec.h"
#include "settings/SettingFile.h"
#include "tests/model/analysis/AnalysisTestSupport.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

// Registers itself as the reader opener for its own lifetime and hands out the one scripted reader
// whatever path is asked for. The tests declare it after the reader and before the document, so it
// is destroyed after the document and before the reader it refers to.
class CScriptedOpener : public IReaderOpener {
 public:
  explicit CScriptedOpener(CScriptedFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~CScriptedOpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return reader_.Open(u"") == kFaOk ? &reader_ : nullptr; }
  void Close(IFileAccess* reader) override {
    // The reader belongs to the test, so closing it ends its session but frees nothing.
    if (reader == &reader_) reader_.Close();
  }

 private:
  CScriptedFileAccess& reader_;
};

TEST(DataDocAnalysisTest, EvaluatesIntoTheDocumentsResultChannel) {
  CPrivateFolder folder;
  ASSERT_TRUE(folder.Create("ost-doc-analysis-"));
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  // With evaluation in batches of 256 rows, 600 rows make two full batches and a last one of 88.
  shape.dataCount = 600;
  shape.storageTypes = {2, 2, 2};
  test::ScriptDataFile(reader, shape);
  CScriptedOpener opener(reader);
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Utf8ToUtf16(folder.PathOf("plant.nkt")).c_str()), 1);

  CDataDocAnalysisData data(doc);
  EXPECT_EQ(data.GetDocumentFolder(), folder.Path() + "/");
  EXPECT_EQ(data.GetTotalChannelCount(), 3);
  // The file's three channels fill places 0 to 2 of group 0. Place 3 is empty and group 200 is one
  // past the last group; both answer -1.
  EXPECT_EQ(data.GetPlaceChannel(0, 0), 0);
  EXPECT_EQ(data.GetPlaceChannel(0, 2), 2);
  EXPECT_EQ(data.GetPlaceChannel(0, 3), -1);
  EXPECT_EQ(data.GetPlaceChannel(200, 0), -1);
  // Result channels run from 0 to 199, so 199 is the last and 200 gives null.
  ASSERT_NE(data.GetResultChannel(199), nullptr);
  EXPECT_EQ(data.GetResultChannel(200), nullptr);

  { std::ofstream(folder.PathOf("pair.admf")) << "ADMF tags=2\n"; }
  CAnalysisWorkFolder work;
  ASSERT_TRUE(work.Create());
  CAnalysisEngineProgram engine(test::FakeEnginePath());
  CDocumentAnalysis analysis(data, engine, work);
  analysis.SetTagCountWaitMs(0);
  analysis.SetResultModel(3, u"pair");
  ASSERT_EQ(analysis.EvaluateAnalysisChannel(3, 0, u"pair"), kAnalysisShown);
  const CGKtDefaultChSetting* result = data.GetResultChannel(3);
  EXPECT_TRUE(result->IsSelectable());
  // These rows are the edges of the batches: the first and last of batch one, the first of batch
  // two and the last of the file. A shift by one batch or one row would show here.
  for (int64_t row : {0, 255, 256, 599}) {
    double a = 0, b = 0, got = 0;
    // Starting at -1 makes a getter that leaves its status unset fail the checks below.
    int sa = -1, sb = -1, status = -1;
    data.GetValue(0, row, a, sa);
    data.GetValue(1, row, b, sb);
    result->GetValueAtIndex(row, got, status);
    // The OR is zero only when both source statuses are zero, so the sum is compared on good
    // samples only.
    ASSERT_EQ(sa | sb, 0) << row;
    EXPECT_EQ(status, 0) << row;
    // For a model of two tags the fake engine's result is the sum of both inputs. The tolerance
    // covers the digits lost on the way through its text files.
    EXPECT_NEAR(got, a + b, 1e-4) << row;
  }

  // Shown, the result channel takes the first free place of its group, once; hidden again, it
  // leaves every group.
  analysis.SetResultState(3, kAnalysisShown);
  // Row 3 would start in group 3; group 0 is where the file's own channels are, so its first free
  // place is number 3.
  analysis.SetResultGroup(3, 0);
  ApplyAnalysisChannels(doc, analysis);
  ApplyAnalysisChannels(doc, analysis);
  const CGZRGroupData* group = doc.GetGroupDataManager()->GetGroup(0);
  const CGKtChannelSetting* place = group->GetChannelSetting(3);
  ASSERT_TRUE(place->IsBound());
  EXPECT_EQ(place->GetBoundChannel(), result);
  // The channel was applied twice; a second binding would have landed here in place 4.
  EXPECT_FALSE(group->GetChannelSetting(4)->IsBound());
  EXPECT_TRUE(place->IsOn());
  EXPECT_EQ(place->GetDisplayPlace(), 3);
  EXPECT_EQ(place->GetAttributeC(), 3);
  EXPECT_EQ(place->GetScaleLow(), result->GetSpanLow());
  EXPECT_EQ(place->GetScaleHigh(), result->GetSpanHigh());
  EXPECT_EQ(place->GetZoneHigh(), 100.0);
  // The start values differ from the expected ones, so the checks prove that GetAlarmMark filled
  // in all three.
  int32_t type = -1;
  double mark = -1;
  uint32_t colour = 0;
  place->GetAlarmMark(2, type, mark, colour);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(mark, 0.0);
  EXPECT_EQ(colour, 0x200B4FFu);
  EXPECT_EQ(place->GetColour(), result->GetColour());
  // A state other than shown takes the channel out again on the next apply. The pointer to place 3
  // still refers to the same setting, which is now unbound, while the file's channel in place 2
  // stays.
  analysis.SetResultState(3, kAnalysisGroupChanged);
  ApplyAnalysisChannels(doc, analysis);
  EXPECT_FALSE(place->IsBound());
  EXPECT_TRUE(group->GetChannelSetting(2)->IsBound());
}

// The analysis keeps no rows of its own: what it sets is the document's, which a settings file
// carries (groups and model names) and a data update promotes.
TEST(DataDocAnalysisTest, RowsAreTheDocumentsAndTravelInItsSettingsFile) {
  CPrivateFolder folder;
  ASSERT_TRUE(folder.Create("ost-doc-rows-"));
  CScriptedFileAccess reader;
  test::SScriptedFileShape shape;
  shape.dataCount = 20;
  shape.storageTypes = {2, 2};
  test::ScriptDataFile(reader, shape);
  CScriptedOpener opener(reader);
  const std::u16string path = Utf8ToUtf16(folder.PathOf("plant.nkt"));
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(path.c_str()), 1);
  CDataDocAnalysisData data(doc);
  CAnalysisWorkFolder work;
  ASSERT_TRUE(work.Create());
  CAnalysisEngineProgram engine(test::FakeEnginePath());

  // A row keeps at most 32 characters of a name: the 34 characters given to row 6 come back as the
  // first 32, and the full 32 of row 5 come back whole.
  const std::u16string longest(32, u'm');
  // One row's input together with what is expected of it: the name as kept, and the state after
  // the promotion at the end of the test.
  struct SRow {
    int row;
    int group;
    std::u16string model;  // set
    std::u16string kept;   // in the document
    int state;
    int promoted;
  };
  // Promotion turns shown into link added and leaves the other states used here as they are. Rows
  // 0 and 199 are the two ends of the table.
  const SRow rows[] = {
      {0, 7, u"pump", u"pump", kAnalysisShown, kAnalysisLinkAdded},
      {1, 1, u"", u"", kAnalysisNoModelName, kAnalysisNoModelName},
      {5, 199, longest, longest, kAnalysisGroupChanged, kAnalysisGroupChanged},
      {6, 0, longest + u"xy", longest, kAnalysisShown, kAnalysisLinkAdded},
      {199, 3, u"\u00e9t\u00e9", u"\u00e9t\u00e9", kAnalysisToEvaluate, kAnalysisToEvaluate},
  };
  {
    // The inner block ends this analysis before the next one is made, so whatever the second sees
    // must come from the document.
    CDocumentAnalysis analysis(data, engine, work);
    EXPECT_EQ(analysis.GetResultGroup(42), 42);  // row k starts in group k
    for (const SRow& r : rows) {
      analysis.SetResultGroup(r.row, r.group);
      analysis.SetResultModel(r.row, CString(r.model));
      analysis.SetResultState(r.row, r.state);
    }
    analysis.SetResultModel(200, u"out");  // no such row: nothing
    EXPECT_EQ(analysis.GetResultGroup(200), -1);
  }
  // A second analysis over the same document sees the first one's rows.
  CDocumentAnalysis again(data, engine, work);
  for (const SRow& r : rows) {
    EXPECT_EQ(doc.GetAnalysisRowGroup(r.row), r.group) << r.row;
    EXPECT_EQ(again.GetResultModel(r.row).view(), r.kept) << r.row;
    EXPECT_EQ(again.GetResultState(r.row), r.state) << r.row;
  }

  // Written and read back into another document: the groups and the names come back.
  ASSERT_EQ(doc.SaveSettingsFile(path.c_str()), 1);
  CSettingFile file;
  ASSERT_EQ(file.Load(path.c_str(), u".vkt"), 1);
  CGDataDoc other;
  other.NewDocument();
  other.ApplyAnalysisTables(file);
  for (const SRow& r : rows) {
    EXPECT_EQ(other.GetAnalysisRowGroup(r.row), r.group) << r.row;
    EXPECT_EQ(other.GetAnalysisRowModel(r.row).view(), r.kept) << r.row;
  }
  // Row 2 was never set, so it returns from the settings file with its starting values: group 2
  // and an empty name.
  EXPECT_EQ(other.GetAnalysisRowGroup(2), 2);
  EXPECT_EQ(other.GetAnalysisRowModel(2).GetLength(), 0);

  // The second analysis was made before this call, so seeing the promoted states through it shows
  // that it reads the document each time and holds no copy.
  doc.PromoteGroupStates();
  for (const SRow& r : rows) EXPECT_EQ(again.GetResultState(r.row), r.promoted) << r.row;
}

}  // namespace
}  // namespace ost
