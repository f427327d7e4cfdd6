// The TQ-family list texts: operation texts with their detail-line callbacks, factor texts,
// batch groups and the order by log number; translated formats that do not fit are not used.
#include <gtest/gtest.h>

#include <set>

#include "fileaccess/opelog/DetailRecords.h"
#include "foundation/lang/LangStrings.h"
#include "model/opelog/TqLogTexts.h"
#include "resources/ResourceIds.h"
#include "tests/model/opelog/OpeLogTestSupport.h"
#include "tests/support/LanguageFileScope.h"

namespace ost {
namespace {

using test::TqEntry;

// The string starts as "stale", so a case that expects an empty text passes only if
// GetTqOperationText clears its output; a string left untouched shows up as a mismatch.
CString OperationText(const TqEntry& e) {
  CString out = u"stale";
  GetTqOperationText(e.View(), out);
  return out;
}

TEST(TqLogTexts, Tables) {
  const auto actions = TqOpeLogActTable();
  EXPECT_EQ(actions.size(), 116u);
  std::set<uint32_t> codes;
  size_t callbacks = 0;
  for (const STqOpeLogActRow& row : actions) {
    // The set keeps one copy of a code, so a code listed in two rows makes it smaller than the
    // table and fails the size comparison below.
    codes.insert(row.code);
    if (row.callback) ++callbacks;
    // Every string of the table has a built-in text.
    if (row.stringId) {
      EXPECT_FALSE(LoadLangString(row.stringId).IsEmpty()) << row.stringId;
    }
  }
  EXPECT_EQ(codes.size(), actions.size());
  // Adding or removing a row or a callback in the tables has to be matched here, since the sizes
  // are compared exactly.
  EXPECT_EQ(callbacks, 22u);
  EXPECT_EQ(TqFactorTable().size(), 9u);
}

TEST(TqLogTexts, OperationTexts) {
  struct Case {
    const char* what;
    uint32_t code;
    // Each line is a field name, a tab and the value as text. Fields are looked up by name, so
    // other fields or empty lines may stand before the one a text needs.
    std::vector<std::u16string> lines;
    // An empty text is a real expectation: it is the result for a code without a row and for some
    // kinds without a text, such as saveKind 9 or -1.
    const char16_t* text;
  };
  // What a missing field does depends on the row. An error without errNo gives plain "Error",
  // while a message without msgNo counts as number 0 and gives "Message000". The message kind also
  // picks the number's width: number 7 of kind 1 becomes "MessageF07", number 12 without a kind
  // becomes "Message012". A value is read up to its first non-digit, so the file name "4model"
  // gives "SavePredictModel4".
  const Case cases[] = {
      {"error number", MakeDetailCode(0, 0, 11), {u"SNKTOpeDetailError::errNo\t257"}, u"Error257"},
      {"error without lines", MakeDetailCode(0, 0, 11), {}, u"Error"},
      {"free message",
       MakeDetailCode(1, 3, 18),
       {u"SNKTOpeDetailMessage::msgNo\t7", u"SNKTOpeDetailMessage::msgKind\t1"},
       u"MessageF07"},
      {"handwritten message",
       MakeDetailCode(1, 3, 18),
       {u"SNKTOpeDetailMessage::msgNo\t7", u"SNKTOpeDetailMessage::msgKind\t2"},
       u"MessageHnd"},
      {"message without a kind", MakeDetailCode(1, 3, 18), {u"SNKTOpeDetailMessage::msgNo\t12"}, u"Message012"},
      {"message without a number", MakeDetailCode(1, 3, 18), {u"SNKTOpeDetailMessage::msgKind\t0"}, u"Message000"},
      {"message of kind 5", MakeDetailCode(1, 3, 18), {u"SNKTOpeDetailMessage::msgKind\t5"}, u"Message"},
      {"save of scale images", MakeDetailCode(2, 3, 42), {u"SNKTOpeDetailConfSave::saveKind\t2"}, u"SaveScale"},
      {"save of kind 9", MakeDetailCode(2, 3, 42), {u"SNKTOpeDetailConfSave::saveKind\t9"}, u""},
      {"save of kind -1", MakeDetailCode(2, 3, 42), {u"SNKTOpeDetailConfSave::saveKind\t-1"}, u""},
      {"load found by name",
       MakeDetailCode(2, 3, 43),
       {u"SNKTOpeDetailConfLoad::paramKind\t3/0", u"SNKTOpeDetailConfLoad::saveKind\t0"},
       u"LoadAll"},
      {"key generation", MakeDetailCode(2, 3, 44), {u"SNKTOpeDetailGenerateKey::kind\t2"}, u"GeneKeyStart"},
      {"schedule number",
       MakeDetailCode(2, 3, 78),
       {u"SNKTOpeDetailSetSchedule::scNo\t3", u"SNKTOpeDetailSetSchedule::title\tX"},
       u"SetSchedule03"},
      {"expiration without a number",
       MakeDetailCode(0, 3, 77),
       {u"SNKTOpeDetailExpiration::title\tX"},
       u"Expiration00"},
      {"wireless unit in maintenance",
       MakeDetailCode(0, 3, 118),
       {u"SNKTOpeDetailWUnitChange::unitNo\t3", u"SNKTOpeDetailWUnitChange::serial\tS",
        u"SNKTOpeDetailWUnitChange::kind\t4"},
       u"WUMaint3"},
      {"wireless unit of kind 7",
       MakeDetailCode(0, 3, 118),
       {u"SNKTOpeDetailWUnitChange::unitNo\t3", u"SNKTOpeDetailWUnitChange::kind\t7"},
       u""},
      {"wireless unit change", MakeDetailCode(0, 3, 119), {u"SNKTOpeDetailWDeviceChange::unitNo\t9"}, u"WUChange9"},
      {"correction factor",
       MakeDetailCode(2, 3, 117),
       {u"SNKTOpeDetailWValueChange::unitNo\t1", u"SNKTOpeDetailWValueChange::mode\t3"},
       u"SetC-CFactor"},
      {"correction value", MakeDetailCode(2, 3, 117), {u"SNKTOpeDetailWValueChange::mode\t1"}, u"SetC-CCValue"},
      {"retrieval start", MakeDetailCode(0, 3, 123), {u"SNKTOpeDetailWUnitLack::unitNo\t5"}, u"WURStart005"},
      {"retrieval error",
       MakeDetailCode(0, 3, 125),
       {u"SNKTOpeDetailWUnitLack::errorNo\t1", u"", u"", u"SNKTOpeDetailWUnitLack::unitNo\t12"},
       u"WURError012"},
      {"prediction model saved",
       MakeDetailCode(2, 3, 129),
       {u"SNKTOpeDetailPrediction::fileName\t4model"},
       u"SavePredictModel4"},
      {"counter start", MakeDetailCode(1, 3, 139), {u"SNKTOpeDetailCtrlTCount::cntNo\t1", u""}, u"ETCNTStart01"},
      {"single math reset",
       MakeDetailCode(1, 3, 142),
       {u"SNKTOpeDetailCtrlSingleMathReset::chId\tCHA004"},
       u"MathResetCHA004"},
      {"backfill", MakeDetailCode(1, 3, 301), {}, u"BackFill"},
      {"prediction start", MakeDetailCode(1, 3, 134), {}, u"PredictionStart"},
      {"code no row lists", MakeDetailCode(1, 3, 255), {u"x\ty"}, u""},
  };
  for (const Case& c : cases) {
    const TqEntry e(c.code, c.lines);
    EXPECT_EQ(OperationText(e), CString(c.text)) << c.what;
  }
}

TEST(TqLogTexts, FactorTexts) {
  CString out;
  // Codes 0 and 9 lie just outside the known codes 1 and 8, and -1 checks that a negative code
  // also ends at "Unknown" instead of a row.
  for (const auto& [code, text] : std::vector<std::pair<int32_t, const char16_t*>>{
           {1, u"OPERATE"}, {8, u"WEB"}, {100, u"PC"}, {0, u"Unknown"}, {9, u"Unknown"}, {-1, u"Unknown"}}) {
    // One string serves the codes in turn, so each call has to replace the text of the call
    // before.
    GetTqFactorText(code, out);
    EXPECT_EQ(out, CString(text)) << code;
  }
}

TEST(TqLogTexts, BatchNumbers) {
  struct Case {
    const char* what;
    uint32_t code;
    uint16_t mask;
    std::vector<std::u16string> lines;
    int batch;
  };
  // Bit n of the mask stands for batch group n + 1, and the lowest set bit counts: 0x0004 is bit 2
  // and gives 3, 0x0A00 has bits 9 and 11 and gives 10. Bits 12 to 15 name no group, and 0xFFFF
  // means none although its low bits are set. The code matters too: for a save, saveKind 2 yields
  // the group, while saveKind 0 or a missing line yields -1. The number comes from the mask, not
  // from sclGrp, which is 1 in the load case that gives 12.
  const Case cases[] = {
      {"memory start, group 3", MakeDetailCode(1, 3, 19), 0x0004, {}, 3},
      {"no batch group", MakeDetailCode(1, 3, 19), 0xFFFF, {}, -1},
      {"only bits 12-15", MakeDetailCode(1, 3, 19), 0x1000, {}, -1},
      {"lowest bit wins", MakeDetailCode(2, 3, 35), 0x0A00, {}, 10},
      {"power on has none", MakeDetailCode(0, 2, 0), 0x0004, {}, -1},
      {"save of scale images", MakeDetailCode(2, 3, 42), 0x0001, {u"SNKTOpeDetailConfSave::saveKind\t2"}, 1},
      {"save of everything", MakeDetailCode(2, 3, 42), 0x0001, {u"SNKTOpeDetailConfSave::saveKind\t0"}, -1},
      {"load of scale images",
       MakeDetailCode(2, 3, 43),
       0x0800,
       {u"SNKTOpeDetailConfLoad::saveKind\t2", u"SNKTOpeDetailConfLoad::sclGrp\t1"},
       12},
      {"save without lines", MakeDetailCode(2, 3, 42), 0x0001, {}, -1},
  };
  for (const Case& c : cases) {
    const TqEntry e(c.code, c.lines, c.mask);
    EXPECT_EQ(GetTqBatchNumber(e.View()), c.batch) << c.what;
  }
}

TEST(TqLogTexts, OrderByLogNumber) {
  // A negative log number sorts behind a valid one, whichever side it is on.
  EXPECT_EQ(CompareLogNumbers(-1, 5), 1);
  EXPECT_EQ(CompareLogNumbers(5, -1), -1);
  // Two negative numbers compare equal whatever their values, so their difference must not be
  // returned.
  EXPECT_EQ(CompareLogNumbers(-1, -3), 0);
  EXPECT_EQ(CompareLogNumbers(3, 8), -5);
  // For two non-negative numbers the result is their plain difference. That cannot overflow,
  // because the extremes are INT32_MAX and -INT32_MAX; with a negative operand it could, so those
  // have to be sorted out first.
  EXPECT_EQ(CompareLogNumbers(INT32_MAX, 0), INT32_MAX);
  EXPECT_EQ(CompareLogNumbers(0, INT32_MAX), -INT32_MAX);
}

// Translated texts of the ids that are their own formats: one that fits ("%d" where the
// built-in text has "%d") is used; "%s", "%n", "%d%d" and an absurd width are not, and the
// built-in text formats the number instead.
TEST(TqLogTexts, TranslatedFormatsMustFit) {
  // The object must stay alive to the end of the test, because the texts are looked up while it is
  // in force.
  const test::LanguageFileScope language(
      u"IDS_NKT_OPELOG_ACT_WUMAINT\t\tstring (x-stringtable)\tWUMaint%d\tMaint %s\n"
      u"IDS_NKT_OPELOG_ACT_WUCHANGE\t\tstring (x-stringtable)\tWUChange%d\tChange %n\n"
      u"IDS_NKT_OPELOG_ACT_STARTTLKFILE\t\tstring (x-stringtable)\tWURStart%03d\tStart%d%d\n"
      u"IDS_NKT_OPELOG_ACT_SAVE_PREDICT_MODEL\t\tstring (x-stringtable)\tx\tModel%99999d\n"
      u"IDS_NKT_OPELOG_ACT_WUFAILED\t\tstring (x-stringtable)\tWUFailed%d\tFailed unit %d\n",
      0x0411);
  // Without the language file the four built-in expectations below would still hold and show
  // nothing about rejected formats, so the test stops here if it did not start.
  ASSERT_TRUE(language.started());
  const TqEntry maint(MakeDetailCode(0, 3, 118),
                      {u"SNKTOpeDetailWUnitChange::unitNo\t3", u"SNKTOpeDetailWUnitChange::kind\t3"});
  EXPECT_EQ(OperationText(maint), CString(u"WUMaint3"));
  const TqEntry failed(MakeDetailCode(0, 3, 118),
                       {u"SNKTOpeDetailWUnitChange::unitNo\t3", u"SNKTOpeDetailWUnitChange::kind\t0"});
  // This is the one translation that fits, and so the proof that the translated texts are really
  // being consulted.
  EXPECT_EQ(OperationText(failed), CString(u"Failed unit 3"));
  const TqEntry change(MakeDetailCode(0, 3, 119), {u"SNKTOpeDetailWDeviceChange::unitNo\t2"});
  // "%n" would make a printf-style formatter write through an argument that is a number, not a
  // pointer.
  EXPECT_EQ(OperationText(change), CString(u"WUChange2"));
  const TqEntry start(MakeDetailCode(0, 3, 123), {u"SNKTOpeDetailWUnitLack::unitNo\t5"});
  // "%d%d" would read a second argument that is not passed. The fallback keeps its own zero
  // padding, so unit 5 appears as "005".
  EXPECT_EQ(OperationText(start), CString(u"WURStart005"));
  const TqEntry model(MakeDetailCode(2, 3, 129), {u"SNKTOpeDetailPrediction::fileName\t7"});
  // A width of 99999 would pad a single digit to 99999 characters.
  EXPECT_EQ(OperationText(model), CString(u"SavePredictModel7"));
}

}  // namespace
}  // namespace ost
