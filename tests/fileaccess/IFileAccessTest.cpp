/*
 * Checks the reader interface through a small stub reader and the free functions that turn a plain
 * message into its Ex form. The stub's GetMessageEx goes through GetMessageExFromMessage, which
 * gets the record from the stub's own GetMessage, so setting the stub's message decides what both
 * forms return. A sample builder and a field-by-field comparison are shared by the conversion test
 * and the interface test. The compile-time checks hold the interface to being abstract and free of
 * data members.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "fileaccess/FileAccessBase.h"
#include "fileaccess/IFileAccess.h"

namespace ost {
namespace {

static_assert(std::is_abstract_v<IFileAccess>);
static_assert(std::has_virtual_destructor_v<IFileAccess>);
// A class with virtual functions is never empty, so the size comparison is what decides here: one
// pointer's worth, which leaves no room for a field.
static_assert(std::is_empty_v<IFileAccess> || sizeof(IFileAccess) == sizeof(void*), "no data members");

// A reader of a file that has one message and nothing else; every other operation answers as a
// reader whose format lacks the information.
class OneMessageReader : public IFileAccess {
 public:
  // The flag is not owned and must outlive the reader, since the destructor writes to it; null
  // means that nobody is watching.
  explicit OneMessageReader(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~OneMessageReader() override {
    if (m_destroyed) *m_destroyed = true;
  }

  _SFAMessageInfo message{};
  int32_t messageResult = kFaOk;

  int32_t Open(const char16_t*) override { return kFaOk; }
  void Close() override {}
  int32_t GetDeviceInfo(_SFADeviceInfo*) override { return kFaNotSupported; }
  int32_t GetFileHeader(_SFAFileHeader*) override { return kFaNotSupported; }
  int32_t GetChannelCounts(_SFAChannelCounts*) override { return kFaNotSupported; }
  int32_t GetStartStopCause(_SFAStartStopCause*) override { return kFaNotSupported; }
  int32_t GetBatchInfo(_SFABatchInfo*) override { return kFaNotSupported; }
  int32_t GetBatchCommentCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetBatchComment(int32_t, _SFABatchComment*) override { return kFaNotSupported; }
  int32_t GetTextFieldCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetTextField(int32_t, _SFATextField*) override { return kFaNotSupported; }
  int32_t ReadChannelValues(int32_t, int32_t, int32_t, uint8_t*, int32_t*) override { return kFaNotSupported; }
  int32_t GetMessageCount(int32_t* count) override {
    if (count == nullptr) return kFaBadArgument;
    *count = 1;
    return kFaOk;
  }
  int32_t GetMessage(int32_t index, _SFAMessageInfo* out) override {
    if (out == nullptr) return kFaBadArgument;
    // Clearing comes before the index check so that a failing call leaves zeros, not the previous
    // message; the interface test relies on this for index 1.
    ClearRecord(*out);
    if (index != 0) return kFaIndexOutOfRange;
    if (messageResult == kFaOk) *out = message;
    return messageResult;
  }
  // Passes itself as the reader, so the Ex form follows whatever message and messageResult hold at
  // the time of the call.
  int32_t GetMessageEx(int32_t index, _SFAMessageInfoEx* out) override {
    return GetMessageExFromMessage(*this, index, out);
  }
  int32_t GetGroupCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetGroupInfo(int32_t, _SFAGroupInfo*) override { return kFaNotSupported; }
  int32_t GetChannelsPerGroup(int32_t*) override { return kFaNotSupported; }
  int32_t GetGroupChannel(int32_t, int32_t, _SFAGroupChannelInfo*) override { return kFaNotSupported; }
  int32_t GetChannelInfo(int32_t, _SFAChannelInfo*) override { return kFaNotSupported; }
  int32_t GetAlarmCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetAlarm(int32_t, _SFAAlarmInfo*) override { return kFaNotSupported; }
  int32_t ReadChannelStatusKinds(int32_t, int32_t, int32_t, uint8_t*, int32_t*) override { return kFaNotSupported; }
  int32_t GetKtaFileValue(int32_t, int32_t) override { return 1; }
  int32_t Reserved25() override { return 1; }
  int32_t GetOperationLogCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetOperationLog(int32_t, _SFAOperationLog*) override { return kFaNotSupported; }
  int32_t GetOperationLogDetail(int32_t, int32_t, char16_t*) override { return kFaNotSupported; }
  int32_t GetSignatureCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetSignature(int32_t, _SFASignatureInfo*) override { return kFaNotSupported; }
  int32_t GetPlListACount(int32_t*) override { return kFaNotSupported; }
  int32_t GetPlListA(int32_t, _SFAPlListAItem*) override { return kFaNotSupported; }
  int32_t GetPlListBCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetPlListB(int32_t, _SFAPlListBItem*) override { return kFaNotSupported; }
  int32_t GetPlListCCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetPlListC(int32_t, _SFAPlListCItem*) override { return kFaNotSupported; }
  int32_t GetStartStopTimes(_SFAStartStopTimes*) override { return kFaNotSupported; }
  int32_t GetImageCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetImage(int32_t, _SFAImageInfo*) override { return kFaNotSupported; }
  int32_t ReadImageData(int32_t, int32_t, uint8_t*) override { return kFaNotSupported; }
  int32_t ReadImageDataEx(int32_t, int32_t, uint8_t*) override { return kFaNotSupported; }
  int32_t ReadStatusCodes(int32_t, int32_t, int32_t, uint16_t*, int32_t*) override { return kFaNotSupported; }
  int32_t ReadStatusCodesEx(int32_t, int32_t, int32_t, uint16_t*, int32_t*) override { return kFaNotSupported; }
  int32_t ReadScanTimes(int32_t, int32_t, SFATime*, int32_t*) override { return kFaNotSupported; }
  int32_t GetFileCommentCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetFileComment(int32_t, _SFAFileComment*) override { return kFaNotSupported; }
  int32_t GetTimeZone(_SFATimeZone*) override { return kFaNotSupported; }
  int32_t GetCtrlAlarmSumCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetCtrlAlarmSum(int32_t, _SFACtrlAlarmSum*) override { return kFaNotSupported; }
  int32_t GetCtrlActSumCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetCtrlActSum(int32_t, _SFACtrlActSum*) override { return kFaNotSupported; }
  int32_t GetCtrlInfoCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetCtrlInfo(int32_t, _SFACtrlInfo*) override { return kFaNotSupported; }
  int32_t GetProgramPatternCount(int32_t*) override { return kFaNotSupported; }
  int32_t GetProgramPattern(int32_t, _SFAProgPattern*) override { return kFaNotSupported; }
  int32_t GetSourceKind() override { return kFaSourceRecorder; }
  int32_t GetTriggerMode() override { return 1; }
  int32_t GetReaderFamily() override { return kFaFamilyNkt; }
  int32_t GetBackfillCount(int32_t*) override { return kFaOk; }
  int32_t GetBackfillInfo(int32_t, _SFABackfillInfo*) override { return kFaNoBackfill; }

 private:
  bool* m_destroyed;
};

// Works together with the override keywords: a pure operation without an implementation keeps the
// class abstract and fails here, while a function the interface lacks fails at its own override.
static_assert(!std::is_abstract_v<OneMessageReader>, "the interface has exactly these operations");

// Builds a message whose fields hold mostly distinct values, so a copy into the wrong field shows
// up. Clearing first makes the text tails zero and therefore comparable.
_SFAMessageInfo SampleMessage(int64_t groupMask) {
  _SFAMessageInfo m;
  ClearRecord(m);
  m.messageNumber = 12;
  m.entryIndex = 3;
  m.scanTime = {1700000000, 250, 1000};
  m.cause = 8;
  m.scanNumber = 4711;
  m.writtenTime = {1700000001, 125, 1000};
  std::memcpy(m.text, u"Batch start", sizeof u"Batch start");
  std::memcpy(m.user, u"operator", sizeof u"operator");
  m.groupMask = groupMask;
  m.entryValue = 9;
  m.storedGroupNumber = -1;
  m.messageValue = 0xBEEF;
  return m;
}

// Leaves out groupNumber, which the plain form does not have; callers check it themselves. The
// text arrays are compared over their full size, so bytes after the terminator must match too.
void ExpectSameMessage(const _SFAMessageInfo& m, const _SFAMessageInfoEx& ex) {
  EXPECT_EQ(ex.messageNumber, m.messageNumber);
  EXPECT_EQ(ex.entryIndex, m.entryIndex);
  EXPECT_EQ(std::memcmp(&ex.scanTime, &m.scanTime, sizeof m.scanTime), 0);
  EXPECT_EQ(ex.cause, m.cause);
  EXPECT_EQ(ex.scanNumber, m.scanNumber);
  EXPECT_EQ(std::memcmp(&ex.writtenTime, &m.writtenTime, sizeof m.writtenTime), 0);
  EXPECT_EQ(std::memcmp(ex.text, m.text, sizeof m.text), 0);
  EXPECT_EQ(std::memcmp(ex.user, m.user, sizeof m.user), 0);
  EXPECT_EQ(ex.entryValue, m.entryValue);
  EXPECT_EQ(ex.storedGroupNumber, m.storedGroupNumber);
  EXPECT_EQ(ex.messageValue, m.messageValue);
}

TEST(IFileAccess, LowestGroupBit) {
  const struct {
    uint64_t mask;
    // 0x30 has bits 4 and 5 set and gives 4. A mask with every bit set gives -1 like an empty one,
    // though clearing just bit 0 gives 1: all ones is a special value, not a set of groups.
    int32_t group;
  } cases[] = {
      {0, -1}, {~uint64_t{0}, -1}, {8, 3}, {1, 0}, {0x30, 4}, {uint64_t{1} << 63, 63}, {~uint64_t{1}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LowestGroupBit(c.mask), c.group) << "mask " << c.mask;
}

TEST(IFileAccess, StatusCodeTexts) {
  EXPECT_EQ(std::u16string(StatusCodeText(7)), u"BLACK OUT");
  EXPECT_EQ(std::u16string(StatusCodeText(10)), u"BURNOUT");
  // A code without a text gives an empty string; the pointer must not be null, as std::u16string
  // cannot be built from one.
  EXPECT_EQ(std::u16string(StatusCodeText(11)), u"");
}

TEST(IFileAccess, FillMessageExReplacesTheMaskByOneGroup) {
  const struct {
    int64_t mask;
    // 0x300 has bits 8 and 9 set and gives group 8; 0 and kFaAllGroups name no single group and
    // give -1.
    int32_t group;
  } cases[] = {{kFaAllGroups, -1}, {8, 3}, {0, -1}, {0x300, 8}};
  for (const auto& c : cases) {
    const _SFAMessageInfo m = SampleMessage(c.mask);
    _SFAMessageInfoEx ex;
    std::memset(static_cast<void*>(&ex), 0x5A, sizeof ex);
    FillMessageEx(m, &ex);
    EXPECT_EQ(ex.groupNumber, c.group) << "mask " << c.mask;
    ExpectSameMessage(m, ex);
  }
  FillMessageEx(SampleMessage(8), nullptr);  // no target: nothing happens
}

TEST(IFileAccess, GetMessageExThroughTheInterface) {
  // Declared before the reader so that it is still alive if a failed ASSERT leaves the test early
  // and the reader is destroyed on return.
  bool destroyed = false;
  std::unique_ptr<IFileAccess> reader;
  {
    auto concrete = std::make_unique<OneMessageReader>(&destroyed);
    concrete->message = SampleMessage(8);
    reader = std::move(concrete);
  }
  _SFAMessageInfoEx ex;
  ASSERT_EQ(reader->GetMessageEx(0, &ex), kFaOk);
  EXPECT_EQ(ex.groupNumber, 3);
  ExpectSameMessage(SampleMessage(8), ex);

  // A failing GetMessage passes its result on and leaves the record cleared, the group -1.
  EXPECT_EQ(reader->GetMessageEx(1, &ex), kFaIndexOutOfRange);
  EXPECT_EQ(ex.messageNumber, 0);
  EXPECT_EQ(ex.text[0], u'\0');
  EXPECT_EQ(ex.groupNumber, -1);

  EXPECT_EQ(reader->GetMessageEx(0, nullptr), kFaBadArgument);

  // A reader without messages answers 'not supported' and leaves the record as it was.
  struct NoMessages final : CFileAccessBase {
    // These three overrides are enough to create the object, so CFileAccessBase supplies the other
    // operations, GetMessageEx among them.
    int32_t Open(const char16_t*) override { return kFaOk; }
    void Close() override {}
    int32_t GetReaderFamily() override { return kFaFamilyNkt; }
  } none;
  std::memset(static_cast<void*>(&ex), 0x5A, sizeof ex);
  EXPECT_EQ(none.GetMessageEx(0, &ex), kFaNotSupported);
  // Four untouched 0x5A bytes read back as this int. Unlike the index failure above, this answer
  // comes without the record being cleared.
  EXPECT_EQ(ex.groupNumber, 0x5A5A5A5A);

  // Runs OneMessageReader's destructor through the interface pointer, which needs the virtual
  // destructor asserted at the top; the flag shows that it ran.
  reader.reset();
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace ost
