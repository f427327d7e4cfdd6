#include "tests/support/KtaImageBuilder.h"

#include <cstring>

#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"

namespace ost::test {
namespace {

void PutStamp(ByteWriter& w, const KtaStampPlan& t, bool epoch) {
  if (epoch) {
    w.u32(t.seconds).i16(t.denominator).i16(t.numerator);
  } else {
    w.bytes(t.packed.data(), t.packed.size());
  }
}

void PutText(ByteWriter& w, const std::string& text, size_t width) { w.fixedText(text, width); }

// Ends a section begun at `start`: the tail of `tail` bytes whose last two hold the CRC, then
// the size word at `sizeAt`.
void EndSection(ByteWriter& w, size_t start, size_t tail, size_t sizeAt = 0) {
  w.zeros(tail);
  const uint32_t size = static_cast<uint32_t>(w.size() - start);
  w.patch32(start + sizeAt, size);
  FixKtaCrc(w.buffer(), start, size);
}

uint32_t VersionOf(const KtaImagePlan& s, const char* name, uint32_t standard) {
  const auto it = s.versions.find(name);
  return it == s.versions.end() ? standard : it->second;
}

int ValuesPerChannel(const KtaImagePlan& s) { return (s.dataKind & 0xFFFFFF) == 2 ? 2 : 1; }

void PutValue(ByteWriter& w, int64_t value, uint32_t width) {
  if (width == 4)
    w.u32(static_cast<uint32_t>(value));
  else if (width == 2)
    w.u16(static_cast<uint16_t>(value));
  else
    w.zeros(width);
}

void PutBlock(ByteWriter& w, uint32_t id, const std::vector<uint8_t>& body, bool crc) {
  const size_t start = w.size();
  w.u32(0).u32(id).u32(0x01000000).u32(0);
  w.bytes(body.data(), body.size());
  if (crc) w.u16(0);
  w.patch32(start, static_cast<uint32_t>(w.size() - start));
  if (crc) FixKtaCrc(w.buffer(), start, w.size() - start);
}

}  // namespace

KtaStampPlan EpochStamp(uint32_t seconds, int16_t milliseconds) {
  KtaStampPlan s;
  s.seconds = seconds;
  s.denominator = 1000;
  s.numerator = milliseconds;
  return s;
}

KtaStampPlan PackedStamp(int8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                         uint8_t fraction, uint8_t daylight) {
  KtaStampPlan s;
  s.packed = {static_cast<uint8_t>(year), month, day, hour, minute, second, fraction, daylight};
  return s;
}

KtaAlarmPlan KtaAlarmAt(int16_t channel, int64_t sample, int16_t event, int16_t levelBits) {
  KtaAlarmPlan a;
  a.channel = channel;
  a.sample = sample;
  a.event = event;
  a.levelBits = levelBits;
  return a;
}

void FixKtaCrc(std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  const uint16_t crc = Crc16Update(kCrc16Start, size - 2, bytes.data() + offset);
  StoreLE16(bytes.data() + offset + size - 2, crc);
}

uint32_t KtaSectionSize(const std::vector<uint8_t>& bytes, size_t offset, bool bigEndian, size_t sizeAt) {
  return Load32(bytes.data() + offset + sizeAt, bigEndian);
}

KtaOptionalPlan FreeTextSection(bool big, uint32_t lines, uint32_t width, const std::string& text) {
  ByteWriter w(big);
  w.u32(lines).u32(width).u32(0).u32(0);
  std::string padded = text;
  padded.resize(size_t{lines} * width, '\0');
  w.bytes(padded.data(), padded.size());
  return {0x01000001, 0x01000000, w.take()};
}

KtaOptionalPlan ChannelTextsSection(bool big, uint32_t textKind, uint32_t entrySize,
                                    const std::vector<KtaChannelTextPlan>& entries) {
  ByteWriter w(big);
  w.u32(static_cast<uint32_t>(entries.size())).u32(entrySize).u32(textKind).u32(0);
  for (const auto& e : entries) {
    w.u32(e.kind).u32(e.number);
    PutText(w, e.text, entrySize - 8);
  }
  return {0x01000002, 0x01000000, w.take()};
}

KtaOptionalPlan TextFieldsSection(bool big, const std::vector<uint32_t>& widths,
                                  const std::vector<std::vector<std::string>>& records) {
  ByteWriter w(big);
  w.u32(static_cast<uint32_t>(records.size())).u32(static_cast<uint32_t>(widths.size()));
  for (uint32_t width : widths) w.u32(width);
  if (widths.size() % 2) w.zeros(4);
  for (const auto& record : records)
    for (size_t k = 0; k < widths.size(); ++k) PutText(w, k < record.size() ? record[k] : "", widths[k]);
  return {0x01000003, 0x01000000, w.take()};
}

KtaOptionalPlan FourValuesSection(bool big, const std::array<uint32_t, 4>& values) {
  ByteWriter w(big);
  w.zeros(8);
  for (uint32_t v : values) w.u32(v);
  return {0x01000004, 0x01000000, w.take()};
}

KtaOptionalPlan LogScaleSection(bool big, const std::vector<KtaLogScalePlan>& records) {
  ByteWriter w(big);
  w.u32(static_cast<uint32_t>(records.size())).u32(32);
  for (const auto& r : records) {
    w.u32(0).u32(r.channel).u32(r.kind).u32(0);
    w.i16(r.lowerMantissa).i16(r.upperMantissa).i16(r.lowerExponent).i16(r.upperExponent);
    w.u32(0).u32(0);
  }
  return {0x01000007, 0x01000000, w.take()};
}

KtaBuiltImage BuildKtaImage(const KtaImagePlan& s) {
  KtaBuiltImage out;
  ByteWriter w(s.bigEndian);
  const int pairs = ValuesPerChannel(s);

  // Where each channel's values lie in a sample record: after the stamp, in table order.
  uint32_t perSample = 8;
  for (const auto& c : s.channels) {
    out.valueOffsets.push_back(c.valueOffset.value_or(static_cast<int16_t>(perSample)));
    perSample += (c.flags & 0xFF) * pairs;
  }
  out.bytesPerSample = perSample;

  // Data header; its sample-information offset is patched once known.
  w.bytes("QOMB", 4).u8(0).u8(0).u8(s.bigEndian ? 1 : 0).u8(0);
  w.u32(s.kindWord).u32(s.version).u32(0).u32(216);
  w.u32(s.value24a).i16(s.value24b).i16(s.value24c).bytes(s.value24d.data(), 8);
  w.u32(s.valueA).u32(s.dataKind).u32(s.modelCode).i16(s.epoch ? 1 : 0).i16(s.valueB);
  w.u32(s.valueC).u32(s.valueD).i16(s.valueE).i16(s.valueF).i16(s.valueG).i16(s.valueH);
  PutText(w, s.deviceText, 72);
  PutText(w, s.headerText, 24);
  PutText(w, s.text168, 16);
  w.u32(0).i16(s.languageCode).zeros(2).zeros(16).u32(s.optionalPresent ? 1 : 0).zeros(2).u16(0);
  FixKtaCrc(w.buffer(), 0, 216);

  // Channel table.
  out.channels = w.size();
  w.u32(0)
      .u32(VersionOf(s, "channels", 0x01010100))
      .u32(0)
      .u32(static_cast<uint32_t>(s.channels.size()))
      .u32(88)
      .u32(0);
  for (size_t i = 0; i < s.channels.size(); ++i) {
    const auto& c = s.channels[i];
    w.u32(c.flags).i16(c.number).i16(c.valueI);
    PutText(w, c.tag, 24);
    PutText(w, c.unit, 8);
    w.i16(c.valueJ).i16(out.valueOffsets[i]).i16(c.decimals).zeros(2);
    w.i32(c.logLower).i32(c.logUpper).i32(c.spanLower).i32(c.spanUpper);
    w.i16(c.lowestRaw).i16(c.highestRaw).u32(c.color).zeros(8).i16(c.flagK).zeros(6);
  }
  EndSection(w, out.channels, 8);

  // Group table.
  out.groups = w.size();
  w.u32(0).u32(VersionOf(s, "groups", 0x01000000)).u32(0).u32(static_cast<uint32_t>(s.groups.size()));
  w.u32(s.placesPerGroup).u32(96);
  for (const auto& g : s.groups) {
    w.i16(g.value).i16(g.inUse).zeros(4);
    PutText(w, g.name, 24);
    for (int16_t place : g.places) w.i16(place);
    for (const auto& m : g.marks) w.i16(m.on).i16(m.position).u32(m.color);
  }
  EndSection(w, out.groups, 8);

  // Message table with its spare slots.
  out.messages = w.size();
  const uint32_t slots = static_cast<uint32_t>(s.messages.size()) + s.spareMessageSlots;
  w.u32(0).u32(VersionOf(s, "messages", 0x01000100)).u32(slots).u32(static_cast<uint32_t>(s.messages.size()));
  w.u32(0).u32(104);
  for (const auto& m : s.messages) {
    w.u32(m.valueA).u32(m.valueB);
    PutStamp(w, m.time, s.epoch);
    w.i64(m.sample).u64(m.groupMask).zeros(4).i16(m.kind).i16(m.valueC);
    PutText(w, m.text, 40);
    PutText(w, m.user, 16);
    w.u32(m.valueD).zeros(4);
  }
  w.zeros(104 * size_t{s.spareMessageSlots});
  EndSection(w, out.messages, 8);

  // Batch record.
  out.batch = w.size();
  const auto& b = s.batch;
  w.u32(0).u32(VersionOf(s, "batch", 0x01000000)).i16(b.startCause).i16(b.stopCause).zeros(4);
  PutText(w, b.startUser, 24);
  PutText(w, b.stopUser, 24);
  w.i16(b.batchFlag).i16(b.value66).u32(b.lotNumber);
  for (const auto& f : b.fields) {
    PutText(w, f.title, 24);
    PutText(w, f.text, 32);
  }
  PutText(w, b.name, 40);
  for (const auto& c : b.comments) {
    PutStamp(w, c.time, s.epoch);
    PutText(w, c.title, 24);
    PutText(w, c.text, 56);
  }
  EndSection(w, out.batch, 8);

  // Optional sections and their end marker.
  if (s.optionalPresent) {
    for (const auto& o : s.optional) {
      out.optional.push_back(w.size());
      const size_t start = w.size();
      w.u32(0).u32(o.id).u32(o.version).u32(0).bytes(o.body.data(), o.body.size());
      EndSection(w, start, 8);
    }
    w.u32(16).u32(0x01FFFFFF).u32(0x01000000).u32(0);
  }

  // Sample information.
  out.sampleInfo = w.size();
  if (s.plainFile) w.patch32(16, static_cast<uint32_t>(out.sampleInfo));
  if (s.plainFile) FixKtaCrc(w.buffer(), 0, 216);
  w.u32(0).u32(VersionOf(s, "sampleInfo", 0x01000000)).u32(0).i16(s.intervalDenominator).i16(s.intervalValue);
  PutStamp(w, s.startTime, s.epoch);
  PutStamp(w, s.lastTime, s.epoch);
  w.i64(s.firstSample).i64(s.lastSample).i64(s.extraSample).i64(s.referenceSample);
  w.u32(static_cast<uint32_t>(s.samples.size())).u32(0);
  std::vector<std::array<int16_t, 4>> states = s.startStates;
  if (states.empty()) states.resize(s.channels.size(), {0, 0, 0, 0});
  w.i16(static_cast<int16_t>(states.size())).zeros(6);
  for (const auto& e : states)
    for (int16_t level : e) w.i16(level);
  EndSection(w, out.sampleInfo, 32, 8);

  // Alarm table.
  out.alarms = w.size();
  w.u32(0).u32(VersionOf(s, "alarms", 0x01000100)).u32(0).u32(static_cast<uint32_t>(s.alarms.size())).u32(32).u32(0);
  for (const auto& a : s.alarms) {
    w.u32(0).i16(a.channel).zeros(2);
    PutStamp(w, a.time, s.epoch);
    w.i64(a.sample).i16(a.event).i16(a.levelBits).i16(a.type).i16(a.flag);
  }
  EndSection(w, out.alarms, 8);

  // Sample data.
  out.samples = w.size();
  w.u32(0).u32(VersionOf(s, "samples", 0x01000000)).u32(perSample).u32(0);
  for (const auto& sample : s.samples) {
    PutStamp(w, sample.time, s.epoch);
    size_t v = 0;
    for (const auto& c : s.channels)
      for (int k = 0; k < pairs; ++k) PutValue(w, v < sample.values.size() ? sample.values[v++] : 0, c.flags & 0xFF);
  }
  EndSection(w, out.samples, 2);

  out.bytes = w.take();
  return out;
}

namespace {

// Walks the blocks of a secured file, taking each size from the block's unscrambled header,
// and applies the scrambler to each block from its byte 0.
std::vector<uint8_t> ApplyToBlocks(std::vector<uint8_t> file, uint32_t key, bool scrambled) {
  if (key == 0 || file.size() < 40) return file;
  BlockScrambleTableData table;
  BlockScrambleTable(table, key);
  const bool big = file[6] == 1;
  for (size_t pos = 40; pos + 16 <= file.size();) {
    uint8_t head[16];
    std::memcpy(head, &file[pos], 16);
    if (scrambled) BlockUnscrambleApply(table, 0, 16, head, head);
    const uint32_t size = Load32(head, big);
    if (size < 16 || size > file.size() - pos) break;
    BlockScrambleApply(table, 0, size, &file[pos], &file[pos]);
    pos += size;
  }
  return file;
}

}  // namespace

std::vector<uint8_t> ScrambleKtaBlocks(std::vector<uint8_t> file, uint32_t key) {
  return ApplyToBlocks(std::move(file), key, false);
}

std::vector<uint8_t> UnscrambleKtaBlocks(std::vector<uint8_t> file, uint32_t key) {
  return ApplyToBlocks(std::move(file), key, true);
}

KtaBuiltSecured BuildKtaSecuredFile(const KtaSecuredPlan& s) {
  KtaBuiltSecured out;
  const bool big = s.image.bigEndian;
  const bool epoch = s.image.epoch;
  KtaImagePlan imagePlan = s.image;
  imagePlan.plainFile = false;
  out.image = BuildKtaImage(imagePlan);

  ByteWriter w(big);
  w.bytes("QOMB", 4).u8(0).u8(0).u8(big ? 1 : 0).u8(0);
  w.u32(s.kindWord).u32(s.fileVersion).u32(0).u32(40).u32(s.key).u32(epoch ? 1 : 0).zeros(6).u16(0);
  FixKtaCrc(w.buffer(), 0, 40);
  if (s.badHeaderCrc) w.buffer()[38] ^= 0x5A;

  auto body = [&](uint32_t id) {
    ByteWriter b(big);
    switch (id) {
      case 0x02000001:
        b.u32(0).u32(static_cast<uint32_t>(s.headerText.size())).bytes(s.headerText.data(), s.headerText.size());
        b.u32(s.headerValue);
        break;
      case 0x02000002: {
        const uint32_t entry =
            s.userEntrySize.value_or(8 + s.userNameWidth + s.userText2Width + s.userPasswordWidth + 12);
        b.u32(0).u32(s.userNameWidth).u32(s.userPasswordWidth).u32(s.userText2Width);
        b.u32(static_cast<uint32_t>(s.users.size())).u32(entry);
        for (const auto& u : s.users) {
          const size_t start = b.size();
          b.i32(u.value0).i32(u.value4);
          PutText(b, u.name, s.userNameWidth);
          PutText(b, u.text2, s.userText2Width);
          PutText(b, u.password, s.userPasswordWidth);
          b.i32(u.a).i32(u.b).i32(u.c);
          if (b.size() - start < entry) b.zeros(entry - (b.size() - start));
        }
        b.zeros(6);
        break;
      }
      case 0x02000003: {
        std::string config(128, ' ');
        std::memcpy(config.data(), "QOMB\r\n", 6);
        config[37] = '!';
        config[38] = ' ';
        config[39] = '"';
        std::string name = s.configName;
        name.resize(16, '\0');
        std::memcpy(config.data() + 40, name.data(), 16);
        config[110] = '\r';
        config[111] = '\n';
        b.bytes(config.data(), config.size());
        break;
      }
      case 0x02000004: {
        const uint32_t record = s.logRecordSize.value_or(32 + s.logUserWidth + s.logDetailWidth);
        uint32_t records = 0;
        for (const auto& e : s.log) records += 1 + static_cast<uint32_t>(e.continuations.size());
        b.u32(s.logUserWidth).u32(s.logDetailWidth).u32(records).u32(record);
        for (const auto& e : s.log) {
          size_t start = b.size();
          b.u8(e.recordCount.value_or(static_cast<uint8_t>(1 + e.continuations.size()))).zeros(3);
          b.i32(e.value4).zeros(8);
          PutStamp(b, e.time, epoch);
          b.i32(e.value24).u32(e.type);
          PutText(b, e.user, s.logUserWidth);
          std::vector<uint8_t> detail = e.detail;
          detail.resize(s.logDetailWidth, 0);
          b.bytes(detail.data(), detail.size());
          b.zeros(record - (b.size() - start));
          for (const auto& c : e.continuations) {
            start = b.size();
            b.u8(0).zeros(3).i32(c.value4).zeros(8);
            std::vector<uint8_t> payload = c.payload;
            payload.resize(record - 16, 0);
            b.bytes(payload.data(), payload.size());
          }
        }
        b.zeros(6);
        break;
      }
      case 0x02000005: {
        const uint32_t entry = s.signEntrySize.value_or(8 + s.signNameWidth + s.signCommentWidth + 8);
        b.u32(s.signNameWidth).u32(s.signCommentWidth).u32(static_cast<uint32_t>(s.signatures.size())).u32(entry);
        for (const auto& g : s.signatures) {
          const size_t start = b.size();
          b.i32(g.result).zeros(4);
          PutText(b, g.name, s.signNameWidth);
          PutText(b, g.comment, s.signCommentWidth);
          PutStamp(b, g.time, epoch);
          if (b.size() - start < entry) b.zeros(entry - (b.size() - start));
        }
        b.zeros(6);
        break;
      }
      case 0x02000006:
        b.u16(s.userCheckOn).u16(s.loginServerOn).u32(s.loginSetting);
        for (const std::string* t : {&s.serverText1, &s.loginText, &s.serverText2}) {
          b.u32(static_cast<uint32_t>(t->size() + 1)).bytes(t->data(), t->size()).u8(0);
        }
        b.u32(s.loginOption).u32(0).u32(static_cast<uint32_t>(s.passwordServers.size()));
        for (const auto& p : s.passwordServers) {
          b.u32(p.value).zeros(4);
          PutText(b, p.text, 128);
        }
        b.zeros(6);
        break;
      case 0x02000011: {
        const std::string data = "configuration payload";
        b.u32(s.configId).u32(static_cast<uint32_t>(data.size()));
        PutStamp(b, s.configTime, epoch);
        b.bytes(data.data(), data.size()).zeros(6);
        break;
      }
      default: break;
    }
    return b.take();
  };

  std::vector<uint32_t> order = s.order;
  if (order.empty())
    order = {0x02000001, 0x02000002, 0x02000003, 0x02000004, 0x02000005, 0x02000006, 0x02000011, s.dataBlockId};
  for (uint32_t id : order) {
    out.blockOffset[id] = w.size();
    if (id == 0x02000007 || id == 0x02000008)
      PutBlock(w, id, out.image.bytes, false);
    else
      PutBlock(w, id, body(id), true);
    out.blockSize[id] = w.size() - out.blockOffset[id];
  }
  out.endRecord = w.size();
  if (s.endRecord) w.u32(16).u32(0x02FFFFFF).u32(0x01000000).u32(0);

  out.plain = w.take();
  out.bytes = ScrambleKtaBlocks(out.plain, s.key);
  return out;
}

KtaImagePlan SampleKtaImage(bool big, bool epoch, uint32_t dataKind) {
  KtaImagePlan s;
  s.bigEndian = big;
  s.epoch = epoch;
  s.dataKind = dataKind;
  s.modelCode = 0x10031;  // "RZ1000", family 0x0C
  s.value24a = 0x11223344;
  s.value24b = 0x0506;
  s.value24c = 0x0708;
  s.value24d = {1, 2, 3, 4, 5, 6, 7, 8};
  s.valueA = 123456;
  s.valueB = 1;
  s.valueC = static_cast<uint32_t>(-540);
  s.valueD = 1;
  s.valueE = 5;
  s.valueF = 3;
  s.valueG = 2;
  s.valueH = 5;
  s.deviceText = "Line 4 furnace recorder";
  s.headerText = "SERIAL-0042";
  s.text168 = "spare";
  s.languageCode = 1;  // code page 1252

  KtaChannelPlan c0;
  c0.flags = 0x02;
  c0.number = 1;
  c0.valueI = 5;
  c0.tag = "TEMP-A";
  c0.unit = "^C";
  c0.valueJ = 6;
  c0.decimals = 1;
  c0.spanLower = -200;
  c0.spanUpper = 1200;
  c0.lowestRaw = -2000;
  c0.highestRaw = 12000;
  c0.color = 0x00FF8040;
  c0.flagK = 1;
  KtaChannelPlan c1;
  c1.flags = 0x404;  // 32-bit, logarithmic
  c1.number = 2;
  c1.tag = "PRESS";
  c1.unit = "Pa";
  c1.logLower = 10;
  c1.logUpper = 100000;
  c1.spanLower = 1;
  c1.spanUpper = 5;
  c1.lowestRaw = 0;
  c1.highestRaw = 4000;
  c1.color = 0x102030;
  KtaChannelPlan c2;
  c2.flags = 0x104;  // float
  c2.number = 101;
  c2.tag = "MATH1";
  c2.unit =
      "\xB5"
      "A";
  c2.decimals = 2;
  c2.spanLower = 0;
  c2.spanUpper = 50000;
  KtaChannelPlan c3;
  c3.flags = 0x802;
  c3.number = 205;
  c3.tag = "EXT5";
  c3.unit = "V";
  c3.spanLower = 0;
  c3.spanUpper = 100;
  c3.lowestRaw = 0;
  c3.highestRaw = 100;
  s.channels = {c0, c1, c2, c3};

  KtaGroupPlan g0;
  g0.value = 11;
  g0.name = "FURNACE";
  g0.places[0] = 1;
  g0.places[1] = 101;
  g0.places[3] = 2;
  g0.places[4] = 205;
  g0.marks[0] = {1, 6000, 0x0000FF};
  g0.marks[1] = {1, 20000, 0x00FF00};  // outside the raw range of channel 1
  g0.marks[2] = {0, 100, 0xFF0000};
  g0.marks[3] = {1, 2000, 0x123456};
  KtaGroupPlan g1;
  g1.value = 12;
  g1.inUse = 0;
  g1.name = "UNUSED";
  g1.places[0] = 1;
  KtaGroupPlan g2;
  g2.value = 13;
  g2.name = "SPARE";
  g2.places[0] = 205;
  s.groups = {g0, g1, g2};

  s.firstSample = 100;
  s.lastSample = 109;
  s.referenceSample = 104;
  s.extraSample = 77;
  s.intervalDenominator = 1;
  s.intervalValue = 2;  // 2 s
  const uint32_t t0 = 1700000000;
  if (epoch) {
    s.startTime = EpochStamp(t0 - 5, 250);
    s.lastTime = EpochStamp(t0 + 18, 500);
  } else {
    s.startTime = PackedStamp(23, 11, 14, 22, 13, 15, 50, 0);
    s.lastTime = PackedStamp(23, 11, 14, 22, 13, 38, 100, 0);
  }
  auto stamp = [&](uint32_t offset, int16_t ms) {
    return epoch ? EpochStamp(t0 + offset, ms)
                 : PackedStamp(23, 11, 14, 22, 13, static_cast<uint8_t>(20 + offset), static_cast<uint8_t>(ms / 5), 0);
  };

  KtaMessagePlan m0;
  m0.valueA = 1;
  m0.valueB = 71;
  m0.time = stamp(2, 10);
  m0.sample = 101;
  m0.groupMask = 0x7;  // every group
  m0.kind = 2;
  m0.valueC = 9;
  m0.text = "Door opened";
  m0.valueD = 99;
  KtaMessagePlan m1 = m0;
  m1.valueA = 2;
  m1.sample = 105;
  m1.groupMask = 0x5;
  m1.kind = 4;
  m1.text = "Operator note";
  m1.user = "jsmith";
  KtaMessagePlan m2 = m0;
  m2.valueA = 3;
  m2.sample = 109;
  m2.groupMask = 0x0;
  m2.kind = 7;
  m2.text = "A message text that is longer than thirty-two characters";
  s.messages = {m0, m1, m2};
  s.spareMessageSlots = 2;

  auto& b = s.batch;
  b.startCause = 1;
  b.stopCause = 4;
  b.startUser = "alice";
  b.stopUser = "";
  b.batchFlag = 1;
  b.value66 = 6;
  b.lotNumber = 4711;
  for (int k = 0; k < 8; ++k) b.fields[k] = {"Title" + std::to_string(k), "Text of field " + std::to_string(k)};
  b.name = "BATCH-2023-11";
  for (int k = 0; k < 3; ++k)
    b.comments[k] = {stamp(k, int16_t(100 * k)), "Comment" + std::to_string(k), "Comment text " + std::to_string(k)};

  s.optional.push_back(FreeTextSection(big, 2, 10, std::string("line one\0\0line two", 18)));
  s.optional.push_back(ChannelTextsSection(big, 1, 48, {{0, 1, "Furnace zone temperature"}, {2, 5, "External five"}}));
  s.optional.push_back(ChannelTextsSection(big, 2, 24, {{1, 1, "Math one"}, {0, 2, "Pressure"}}));
  s.optional.push_back(TextFieldsSection(big, {24, 32, 8}, {{"Order", "A-17", "x"}, {"Shift", "Night", "y"}}));
  s.optional.push_back(FourValuesSection(big, {0x01000011, 0xFF000022, 0, 0x00000044}));

  s.startStates = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
  auto alarm = [&](int16_t channel, int64_t sample, int16_t event, int16_t bits, int16_t type, int16_t flag) {
    KtaAlarmPlan a;
    a.channel = channel;
    a.sample = sample;
    a.time = stamp(static_cast<uint32_t>(sample - 100), 0);
    a.event = event;
    a.levelBits = bits;
    a.type = type;
    a.flag = flag;
    return a;
  };
  s.alarms = {alarm(1, 102, 2, 1, 1, 0), alarm(1, 104, 1, 2, 3, 1), alarm(-1, 106, 1, 4, 8, 0),
              alarm(205, 107, 2, 8, 2, 0), alarm(1, 108, 2, 2, 3, 1)};

  const int pairs = (dataKind & 0xFFFFFF) == 2 ? 2 : 1;
  for (int i = 0; i < 10; ++i) {
    KtaSamplePlan sample;
    sample.time = stamp(static_cast<uint32_t>(2 * i), static_cast<int16_t>(5 * i));
    float f = 1.5f * float(i);
    uint32_t fbits;
    std::memcpy(&fbits, &f, 4);
    const int64_t v[4] = {100 * i - 300, 70000 + i, fbits, i % 2 ? 0x7FFF : 10 * i};
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < pairs; ++k) sample.values.push_back(k == 0 ? v[c] : (c == 2 ? v[c] : v[c] + 1));
    s.samples.push_back(sample);
  }
  return s;
}

KtaImagePlan WithKtaSamples(KtaImagePlan plan, int count) {
  const KtaSamplePlan last = plan.samples.back();
  plan.samples.clear();
  for (int i = 0; i < count; ++i) {
    KtaSamplePlan s = last;
    s.time = EpochStamp(1700000000u + static_cast<uint32_t>(i), 0);
    plan.samples.push_back(s);
  }
  plan.lastSample = plan.firstSample + count - 1;
  plan.lastTime = plan.samples.back().time;
  plan.alarms.clear();
  return plan;
}

KtaSecuredPlan SampleKtaSecured(bool big, uint32_t key) {
  KtaSecuredPlan s;
  s.key = key;
  s.image = SampleKtaImage(big, true);
  s.image.kindWord = 0x03000001;
  s.headerValue = 1;
  s.users = {{0, 7, "admin", "ADM", "secret-admin", 1, 1, 3}, {1, 2, "operator", "OPR", "secret-op", 1, 0, 4}};
  KtaLogEntryPlan e0;
  e0.value4 = 17;
  e0.time = EpochStamp(1700000100, 0);
  e0.value24 = 100;
  e0.type = 0x00000001;
  e0.user = "admin";
  {
    ByteWriter d(big);
    d.u32(0xA1B2C3D4);
    e0.detail = d.take();
  }
  e0.continuations = {{5, {'f', 'i', 'r', 's', 't'}}, {6, {'s', 'e', 'c', 'o', 'n', 'd'}}};
  KtaLogEntryPlan e1;
  e1.value4 = 18;
  e1.time = EpochStamp(1700000200, 250);
  e1.value24 = 3;
  e1.type = 0x0003002B;
  e1.user = "operator";
  e1.detail = {'Z', 'a', 'b', 'c'};
  s.log = {e0, e1};
  s.signatures = {{-1, "", "", {}}, {1, "QA lead", "Checked", EpochStamp(1700000300, 0)}, {-1, "", "", {}}};
  s.userCheckOn = 1;
  s.loginServerOn = 1;
  s.loginSetting = 5;
  s.loginOption = 9;
  s.serverText1 = "auth.example";
  s.loginText = "Please sign in";
  s.serverText2 = "backup.example";
  s.passwordServers = {{1, "pw1.example"}, {2, "pw2.example"}};
  s.configTime = EpochStamp(1699999999, 0);
  return s;
}

}  // namespace ost::test
