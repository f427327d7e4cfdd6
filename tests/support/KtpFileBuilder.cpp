#include "tests/support/KtpFileBuilder.h"

#include <algorithm>
#include <cstring>

#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"
#include "foundation/Crc16.h"

namespace ost::test {

namespace {

constexpr size_t kHeader = 16;
constexpr size_t kEntry = 16;

size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// The CRC of everything in front of it, stored low byte first at `at`.
void PutCrc(std::vector<uint8_t>& bytes, size_t at) {
  StoreLE16(&bytes[at], Crc16Update(kCrc16Start, at, bytes.data()));
}

// A counted section: 8-byte header (filled by the caller), records, CRC.
std::vector<uint8_t> Counted(ByteWriter header, const std::vector<uint8_t>& records) {
  std::vector<uint8_t> out = header.bytes();
  Append(out, records);
  out.resize(out.size() + 2);
  PutCrc(out, out.size() - 2);
  return out;
}

}  // namespace

void KtpScramble(uint32_t seed, int startWord, uint8_t* bytes, size_t length) {
  BlockScrambleTableData key;
  BlockScrambleTable(key, seed);
  for (size_t i = 0; i + 4 <= length; i += 4)
    for (size_t b = 0; b < 4; ++b) bytes[i + b] ^= key.bytes[4 * ((size_t(startWord) + i / 4) % 64) + b];
}

KtpBuiltFile BuildKtpFile(const KtpFileSpec& s) {
  KtpBuiltFile out;
  const size_t n = s.sections.size();
  out.infoOffset = kHeader + kEntry * n;
  out.crcOffset = out.infoOffset + s.info.length;
  size_t offset = out.crcOffset + 2;
  for (const auto& section : s.sections) {
    out.sectionOffsets.push_back(offset);
    offset += Padded(section.body.size());
  }

  ByteWriter header(kHeader, Endian::kBig);
  header.textAt(0, "u@QB", 4).u8At(5, s.family).u16At(6, s.version);
  header.u16At(8, static_cast<uint16_t>(s.countOverride.value_or(static_cast<int16_t>(n))));
  header.u16At(10, static_cast<uint16_t>(s.infoLengthOverride.value_or(static_cast<int16_t>(s.info.length))));
  header.u32At(12, s.seed);

  ByteWriter table(kEntry * n, Endian::kBig);
  for (size_t i = 0; i < n; ++i) {
    const auto& section = s.sections[i];
    table.u32At(i * kEntry, section.type);
    table.u32At(i * kEntry + 4, static_cast<uint32_t>(section.offsetOverride >= 0 ? section.offsetOverride
                                                                                  : int64_t(out.sectionOffsets[i])));
    table.u32At(i * kEntry + 8,
                static_cast<uint32_t>(section.sizeOverride >= 0 ? section.sizeOverride : int64_t(section.body.size())));
  }

  std::vector<uint8_t> info(s.info.length + 2u, 0);
  for (size_t i = 0; i < s.info.length; ++i) info[i] = static_cast<uint8_t>(0x40 + i);
  ByteWriter fields(44, Endian::kBig);
  fields.textAt(0, s.info.identification, 16).u32At(16, s.info.valueA).u32At(28, s.info.valueB);
  fields.u16At(32, s.info.value32)
      .u8At(34, s.info.signatureFlag)
      .u8At(35, s.info.securityValue)
      .u16At(36, s.info.value36);
  // The named fields (0-19 and 28-37) over the pattern, as far as the info area reaches.
  const std::vector<uint8_t>& f = fields.bytes();
  for (size_t i = 0; i < std::min<size_t>(38, s.info.length); ++i)
    if (i < 20 || i >= 28) info[i] = f[i];

  std::vector<uint8_t>& bytes = out.bytes;
  bytes = header.bytes();
  Append(bytes, table.bytes());
  Append(bytes, info);
  uint16_t crc = Crc16Update(kCrc16Start, bytes.size() - 2, bytes.data());
  if (s.breakCrc) crc ^= 0x5A5A;
  StoreLE16(&bytes[out.crcOffset], crc);
  KtpScramble(s.seed, 0, bytes.data() + kHeader, bytes.size() - kHeader);

  for (size_t i = 0; i < n; ++i) {
    std::vector<uint8_t> body = s.sections[i].body;
    if (s.padSections || i + 1 < n) body.resize(Padded(body.size()), 0);
    KtpScramble(s.seed, 0, body.data(), body.size());
    Append(bytes, body);
  }
  return out;
}

KtpReadBack KtpReadFile(const std::vector<uint8_t>& file) {
  KtpReadBack r;
  if (file.size() < kHeader) return r;
  r.family = file[5];
  r.seed = LoadBE32(&file[12]);
  const int16_t count = static_cast<int16_t>(LoadBE16(&file[8]));
  const int16_t length = static_cast<int16_t>(LoadBE16(&file[10]));
  if (count < 0 || length < 0) return r;
  const size_t stretch = kEntry * size_t(count) + size_t(length) + 2;
  if (file.size() < kHeader + stretch) return r;
  std::vector<uint8_t> plain(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kHeader + stretch));
  KtpScramble(r.seed, 0, plain.data() + kHeader, stretch);
  const size_t infoAt = kHeader + kEntry * size_t(count);
  r.info.assign(plain.begin() + static_cast<std::ptrdiff_t>(infoAt),
                plain.begin() + static_cast<std::ptrdiff_t>(infoAt + size_t(length)));
  r.crcMatches =
      Crc16Update(kCrc16Start, infoAt + size_t(length), plain.data()) == LoadLE16(&plain[infoAt + size_t(length)]);
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t* e = &plain[kHeader + kEntry * size_t(i)];
    KtpReadSection section{LoadBE32(e), LoadBE32(e + 4), LoadBE32(e + 8), {}};
    const size_t padded = Padded(section.size);
    if (section.offset > file.size() || padded > file.size() - section.offset) return r;
    std::vector<uint8_t> body(file.begin() + section.offset, file.begin() + section.offset + padded);
    KtpScramble(r.seed, 0, body.data(), body.size());
    body.resize(section.size);
    section.body = std::move(body);
    r.endOfLastSection = std::max(r.endOfLastSection, size_t(section.offset) + padded);
    r.sections.push_back(std::move(section));
  }
  r.ok = true;
  return r;
}

// --- Section bodies ----------------------------------------------------------------------------

std::vector<uint8_t> KtpUserTable(const std::vector<KtpUserSpec>& users, uint8_t form, uint8_t managementFlag) {
  const bool longForm = form >= 2;
  const size_t width = longForm ? 40 : 36;
  std::vector<uint8_t> records;
  for (const auto& u : users) {
    ByteWriter r(width, Endian::kBig);
    r.u8At(0, u.kind).u8At(1, u.level).textAt(2, u.name, 20).textAt(22, u.secondText, longForm ? 8 : 4);
    r.u8At(longForm ? 30 : 26, u.state).textAt(longForm ? 31 : 27, u.thirdText, longForm ? 8 : 6);
    Append(records, r.bytes());
  }
  ByteWriter header(8, Endian::kBig);
  header.u16At(0, static_cast<uint16_t>(users.size())).u8At(2, managementFlag).u8At(3, form).u32At(4, 0xDEADBEEF);
  return Counted(header, records);
}

std::vector<uint8_t> KtpOperationLog(const std::vector<KtpLogSpec>& records, uint8_t form) {
  const bool longForm = form == 1;
  const size_t width = longForm ? 64 : 44;
  std::vector<uint8_t> body;
  for (const auto& l : records) {
    ByteWriter r(width, Endian::kBig);
    r.bytesAt(0, l.time)
        .u32At(8, l.sequence)
        .u32At(12, l.detailInt0)
        .u32At(16, l.detailInt1)
        .u8At(20, l.category)
        .u8At(21, l.kind);
    r.textAt(22, l.user, 20);
    if (longForm) {
      r.u32At(44, l.value44);
      for (size_t i = 0; i < l.detail.size(); ++i) r.u8At(48 + i, l.detail[i]);
    }
    Append(body, r.bytes());
  }
  ByteWriter header(8, Endian::kBig);
  if (longForm)
    header.u32At(0, static_cast<uint32_t>(records.size()));
  else
    header.u16At(0, static_cast<uint16_t>(records.size())).u16At(2, 0x7777);
  header.u8At(4, form).u8At(5, 0x55).u8At(6, 0x66).u8At(7, 0x77);
  return Counted(header, body);
}

std::vector<uint8_t> KtpSignatureTable(const std::vector<KtpSignatureSpec>& records) {
  std::vector<uint8_t> body;
  for (const auto& sig : records) {
    ByteWriter r(128, Endian::kBig);
    r.u8At(0, sig.kind).u8At(1, 0x11).u8At(2, 0x22).u8At(3, 0x33);
    r.textAt(4, sig.signer, 20).textAt(24, sig.text1, 32).bytesAt(56, sig.time).textAt(64, sig.text2, 32);
    for (size_t i = 96; i < 128; ++i) r.u8At(i, static_cast<uint8_t>(i));
    Append(body, r.bytes());
  }
  ByteWriter header(8, Endian::kBig);
  header.u16At(0, static_cast<uint16_t>(records.size())).u16At(2, 0x1234).u32At(4, 0x56789ABC);
  return Counted(header, body);
}

std::vector<uint8_t> KtpLoginInfo(size_t size, const std::vector<uint8_t>& states) {
  std::vector<uint8_t> out(size, 0);
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
  for (size_t i = 0; i < states.size() && 272 + i + 2 < size; ++i) out[272 + i] = states[i];
  if (size >= 2) PutCrc(out, size - 2);
  return out;
}

std::vector<uint8_t> KtpFileCombine(const std::vector<KtpCombineSpec>& records, uint8_t flag, size_t size) {
  std::vector<uint8_t> body;
  for (const auto& c : records) {
    ByteWriter r(64, Endian::kBig);
    r.u8At(0, c.kind).u8At(1, c.secondKind).bytesAt(4, c.start).u32At(12, static_cast<uint32_t>(c.firstCombined));
    r.bytesAt(16, c.end).u32At(24, static_cast<uint32_t>(c.lastCombined));
    r.u32At(40, static_cast<uint32_t>(c.firstStored)).u32At(44, static_cast<uint32_t>(c.lastStored));
    Append(body, r.bytes());
  }
  ByteWriter header(8, Endian::kBig);
  header.u32At(0, static_cast<uint32_t>(records.size())).u8At(4, flag);
  std::vector<uint8_t> out = header.bytes();
  Append(out, body);
  out.resize(std::max(out.size() + 2, size), 0);
  PutCrc(out, out.size() - 2);
  return out;
}

std::vector<uint8_t> KtpType10(uint16_t count) {
  std::vector<uint8_t> records(size_t{count} * 32);
  for (size_t i = 0; i < records.size(); ++i) records[i] = static_cast<uint8_t>(i);
  ByteWriter header(8, Endian::kBig);
  header.u16At(0, count);
  return Counted(header, records);
}

std::vector<uint8_t> KtpParameterData(const KtpParameterSpec& s) {
  ByteWriter r(std::max<size_t>(s.size, 178), Endian::kBig);
  for (size_t i = 176; i + 2 < r.bytes().size(); ++i) r.u8At(i, static_cast<uint8_t>(i));
  r.u8At(5, s.family)
      .u16At(8, s.value8)
      .textAt(12, s.identification, 16)
      .u32At(60, s.lookupKey)
      .textAt(64, s.text64, 64);
  r.u8At(128, static_cast<uint8_t>(s.byte128)).u8At(129, static_cast<uint8_t>(s.byte129)).textAt(130, s.text130, 20);
  r.bytesAt(152, s.time).textAt(160, s.text160, 16);
  std::vector<uint8_t> out = r.bytes();
  PutCrc(out, out.size() - 2);
  return out;
}

// --- Whole files -------------------------------------------------------------------------------

KtImageSpec SampleKtpImage(uint8_t family, uint8_t dataKind, int32_t held) {
  return SampleKtImage(family, dataKind, 16, held, 3);
}

KtpFileSpec SampleKtpDataFile(uint8_t family, uint8_t dataKind) {
  KtpFileSpec s;
  s.family = family;
  s.sections.push_back(
      {kKtpUsers,
       KtpUserTable({{1, 1, "ALICE", "A1", 0, "B1"}, {0, 2, "BOB", "A2", 0, "B2"}, {2, 3, "CAROL", "A3", 0, "B3"}})});
  s.sections.push_back(
      {dataKind == 1 ? kKtpDisplayData : kKtpEventData, BuildKtDataImage(SampleKtpImage(family, dataKind)).bytes});
  KtpLogSpec first, second;
  second.sequence = 2;
  second.kind = '5';
  second.detail = {0, 0, 0x01, 0x02};
  s.sections.push_back({kKtpLog, KtpOperationLog({first, second}, 1)});
  s.sections.push_back({kKtpSignatures, KtpSignatureTable({{}, {}, {}})});
  s.sections.push_back({kKtpLogin, KtpLoginInfo(300, {0, 0, 0})});
  s.sections.push_back({kKtpType10, KtpType10(2)});
  return s;
}

KtpFileSpec SampleKtpParameterFile() {
  KtpFileSpec s;
  s.sections.push_back({kKtpParameters, KtpParameterData({})});
  return s;
}

}  // namespace ost::test
