#include "tests/support/NktBodies.h"

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/BlockInput.h"
#include "tests/support/BlockFileBuilder.h"

namespace ost::test {

void PutGuid(ByteWriter& w, const SNKTGuid& g) {
  w.u32(g.data1).u16(g.data2).u16(g.data3).bytes(g.data4.data(), g.data4.size());
}

void PutTime(ByteWriter& w, const SNKTTime& t) { w.i64(t.seconds).i32(t.milliseconds).i32(t.microseconds); }

void PutDataPos(ByteWriter& w, const SNKTDataPos& d) { w.i8(d.dataKind).zeros(3).i64(d.dataNumber); }

void PutChannelKey(ByteWriter& w, SNKTChannelKey k) { w.u16(k.kind).u16(k.number); }

void PutStrings(ByteWriter& w, const std::vector<std::string>& texts) {
  for (const std::string& t : texts) {
    std::vector<uint8_t> field(PadString8(t, nullptr, 0));
    PadString8(t, field.data(), field.size());
    w.bytes(field);
  }
}

SNKTGuid SampleGuid(uint8_t seed) {
  SNKTGuid g;
  g.data1 = 0x10203040u + seed;
  g.data2 = static_cast<uint16_t>(0x5060 + seed);
  g.data3 = static_cast<uint16_t>(0x7080 + seed);
  for (size_t i = 0; i < g.data4.size(); ++i) g.data4[i] = static_cast<uint8_t>(0xA0 + seed + i);
  return g;
}

std::vector<uint8_t> CommonFileFmtBody(bool big, uint32_t value1, uint32_t value2) {
  ByteWriter w(big);
  w.bytes("QTLMBB", 6).u8(0).u8(0x5A).u32(value1).u32(value2);
  return w.take();
}

std::vector<uint8_t> FileInfoBody(bool big, const SNKTGuid& guid, const std::vector<std::string>& strings) {
  ByteWriter w(big);
  PutGuid(w, guid);
  for (int i = 0; i < 32; ++i) w.u8(static_cast<uint8_t>(i * 7 + 1));  // kept as read
  PutStrings(w, strings);
  return w.take();
}

std::vector<uint8_t> TimeZoneBody(bool big, int32_t bias, std::array<uint8_t, 4> standard,
                                  std::array<uint8_t, 4> daylight, uint32_t further) {
  ByteWriter w(big);
  w.i32(bias).bytes(standard.data(), 4).bytes(daylight.data(), 4).u32(further);
  return w.take();
}

std::vector<uint8_t> WordBody(bool big, uint32_t word) {
  ByteWriter w(big);
  w.u32(word);
  return w.take();
}

std::vector<uint8_t> StartStopInfoBody(bool big, const StartStopInfoSpec& s) {
  ByteWriter w(big);
  PutGuid(w, s.guid);
  w.i64(s.timesValue1).i64(s.timesValue2).i64(s.recordingValue);
  w.u16(s.startMode).u16(s.stopMode).u16(s.startCause).u16(s.stopCause);
  PutStrings(w, s.strings);
  return w.take();
}

std::vector<uint8_t> BatchInfoBody(bool big, const BatchInfoSpec& s) {
  ByteWriter w(big);
  w.u32(s.kind).u32(s.lot);
  for (const auto& [title, text] : s.fields) w.fixedText(title, 32).fixedText(text, 48);
  for (const BatchCommentSpec& c : s.comments) {
    PutTime(w, c.time);
    w.fixedText(c.title, 24).fixedText(c.text, 80);
  }
  PutStrings(w, {s.name});
  return w.take();
}

std::vector<uint8_t> ChannelInfoBody(bool big, SNKTChannelKey key, uint8_t spanForm, uint8_t decimals,
                                     const std::vector<std::string>& strings) {
  ByteWriter w(big);
  PutChannelKey(w, key);
  w.zeros(2).u8(spanForm).u8(decimals);
  PutStrings(w, strings);
  return w.take();
}

std::vector<uint8_t> ChannelDispInfoBody(bool big, const ChannelDispSpec& s) {
  ByteWriter w(big);
  if (s.valueType == 1)
    w.f32(s.fspan1).f32(s.fspan2);
  else
    w.i32(s.span1).i32(s.span2);
  w.u32(s.color).zeros(2).u8(s.displayFlag).fill(0x33, 69);
  w.u16(s.zoneStart).u16(s.zoneEnd).fill(0x44, 24);
  w.fixedText(s.text1, 16).fixedText(s.text2, 16);
  if (s.version2) w.u8(s.valueType).u8(s.logDisplay).u8(s.groupFlag).u8(s.channelByte).u16(s.value148).zeros(2);
  return w.take();
}

BlockSpec ChannelSpec(bool big, SNKTChannelKey key, const ChannelDispSpec& disp, uint8_t decimals,
                      const std::vector<std::string>& strings) {
  return Compound(0x02006200,
                  {Single(0x02006300, ChannelInfoBody(big, key, 0, decimals, strings)),
                   Single(0x02006400, ChannelDispInfoBody(big, disp), disp.version2 ? 0x02010400 : 0x01010100)});
}

std::vector<uint8_t> GroupInfoBody(bool big, const GroupInfoSpec& s) {
  ByteWriter w(big);
  w.i64(-2).u32(s.number).u32(0x01020304u).bytes(s.on.data(), 4);
  for (int i = 0; i < 4; ++i) w.u32(s.colors[i]).u16(s.positions[i]).u8(0xA0).u8(0xA1);
  w.fill(0x5C, 12).bytes(s.name.data(), s.name.size()).u8(0);
  return w.take();
}

std::vector<uint8_t> GroupChannelBody(bool big, const std::vector<SNKTChannelKey>& places) {
  ByteWriter w(big);
  for (SNKTChannelKey k : places) PutChannelKey(w, k);
  return w.take();
}

std::vector<uint8_t> CommonDispBody(bool big, uint16_t formatCode) {
  ByteWriter w(big);
  w.u32(0xDEADBEEFu).u16(formatCode).u16(0xBEEF);
  return w.take();
}

BlockSpec GroupSpec(bool big, const GroupInfoSpec& info, const std::vector<SNKTChannelKey>& places) {
  return Compound(0x02005200,
                  {Single(0x02005300, GroupInfoBody(big, info)), Single(0x02005400, GroupChannelBody(big, places))});
}

std::vector<uint8_t> DataInfoBody(bool big, const DataInfoSpec& s) {
  ByteWriter w(big);
  w.i8(s.kind).fill(0x6B, 3).u32(s.flags).i32(s.interval).i32(s.scans);
  PutTime(w, s.firstTime);
  PutTime(w, s.lastTime);
  w.i64(s.firstNumber).i64(s.refIndex);
  return w.take();
}

std::vector<uint8_t> DataScanInfoBody(bool big, uint32_t recordSize, const std::vector<SNKTDataScan>& entries,
                                      int storedCount) {
  ByteWriter w(big);
  w.u16(static_cast<uint16_t>(storedCount < 0 ? entries.size() : static_cast<size_t>(storedCount)));
  w.zeros(2).u32(recordSize);
  for (const SNKTDataScan& e : entries)
    w.u16(e.kind).u16(e.number).u32(e.format).u32(e.statusOffset).u32(e.valueOffset);
  return w.take();
}

std::vector<uint8_t> SampleDataBody(bool big, uint32_t recordSize, const std::vector<SNKTTime>& times, int perScan,
                                    const std::vector<SampleChannel>& channels) {
  std::vector<uint8_t> body(static_cast<size_t>(recordSize) * times.size(), 0);
  for (size_t s = 0; s < times.size(); ++s) {
    uint8_t* rec = body.data() + s * recordSize;
    ByteWriter t(big);
    PutTime(t, times[s]);
    std::copy(t.buffer().begin(), t.buffer().end(), rec);
    for (const SampleChannel& c : channels) {
      const SNKTDataScan& e = c.entry;
      for (int k = 0; k < perScan; ++k) {
        const size_t i = s * static_cast<size_t>(perScan) + static_cast<size_t>(k);
        if (i < c.status.size()) Store16(rec + e.statusOffset + 2 * k, c.status[i], big);
        if (i >= c.values.size()) continue;
        const uint32_t width = e.ValueBytes();
        uint8_t* v = rec + e.valueOffset + width * static_cast<uint32_t>(k);
        if (width == 1)
          *v = static_cast<uint8_t>(c.values[i]);
        else if (width == 2)
          Store16(v, static_cast<uint16_t>(c.values[i]), big);
        else if (width == 4)
          Store32(v, static_cast<uint32_t>(c.values[i]), big);
        else if (width == 8)
          Store64(v, c.values[i], big);
      }
    }
  }
  return body;
}

std::vector<uint8_t> TimeChangeInfoBody(bool big, int32_t count, int32_t flag) {
  ByteWriter w(big);
  w.i32(count).i32(flag);
  return w.take();
}

std::vector<uint8_t> TimeChangeDataBody(bool big, const std::vector<TimeChangeSpec>& records) {
  ByteWriter w(big);
  for (const TimeChangeSpec& r : records) {
    PutTime(w, r.time);
    PutDataPos(w, r.position);
    w.fill(0x3C, 4);
  }
  return w.take();
}

std::vector<uint8_t> CountInfoBody(bool big, int32_t count) {
  ByteWriter w(big);
  w.i64(0x0102030405060708ll).i32(count).u32(0x99AABBCCu);
  return w.take();
}

std::vector<uint8_t> AlarmDataBody(bool big, uint32_t recordSize, const std::vector<AlarmRecordSpec>& records) {
  ByteWriter w(big);
  for (const AlarmRecordSpec& r : records) {
    PutTime(w, r.time);
    w.i64(r.value16);
    PutDataPos(w, r.positions[0]);
    PutDataPos(w, r.positions[1]);
    PutChannelKey(w, r.key);
    w.u8(r.number).u8(r.state).u8(r.type).u8(0x55);
    if (recordSize == 64) w.u16(r.value).fill(0x66, 6);
  }
  return w.take();
}

namespace {
void PutMessageHead(ByteWriter& w, const MessageSpec& m) {
  PutTime(w, m.time);
  PutTime(w, m.time2);
  w.i64(m.value).i64(m.groupMask);
  PutDataPos(w, m.positions[0]);
  PutDataPos(w, m.positions[1]);
  w.fixedText(m.user, 24).i16(m.kind).u8(m.byte98).u8(m.cause).u8(m.byte100).u8(0x77).u16(m.value2);
}
}  // namespace

std::vector<uint8_t> MessageBody(bool big, const MessageSpec& m) {
  ByteWriter w(big);
  PutMessageHead(w, m);
  w.fixedText(m.text, 64);
  return w.take();
}

std::vector<uint8_t> ImageBody(bool big, const ImageSpec& i) {
  ByteWriter w(big);
  PutMessageHead(w, i.head);
  for (const SNKTDataPos& p : i.positions2) PutDataPos(w, p);
  for (const SNKTDataPos& p : i.positions3) PutDataPos(w, p);
  w.u32(i.value1).u16(i.value2).bytes(i.copied.data(), 4).zeros(2).u8(i.imageByte).zeros(3);
  w.u32(i.size1.value_or(static_cast<uint32_t>(i.payload1.size())));
  w.u32(i.size2.value_or(static_cast<uint32_t>(i.payload2.size())));
  w.bytes(i.gap).bytes(i.payload1).bytes(i.payload2);
  return w.take();
}

std::vector<uint8_t> ZepConfigBody(bool big, uint16_t count, uint16_t first, uint16_t value1, uint16_t value2,
                                   const std::string& text) {
  ByteWriter w(big);
  w.u16(count).u16(first).u16(value1).u16(value2);
  PutStrings(w, {text});
  return w.take();
}

std::vector<uint8_t> RebootInfoBody(bool big, uint8_t count, const std::vector<int64_t>& values) {
  ByteWriter w(big);
  w.u8(count).fill(0x7B, 7);
  for (int64_t v : values) w.i64(v);
  return w.take();
}

std::vector<std::unique_ptr<CFileBlock>> ReadNktBlocks(const std::vector<uint8_t>& file, uint32_t key, int* result) {
  CMemoryBlockInput input(file);
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  const int r = ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage);
  if (result) *result = r;
  uint8_t keyBytes[4];
  StoreLE32(keyBytes, key);
  for (auto& b : blocks) b->Decode(key ? keyBytes : nullptr, key ? 4 : 0);
  return blocks;
}

std::vector<uint8_t> WriteNktBlocks(const std::vector<std::unique_ptr<CFileBlock>>& blocks, uint32_t key) {
  CMemoryBlockSerializer out;
  out.Create();
  uint8_t keyBytes[4];
  StoreLE32(keyBytes, key);
  for (const auto& b : blocks) b->Write(out, key ? keyBytes : nullptr, key ? 4 : 0);
  out.Close();
  return out.Bytes();
}

std::vector<std::unique_ptr<CFileBlock>> ReadNktBlocksUndecoded(const std::vector<uint8_t>& file) {
  CMemoryBlockInput input(file);
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage);
  return blocks;
}

// --- operation log -----------------------------------------------------------------------

std::vector<uint8_t> StartStopLogInfoBody(bool big, uint64_t word, uint32_t count, uint32_t recordSize) {
  ByteWriter w(big);
  w.u64(word).u32(count).u32(recordSize);
  return w.take();
}

std::vector<uint8_t> StartStopLogDataBody(bool big, uint32_t recordSize,
                                          const std::vector<OperationLogEntrySpec>& entries) {
  ByteWriter w(big);
  for (const OperationLogEntrySpec& e : entries) {
    PutTime(w, e.time);
    w.i64(e.reference).u32(e.detailCode).u32(e.word28).u8(e.source).zeros(3).u16(e.entryId).zeros(2);
    w.fixedText(e.user, 24);
    std::vector<uint8_t> detail = e.detail;
    detail.resize(recordSize - 64, 0);
    w.bytes(detail);
  }
  return w.take();
}

// --- sign-in ------------------------------------------------------------------------------

namespace {

// Padded strings laid in a field of `width` bytes: cut to the field, zero-filled after.
void PutStringsIn(ByteWriter& w, const std::vector<std::string>& texts, size_t width) {
  ByteWriter area(w.bigEndian());
  PutStrings(area, texts);
  std::vector<uint8_t> bytes = area.take();
  bytes.resize(width, 0);
  w.bytes(bytes);
}

}  // namespace

std::vector<uint8_t> SignInfoBody(bool big, uint16_t mode, uint16_t recordSize, const std::vector<LevelSpec>& levels,
                                  int storedCount) {
  ByteWriter w(big);
  w.u16(mode).u16(static_cast<uint16_t>(storedCount >= 0 ? storedCount : static_cast<int>(levels.size())));
  w.u16(recordSize).u16(0x5A5A);
  for (const LevelSpec& l : levels) {
    ByteWriter record(big);
    record.u8(l.number).fill(0x11, 7);
    if (recordSize > 8) PutStringsIn(record, {l.name}, recordSize - 8u);
    std::vector<uint8_t> bytes = record.take();
    bytes.resize(recordSize, 0);
    w.bytes(bytes);
  }
  return w.take();
}

std::vector<uint8_t> SignatureBody(bool big, const SignatureSpec& s) {
  ByteWriter w(big);
  PutTime(w, s.time);
  w.u8(s.result).u8(s.level).zeros(6);
  PutStrings(w, s.texts);
  return w.take();
}

std::vector<uint8_t> UserInfoBody(bool big, uint16_t recordSize, const std::vector<UserSpec>& users, int storedCount) {
  ByteWriter w(big);
  w.u16(static_cast<uint16_t>(storedCount >= 0 ? storedCount : static_cast<int>(users.size()))).u16(recordSize);
  w.u32(0xA5A5A5A5);
  for (const UserSpec& u : users) {
    ByteWriter record(big);
    record.u8(u.kind).u8(u.level).u8(u.value).u8(u.flag).u8(u.check).zeros(3);
    if (recordSize > 8) PutStringsIn(record, u.texts, recordSize - 8u);
    std::vector<uint8_t> bytes = record.take();
    bytes.resize(recordSize, 0);
    w.bytes(bytes);
  }
  return w.take();
}

// --- login --------------------------------------------------------------------------------

std::vector<uint8_t> LoginBaseBody(uint8_t on, uint8_t setting) { return {on, setting, 0, 0, 0, 0, 0, 0}; }

std::vector<uint8_t> PasswordCertificationBody(bool big, uint32_t option, const std::vector<std::string>& texts) {
  ByteWriter w(big);
  w.u32(option).fill(0x33, 4);
  PutStrings(w, texts);
  return w.take();
}

std::vector<uint8_t> PasswordServerBody(bool big, uint32_t value, uint8_t key, const std::string& text) {
  ByteWriter w(big);
  w.u32(value).u8(key).zeros(3);
  PutStrings(w, {text});
  return w.take();
}

std::vector<uint8_t> CrossRealmBaseBody(uint8_t on) { return {on, 0, 0, 0, 0, 0, 0, 0}; }

std::vector<uint8_t> CrossRealmServerBody(bool big, uint8_t key, uint32_t value,
                                          const std::vector<std::string>& texts) {
  ByteWriter w(big);
  w.u8(key).zeros(3).u32(value);
  PutStrings(w, texts);
  return w.take();
}

// --- units and modules --------------------------------------------------------------------

std::vector<uint8_t> UnitBody(bool big, uint16_t word2, const std::vector<std::string>& texts) {
  ByteWriter w(big);
  w.u8(0x21).u8(0x22).u16(word2).fill(0x44, 4);
  PutStrings(w, texts);
  return w.take();
}

std::vector<uint8_t> ModuleBody(bool big, const ModuleSpec& m) {
  ByteWriter w(big);
  w.u8(0x7E).u8(m.value1).u8(m.value2).u8(0x7F).u32(m.word4).u16(m.value3).u16(m.word10).fill(0x55, 4);
  PutTime(w, m.time);
  PutStrings(w, m.texts);
  return w.take();
}

// --- input correction ---------------------------------------------------------------------

std::vector<uint8_t> IOChInputCorrectionBody(bool big, const CorrectionSpec& c) {
  ByteWriter w(big);
  PutChannelKey(w, c.key);
  w.u8(c.on).u8(0x66).u8(static_cast<uint8_t>(c.storedCount >= 0 ? c.storedCount : static_cast<int>(c.points.size())));
  w.u8(c.setting);
  for (const auto& p : c.points) {
    w.i32(p[0]).i32(p[1]);
    if (c.fourValues) w.i32(p[2]).i32(p[3]);
  }
  return w.take();
}

// --- control ------------------------------------------------------------------------------

std::vector<uint8_t> CtrlMgrBody(bool big, int32_t infoCount, int32_t patternCount) {
  ByteWriter w(big);
  w.i32(infoCount).i32(0x01020304).i32(patternCount).i32(0x05060708);
  return w.take();
}

std::vector<uint8_t> CtrlInfoBody(bool big, const std::vector<CtrlInfoSpec>& records) {
  ByteWriter w(big);
  for (const CtrlInfoSpec& r : records) w.u16(r.number).fixedText(r.first, 17).fixedText(r.second, 53);
  return w.take();
}

std::vector<uint8_t> ProgPatternBody(bool big, const std::vector<ProgPatternSpec>& records) {
  ByteWriter w(big);
  for (const ProgPatternSpec& r : records) w.u16(r.number).fixedText(r.text, 38);
  return w.take();
}

std::vector<uint8_t> ProgPatternDataBody(bool big, uint16_t value, const std::vector<uint8_t>& payload) {
  ByteWriter w(big);
  w.u16(value).fill(0x77, 6).bytes(payload);
  return w.take();
}

std::vector<uint8_t> CtrlSumInfoBody(bool big, int32_t count) {
  ByteWriter w(big);
  w.u64(0x0102030405060708ull).i32(count).u32(0x0A0B0C0D);
  return w.take();
}

std::vector<uint8_t> CtrlActSumDataBody(bool big, const std::vector<CtrlActionSpec>& entries) {
  ByteWriter w(big);
  for (const CtrlActionSpec& e : entries) {
    PutTime(w, e.time);
    PutDataPos(w, e.first);
    PutDataPos(w, e.second);
    w.i64(e.word40).u16(e.actionCode).u16(e.value1).u16(e.value2).u8(e.code2).u8(0x88).u8(e.byteValue).u8(e.code3);
    w.fill(0x99, 6);
  }
  return w.take();
}

std::vector<uint8_t> CtrlAlarmSumDataBody(bool big, const std::vector<CtrlAlarmSpec>& entries) {
  ByteWriter w(big);
  for (const CtrlAlarmSpec& e : entries) {
    PutTime(w, e.time);
    w.i64(e.word16);
    PutDataPos(w, e.first);
    PutDataPos(w, e.second);
    w.fill(0xAA, 4).u8(e.code1).u8(e.code2).u8(e.code3).fill(0xBB, 3).u16(e.value).fill(0xCC, 4);
  }
  return w.take();
}

// --- backfill -----------------------------------------------------------------------------

std::vector<uint8_t> BackfillInfoBody(bool big, const std::vector<BackfillSpec>& records, uint32_t recordSize,
                                      int64_t storedCount) {
  ByteWriter w(big);
  w.u16(0x0102).zeros(6);
  w.u32(static_cast<uint32_t>(storedCount >= 0 ? storedCount : static_cast<int64_t>(records.size()))).u32(recordSize);
  for (const BackfillSpec& r : records) {
    ByteWriter record(big);
    record.u16(0x0304).u8(r.byte1).u8(r.byte2).u16(r.value1).u16(r.value2).i64(r.wide1).i64(r.wide2);
    record.fixedText(r.text, 96);
    std::vector<uint8_t> bytes = record.take();
    bytes.resize(recordSize, 0);
    w.bytes(bytes);
  }
  return w.take();
}

}  // namespace ost::test
