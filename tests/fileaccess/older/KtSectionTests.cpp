// The section objects of the secured sectioned container: user table, parameter data, operation
// log, signatures, login information, file-combine information and type-10 records.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "fileaccess/older/lib/KtCombineSections.h"
#include "fileaccess/older/lib/KtSections.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"
#include "foundation/RecorderTime.h"
#include "tests/support/KtpFileBuilder.h"

namespace ost {
namespace {

// A section object holding `body` as the container loader hands it over.
template <class T>
void Load(T& section, const std::vector<uint8_t>& body) {
  uint8_t* buffer = section.Prepare(AlignUp4(body.size()), static_cast<uint32_t>(body.size()));
  if (!body.empty()) std::memcpy(buffer, body.data(), body.size());
  ASSERT_EQ(section.Parse(), kKtSectionOk);
}

std::vector<uint8_t> BytesOf(const KtSectionBuffer& s) { return {s.Bytes().begin(), s.Bytes().end()}; }

bool CrcBehind(const std::vector<uint8_t>& bytes, size_t at) {
  return at + 2 <= bytes.size() && Crc16Update(kCrc16Start, at, bytes.data()) == LoadLE16(&bytes[at]);
}

// The offsets at which two byte strings of one length differ.
std::vector<size_t> Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::vector<size_t> at;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) at.push_back(i);
  return at;
}

// The local time of a recorder time record written by the library, taken apart independently.
int64_t LocalSeconds(const uint8_t* record) {
  std::tm tm{};
  tm.tm_year = record[0] + 100;
  tm.tm_mon = record[1] - 1;
  tm.tm_mday = record[2];
  tm.tm_hour = record[3];
  tm.tm_min = record[4];
  tm.tm_sec = record[5];
  tm.tm_isdst = record[7];
  return static_cast<int64_t>(std::mktime(&tm));
}

TEST(KtSections, EveryObjectWithoutABufferAnswersEleven) {
  KtUserTable users;
  KtOperationLog log;
  KtSignatureTable signatures;
  KtParameterSection parameters;
  CLoginInfFile login;
  CFileCombineInfFile combine;
  KtType10Section type10;
  SKtUser u;
  SKtLogRecord r;
  SKtSignature s;
  SKtParameterHeader h;
  SFileCombineRecord c;
  char name[21];
  EXPECT_EQ(users.Parse(), kKtSectionNoBuffer);
  EXPECT_EQ(users.GetUser(0, &u), kKtSectionNoBuffer);
  EXPECT_EQ(users.Invalidate(0, name), kKtSectionNoBuffer);
  EXPECT_EQ(log.Parse(), kKtSectionNoBuffer);
  EXPECT_EQ(log.GetRecord(0, &r), kKtSectionNoBuffer);
  EXPECT_EQ(log.Append(32, "X", 0, nullptr), kKtSectionNoBuffer);
  EXPECT_EQ(signatures.GetSignature(0, &s), kKtSectionNoBuffer);
  EXPECT_EQ(signatures.WriteSignature(0, 1, "X", "", 0, ""), kKtSectionNoBuffer);
  EXPECT_EQ(parameters.GetHeader(&h), kKtSectionNoBuffer);
  EXPECT_EQ(login.Invalidate(0), kKtSectionNoBuffer);
  EXPECT_EQ(combine.GetSummary(nullptr, nullptr), kKtSectionNoBuffer);
  EXPECT_EQ(combine.GetRecord(0, &c), kKtSectionNoBuffer);
  EXPECT_EQ(combine.ToStored(1, nullptr), 0);
  EXPECT_EQ(type10.Parse(), kKtSectionNoBuffer);
}

// --- User table ------------------------------------------------------------------------------

TEST(KtSections, UserTablesOfBothRecordFormsKeepTheirCrcBehindTheRecords) {
  const std::vector<test::KtpUserSpec> three = {{1, 1, "ALICE", "AAAAAAAA", 0, "BBBBBBBB"},
                                                {0, 2, "BOB", "A2", 2, "B2"},
                                                {3, 10, "CAROLINE-WITH-A-LONG", "A3", 0, "B3"}};
  struct Case {
    uint8_t form;
    size_t crcAt;
  } cases[] = {{1, 8 + 108}, {2, 8 + 120}};
  for (const Case& c : cases) {
    const auto body = test::KtpUserTable(three, c.form, 5);
    ASSERT_EQ(body.size(), c.crcAt + 2);
    KtUserTable users;
    Load(users, body);
    EXPECT_EQ(users.CrcState(), 0) << int(c.form);
    EXPECT_EQ(users.Count(), 3);
    EXPECT_EQ(users.ManagementFlag(), 5);
    SKtUser u;
    ASSERT_EQ(users.GetUser(0, &u), kKtSectionOk);
    EXPECT_EQ(u.kind, 1);
    EXPECT_STREQ(u.name, "ALICE");
    EXPECT_STREQ(u.secondText, c.form == 2 ? "AAAAAAAA" : "AAAA");
    EXPECT_STREQ(u.thirdText, c.form == 2 ? "BBBBBBBB" : "BBBBBB");
    ASSERT_EQ(users.GetUser(1, &u), kKtSectionOk);
    EXPECT_EQ(u.level, 2);
    EXPECT_EQ(u.state, 2);
    ASSERT_EQ(users.GetUser(2, &u), kKtSectionOk);
    EXPECT_STREQ(u.name, "CAROLINE-WITH-A-LONG");
    EXPECT_EQ(u.level, 10);
    EXPECT_EQ(users.GetUser(3, &u), kKtSectionIndexOutOfRange);
    EXPECT_EQ(users.GetUser(-1, &u), kKtSectionIndexOutOfRange);
    int kind = -1, level = -1;
    ASSERT_EQ(users.GetUserForCheck(2, &kind, &level), kKtSectionOk);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(level, 10);
  }
}

TEST(KtSections, InvalidatingAUserChangesItsStateByteAndTheCrcOnly) {
  KtUserTable users;
  Load(users, test::KtpUserTable({{1, 1, "FIRST"}, {1, 1, "SECOND-USER"}, {1, 1, "THIRD"}}, 2));
  const auto before = BytesOf(users);
  char name[21];
  std::memset(name, 'x', sizeof name);
  ASSERT_EQ(users.Invalidate(1, name), kKtSectionOk);
  EXPECT_STREQ(name, "SECOND-USER");
  const auto after = BytesOf(users);
  EXPECT_EQ(Differences(before, after), (std::vector<size_t>{8 + 40 + 30, 128, 129}));
  EXPECT_EQ(after[8 + 40 + 30], 2);
  EXPECT_TRUE(CrcBehind(after, 128));
  EXPECT_EQ(users.Invalidate(3, name), kKtSectionIndexOutOfRange);
}

// The CRC state of a section of type T read from `body`, damaged at `damageAt` or not, asked for
// before and after `change` or only after it: the check of the bytes as they were read, or with
// `checkedAnew` the check of the new bytes the change laid out.
template <class T, class Change>
void ExpectCrcStateAroundChange(const char* what, const std::vector<uint8_t>& good, size_t damageAt, Change change,
                                bool checkedAnew) {
  for (const bool damaged : {false, true})
    for (const bool askFirst : {false, true}) {
      std::vector<uint8_t> body = good;
      if (damaged) body[damageAt] ^= 0x21;
      T section;
      Load(section, body);
      const int asRead = CrcBehind(body, body.size() - 2) ? 0 : 1;
      ASSERT_EQ(asRead, damaged ? 1 : 0) << what;
      if (askFirst) {
        EXPECT_EQ(section.CrcState(), asRead) << what << " " << damaged;
      }
      ASSERT_EQ(change(section), kKtSectionOk) << what;
      const int expected = checkedAnew ? 0 : asRead;
      EXPECT_EQ(section.CrcState(), expected) << what << " " << damaged << " " << askFirst;
      EXPECT_EQ(section.CrcState(), expected) << what << " asked again";
    }
}

// The CRC is checked when its state is first asked for, yet the state is that of the bytes as
// they were read, also when a change has written a new CRC over them since; a change that lays
// out new bytes (a record appended to the log) is checked anew.
TEST(KtSections, TheCrcStateIsThatOfTheBytesAsReadAskedBeforeOrAfterAChange) {
  ExpectCrcStateAroundChange<KtUserTable>(
      "users", test::KtpUserTable({{1, 1, "ONE"}, {1, 1, "TWO"}}, 2), 12,
      [](KtUserTable& s) {
        char name[21];
        return s.Invalidate(1, name);
      },
      false);
  ExpectCrcStateAroundChange<KtSignatureTable>(
      "signatures", test::KtpSignatureTable({{}, {}}), 40,
      [](KtSignatureTable& s) { return s.WriteSignature(1, 1, "ALICE", "ok", 1700000000, "sn"); }, false);
  ExpectCrcStateAroundChange<CLoginInfFile>(
      "login", test::KtpLoginInfo(300, {0, 0, 0}), 7, [](CLoginInfFile& s) { return s.Invalidate(1); }, false);
  ExpectCrcStateAroundChange<KtOperationLog>(
      "log", test::KtpOperationLog({{}, {}}, 1), 20,
      [](KtOperationLog& s) {
        uint32_t size = 0;
        return s.Append(kKtLogKindUserInvalidated, "ALICE", 1700000000, &size);
      },
      true);
}

TEST(KtSections, AUserCountBeyondTheSectionReadsWhatIsThereAndMarksTheDamage) {
  auto body = test::KtpUserTable({{1, 1, "ONE"}, {1, 1, "TWO"}}, 2);
  StoreBE16(body.data(), 0xFFFF);
  KtUserTable users;
  Load(users, body);
  EXPECT_EQ(users.Count(), 2);
  EXPECT_EQ(users.CrcState(), 1);
  SKtUser u;
  EXPECT_EQ(users.GetUser(1, &u), kKtSectionOk);
  EXPECT_EQ(users.GetUser(2, &u), kKtSectionIndexOutOfRange);

  KtUserTable tiny;
  Load(tiny, {0x00, 0x05, 1});
  EXPECT_EQ(tiny.Count(), 0);
  EXPECT_EQ(tiny.CrcState(), 1);
}

// --- Parameter data --------------------------------------------------------------------------

TEST(KtSections, TheParameterHeaderGivesItsFieldsAndTheFamilyFlags) {
  for (const uint8_t family : {uint8_t('0'), uint8_t('1'), uint8_t('7')}) {
    test::KtpParameterSpec spec;
    spec.family = family;
    KtParameterSection section;
    Load(section, test::KtpParameterData(spec));
    EXPECT_EQ(section.CrcState(), 0);
    SKtParameterHeader h;
    ASSERT_EQ(section.GetHeader(&h), kKtSectionOk);
    EXPECT_EQ(h.familyFlags, family == '0' ? 0x07040008u : 0x08040008u);
    EXPECT_EQ(h.value8, 0x0A0B);
    EXPECT_STREQ(h.identification, "PARAM-ID-000001");
    EXPECT_EQ(h.lookupKey, 0xCAFEF00Du);
    EXPECT_STREQ(h.text64, "PARAMETER TEXT");
    EXPECT_EQ(h.byte128, -3);
    EXPECT_EQ(h.byte129, 4);
    EXPECT_STREQ(h.text130, "TEXT130");
    EXPECT_STREQ(h.text160, "TEXT160");
    uint8_t time[8] = {21, 7, 8, 9, 10, 11, 5, 0};
    EXPECT_EQ(h.time, LocalSeconds(time));
    EXPECT_EQ(h.eighths, 5);
  }
}

TEST(KtSections, AShortParameterSectionReadsZerosWhereItEnds) {
  KtParameterSection section;
  Load(section, {'u', '@', 'Q', 'P', 0, '1', 0, 0, 0x12, 0x34});
  EXPECT_EQ(section.CrcState(), 1);
  SKtParameterHeader h;
  ASSERT_EQ(section.GetHeader(&h), kKtSectionOk);
  EXPECT_EQ(h.familyFlags, 0x08040008u);
  EXPECT_EQ(h.value8, 0x1234);
  EXPECT_EQ(h.lookupKey, 0u);
  EXPECT_STREQ(h.text64, "");
}

// --- Operation log ---------------------------------------------------------------------------

test::KtpLogSpec LogRecord(uint32_t sequence) {
  test::KtpLogSpec r;
  r.sequence = sequence;
  r.user = "OPERATOR";
  return r;
}

TEST(KtSections, AppendingToAShortFormLogCopiesTheLastRecordWithTheNextSequenceNumber) {
  std::vector<test::KtpLogSpec> five;
  for (uint32_t s : {13u, 14u, 15u, 16u, 17u}) five.push_back(LogRecord(s));
  KtOperationLog log;
  Load(log, test::KtpOperationLog(five, 0));
  ASSERT_EQ(log.Count(), 5);
  EXPECT_EQ(log.CrcState(), 0);
  EXPECT_EQ(log.RecordSize(), 44u);
  const auto before = BytesOf(log);

  const int64_t now = 1700000000;
  uint32_t size = 0;
  ASSERT_EQ(log.Append(32, "INSPECTOR", now, &size), kKtSectionOk);
  EXPECT_EQ(size, 8u + 6 * 44 + 2);
  EXPECT_EQ(log.SectionSize(), size);
  EXPECT_EQ(log.StoredBytes().size(), AlignUp4(size));
  const auto after = BytesOf(log);
  ASSERT_EQ(after.size(), size);
  EXPECT_EQ(LoadBE16(after.data()), 6);
  EXPECT_EQ(LoadBE16(after.data() + 2), 0x7777);  // the rest of the header as it was
  EXPECT_TRUE(std::equal(before.begin() + 2, before.begin() + 8 + 5 * 44, after.begin() + 2));
  const uint8_t* r = after.data() + 8 + 5 * 44;
  EXPECT_EQ(LocalSeconds(r), now);
  EXPECT_EQ(r[6], 0);
  EXPECT_EQ(LoadBE32(r + 8), 18u);
  EXPECT_EQ(LoadBE32(r + 12), 0xA1A2A3A4u);  // copied from the last record
  EXPECT_EQ(LoadBE32(r + 16), 0u);
  EXPECT_EQ(r[20], 4);
  EXPECT_EQ(r[21], 32);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 22)), "INSPECTOR");
  EXPECT_TRUE(CrcBehind(after, size - 2));
  EXPECT_EQ(log.Count(), 6);

  SKtLogRecord record;
  ASSERT_EQ(log.GetRecord(5, &record), kKtSectionOk);
  EXPECT_EQ(record.sequence, 18u);
  EXPECT_EQ(record.kind, 32);
  EXPECT_EQ(record.category, 4);
  EXPECT_STREQ(record.userName, "INSPECTOR");
  EXPECT_EQ(record.longForm, 0);
}

TEST(KtSections, LogRecordsOfBothFormsGiveEveryFieldFromItsOffset) {
  test::KtpLogSpec spec;
  spec.time = test::KtTimeOf(19, 11, 12, 13, 14, 15, 6);
  spec.sequence = 0x01020304;
  spec.detailInt0 = 0x11121314;
  spec.detailInt1 = 0x21222324;
  spec.category = 7;
  spec.kind = 'q';
  spec.user = "TWENTY-CHARACTERS-XY";
  spec.value44 = 0x41424344;
  spec.detail = {'D', 'E', 'T'};
  struct Case {
    uint8_t form;
    size_t width;
    int longForm;
  } cases[] = {{0, 44, 0}, {1, 64, 1}};
  for (const Case& c : cases) {
    KtOperationLog log;
    Load(log, test::KtpOperationLog({LogRecord(1), spec}, c.form));
    ASSERT_EQ(log.Count(), 2) << int(c.form);
    EXPECT_EQ(log.RecordSize(), c.width);
    EXPECT_EQ(log.CrcState(), 0);
    SKtLogRecord r;
    ASSERT_EQ(log.GetRecord(1, &r), kKtSectionOk);
    const uint8_t time[8] = {19, 11, 12, 13, 14, 15, 6, 0};
    EXPECT_EQ(r.time, LocalSeconds(time));
    EXPECT_EQ(r.eighths, 6);
    EXPECT_EQ(r.sequence, 0x01020304u);
    EXPECT_EQ(r.detailInt0, 0x11121314u);
    EXPECT_EQ(r.detailInt1, 0x21222324u);
    EXPECT_EQ(r.category, 7);
    EXPECT_EQ(r.kind, 'q');
    EXPECT_STREQ(r.userName, "TWENTY-CHARACTERS-XY");
    EXPECT_EQ(r.longForm, c.longForm);
    EXPECT_EQ(r.value44, c.longForm ? 0x41424344u : 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.detail), c.longForm ? "DET" : "");
  }
}

TEST(KtSections, AStoredSignatureGivesItsFieldsAndTheEighthsOfItsTime) {
  test::KtpSignatureSpec stored;
  stored.kind = 3;
  stored.signer = "SIGNER";
  stored.text1 = "Reviewed";
  stored.time = test::KtTimeOf(22, 1, 2, 3, 4, 5, 4);
  stored.text2 = "Second text";
  KtSignatureTable table;
  Load(table, test::KtpSignatureTable({{}, stored}));
  EXPECT_EQ(table.CrcState(), 0);
  SKtSignature s;
  ASSERT_EQ(table.GetSignature(1, &s), kKtSectionOk);
  EXPECT_EQ(s.kind, 3);
  EXPECT_STREQ(s.signer, "SIGNER");
  EXPECT_STREQ(s.text1, "Reviewed");
  const uint8_t time[8] = {22, 1, 2, 3, 4, 5, 4, 0};
  EXPECT_EQ(s.time, LocalSeconds(time));
  EXPECT_EQ(s.eighths, 4);
  EXPECT_STREQ(s.text2, "Second text");
}

TEST(KtSections, ALogMadeForOneRecordIsSeventyFourBytes) {
  KtOperationLog log;
  uint32_t size = 0;
  ASSERT_EQ(log.Create(32, "NEWUSER", 1700000000, &size), kKtSectionOk);
  EXPECT_EQ(size, 74u);
  EXPECT_EQ(log.StoredBytes().size(), 76u);
  const auto bytes = BytesOf(log);
  EXPECT_EQ(LoadBE32(bytes.data()), 1u);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(LoadBE32(bytes.data() + 16), 1u);
  EXPECT_EQ(bytes[8 + 20], 4);
  EXPECT_EQ(bytes[8 + 21], 32);
  EXPECT_TRUE(CrcBehind(bytes, 72));
  EXPECT_EQ(log.Count(), 1);
  EXPECT_EQ(log.CrcState(), 0);
}

TEST(KtSections, LongFormLogRecordsGiveTheirDetailInHostOrder) {
  test::KtpLogSpec two = LogRecord(1), three = LogRecord(2), five = LogRecord(3), other = LogRecord(4);
  two.kind = '2';
  two.detail = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  three.kind = '3';
  three.detail = {0x10, 0x11, 0x7F, 0x7F, 0x20, 0x21, 0x30, 0x31, 0x40, 0x41, 0x50, 0x51};
  five.kind = '5';
  five.detail = {0x0A, 0x0B, 0x0C, 0x0D};
  other.kind = 'x';
  other.detail = {'A', 'B', 'C'};
  KtOperationLog log;
  Load(log, test::KtpOperationLog({two, three, five, other}, 1));
  SKtLogRecord r;
  ASSERT_EQ(log.GetRecord(0, &r), kKtSectionOk);
  EXPECT_EQ(r.longForm, 1);
  EXPECT_EQ(r.value44, 0xC1C2C3C4u);
  EXPECT_EQ(LoadLE16(r.detail), 0x0102);
  EXPECT_EQ(LoadLE16(r.detail + 2), 0x0304);
  EXPECT_EQ(LoadLE16(r.detail + 4), 0x0506);
  ASSERT_EQ(log.GetRecord(1, &r), kKtSectionOk);
  EXPECT_EQ(LoadLE16(r.detail), 0x1011);
  EXPECT_EQ(r.detail[2], 0x7F);  // bytes 2 and 3 are not a number of this kind
  EXPECT_EQ(LoadLE16(r.detail + 4), 0x2021);
  EXPECT_EQ(LoadLE16(r.detail + 10), 0x5051);
  ASSERT_EQ(log.GetRecord(2, &r), kKtSectionOk);
  EXPECT_EQ(LoadLE32(r.detail), 0x0A0B0C0Du);
  ASSERT_EQ(log.GetRecord(3, &r), kKtSectionOk);
  EXPECT_STREQ(reinterpret_cast<const char*>(r.detail), "ABC");
  EXPECT_EQ(log.GetRecord(4, &r), kKtSectionIndexOutOfRange);
}

TEST(KtSections, ALogOfAnUnknownFormReadsAsEmptyAndTakesNoRecord) {
  auto body = test::KtpOperationLog({LogRecord(1)}, 1);
  body[4] = 2;
  KtOperationLog log;
  Load(log, body);
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.RecordSize(), 0u);
  EXPECT_FALSE(log.CanAppend());
  EXPECT_EQ(log.Append(32, "X", 0, nullptr), kKtSectionBadForm);
  EXPECT_EQ(BytesOf(log), body);
}

TEST(KtSections, AppendingToALogWithoutRecordsStartsTheSequenceAtOne) {
  KtOperationLog log;
  Load(log, test::KtpOperationLog({}, 1));
  uint32_t size = 0;
  ASSERT_EQ(log.Append(32, "FIRST", 1700000000, &size), kKtSectionOk);
  EXPECT_EQ(size, 8u + 64 + 2);
  SKtLogRecord r;
  ASSERT_EQ(log.GetRecord(0, &r), kKtSectionOk);
  EXPECT_EQ(r.sequence, 1u);
}

// --- Signatures ------------------------------------------------------------------------------

TEST(KtSections, AWrittenSignatureIsBlankPaddedAndReadsBack) {
  KtSignatureTable table;
  Load(table, test::KtpSignatureTable({{}, {}, {}}));
  ASSERT_EQ(table.Count(), 3);
  const auto before = BytesOf(table);
  const int64_t when = 1700001234;
  ASSERT_EQ(table.WriteSignature(1, 1, "ALICE", "Approved", when, "Batch 7 checked"), kKtSectionOk);
  const auto after = BytesOf(table);
  const uint8_t* r = after.data() + 8 + 128;
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 4), 20), "ALICE" + std::string(15, ' '));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 24), 32), "Approved" + std::string(24, ' '));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 64), 32), "Batch 7 checked" + std::string(17, ' '));
  EXPECT_EQ(LocalSeconds(r + 56), when);
  EXPECT_EQ(r[62], 0);
  EXPECT_TRUE(CrcBehind(after, 8 + 3 * 128));
  for (size_t at : Differences(before, after))
    EXPECT_TRUE((at >= 8 + 128 && at < 8 + 128 + 96 && at != 8 + 128 + 1 && at != 8 + 128 + 2 && at != 8 + 128 + 3) ||
                at >= 8 + 3 * 128)
        << at;

  SKtSignature s;
  ASSERT_EQ(table.GetSignature(1, &s), kKtSectionOk);
  EXPECT_EQ(s.kind, 1);
  // The texts are handed out as stored, blanks kept.
  EXPECT_EQ(std::string(s.signer), "ALICE" + std::string(15, ' '));
  EXPECT_EQ(std::string(s.text1), "Approved" + std::string(24, ' '));
  EXPECT_EQ(std::string(s.text2), "Batch 7 checked" + std::string(17, ' '));
  EXPECT_EQ(s.time, when);
  EXPECT_EQ(table.WriteSignature(3, 1, "X", "", when, ""), kKtSectionIndexOutOfRange);
  EXPECT_EQ(table.GetSignature(3, &s), kKtSectionIndexOutOfRange);
}

TEST(KtSections, LongSignatureTextsAreCutToTheirFields) {
  KtSignatureTable table;
  Load(table, test::KtpSignatureTable({{}}));
  const std::string longName(30, 'N'), longText(50, 'T');
  ASSERT_EQ(table.WriteSignature(0, 2, longName.c_str(), longText.c_str(), 0, longText.c_str()), kKtSectionOk);
  const auto bytes = BytesOf(table);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 8 + 4), 20), std::string(20, 'N'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 8 + 24), 32), std::string(32, 'T'));
  EXPECT_EQ(bytes[8 + 96], 96);  // the bytes behind text 2 as they were
}

// --- Login information -----------------------------------------------------------------------

TEST(KtSections, InvalidatingUserThreeChangesByte275AndTheCrc) {
  CLoginInfFile login;
  Load(login, test::KtpLoginInfo(300, {0, 0, 0, 0}));
  EXPECT_EQ(login.CrcState(), 0);
  const auto before = BytesOf(login);
  ASSERT_EQ(login.Invalidate(3), kKtSectionOk);
  const auto after = BytesOf(login);
  EXPECT_EQ(Differences(before, after).front(), 275u);
  for (size_t at : Differences(before, after)) EXPECT_TRUE(at == 275 || at >= 298) << at;
  EXPECT_EQ(after[275], 2);
  EXPECT_TRUE(CrcBehind(after, 298));
}

TEST(KtSections, ALoginSectionTooShortForTheUserStaysUnchanged) {
  CLoginInfFile login;
  Load(login, test::KtpLoginInfo(100, {}));
  const auto before = BytesOf(login);
  EXPECT_EQ(login.Invalidate(0), kKtSectionOk);
  EXPECT_EQ(BytesOf(login), before);
  CLoginInfFile edge;
  Load(edge, test::KtpLoginInfo(276, {}));  // state bytes 272 and 273; the CRC at 274
  const auto edgeBefore = BytesOf(edge);
  EXPECT_EQ(edge.Invalidate(2), kKtSectionOk);
  EXPECT_EQ(BytesOf(edge), edgeBefore);
  EXPECT_EQ(edge.Invalidate(1), kKtSectionOk);
  EXPECT_EQ(BytesOf(edge)[273], 2);
  EXPECT_EQ(edge.Invalidate(-1), kKtSectionOk);
}

// --- File-combine information ----------------------------------------------------------------

CFileCombineInfFile TwoPieces() {
  test::KtpCombineSpec first, second;
  first.firstCombined = 1, first.lastCombined = 100, first.firstStored = 1, first.lastStored = 100;
  second.kind = 16;
  second.secondKind = 9;
  second.firstCombined = 151, second.lastCombined = 200, second.firstStored = 101, second.lastStored = 150;
  second.start = test::KtTimeOf(10, 3, 4, 14, 0, 0, 2);
  second.end = test::KtTimeOf(10, 3, 4, 15, 0, 0, 6);
  CFileCombineInfFile combine;
  Load(combine, test::KtpFileCombine({first, second}, 0x5A));
  return combine;
}

TEST(KtSections, CombinedNumbersMapToStoredNumbersAndBack) {
  const CFileCombineInfFile combine = TwoPieces();
  EXPECT_EQ(combine.CrcState(), 0);
  int count = 0, kind16 = 0;
  ASSERT_EQ(combine.GetSummary(&count, &kind16), kKtSectionOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(kind16, 1);
  EXPECT_EQ(combine.FlagByte(), 0x5A);

  int64_t stored = -5;
  EXPECT_EQ(combine.ToStored(160, &stored), 1);
  EXPECT_EQ(stored, 110);
  EXPECT_EQ(combine.ToStored(100, &stored), 1);
  EXPECT_EQ(stored, 100);
  stored = -5;
  EXPECT_EQ(combine.ToStored(120, &stored), 0);
  EXPECT_EQ(stored, -5);
  EXPECT_EQ(combine.ToStored(201, &stored), 0);
  int64_t combined = 0;
  EXPECT_EQ(combine.ToCombined(109, &combined), 1);
  EXPECT_EQ(combined, 159);
  EXPECT_EQ(combine.ToCombined(150, &combined), 0);
  EXPECT_EQ(combine.LastCombined(), 200);

  SFileCombineRecord r;
  ASSERT_EQ(combine.GetRecord(1, &r), kKtSectionOk);
  // The record query gives the second kind byte in both kind outputs; kind 16 at byte 0 shows
  // only in the summary.
  EXPECT_EQ(r.kind, 9);
  EXPECT_EQ(r.secondKind, 9);
  EXPECT_EQ(r.firstCombined, 151);
  EXPECT_EQ(r.lastCombined, 200);
  EXPECT_EQ(r.points, 50);
  EXPECT_EQ(r.start.eighths, 2);
  EXPECT_EQ(r.end.eighths, 6);
  uint8_t end[8] = {10, 3, 4, 15, 0, 0, 6, 0};
  EXPECT_EQ(r.end.seconds, LocalSeconds(end));
  EXPECT_EQ(combine.GetRecord(2, &r), kKtSectionIndexOutOfRange);
}

TEST(KtSections, RunsOfCombinedNumbersStopAtTheEdgesOfThePieces) {
  const CFileCombineInfFile combine = TwoPieces();
  struct Case {
    int64_t n, limit;
    int64_t run;
    bool covered;
    int64_t stored;
  } cases[] = {{95, 20, 6, true, 95},  {101, 100, 50, false, 0}, {120, 10, 10, false, 0}, {151, 100, 50, true, 101},
               {199, 1, 1, true, 149}, {201, 10, 0, false, 0},   {1, 0, 0, false, 0}};
  for (const Case& c : cases) {
    bool covered = !c.covered;
    int64_t stored = -1;
    EXPECT_EQ(combine.RunFrom(c.n, c.limit, &covered, &stored), c.run) << c.n;
    if (c.run > 0) {
      EXPECT_EQ(covered, c.covered) << c.n;
      if (c.covered) {
        EXPECT_EQ(stored, c.stored) << c.n;
      }
    }
  }
}

TEST(KtSections, OverlappingPiecesFollowTheFirstRecordThatCoversANumber) {
  test::KtpCombineSpec late, early;
  late.firstCombined = 1, late.lastCombined = 100, late.firstStored = 1, late.lastStored = 100;
  early.firstCombined = 50, early.lastCombined = 60, early.firstStored = 500, early.lastStored = 510;
  CFileCombineInfFile combine;
  Load(combine, test::KtpFileCombine({early, late}));
  bool covered = false;
  int64_t stored = 0;
  EXPECT_EQ(combine.RunFrom(10, 100, &covered, &stored), 40);  // up to where the first record starts
  EXPECT_EQ(stored, 10);
  EXPECT_EQ(combine.RunFrom(55, 100, &covered, &stored), 6);
  EXPECT_EQ(stored, 505);
  int64_t direct = 0;
  combine.ToStored(55, &direct);
  EXPECT_EQ(direct, 505);
}

TEST(KtSections, ACombineCountBeyondTheSectionIsLimitedToItsRecords) {
  auto body = test::KtpFileCombine({{}, {}});
  StoreBE32(body.data(), 0x7FFFFFFF);
  CFileCombineInfFile combine;
  Load(combine, body);
  EXPECT_EQ(combine.Count(), 2);
  EXPECT_EQ(combine.CrcState(), 1);
  // Hostile numbers do not overflow the translation.
  test::KtpCombineSpec wide;
  wide.firstCombined = INT32_MIN, wide.lastCombined = INT32_MAX, wide.firstStored = INT32_MAX;
  CFileCombineInfFile extreme;
  Load(extreme, test::KtpFileCombine({wide}));
  int64_t stored = 0;
  EXPECT_EQ(extreme.ToStored(INT32_MAX, &stored), 1);
  EXPECT_EQ(stored, int64_t{INT32_MAX} + INT32_MAX - int64_t{INT32_MIN});

  // Numbers at the ends of the 64-bit range translate without overflow: nothing covers them,
  // and a gap far below the pieces runs for the whole limit.
  const CFileCombineInfFile pieces = TwoPieces();
  int64_t combined = -7;
  EXPECT_EQ(pieces.ToCombined(INT64_MAX, &combined), 0);
  EXPECT_EQ(pieces.ToCombined(INT64_MIN, &combined), 0);
  EXPECT_EQ(combined, -7);
  struct Far {
    int64_t n, limit, run;
  } far[] = {{INT64_MIN, INT64_MAX, INT64_MAX}, {INT64_MIN, 5, 5}, {-10, INT64_MAX, 11}, {INT64_MAX, 5, 0}};
  for (const Far& c : far) {
    bool covered = true;
    int64_t at = -1;
    EXPECT_EQ(pieces.RunFrom(c.n, c.limit, &covered, &at), c.run) << c.n;
    EXPECT_FALSE(covered) << c.n;
  }
}

TEST(KtSections, TypeTenRecordsAreCountedAndChecked) {
  KtType10Section section;
  Load(section, test::KtpType10(3));
  EXPECT_EQ(section.Count(), 3);
  EXPECT_EQ(section.CrcState(), 0);
}

}  // namespace
}  // namespace ost
