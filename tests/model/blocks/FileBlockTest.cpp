// The file block of one data file: its data blocks, how each list's answers are taken, the
// trigger and backfill marks, the stored mark record, and where list records are placed.
#include <gtest/gtest.h>

#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/blocks/MarkRecord.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost {
namespace {

void Script(CScriptedFileAccess& reader, int32_t dataCount = 100) {
  test::SScriptedFileShape shape;
  shape.dataCount = dataCount;
  test::ScriptDataFile(reader, shape);
}

TEST(FileBlock, DataBlocksOf8192) {
  const struct {
    int32_t count;
    int blocks;
    int32_t lastStart, lastStored;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 1}, {8192, 1, 0, 8192}, {8193, 2, 8192, 1}, {3 * 8192 + 5, 4, 3 * 8192, 5}};
  for (const auto& c : cases) {
    CScriptedFileAccess reader;
    Script(reader, c.count);
    CGFileBlock block;
    ASSERT_EQ(block.Load(reader), 1) << c.count;
    ASSERT_EQ(block.GetDataBlockCount(), c.blocks) << c.count;
    int index = 0;
    int32_t start = 0, count = 0, stored = 0;
    if (c.blocks > 0) {
      ASSERT_TRUE(block.GetDataBlock(c.blocks - 1, start, stored));
      EXPECT_EQ(start, c.lastStart);
      EXPECT_EQ(stored, c.lastStored);
      EXPECT_EQ(block.FindDataBlock(c.count - 1, index, start, count, stored), 1);
      EXPECT_EQ(index, c.blocks - 1);
    }
    // The data count itself lies outside every data block.
    EXPECT_EQ(block.FindDataBlock(c.count, index, start, count, stored), 0) << c.count;
    EXPECT_EQ(index, -1);
    EXPECT_EQ(block.FindDataBlock(-1, index, start, count, stored), 0);
  }
}

// Data counts a document cannot hold are refused before anything is sized by them.
TEST(FileBlock, RefusesDataCountsOutsideTheDocumentLimit) {
  for (const int32_t count : {-1, 32000001, INT32_MAX}) {
    CScriptedFileAccess reader;
    Script(reader);
    reader.device.dataCount = count;
    CGFileBlock block;
    EXPECT_EQ(block.Load(reader), 0) << count;
    EXPECT_EQ(block.GetDataBlockCount(), 0);
  }
  CScriptedFileAccess reader;
  Script(reader);
  reader.device.dataCount = 32000000;
  CGFileBlock block;
  EXPECT_EQ(block.Load(reader), 1);
  EXPECT_EQ(block.GetDataBlockCount(), (32000000 + 8191) / 8192);
}

// Each list's count answer: read, "not supported" (1) or a failure (7).
TEST(FileBlock, EachListTakesOrRefusesItsCountAnswer) {
  enum EList { kAlarms, kMessages, kImages, kListA, kListB, kListC, kCtrlAlarms, kCtrlActs };
  const struct {
    EList list;
    int32_t answer;
    int result;
    int count;  // the list's count afterwards, when loaded
  } cases[] = {
      {kAlarms, kFaNotSupported, 0, 0},    {kAlarms, kFaReadFailure, 0, 0},    {kMessages, kFaNotSupported, 0, 0},
      {kImages, kFaNotSupported, 1, -1},   {kImages, kFaReadFailure, 0, 0},    {kListA, kFaNotSupported, 1, -1},
      {kListA, kFaReadFailure, 0, 0},      {kListB, kFaNotSupported, 1, 0},    {kListB, kFaReadFailure, 0, 0},
      {kListC, kFaNotSupported, 1, 0},     {kListC, kFaReadFailure, 0, 0},     {kCtrlAlarms, kFaNotSupported, 1, 0},
      {kCtrlAlarms, kFaReadFailure, 0, 0}, {kCtrlActs, kFaNotSupported, 1, 0}, {kCtrlActs, kFaReadFailure, 0, 0},
  };
  for (const auto& c : cases) {
    CScriptedFileAccess reader;
    Script(reader);
    reader.images.Set({});
    reader.events.Set({});
    reader.ctrlModes.Set({});
    reader.loopNames.Set({});
    reader.ctrlAlarms.Set({});
    reader.ctrlActs.Set({});
    int32_t* answer = nullptr;
    switch (c.list) {
      case kAlarms: answer = &reader.alarms.countResult; break;
      case kMessages: answer = &reader.messages.countResult; break;
      case kImages: answer = &reader.images.countResult; break;
      case kListA: answer = &reader.events.countResult; break;
      case kListB: answer = &reader.ctrlModes.countResult; break;
      case kListC: answer = &reader.loopNames.countResult; break;
      case kCtrlAlarms: answer = &reader.ctrlAlarms.countResult; break;
      case kCtrlActs: answer = &reader.ctrlActs.countResult; break;
    }
    *answer = c.answer;
    CGFileBlock block;
    EXPECT_EQ(block.Load(reader), c.result) << c.list << " " << c.answer;
    if (c.result == 1 && c.list == kImages) {
      EXPECT_EQ(block.GetImageMarkCount(), c.count);
      EXPECT_EQ(block.GetImageMarksWithPictures(), c.count);
    }
    if (c.result == 1 && c.list == kListA) {
      EXPECT_EQ(block.GetListACount(), c.count);
    }
  }

  // An entry that cannot be read fails the load and leaves its list empty.
  CScriptedFileAccess reader;
  Script(reader);
  reader.ctrlActs.Set(std::vector<_SFACtrlActSum>(3));
  reader.ctrlActs.failingIndex = 2;
  CGFileBlock block;
  EXPECT_EQ(block.Load(reader), 0);
  EXPECT_EQ(block.GetCtrlActCount(), 0);
}

// Images keep their pictures; a picture larger than its file is refused before it is sized.
TEST(FileBlock, ImagesAndTheirPictures) {
  CScriptedFileAccess reader;
  Script(reader);
  std::vector<_SFAImageInfo> images(3);
  images[0].secondPayloadSize = 5;
  images[0].firstDataPos = 7;
  images[1].secondPayloadSize = 0;
  images[2].secondPayloadSize = 2;
  reader.images.Set(images);
  CGFileBlock block;
  ASSERT_EQ(block.Load(reader), 1);
  EXPECT_EQ(block.GetImageMarkCount(), 3);
  EXPECT_EQ(block.GetImageMarksWithPictures(), 2);
  const SImageMarkEntry* first = block.GetImageMark(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->startDataNumber, 7);
  EXPECT_EQ(first->picture, (std::vector<uint8_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(block.GetImageMark(2)->picture, (std::vector<uint8_t>{2, 3}));
  EXPECT_EQ(block.GetImageMark(3), nullptr);

  images[1].secondPayloadSize = -1;  // a picture size of 4 GiB
  reader.images.Set(images);
  EXPECT_EQ(block.Load(reader), 0);
  EXPECT_EQ(block.GetImageMarkCount(), 0);
}

// The trigger mark for every mode but 0 (2 marks a boundary) and the backfill marks.
TEST(FileBlock, TriggerAndBackfillMarks) {
  for (const int32_t mode : {0, 1, 2}) {
    for (const bool backfill : {false, true}) {
      CScriptedFileAccess reader;
      Script(reader, 500);
      reader.triggerMode = mode;
      reader.header.linkFlag = backfill ? 1 : -1;
      reader.header.firstScan = 10;
      reader.header.lastScan = 509;
      reader.device.triggerScan = 42;
      CGFileBlock block;
      ASSERT_EQ(block.Load(reader), 1);
      const int expected = (mode != 0) + (backfill ? 2 : 0);
      ASSERT_EQ(block.GetMessageCount(), expected) << mode << backfill;
      int at = 0;
      if (mode != 0) {
        const SMarkRecord* trig = block.GetMessage(at++);
        EXPECT_EQ(trig->sourceIndex, 0);  // the file has no messages
        EXPECT_EQ(trig->trigger, 1);
        EXPECT_EQ(trig->boundary, mode == 2 ? 1 : 0);
        EXPECT_EQ(trig->dataNumber, 42);
        EXPECT_EQ(CString(trig->text), CString(u"TRIG"));
        EXPECT_EQ(trig->group, kMarkAllGroups);
      }
      if (backfill) {
        const SMarkRecord* start = block.GetMessage(at++);
        const SMarkRecord* end = block.GetMessage(at++);
        EXPECT_EQ(start->sourceIndex, kMarkSourceBackfillStart);
        EXPECT_EQ(end->sourceIndex, kMarkSourceBackfillEnd);
        EXPECT_EQ(start->dataNumber, 0);
        EXPECT_EQ(end->dataNumber, 499);
        EXPECT_EQ(CString(start->text), CString(u"Backfill Start"));
        EXPECT_EQ(CString(end->text), CString(u"Backfill End"));
        EXPECT_EQ(start->secondaryNumber, 0);
        EXPECT_EQ(start->group, 0);
      }
    }
  }
}

// A file message becomes a mark record field by field (the settings files store the record;
// their entry's bytes are judged with the edit marks).
TEST(MarkRecord, MessageFieldsBecomeTheMarkRecord) {
  _SFAMessageInfoEx message{};
  message.messageNumber = 17;
  message.entryIndex = 3;
  message.scanTime = {1700000123, 250, 1000};
  message.cause = 8;
  message.scanNumber = -5;
  message.writtenTime = {1700000456, 3, 4};
  SetWideField(message.text, u"Pump \u00e9 started");
  SetWideField(message.user, u"operator");
  message.groupNumber = 12;
  message.entryValue = -77;
  message.storedGroupNumber = 2;
  const SMarkRecord m = MarkFromMessage(message);
  EXPECT_EQ(m.sourceIndex, 3);
  EXPECT_EQ(m.secondaryNumber, 2);
  EXPECT_EQ(m.messageNumber, 17);
  EXPECT_EQ(m.seconds, 1700000123);
  EXPECT_EQ(m.milliseconds, 250);
  EXPECT_EQ(m.readerValue, -77);
  EXPECT_EQ(m.group, 12);
  EXPECT_EQ(m.dataNumber, -5);
  EXPECT_EQ(CString(m.user), CString(u"operator"));
  EXPECT_EQ(CString(m.text), CString(u"Pump \u00e9 started"));
  EXPECT_EQ(m.trigger, 0);
  EXPECT_EQ(m.showTime, 0);
  EXPECT_EQ(m.type, kMarkTypeCenter);
  EXPECT_EQ(m.origin, 0);
  EXPECT_EQ(m.secondSeconds, 1700000456);
  EXPECT_EQ(m.secondMilliseconds, 750);
  EXPECT_EQ(m.messageKind, 8);
  EXPECT_EQ(m.colour, 0x20066FFu);
  EXPECT_EQ(m.secondColour, 0x200B4FFu);
  EXPECT_EQ(m.boundary, 0);
}

// Where a list record with a data number and a time lies in a block at offset 100 of 50 data
// starting at second 1000.
TEST(PlaceRecord, KindsAndTheStrictVariant) {
  const struct {
    SFATime time;
    int64_t dataNumber;
    bool strict;
    int64_t position;
    int kind;
  } cases[] = {
      {{-1, 0, 1}, 5, false, 149, 0},    {{-1, 0, 1}, 5, true, -1, 0},      {{1000, -1, 1}, 5, false, 149, 0},
      {{1005, 0, 1}, 5, false, 105, 2},  {{1005, 0, 1}, 0, true, 100, 2},   {{999, 0, 1}, -1, false, 100, 1},
      {{1000, 0, 1}, -1, false, 100, 1}, {{1000, 1, 2}, -1, false, 149, 3}, {{2000, 0, 1}, -1, true, 149, 3},
  };
  for (const auto& c : cases) {
    int64_t position = 0;
    int kind = -9;
    PlaceRecord(c.time, c.dataNumber, 100, 50, 1000.0, c.strict, position, kind);
    EXPECT_EQ(position, c.position) << c.time.seconds << " " << c.dataNumber;
    EXPECT_EQ(kind, c.kind) << c.time.seconds << " " << c.dataNumber;
  }
}

}  // namespace
}  // namespace ost
