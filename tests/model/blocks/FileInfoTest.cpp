/*
 * Checks three holders of a data file's descriptive records: the basic facts from header, device
 * and causes, the signatures, and the comments. A scripted reader supplies the records, and the
 * tests change its result codes between loads. The same object is often loaded again, so a value
 * left over from an earlier load would show. The holders differ in how they report a record that
 * is unsupported or unreadable.
 */
#include <gtest/gtest.h>

#include "model/blocks/FileInfo.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

// The values that stand for "not recorded" are not uniform: the first scan is -1 but the last scan
// 0, both conditions are 1, and the trigger time keeps a denominator of 1000 beside its -1
// seconds.
void ExpectNotRecorded(const CGBasicFileInfo& info) {
  EXPECT_EQ(info.GetFileFlags(), 0u);
  EXPECT_EQ(info.GetTriggerScan(), -1);
  EXPECT_EQ(info.GetTriggerTime().seconds, -1);
  EXPECT_EQ(info.GetTriggerTime().denominator, 1000);
  EXPECT_EQ(info.HasAlarms(), 0);
  EXPECT_EQ(info.GetDeviceFlag(), -1);
  EXPECT_EQ(CString(info.GetDeviceText()), CString());
  EXPECT_EQ(info.GetTimeCorrectionFlag(), 0);
  EXPECT_EQ(info.GetStartCondition(), 1);
  EXPECT_EQ(info.GetStopCondition(), 1);
  EXPECT_EQ(info.GetStartedByKind(), 0);
  EXPECT_EQ(info.GetRecordMode(), -1);
  EXPECT_EQ(info.GetExistFlag(), 0);
  EXPECT_EQ(info.GetUserCount(), 0);
  EXPECT_EQ(info.GetFirstScan(), -1);
  EXPECT_EQ(info.GetLastScan(), 0);
  EXPECT_DOUBLE_EQ(info.GetFirstScanSeconds(), -1.0);
  EXPECT_DOUBLE_EQ(info.GetLastScanSeconds(), -1.0);
}

// Nearly every field differs from its not-recorded value, so a field the load skips shows up.
// Start mode 3 and stop mode 8 both count as interruptions, and the last scan time has a zero
// denominator to exercise the conversion to seconds.
CScriptedSecuredFileAccess FullReader() {
  CScriptedSecuredFileAccess r;
  r.header.familyCode = 0x11040003;
  r.header.timeCorrected = 1;
  r.header.startMode = 3;
  r.header.stopMode = 8;
  r.header.firstScan = 10;
  r.header.lastScan = 99;
  r.header.firstScanTime = {1700000000, 250, 1000};
  r.header.lastScanTime = {1700000090, 1, 0};
  r.device.triggerScan = 42;
  r.device.triggerTime = {1700000005, 5, 1000};
  SetWideField(r.device.fileMessage, u"Plant 7");
  r.device.securityValue = -1;
  r.device.signatureFlag = 1;
  r.device.damageState = 1;
  r.alarms.Set({_SFAAlarmInfo{}});
  r.causeResult = kFaOk;
  r.cause.startCause = 8;
  SetWideField(r.cause.startUser, u"alice");
  r.cause.stopCause = 2;
  r.userCount = 4;
  return r;
}

TEST(BasicFileInfo, NotRecordedUntilLoadedAndAfterAFailedHeader) {
  CGBasicFileInfo info;
  ExpectNotRecorded(info);
  CScriptedFileAccess reader;
  reader.headerResult = kFaReadFailure;
  EXPECT_EQ(info.Load(reader), 0);
  ExpectNotRecorded(info);
  EXPECT_EQ(info.GetStartedByText(0), CString(u"[None]"));
}

TEST(BasicFileInfo, LoadsTheHeaderTheDeviceAndTheCauses) {
  CScriptedSecuredFileAccess reader = FullReader();
  CGBasicFileInfo info;
  ASSERT_EQ(info.Load(reader), 1);
  EXPECT_EQ(info.GetFileFlags(), 0x11040003u);
  EXPECT_EQ(info.GetTimeCorrectionFlag(), 1);
  EXPECT_EQ(info.GetFirstScan(), 10);
  EXPECT_EQ(info.GetLastScan(), 99);
  // Whole seconds plus numerator over denominator: 1700000000 + 250 / 1000.
  EXPECT_DOUBLE_EQ(info.GetFirstScanSeconds(), 1700000000.25);
  EXPECT_DOUBLE_EQ(info.GetLastScanSeconds(), 0.0);  // a denominator of 0
  EXPECT_EQ(info.GetTriggerScan(), 42);
  EXPECT_EQ(info.GetTriggerTime().numerator, 5);
  EXPECT_EQ(CString(info.GetDeviceText()), CString(u"Plant 7"));
  EXPECT_EQ(info.GetExistFlag(), -1);
  EXPECT_EQ(info.GetRecordMode(), 1);
  EXPECT_EQ(info.GetDeviceFlag(), 1);
  EXPECT_EQ(info.HasAlarms(), 1);
  EXPECT_EQ(info.GetStartedByKind(), 1);
  EXPECT_EQ(info.GetUserCount(), 4);
  EXPECT_EQ(info.GetStartedByText(0), CString(u"alice"));      // cause 8: the user, no brackets
  EXPECT_EQ(info.GetStoppedByText(1), CString(u"[Unknown]"));  // stop condition 8 is outside 1-7
  EXPECT_EQ(info.GetStartConditionText(0), CString(u"Restart after Black Out"));
  EXPECT_EQ(info.GetStopConditionText(1), CString(u"FPGA"));
  EXPECT_TRUE(info.StartedByInterruption());
  EXPECT_TRUE(info.StoppedByInterruption());

  // A device read that fails keeps the header's fields; a reader without causes keeps the
  // user count at 0 whatever its user table holds.
  reader.deviceResult = kFaReadFailure;
  // This object held trigger scan 42 from the load before, so the -1 shows that a load resets the
  // device fields before it reads them.
  EXPECT_EQ(info.Load(reader), 0);
  EXPECT_EQ(info.GetFirstScan(), 10);
  EXPECT_EQ(info.GetTriggerScan(), -1);
  reader.deviceResult = kFaOk;
  // Unsupported causes are no failure: the load still answers 1, but the started-by kind falls
  // back to 0 and the text to [None].
  reader.causeResult = kFaNotSupported;
  EXPECT_EQ(info.Load(reader), 1);
  EXPECT_EQ(info.GetStartedByKind(), 0);
  EXPECT_EQ(info.GetUserCount(), 0);
  EXPECT_EQ(info.GetStartedByText(0), CString(u"[None]"));
}

// The codes run past both ends of the known ones. Code 3 counts for start and stop alike, while 7
// counts only as a start and 8 only as a stop.
TEST(BasicFileInfo, InterruptionsAreBlackOutsTheRunningStateAndTheFpga) {
  CScriptedFileAccess reader;
  CGBasicFileInfo info;
  for (int code = 0; code <= 10; ++code) {
    reader.header.startMode = code;
    reader.header.stopMode = code;
    info.Load(reader);
    EXPECT_EQ(info.StartedByInterruption(), code == 3 || code == 7) << code;
    EXPECT_EQ(info.StoppedByInterruption(), code == 3 || code == 8) << code;
  }
}

TEST(SignInfo, KeepsAtMostThreeSignatures) {
  CScriptedFileAccess reader;
  std::vector<_SFASignatureInfo> five(5);
  // Each result is its own index, so reading 2 from place 2 shows that the first three are kept in
  // file order.
  for (int i = 0; i < 5; ++i) five[i].result = i;
  reader.signatures.Set(five);
  CGSignInfo info;
  EXPECT_EQ(info.Load(reader), 1);
  EXPECT_EQ(info.GetSignatureCount(), 3);
  // The 77 is a sentinel: an index out of range answers 0 and must leave the caller's record
  // untouched.
  _SFASignatureInfo s{};
  s.result = 77;
  EXPECT_EQ(info.GetSignature(3, s), 0);
  EXPECT_EQ(info.GetSignature(-1, s), 0);
  EXPECT_EQ(s.result, 77);
  EXPECT_EQ(info.GetSignature(2, s), 1);
  EXPECT_EQ(s.result, 2);

  struct Case {
    int32_t countResult;
    int load;
  };
  // Both answers leave no signatures, although the object held three before; only a real read
  // failure makes the load itself fail.
  for (const Case c : {Case{kFaNotSupported, 1}, Case{kFaReadFailure, 0}}) {
    reader.signatures.countResult = c.countResult;
    EXPECT_EQ(info.Load(reader), c.load);
    EXPECT_EQ(info.GetSignatureCount(), 0);
  }
}

TEST(FileComment, KeepsAtMostEightCommentsWithinTheirFields) {
  CScriptedFileAccess reader;
  std::vector<_SFAFileComment> twelve(12);
  for (int i = 0; i < 12; ++i) {
    CString t;
    t.Format(u"Title %d", i);
    SetWideField(twelve[i].title, t.str());
    SetWideField(twelve[i].text, u"text");
  }
  // With the title field full to its last character, the getter has to end the string itself;
  // otherwise reading it would run on into whatever follows.
  for (char16_t& c : twelve[1].title) c = u'T';  // no terminating zero
  reader.comments.Set(twelve);
  CGFileComment comments;
  EXPECT_EQ(comments.Load(reader), 1);
  EXPECT_EQ(comments.IsLoaded(), 1);
  EXPECT_EQ(comments.GetCommentCount(), 8);
  EXPECT_EQ(CString(comments.GetCommentTitle(7)), CString(u"Title 7"));
  EXPECT_EQ(CString(comments.GetCommentTitle(1)), CString(std::u16string(24, u'T')));
  EXPECT_EQ(CString(comments.GetCommentText(0)), CString(u"text"));
  EXPECT_EQ(comments.GetCommentTitle(8), nullptr);
  EXPECT_EQ(comments.GetCommentText(-1), nullptr);

  // The load answers 1 in both cases below, unlike the signatures, so its result cannot tell them
  // apart. IsLoaded can: it is 0 when comments are unsupported and 1 when the count could not be
  // read.
  reader.comments.countResult = kFaNotSupported;
  EXPECT_EQ(comments.Load(reader), 1);
  EXPECT_EQ(comments.IsLoaded(), 0);
  EXPECT_EQ(comments.GetCommentCount(), 0);
  reader.comments.countResult = kFaReadFailure;
  EXPECT_EQ(comments.Load(reader), 1);
  EXPECT_EQ(comments.IsLoaded(), 1);
  EXPECT_EQ(comments.GetCommentCount(), 0);
}

}  // namespace
}  // namespace ost
