// The KTA adapter: plain and secured KTA files through IFileAccess and ISignin, every record
// checked against values computed from the image description.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "fileaccess/older/KTAFileAccessAdapter.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "fileaccess/older/lib/KTADVSecFileAccess.h"
#include "foundation/ByteOrder.h"
#include "platform/CodePage.h"
#include "tests/fileaccess/older/KtaTestFiles.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/TimeValues.h"

namespace ost {
namespace {

std::u16string Text(const char16_t* s) { return std::u16string(s); }

struct Files {
  test::KtaTempFolder folder;
  std::u16string plainPath, securedPath;
  test::KtaImagePlan image;

  Files(bool big, uint32_t dataKind = 1, uint32_t key = 0) {
    image = test::SampleKtaImage(big, true, dataKind);
    test::KtaSecuredPlan secured = test::SampleKtaSecured(big, key);
    secured.image = image;
    plainPath = folder.Write("plain.kta", test::BuildKtaImage(image).bytes);
    securedPath = folder.Write("secured.kta", test::BuildKtaSecuredFile(secured).bytes);
  }
};

struct Param {
  bool big;
  bool secured;
  uint32_t dataKind;
};

class KtaAdapter : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    files_ = std::make_unique<Files>(GetParam().big, GetParam().dataKind, GetParam().secured ? 0x600DF00D : 0);
    ASSERT_EQ(adapter_.Open((GetParam().secured ? files_->securedPath : files_->plainPath).c_str()), kFaOk);
  }
  const test::KtaImagePlan& Plan() const { return files_->image; }
  std::unique_ptr<Files> files_;
  CKTAFileAccessAdapter adapter_;
};

TEST_P(KtaAdapter, HeaderAndDevice) {
  const bool secured = GetParam().secured;
  _SFAFileHeader h;
  ASSERT_EQ(adapter_.GetFileHeader(&h), kFaOk);
  EXPECT_EQ(h.recordingValue, 123456);
  // Family 0x0C in the top byte, the secured bit 18 or the plain bit 16, the data kind bit.
  EXPECT_EQ(h.familyCode, 0x0C000000u | (secured ? 0x40000u : 0x10000u) | GetParam().dataKind);
  EXPECT_EQ(h.recordingId.data1, 0x11223344u);
  EXPECT_EQ(h.recordingId.data2, 0x0506);
  EXPECT_EQ(h.recordingId.data3, 0x0708);
  EXPECT_EQ(h.recordingId.data4[7], 8);
  EXPECT_EQ(Text(h.serialNumber), u"SERIAL-0042");
  EXPECT_EQ(h.timeCorrected, 1);
  EXPECT_EQ(h.linkFlag, -1);
  EXPECT_EQ(h.firstScan, 100);
  EXPECT_EQ(h.lastScan, 109);
  EXPECT_TRUE(test::EqualTimes(h.lastScanTime, (SFATime{1700000018, 500, 1000})));
  EXPECT_TRUE(
      test::EqualTimes(h.firstScanTime, secured ? (SFATime{1699999995, 250, 1000}) : (SFATime{1700000000, 500, 1000})));
  EXPECT_EQ(h.startMode, 2);  // start code 2
  EXPECT_EQ(h.stopMode, 7);   // stop code 5
  EXPECT_EQ(h.fileId, SFAGuid{});

  _SFADeviceInfo d;
  ASSERT_EQ(adapter_.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(Text(d.modelName), u"RZ1000");
  EXPECT_EQ(Text(d.fileMessage), u"Line 4 furnace recorder");
  EXPECT_EQ(d.securityValue, -1);
  EXPECT_EQ(d.signatureFlag, secured ? 1 : -1);
  EXPECT_EQ(d.dataCount, 10);
  EXPECT_EQ(d.scanIntervalMs, 2000);
  EXPECT_EQ(d.daylightFlag, 1);
  EXPECT_EQ(d.timeZoneBias, -540);
  EXPECT_EQ(d.channelTagFlag, 1);
  EXPECT_EQ(d.displayKind, 3);
  EXPECT_EQ(d.textLanguage, 1);
  EXPECT_EQ(d.damageState, 0);
  EXPECT_EQ(d.triggerScan, 4);
  EXPECT_TRUE(test::EqualTimes(d.triggerTime, (SFATime{1700000008, 500, 1000})));
  EXPECT_EQ(d.filePeriodSec, 0);

  EXPECT_EQ(adapter_.GetSourceKind(), 0);
  EXPECT_EQ(adapter_.GetTriggerMode(), 1);
  EXPECT_EQ(adapter_.GetReaderFamily(), 3);
  EXPECT_EQ(adapter_.Reserved25(), 1);
  EXPECT_EQ(adapter_.GetKtaFileValue(0, 0), 1);
  int32_t count = 0;
  EXPECT_EQ(adapter_.GetImageCount(&count), kFaNotSupported);
  EXPECT_EQ(adapter_.GetTimeZone(nullptr), kFaNotSupported);
}

TEST_P(KtaAdapter, ChannelsByNumberRangeWithTheirTexts) {
  _SFAChannelCounts counts;
  ASSERT_EQ(adapter_.GetChannelCounts(&counts), kFaOk);
  EXPECT_EQ(std::vector<int32_t>(counts.counts, counts.counts + 6), (std::vector<int32_t>{2, 1, -1, 1, -1, -1}));
  const struct {
    int32_t kind, storage;
    const char16_t *name, *tag, *comment, *unit;
    int32_t scale;
  } expected[] = {
      {0, 2, u"CH001", u"", u"Furnace zone temperature", u"\u00B0C", 1},
      {0, 3, u"CH002", u"Pressure", u"PRESS", u"Pa", 3},
      {1, 4, u"CH101", u"Math one", u"MATH1", u"\u00B5A", 1},
      {2, 2, u"CH205", u"", u"External five", u"V", 1},
  };
  for (int32_t i = 0; i < 4; ++i) {
    const test::KtaChannelPlan& c = Plan().channels[size_t(i)];
    _SFAChannelInfo info;
    ASSERT_EQ(adapter_.GetChannelInfo(i, &info), kFaOk) << i;
    EXPECT_EQ(info.channelKind, expected[i].kind) << i;
    EXPECT_EQ(info.storageType, expected[i].storage) << i;
    EXPECT_EQ(Text(info.name), expected[i].name);
    EXPECT_EQ(Text(info.tag), expected[i].tag);
    EXPECT_EQ(Text(info.comment), expected[i].comment);
    EXPECT_EQ(Text(info.unit), expected[i].unit);
    EXPECT_EQ(info.scaleKind, expected[i].scale) << i;
    EXPECT_EQ(info.decimalPlaces, c.decimals);
    EXPECT_EQ(info.color, int32_t(c.color & 0xFFFFFF));
    EXPECT_EQ(info.reserved, c.valueJ);
    EXPECT_EQ(info.inputCorrection, c.valueI);
    EXPECT_EQ(info.twoState, (c.flags & 0x800) ? 1 : 0);
    if (c.flags & 0x400) {
      EXPECT_DOUBLE_EQ(info.spanLower, c.logLower);
      EXPECT_DOUBLE_EQ(info.spanUpper, c.logUpper);
      EXPECT_EQ(info.lowerExponent, c.spanLower);
      EXPECT_EQ(info.upperExponent, c.spanUpper);
    } else {
      EXPECT_DOUBLE_EQ(info.spanLower, c.spanLower * std::pow(10.0, -c.decimals));
      EXPECT_DOUBLE_EQ(info.spanUpper, c.spanUpper * std::pow(10.0, -c.decimals));
      EXPECT_EQ(info.lowerExponent, 0);
    }
  }
  _SFAChannelInfo info;
  EXPECT_EQ(adapter_.GetChannelInfo(4, &info), kFaIndexOutOfRange);
  EXPECT_EQ(adapter_.GetChannelInfo(-1, &info), kFaIndexOutOfRange);
  EXPECT_EQ(adapter_.GetChannelInfo(0, nullptr), kFaBadArgument);
}

TEST_P(KtaAdapter, GroupsAndTheirPlaces) {
  int32_t groups = 0, places = 0;
  ASSERT_EQ(adapter_.GetGroupCount(&groups), kFaOk);
  ASSERT_EQ(adapter_.GetChannelsPerGroup(&places), kFaOk);
  EXPECT_EQ(groups, 3);
  EXPECT_EQ(places, 16);
  _SFAGroupInfo g;
  ASSERT_EQ(adapter_.GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 11);
  EXPECT_EQ(g.present, 1);
  EXPECT_EQ(Text(g.name), u"FURNACE");
  EXPECT_EQ(g.channelCount, 4);
  ASSERT_EQ(adapter_.GetGroupInfo(1, &g), kFaOk);
  EXPECT_EQ(g.present, 0);
  EXPECT_EQ(Text(g.name), u"");
  EXPECT_EQ(adapter_.GetGroupInfo(3, &g), kFaIndexOutOfRange);

  // Channel 1 at place 0: span -20..120 over raw -2000..12000; mark 1 shown at raw 6000.
  _SFAGroupChannelInfo p;
  ASSERT_EQ(adapter_.GetGroupChannel(0, 0, &p), kFaOk);
  EXPECT_EQ(p.channelNumber, 0);
  EXPECT_EQ(p.placeFlag, 1);
  EXPECT_DOUBLE_EQ(p.spanLower, -20.0);
  EXPECT_DOUBLE_EQ(p.spanUpper, 120.0);
  EXPECT_EQ(p.zoneLower, -2000);
  EXPECT_EQ(p.zoneUpper, 12000);
  EXPECT_EQ(p.marks[0].shown, 1);
  EXPECT_DOUBLE_EQ(p.marks[0].position, 0.1 * ((6000 + 2000) * 1400.0 / 14000.0 - 200));
  EXPECT_EQ(p.marks[0].color, 0x0000FFu);
  // Marks the file does not show keep their defaults.
  EXPECT_EQ(p.marks[1].shown, 0);
  EXPECT_EQ(p.marks[1].color, 0x02FF0000u);
  EXPECT_DOUBLE_EQ(p.marks[1].position, -20.0);
  EXPECT_DOUBLE_EQ(p.marks[2].position, 120.0 - 140.0 / 4);
  EXPECT_EQ(p.marks[3].shown, 1);
  EXPECT_DOUBLE_EQ(p.marks[3].position, 0.1 * ((2000 + 2000) * 1400.0 / 14000.0 - 200));
  EXPECT_EQ(p.channelColor, 0xFF8040u);
  EXPECT_EQ(p.displayFlag, 1);
  EXPECT_EQ(p.logDisplay, 0);
  EXPECT_EQ(p.displayValue, -1);
  EXPECT_DOUBLE_EQ(p.displayFactor, 1.0);

  // The logarithmic channel at place 3: 10^1 .. 10^5.
  ASSERT_EQ(adapter_.GetGroupChannel(0, 3, &p), kFaOk);
  EXPECT_EQ(p.channelNumber, 1);
  EXPECT_DOUBLE_EQ(p.spanLower, 10.0);
  EXPECT_DOUBLE_EQ(p.spanUpper, 100000.0);
  EXPECT_EQ(p.logDisplay, 1);
  EXPECT_DOUBLE_EQ(p.marks[3].position, std::pow(10.0, (2000.0 * 5 + 2000.0 * 1) / 4000.0));

  ASSERT_EQ(adapter_.GetGroupChannel(0, 2, &p), kFaOk);
  EXPECT_LT(p.channelNumber, 0);
  EXPECT_EQ(p.placeFlag, 0);
  EXPECT_EQ(adapter_.GetGroupChannel(0, 16, &p), kFaIndexOutOfRange);
  EXPECT_EQ(adapter_.GetGroupChannel(3, 0, &p), kFaIndexOutOfRange);
}

TEST_P(KtaAdapter, MessagesBatchAndTextFields) {
  int32_t count = 0;
  ASSERT_EQ(adapter_.GetMessageCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  _SFAMessageInfo m;
  ASSERT_EQ(adapter_.GetMessage(1, &m), kFaOk);
  EXPECT_EQ(m.messageNumber, 2);
  EXPECT_EQ(m.entryIndex, 1);
  EXPECT_EQ(m.cause, 8);  // a user is given
  EXPECT_EQ(m.scanNumber, 5);
  EXPECT_TRUE(test::EqualTimes(m.scanTime, (SFATime{1700000010, 500, 1000})));
  EXPECT_TRUE(test::EqualTimes(m.writtenTime, (SFATime{1700000002, 10, 1000})));
  EXPECT_EQ(Text(m.text), u"Operator note");
  EXPECT_EQ(Text(m.user), u"jsmith");
  EXPECT_EQ(m.groupMask, 0x5);
  EXPECT_EQ(m.entryValue, 71);
  EXPECT_EQ(m.storedGroupNumber, -1);
  ASSERT_EQ(adapter_.GetMessage(0, &m), kFaOk);
  EXPECT_EQ(m.cause, MapKtaStartStopCause(2));
  EXPECT_EQ(m.groupMask, -1);
  _SFAMessageInfoEx ex;
  ASSERT_EQ(adapter_.GetMessageEx(1, &ex), kFaOk);
  EXPECT_EQ(ex.groupNumber, 0);
  ASSERT_EQ(adapter_.GetMessageEx(0, &ex), kFaOk);
  EXPECT_EQ(ex.groupNumber, -1);
  EXPECT_EQ(adapter_.GetMessage(3, &m), kFaIndexOutOfRange);

  _SFAStartStopCause cause;
  ASSERT_EQ(adapter_.GetStartStopCause(&cause), kFaOk);
  EXPECT_EQ(cause.startCause, 8);
  EXPECT_EQ(cause.stopCause, MapKtaStartStopCause(4));
  EXPECT_EQ(Text(cause.startUser), u"alice");
  _SFABatchInfo batch;
  ASSERT_EQ(adapter_.GetBatchInfo(&batch), kFaOk);
  EXPECT_EQ(batch.present, 1);
  EXPECT_EQ(Text(batch.batchName), u"BATCH-2023-11");
  EXPECT_EQ(batch.lotNumber, 4711);
  EXPECT_EQ(batch.lotDigits, 6);
  ASSERT_EQ(adapter_.GetBatchCommentCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  _SFABatchComment comment;
  ASSERT_EQ(adapter_.GetBatchComment(1, &comment), kFaOk);
  EXPECT_TRUE(test::EqualTimes(comment.time, (SFATime{1700000001, 100, 1000})));
  EXPECT_EQ(Text(comment.title), u"Comment1");
  EXPECT_EQ(Text(comment.comment), u"Comment text 1");
  EXPECT_EQ(adapter_.GetBatchComment(3, &comment), kFaIndexOutOfRange);
  ASSERT_EQ(adapter_.GetTextFieldCount(&count), kFaOk);
  EXPECT_EQ(count, GetParam().secured ? 8 : 2);
  _SFATextField field;
  ASSERT_EQ(adapter_.GetTextField(0, &field), kFaOk);
  EXPECT_EQ(Text(field.title), u"Order");
  EXPECT_EQ(Text(field.text), u"A-17");
  EXPECT_EQ(adapter_.GetTextField(count, &field), kFaIndexOutOfRange);
}

TEST_P(KtaAdapter, SamplesStatusesAndScanTimes) {
  const uint32_t kind = GetParam().dataKind;
  const auto& samples = Plan().samples;
  // Channel 0 (16-bit) and channel 1 (32-bit): one value a scan, or minimum and maximum.
  int16_t v16[20];
  int32_t read = 0;
  ASSERT_EQ(adapter_.ReadChannelValues(0, 2, 5, reinterpret_cast<uint8_t*>(v16), &read), kFaOk);
  EXPECT_EQ(read, 5);
  for (int s = 0; s < 5; ++s)
    for (uint32_t k = 0; k < kind; ++k) EXPECT_EQ(v16[s * kind + k], int16_t(samples[size_t(2 + s)].values[k])) << s;
  int32_t v32[20];
  ASSERT_EQ(adapter_.ReadChannelValues(1, 0, 10, reinterpret_cast<uint8_t*>(v32), &read), kFaOk);
  EXPECT_EQ(read, 10);
  for (int s = 0; s < 10; ++s)
    for (uint32_t k = 0; k < kind; ++k) EXPECT_EQ(v32[s * kind + k], int32_t(samples[size_t(s)].values[kind + k])) << s;
  // Asking beyond the end gives what is there; a first scan beyond the scans is refused.
  ASSERT_EQ(adapter_.ReadChannelValues(0, 8, 5, reinterpret_cast<uint8_t*>(v16), &read), kFaOk);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(adapter_.ReadChannelValues(0, 10, 1, reinterpret_cast<uint8_t*>(v16), &read), kFaIndexOutOfRange);
  EXPECT_EQ(adapter_.ReadChannelValues(0, -1, 1, reinterpret_cast<uint8_t*>(v16), &read), kFaIndexOutOfRange);
  EXPECT_EQ(adapter_.ReadChannelValues(4, 0, 1, reinterpret_cast<uint8_t*>(v16), &read), kFaIndexOutOfRange);

  // Status codes from the reserved values: channel 3 holds 0x7FFF at every odd scan.
  uint16_t codes[20];
  ASSERT_EQ(adapter_.ReadStatusCodes(3, 0, 10, codes, &read), kFaOk);
  EXPECT_EQ(read, 10);
  for (int s = 0; s < 10; ++s) EXPECT_EQ(codes[s * kind], s % 2 ? 1 : 0) << s;
  uint16_t untouched[4] = {9, 9, 9, 9};
  ASSERT_EQ(adapter_.ReadStatusCodes(2, 0, 2, untouched, &read), kFaOk);  // a float channel
  EXPECT_EQ(untouched[0], 9);

  // Alarm states of channel 1 (computed independently in the image tests).
  uint8_t status[10];
  ASSERT_EQ(adapter_.ReadChannelStatusKinds(0, 0, 10, status, &read), kFaOk);
  EXPECT_EQ(read, 10);
  EXPECT_EQ(status[0], 1);                      // start state of level 1
  EXPECT_EQ(status[2] & 1, kind == 2 ? 1 : 0);  // the off record at sample 102
  EXPECT_EQ(status[4] & 2, 2);
  EXPECT_EQ(status[6] & 4, 4);  // the every-channel record at 106
  EXPECT_EQ(adapter_.ReadChannelStatusKinds(0, 10, 1, status, &read), kFaIndexOutOfRange);

  SFATime times[10];
  ASSERT_EQ(adapter_.ReadScanTimes(9, 100, times, &read), kFaOk);
  EXPECT_EQ(read, 1);
  EXPECT_TRUE(test::EqualTimes(times[0], (SFATime{samples[9].time.seconds, samples[9].time.numerator, 1000})));
  EXPECT_EQ(adapter_.ReadScanTimes(10, 1, times, &read), kFaIndexOutOfRange);
  EXPECT_EQ(adapter_.ReadScanTimes(0, 0, times, &read), kFaBadArgument);

  int32_t alarms = 0;
  ASSERT_EQ(adapter_.GetAlarmCount(&alarms), kFaOk);
  EXPECT_EQ(alarms, 5);
  _SFAAlarmInfo a;
  ASSERT_EQ(adapter_.GetAlarm(1, &a), kFaOk);
  EXPECT_EQ(a.alarmIndex, 1);
  EXPECT_EQ(a.channelIndex, 0);
  EXPECT_EQ(a.state, 1);
  EXPECT_EQ(a.alarmBit, 2);
  EXPECT_EQ(a.alarmType, 3);
  EXPECT_EQ(a.acknowledged, 1);
  EXPECT_EQ(a.scanNumber, 4);
  EXPECT_TRUE(test::EqualTimes(a.time, (SFATime{1700000004, 0, 1000})));
  ASSERT_EQ(adapter_.GetAlarm(2, &a), kFaOk);
  EXPECT_EQ(a.channelIndex, -1);
  EXPECT_EQ(a.alarmType, 8);
  EXPECT_EQ(adapter_.GetAlarm(5, &a), kFaIndexOutOfRange);
}

INSTANTIATE_TEST_SUITE_P(Files, KtaAdapter,
                         ::testing::Values(Param{false, false, 1}, Param{true, false, 1}, Param{false, true, 1},
                                           Param{true, true, 1}, Param{false, false, 2}, Param{true, true, 2}),
                         [](const auto& info) {
                           return std::string(info.param.secured ? "Secured" : "Plain") +
                                  (info.param.big ? "Big" : "Little") + (info.param.dataKind == 2 ? "Pairs" : "Values");
                         });

TEST(KtaAdapterFiles, BothByteOrdersGiveIdenticalRecords) {
  for (bool secured : {false, true}) {
    Files little(false), big(true);
    CKTAFileAccessAdapter a, b;
    ASSERT_EQ(a.Open((secured ? little.securedPath : little.plainPath).c_str()), kFaOk);
    ASSERT_EQ(b.Open((secured ? big.securedPath : big.plainPath).c_str()), kFaOk);
    _SFAFileHeader ha, hb;
    std::memset(&ha, 0, sizeof ha);  // padding compares equal too
    std::memset(&hb, 0, sizeof hb);
    ASSERT_EQ(a.GetFileHeader(&ha), kFaOk);
    ASSERT_EQ(b.GetFileHeader(&hb), kFaOk);
    EXPECT_EQ(std::memcmp(&ha, &hb, sizeof ha), 0);
    _SFADeviceInfo da, db;
    std::memset(&da, 0, sizeof da);  // padding compares equal too
    std::memset(&db, 0, sizeof db);
    ASSERT_EQ(a.GetDeviceInfo(&da), kFaOk);
    ASSERT_EQ(b.GetDeviceInfo(&db), kFaOk);
    EXPECT_EQ(std::memcmp(&da, &db, sizeof da), 0);
    for (int32_t i = 0; i < 4; ++i) {
      _SFAChannelInfo ca, cb;
      std::memset(&ca, 0, sizeof ca);  // padding compares equal too
      std::memset(&cb, 0, sizeof cb);
      ASSERT_EQ(a.GetChannelInfo(i, &ca), kFaOk);
      ASSERT_EQ(b.GetChannelInfo(i, &cb), kFaOk);
      EXPECT_EQ(std::memcmp(&ca, &cb, sizeof ca), 0) << i;
    }
    for (int32_t i = 0; i < 3; ++i) {
      _SFAMessageInfo ma, mb;
      std::memset(&ma, 0, sizeof ma);  // padding compares equal too
      std::memset(&mb, 0, sizeof mb);
      ASSERT_EQ(a.GetMessage(i, &ma), kFaOk);
      ASSERT_EQ(b.GetMessage(i, &mb), kFaOk);
      EXPECT_EQ(std::memcmp(&ma, &mb, sizeof ma), 0) << i;
    }
    for (int32_t i = 0; i < 5; ++i) {
      _SFAAlarmInfo aa, ab;
      std::memset(&aa, 0, sizeof aa);  // padding compares equal too
      std::memset(&ab, 0, sizeof ab);
      ASSERT_EQ(a.GetAlarm(i, &aa), kFaOk);
      ASSERT_EQ(b.GetAlarm(i, &ab), kFaOk);
      EXPECT_EQ(std::memcmp(&aa, &ab, sizeof aa), 0) << i;
    }
    _SFAGroupChannelInfo ga, gb;
    std::memset(&ga, 0, sizeof ga);  // padding compares equal too
    std::memset(&gb, 0, sizeof gb);
    ASSERT_EQ(a.GetGroupChannel(0, 3, &ga), kFaOk);
    ASSERT_EQ(b.GetGroupChannel(0, 3, &gb), kFaOk);
    EXPECT_EQ(std::memcmp(&ga, &gb, sizeof ga), 0);
    if (!secured) continue;
    for (int32_t i = 0; i < 2; ++i) {
      _SFAOperationLog la, lb;
      std::memset(&la, 0, sizeof la);  // padding compares equal too
      std::memset(&lb, 0, sizeof lb);
      ASSERT_EQ(a.GetOperationLog(i, &la), kFaOk);
      ASSERT_EQ(b.GetOperationLog(i, &lb), kFaOk);
      EXPECT_EQ(std::memcmp(&la, &lb, sizeof la), 0) << i;
    }
  }
}

TEST(KtaAdapterFiles, OpenChoosesTheReaderByTheKindWord) {
  Files files(true);
  std::vector<uint8_t> bytes = files.folder.Read("secured.kta");
  CKTAFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(files.securedPath.c_str()), kFaOk);
  EXPECT_NE(dynamic_cast<CKTADVSecFileAccess*>(adapter.Reader()), nullptr);
  // The same bytes read little-endian give the kind 0x02000003: no reader.
  bytes[6] = 0;
  EXPECT_EQ(adapter.Open(files.folder.Write("flag0.kta", bytes).c_str()), kFaBadArgument);
  EXPECT_EQ(adapter.Reader(), nullptr);
  EXPECT_EQ(adapter.Open(files.folder.WidePath("missing.kta").c_str()), kFaBadArgument);
  EXPECT_EQ(adapter.Open(files.folder.Write("short.kta", std::vector<uint8_t>(10, 0)).c_str()), kFaBadArgument);
  // A file of the right kind that does not read gives 6.
  std::vector<uint8_t> broken = files.folder.Read("plain.kta");
  broken.resize(500);
  EXPECT_EQ(adapter.Open(files.folder.Write("broken.kta", broken).c_str()), kFaCannotOpen);
  EXPECT_EQ(adapter.Open(nullptr), kFaBadArgument);
  _SFADeviceInfo d;
  EXPECT_EQ(adapter.GetDeviceInfo(&d), kFaBadArgument);
}

TEST(KtaAdapterFiles, PlainFilesHaveNoSecurity) {
  Files files(false);
  CKTAFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(files.plainPath.c_str()), kFaOk);
  int32_t count = 5;
  EXPECT_EQ(adapter.GetSignatureCount(&count), kFaNotSupported);
  EXPECT_EQ(adapter.GetOperationLogCount(&count), kFaNotSupported);
  EXPECT_EQ(adapter.GetUserCount(&count), kFaNotSupported);
  EXPECT_EQ(adapter.PrepareSignatureWrite(), kFaNotSupported);
  EXPECT_EQ(adapter.SaveSignatures(), kFaNotSupported);
  EXPECT_EQ(adapter.IsCrossRealmOn(&count), kFaNotSupported);
  _SFADeviceInfo d;
  ASSERT_EQ(adapter.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.signatureFlag, -1);
}

TEST(KtaAdapterFiles, EmptyAlarmTableOpens) {
  test::KtaImagePlan image = test::SampleKtaImage(true);
  image.alarms.clear();
  test::KtaTempFolder folder;
  CKTAFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(folder.Write("no-alarms.kta", test::BuildKtaImage(image).bytes).c_str()), kFaOk);
  int32_t count = -1;
  ASSERT_EQ(adapter.GetAlarmCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  test::KtaSecuredPlan plan = test::SampleKtaSecured(true);
  plan.image = image;
  CKTAFileAccessAdapter secured;
  ASSERT_EQ(secured.Open(folder.Write("no-alarms-s.kta", test::BuildKtaSecuredFile(plan).bytes).c_str()), kFaOk);
  ASSERT_EQ(secured.GetAlarmCount(&count), kFaOk);
  EXPECT_EQ(count, 0);
  uint8_t status[10];
  int32_t read = 0;
  ASSERT_EQ(secured.ReadChannelStatusKinds(3, 0, 10, status, &read), kFaOk);
  EXPECT_EQ(status[9], 8);  // the start state stays
}

// --- the secured side -------------------------------------------------------------------------

class KtaAdapterSignin : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    files_ = std::make_unique<Files>(GetParam(), 1, 0x44556677);
    ASSERT_EQ(adapter_.Open(files_->securedPath.c_str()), kFaOk);
    signin_ = &adapter_;
  }
  std::unique_ptr<Files> files_;
  CKTAFileAccessAdapter adapter_;
  ISignin* signin_ = nullptr;
};

TEST_P(KtaAdapterSignin, UsersLoginSettingsLogAndSignatures) {
  int32_t count = 0;
  ASSERT_EQ(signin_->GetUserCount(&count), kFaOk);
  EXPECT_EQ(count, 2);
  _SFAUserInfo user;
  ASSERT_EQ(signin_->GetUser(1, &user), kFaOk);
  EXPECT_EQ(user.userKind, 1);
  EXPECT_EQ(user.userLevel, 2);
  EXPECT_EQ(user.enabled, 1);
  EXPECT_EQ(user.entryByte, 0);
  EXPECT_EQ(user.topLevel, 4);
  EXPECT_EQ(Text(user.userName), u"operator");
  EXPECT_EQ(Text(user.secondText), u"OPR");
  EXPECT_EQ(Text(user.thirdText), u"secret-op");
  EXPECT_EQ(signin_->GetUser(2, &user), kFaIndexOutOfRange);

  int32_t value = 0;
  ASSERT_EQ(signin_->IsUserCheckOn(&value), kFaOk);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(signin_->IsLoginServerOn(&value), kFaOk);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(signin_->GetLoginSetting(&value), kFaOk);
  EXPECT_EQ(value, 5);
  ASSERT_EQ(signin_->GetLoginOption(&value), kFaOk);
  EXPECT_EQ(value, 9);
  char16_t t1[40], t2[8];
  ASSERT_EQ(signin_->GetLoginServerTexts(40, t1, 8, t2), kFaOk);
  EXPECT_EQ(Text(t1), u"auth.example");
  EXPECT_EQ(Text(t2), u"backup.");
  char16_t login[15];
  std::fill(std::begin(login), std::end(login), u'x');
  EXPECT_EQ(signin_->GetLoginText(14, login), kFaNotSupported);  // one character too short
  EXPECT_EQ(login[0], u'x');
  ASSERT_EQ(signin_->GetLoginText(15, login), kFaOk);
  EXPECT_EQ(Text(login), u"Please sign in");
  ASSERT_EQ(signin_->GetPasswordServerCount(&count), kFaOk);
  EXPECT_EQ(count, 2);
  _SFAPasswordServer server;
  ASSERT_EQ(signin_->GetPasswordServer(0, &server), kFaOk);
  EXPECT_EQ(server.value, 1);
  EXPECT_EQ(Text(server.server), u"pw1.example");
  EXPECT_EQ(signin_->IsCrossRealmOn(&value), kFaNotSupported);
  EXPECT_EQ(signin_->GetCrossRealmCount(&value), kFaNotSupported);

  ASSERT_EQ(adapter_.GetOperationLogCount(&count), kFaOk);
  EXPECT_EQ(count, 2);
  _SFAOperationLog log;
  ASSERT_EQ(adapter_.GetOperationLog(0, &log), kFaOk);
  EXPECT_EQ(log.recordKind, 1);
  EXPECT_TRUE(test::EqualTimes(log.time, (SFATime{1700000100, 0, 1000})));
  EXPECT_EQ(log.entryInt, 17);
  EXPECT_EQ(log.operationKind, 100);
  EXPECT_EQ(log.operationCode, 1);
  EXPECT_EQ(log.detailCount, 2);
  EXPECT_EQ(Text(log.user), u"admin");
  EXPECT_EQ(LoadLE32(log.detail), 0xA1B2C3D4u);  // the raw detail bytes, integers in host order
  char16_t detail[kFaOperationLogDetailChars];
  ASSERT_EQ(adapter_.GetOperationLogDetail(0, 1, detail), kFaOk);
  EXPECT_EQ(Text(detail), u"second");
  EXPECT_EQ(adapter_.GetOperationLogDetail(0, 2, detail), kFaIndexOutOfRange);
  EXPECT_EQ(detail[0], 0);
  EXPECT_EQ(adapter_.GetOperationLogDetail(2, 0, detail), kFaIndexOutOfRange);
  ASSERT_EQ(adapter_.GetOperationLog(1, &log), kFaOk);
  EXPECT_EQ(log.operationCode, 0x3002B);
  EXPECT_EQ(log.operationKind, 3);
  EXPECT_EQ(log.DetailText(_SFAOperationLog::kDetailTextAtStart), u"Zabc");

  ASSERT_EQ(signin_->GetSignatureCount(&count), kFaOk);
  EXPECT_EQ(count, 3);
  _SFASignatureInfo s;
  ASSERT_EQ(signin_->GetSignature(1, &s), kFaOk);
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.levelNamed, 0);
  EXPECT_EQ(Text(s.firstText), u"QA lead");
  EXPECT_EQ(Text(s.secondText), u"Checked");
  EXPECT_TRUE(test::EqualTimes(s.time, (SFATime{1700000300, 0, 1000})));
  ASSERT_EQ(signin_->GetSignature(0, &s), kFaOk);
  EXPECT_EQ(s.result, -1);
  EXPECT_EQ(signin_->GetSignature(3, &s), kFaIndexOutOfRange);

  _SFASignTargetInfo target;
  ASSERT_EQ(signin_->GetSignTargetInfo(&target), kFaOk);
  EXPECT_EQ(target.recordingValue, 123456);
  EXPECT_EQ(target.signatureFlag, 1);
  EXPECT_EQ(Text(target.serialNumber), u"SERIAL-0042");
  EXPECT_EQ(target.lastScan, 109);
  EXPECT_EQ(target.stopMode, 7);
}

TEST_P(KtaAdapterSignin, SignsAndRecordsAUserAction) {
  ASSERT_EQ(signin_->PrepareSignatureWrite(), kFaOk);
  _SFASignatureInfo s;
  ClearRecord(s);
  s.result = 1;
  s.time = {1700009999, 0, 1000};
  std::u16string name = u"A signer whose name runs far beyond the field";
  std::memcpy(s.firstText, name.c_str(), 23 * sizeof(char16_t));
  std::memcpy(s.secondText, u"Released", 9 * sizeof(char16_t));
  ASSERT_EQ(signin_->AddSignature(2, &s), kFaOk);
  EXPECT_EQ(signin_->AddSignature(1, &s), MapKtFileError(18));  // level 2 is signed
  ASSERT_EQ(signin_->RecordUserAction(0), kFaOk);
  EXPECT_EQ(signin_->RecordUserAction(5), MapKtFileError(14));
  ASSERT_EQ(signin_->SaveSignatures(), kFaOk);

  CKTAFileAccessAdapter again;
  ASSERT_EQ(again.Open(files_->securedPath.c_str()), kFaOk);
  _SFASignatureInfo read;
  ASSERT_EQ(again.GetSignature(2, &read), kFaOk);
  EXPECT_EQ(read.result, 1);
  EXPECT_EQ(Text(read.firstText), name.substr(0, 23));
  EXPECT_EQ(Text(read.secondText), u"Released");
  EXPECT_TRUE(test::EqualTimes(read.time, (SFATime{1700009999, 0, 1000})));
  int32_t count = 0;
  ASSERT_EQ(again.GetOperationLogCount(&count), kFaOk);
  ASSERT_EQ(count, 3);
  _SFAOperationLog log;
  ASSERT_EQ(again.GetOperationLog(2, &log), kFaOk);
  EXPECT_EQ(log.operationCode, 0x20004);
  EXPECT_EQ(Text(log.user), u"admin");
  _SFAUserInfo user;
  ASSERT_EQ(again.GetUser(0, &user), kFaOk);
  EXPECT_EQ(user.entryByte, 0);  // unlocked
  // The log entry carries the name only: no byte of the password data is in the file's log.
  const std::vector<uint8_t> bytes = test::UnscrambleKtaBlocks(
      files_->folder.Read("secured.kta"), Load32(&files_->folder.Read("secured.kta")[24], GetParam()));
  const std::string file(bytes.begin(), bytes.end());
  EXPECT_EQ(file.find("secret-admin"), file.rfind("secret-admin"));  // once: the user table
  _SFADeviceInfo d;
  ASSERT_EQ(again.GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.damageState, 0);
}

// Recording a user's action bars the user from signing in, as in the other secured files: the
// entry's sign-in permission, handed out as `enabled`, is cleared together with its lock flag,
// whether the lock flag was set (admin) or not (operator), and the file keeps both. The rest of
// the entry and the other user stay as they were.
TEST_P(KtaAdapterSignin, RecordingAUserActionBarsTheUser) {
  for (int32_t index : {0, 1}) {
    SCOPED_TRACE(index);
    Files files(GetParam(), 1, 0x01020304);
    CKTAFileAccessAdapter adapter;
    ASSERT_EQ(adapter.Open(files.securedPath.c_str()), kFaOk);
    _SFAUserInfo before[2];
    for (int32_t i : {0, 1}) ASSERT_EQ(adapter.GetUser(i, &before[i]), kFaOk);
    ASSERT_EQ(before[index].enabled, 1);
    ASSERT_EQ(adapter.PrepareSignatureWrite(), kFaOk);
    ASSERT_EQ(adapter.RecordUserAction(index), kFaOk);
    _SFAUserInfo now;
    ASSERT_EQ(adapter.GetUser(index, &now), kFaOk);
    EXPECT_EQ(now.enabled, 0);  // in this session already
    ASSERT_EQ(adapter.SaveSignatures(), kFaOk);

    CKTAFileAccessAdapter again;
    ASSERT_EQ(again.Open(files.securedPath.c_str()), kFaOk);
    ASSERT_EQ(again.GetUser(index, &now), kFaOk);
    EXPECT_EQ(now.enabled, 0);
    EXPECT_EQ(now.entryByte, 0);
    _SFAUserInfo expected = before[index];
    expected.enabled = 0;
    expected.entryByte = 0;
    EXPECT_EQ(std::memcmp(&now, &expected, sizeof now), 0);
    ASSERT_EQ(again.GetUser(1 - index, &now), kFaOk);
    EXPECT_EQ(std::memcmp(&now, &before[1 - index], sizeof now), 0);
  }
}

TEST_P(KtaAdapterSignin, PasswordDataIsNeitherPrintedNorInOtherRecords) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int32_t count = 0;
  _SFAUserInfo user;
  _SFAOperationLog log;
  _SFASignTargetInfo target;
  adapter_.GetUserCount(&count);
  for (int32_t i = 0; i < count; ++i) adapter_.GetUser(i, &user);
  adapter_.PrepareSignatureWrite();
  adapter_.RecordUserAction(1);
  adapter_.SaveSignatures();
  adapter_.GetOperationLogCount(&count);
  bool inLog = false;
  for (int32_t i = 0; i < count; ++i) {
    ASSERT_EQ(adapter_.GetOperationLog(i, &log), kFaOk);
    const std::u16string user16(log.user);
    inLog = inLog || user16.find(u"secret") != std::u16string::npos;
    const std::string raw(reinterpret_cast<const char*>(log.detail), sizeof log.detail);
    inLog = inLog || raw.find("secret") != std::string::npos;
  }
  adapter_.GetSignTargetInfo(&target);
  const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.find("secret"), std::string::npos);
  EXPECT_FALSE(inLog);
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, KtaAdapterSignin, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

TEST(KtaAdapterStatus, ReservedValuesGiveTheStatusCodes) {
  test::KtaImagePlan image = test::SampleKtaImage(false, true, 2);
  const uint32_t reserved[] = {0x7FFF7FFF, 0x80018001, 0x80028002, 0x80038003, 0x80048004,
                               0x80058005, 0x7FFA7FFA, 0x80068006, 0x7FFF0000, 12};
  const uint16_t reserved16[] = {0x7FFF, 0x0010, 0x8002, 0x8001, 0x8003, 0x8004, 0x8005, 0x7FFA, 0x8006, 5};
  for (size_t s = 0; s < 10; ++s) {
    image.samples[s].values[0] = image.samples[s].values[1] = reserved16[s];
    image.samples[s].values[2] = image.samples[s].values[3] = reserved[s];
  }
  test::KtaTempFolder folder;
  CKTAFileAccessAdapter adapter;
  ASSERT_EQ(adapter.Open(folder.Write("r.kta", test::BuildKtaImage(image).bytes).c_str()), kFaOk);
  uint16_t codes[20];
  int32_t read = 0;
  ASSERT_EQ(adapter.ReadStatusCodes(1, 0, 10, codes, &read), kFaOk);
  EXPECT_EQ(read, 10);
  const uint16_t expected[] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0};
  for (int s = 0; s < 10; ++s) {
    EXPECT_EQ(codes[2 * s], expected[s]) << s;  // a 32-bit channel never gives 7 or 8
    EXPECT_EQ(codes[2 * s + 1], expected[s]) << s;
  }
  ASSERT_EQ(adapter.ReadStatusCodesEx(1, 0, 10, codes, &read), kFaOk);
  EXPECT_EQ(codes[0], 1);
  ASSERT_EQ(adapter.ReadStatusCodes(0, 0, 10, codes, &read), kFaOk);
  const uint16_t expected16[] = {1, 0, 3, 2, 4, 5, 6, 7, 8, 0};
  for (int s = 0; s < 10; ++s) EXPECT_EQ(codes[2 * s + 1], expected16[s]) << s;
}

}  // namespace
}  // namespace ost
