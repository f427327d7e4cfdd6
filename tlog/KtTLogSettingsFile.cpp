/*
 * Turns a TLOG document's settings into the bytes of its settings file and back. On the way out
 * the document supplies a header and a settings struct, which are encoded into one buffer and
 * handed to an atomic file. On the way in at most one current header and body are loaded, the
 * current form is tried first and the older one second. An older body is rewritten as a current
 * one before it is decoded, so both forms end in Apply. The document receives its settings in one
 * call after the checks have passed, so a refused file leaves it unchanged.
 */
#include "tlog/KtTLogSettingsFile.h"

#include <algorithm>

#include "foundation/ByteView.h"
#include "foundation/RecorderText.h"
#include "platform/AtomicFile.h"
#include "platform/CFile.h"
#include "platform/CodePage.h"
#include "settings/SettingTexts.h"

namespace ost {
namespace {

// Current header: title, header version, kind, kind text, body version, product name.
constexpr size_t kTitleAt = 0, kTitleUnits = 60;
// Offsets follow from the widths before them: 60 title units are 120 bytes, 128 + 2 * 30 = 188,
// 192 + 2 * 30 = 252, and the four trailer bytes end at 256, the header size. Widening one field
// moves all behind it.
constexpr size_t kHeaderVersionAt = 120, kKindAt = 124;
constexpr size_t kKindTextAt = 128, kKindTextUnits = 30;
constexpr size_t kBodyVersionAt = 188;
constexpr size_t kProductAt = 192, kProductUnits = 30;
constexpr size_t kTrailerAt = 252;
// Written into new headers but not compared when a header is read.
constexpr uint32_t kTrailer = 0x00010101;

// Older header: 8-bit title, product and kind text, then body version, kind, header version.
constexpr size_t kOldTitleBytes = 96, kOldProductAt = 96, kOldProductBytes = 64;
// 160 + 28 = 188, where the three numbers begin. They end at 200, and the last 8 of the 208 header
// bytes are not looked at.
constexpr size_t kOldKindTextAt = 160, kOldKindTextBytes = 28;
constexpr size_t kOldBodyVersionAt = 188, kOldKindAt = 192, kOldHeaderVersionAt = 196;
// Both ends are accepted by the range test in ReadBytes.
constexpr uint32_t kOldBodyVersionFirst = 0x01000000, kOldBodyVersionLast = 0x01000006;

// Body.
constexpr size_t kCommentAt = 32;

// A wide text of a field of `units` UTF-16LE units, ending at its first 0.
std::u16string WideField(const ByteReader& r, size_t at, size_t units) {
  std::u16string text;
  // A field filled to its last unit has no closing zero, so the width ends the loop as well.
  for (size_t i = 0; i < units; ++i) {
    const char16_t c = r.u16At(at + 2 * i);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// Cuts the text at `units` and writes no zero behind it. The target must therefore be zeroed
// beforehand, or WideField would read on into leftover units.
void PutWide(ByteWriter& w, size_t at, std::u16string_view text, size_t units) {
  const size_t n = std::min(text.size(), units);
  for (size_t i = 0; i < n; ++i) w.u16At(at + 2 * i, text[i]);
}

// An exact list, not a range: a version between two listed ones is refused. It judges both the
// version in the header and the one in the body.
bool KnownBodyVersion(uint32_t v) {
  return v == kTLogSettingsBodyVersion0101 || v == kTLogSettingsBodyVersion0103 || v == kTLogSettingsBodyVersion;
}

// An older header's 8-bit text in the thread locale's code page.
std::u16string OldText(std::span<const uint8_t> header, size_t at, size_t bytes) {
  return FieldToWide(CodePageOfLanguage(0), header.data() + at, bytes);
}

}  // namespace

void FillTLogSettingsHeader(std::span<uint8_t, kTLogSettingsHeaderSize> header) {
  // PutWide relies on these zeros to end each text.
  std::fill(header.begin(), header.end(), 0);
  ByteWriter w = ByteWriter::Over(header, Endian::kLittle);
  PutWide(w, kTitleAt, kSettingFileTitle, kTitleUnits);
  w.u32At(kHeaderVersionAt, kTLogSettingsHeaderVersion).u32At(kKindAt, kSettingKindTLog);
  PutWide(w, kKindTextAt, kTLogSettingKindText, kKindTextUnits);
  w.u32At(kBodyVersionAt, kTLogSettingsBodyVersion);
  PutWide(w, kProductAt, kSettingProductName, kProductUnits);
  w.u32At(kTrailerAt, kTrailer);
}

// Older header versions pass, newer ones do not. The body version is left to ReadBytes, so a true
// result does not yet mean that the body can be read.
bool CheckTLogSettingsHeader(std::span<const uint8_t, kTLogSettingsHeaderSize> header) {
  const ByteReader r(header.data(), header.size(), Endian::kLittle);
  return WideField(r, kTitleAt, kTitleUnits) == kSettingFileTitle &&
         r.u32At(kHeaderVersionAt) <= kTLogSettingsHeaderVersion && r.u32At(kKindAt) == kSettingKindTLog &&
         WideField(r, kKindTextAt, kKindTextUnits) == kTLogSettingKindText &&
         WideField(r, kProductAt, kProductUnits) == kSettingProductName;
}

// Sets `bodyVersion` only on the paths that return true; its range is checked by the caller.
bool CheckOlderTLogSettingsHeader(std::span<const uint8_t, kOlderTLogHeaderSize> header, uint32_t& bodyVersion) {
  const ByteReader r(header.data(), header.size(), Endian::kLittle);
  if (r.u32At(kOldKindAt) != kSettingKindTLog) return false;
  const uint32_t version = r.u32At(kOldHeaderVersionAt);
  if (version == kOlderTLogHeaderVersion) {
    // The first form names itself by its title line alone.
    if (OldText(header, 0, kOldTitleBytes) != kOlderTLogSettingTitle) return false;
    // This form's body version field is not read. The first version of the range is reported
    // instead, which passes the caller's test.
    bodyVersion = kOldBodyVersionFirst;
    return true;
  }
  if (version != kOlderTLogHeaderVersionNamed) return false;
  const std::u16string product = OldText(header, kOldProductAt, kOldProductBytes);
  if (product != kOlderProductStandard && product != kOlderProductExplorer) return false;
  if (OldText(header, kOldKindTextAt, kOldKindTextBytes) != kTLogSettingKindText) return false;
  bodyVersion = r.u32At(kOldBodyVersionAt);
  return true;
}

void ITLogSettingsDocument::FillSettingsHeader(std::span<uint8_t, kTLogSettingsHeaderSize> header) const {
  FillTLogSettingsHeader(header);
}
bool ITLogSettingsDocument::CheckSettingsHeader(std::span<const uint8_t, kTLogSettingsHeaderSize> header) const {
  return CheckTLogSettingsHeader(header);
}
bool ITLogSettingsDocument::CheckOldSettingsHeader(std::span<const uint8_t, kOlderTLogHeaderSize> header,
                                                   uint32_t& bodyVersion) const {
  return CheckOlderTLogSettingsHeader(header, bodyVersion);
}

std::optional<CString> CKtTLogSettingsFile::MakePath(const CString& tlogPath) {
  if (tlogPath.GetLength() > kTLogMaxSettingsSourcePath) return std::nullopt;
  // The extension is appended, not exchanged: "a.dat" gives "a.dat.vkt". A path of exactly 240
  // units still passes and gives 244.
  return tlogPath + u".vkt";
}

std::vector<uint8_t> CKtTLogSettingsFile::EncodeBody(const STLogSettings& s) {
  // Layout: fixed fields in bytes 0 to 15, the 11 print flags in 16 to 26, the comment from 32.
  // Its 256 units take 512 bytes and end at 544. DecodeBody must mirror every offset.
  ByteWriter w(kTLogSettingsBodySize, Endian::kLittle);
  w.u32At(0, s.version).u16At(4, s.channelNameMode).u16At(6, s.dateMode).u16At(8, s.timeMode);
  w.u8At(10, s.dataNumberDigits).u8At(11, s.flagIconMode);
  for (size_t t = 0; t < 3; ++t) w.u8At(12 + t, s.timerSelected[t]);
  w.u8At(15, s.fileType);
  for (size_t i = 0; i < s.printFlags.size(); ++i) w.u8At(16 + i, s.printFlags[i]);
  // At most 255 units, so that the field keeps its terminating zero.
  PutWide(w, kCommentAt, s.comment, kTLogCommentUnits - 1);
  return w.take();
}

std::optional<STLogSettings> CKtTLogSettingsFile::DecodeBody(std::span<const uint8_t> body) {
  // A longer body is accepted, and only its first 544 bytes are decoded.
  if (body.size() < kTLogSettingsBodySize) return std::nullopt;
  const ByteReader r(body.data(), kTLogSettingsBodySize, Endian::kLittle);
  STLogSettings s;
  s.version = r.u32At(0);
  s.channelNameMode = r.u16At(4);
  s.dateMode = r.u16At(6);
  s.timeMode = r.u16At(8);
  s.dataNumberDigits = r.u8At(10);
  s.flagIconMode = r.u8At(11);
  for (size_t t = 0; t < 3; ++t) s.timerSelected[t] = r.u8At(12 + t);
  s.fileType = r.u8At(15);
  for (size_t i = 0; i < s.printFlags.size(); ++i) s.printFlags[i] = r.u8At(16 + i);
  // The last unit of the field is ignored even if it is not zero, matching the 255 units
  // EncodeBody writes.
  s.comment = WideField(r, kCommentAt, kTLogCommentUnits - 1);
  return s;
}

std::vector<uint8_t> CKtTLogSettingsFile::ConvertOldBody(std::span<const uint8_t> old) {
  const ByteReader r(old.data(), old.size(), Endian::kLittle);
  STLogSettings s;
  // The result is a current body, so it carries the current version and passes the check in Apply.
  s.version = kTLogSettingsBodyVersion;
  for (size_t t = 0; t < 3; ++t) s.timerSelected[t] = r.u8At(t);
  s.channelNameMode = r.u16At(28);
  s.flagIconMode = r.u8At(32);
  s.dateMode = r.u16At(36);
  s.timeMode = r.u16At(40);
  s.dataNumberDigits = r.u8At(44);
  // Each flag has a four-byte slot of which the first byte counts: flag 10 is at 88, and its slot
  // ends at 92, where the comment starts.
  for (size_t i = 0; i < s.printFlags.size(); ++i) s.printFlags[i] = r.u8At(48 + 4 * i);
  // No file type is taken from the older body; 0 replaces the struct's default of 1.
  s.fileType = 0;
  if (const auto comment = r.spanAt(92, 256); !comment.empty())
    s.comment = FieldToWide(CodePageOfLanguage(0), comment.data(), comment.size());
  return EncodeBody(s);
}

bool CKtTLogSettingsFile::Apply(std::span<const uint8_t> body, ITLogSettingsDocument& document) {
  const std::optional<STLogSettings> s = DecodeBody(body);
  if (!s || !KnownBodyVersion(s->version)) return false;
  document.ApplySettings(*s);
  return true;
}

bool CKtTLogSettingsFile::ReadBytes(std::span<const uint8_t> bytes, ITLogSettingsDocument& document) {
  // Also covers the 208-byte older header taken further down. A complete older file has 208 + 348
  // = 556 bytes, so this limit does not turn it away.
  if (bytes.size() < kTLogSettingsHeaderSize) return false;
  const std::span<const uint8_t, kTLogSettingsHeaderSize> header(bytes.data(), kTLogSettingsHeaderSize);
  if (document.CheckSettingsHeader(header)) {
    const uint32_t version = ByteReader(header.data(), header.size()).u32At(kBodyVersionAt);
    // Once the header is recognised as current, a bad version or short body ends the read; the
    // older form is not tried.
    if (!KnownBodyVersion(version) || bytes.size() < kTLogSettingsHeaderSize + kTLogSettingsBodySize) return false;
    return Apply(bytes.subspan(kTLogSettingsHeaderSize, kTLogSettingsBodySize), document);
  }
  const std::span<const uint8_t, kOlderTLogHeaderSize> old(bytes.data(), kOlderTLogHeaderSize);
  // 0 lies below the accepted range, so a document check that returns true without setting the
  // version is still refused.
  uint32_t bodyVersion = 0;
  if (!document.CheckOldSettingsHeader(old, bodyVersion)) return false;
  if (bodyVersion < kOldBodyVersionFirst || bodyVersion > kOldBodyVersionLast) return false;
  if (bytes.size() < kOlderTLogHeaderSize + kOlderTLogBodySize) return false;
  return Apply(ConvertOldBody(bytes.subspan(kOlderTLogHeaderSize, kOlderTLogBodySize)), document);
}

bool CKtTLogSettingsFile::Read(const CString& path, ITLogSettingsDocument& document) {
  if (path.IsEmpty()) return false;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return false;
  // No form is longer than a current header and body: nothing behind them is read.
  std::vector<uint8_t> bytes(kTLogSettingsHeaderSize + kTLogSettingsBodySize);
  size_t got = 0;
  // A read may deliver fewer bytes than asked for, so it is repeated until the 800 bytes are full
  // or nothing more comes.
  while (got < bytes.size()) {
    const uint32_t n = file.Read(bytes.data() + got, static_cast<uint32_t>(bytes.size() - got));
    if (n == 0) break;
    got += n;
  }
  file.Close();
  // Cut to what arrived, so that the size checks in ReadBytes see the file's length and not the
  // buffer's zero padding.
  bytes.resize(got);
  return ReadBytes(bytes, document);
}

std::vector<uint8_t> CKtTLogSettingsFile::WriteBytes(const ITLogSettingsDocument& document) {
  std::vector<uint8_t> bytes(kTLogSettingsHeaderSize);
  document.FillSettingsHeader(std::span<uint8_t, kTLogSettingsHeaderSize>(bytes.data(), kTLogSettingsHeaderSize));
  const std::vector<uint8_t> body = EncodeBody(document.FillSettingsBody());
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

bool CKtTLogSettingsFile::Write(const CString& path, const ITLogSettingsDocument& document) {
  if (path.IsEmpty()) return false;
  const std::vector<uint8_t> bytes = WriteBytes(document);
  CAtomicFile file;
  if (!file.Begin(path)) return false;
  // Header, then body, each whole; only a complete file replaces the old one.
  if (!file.Write(bytes.data(), kTLogSettingsHeaderSize) ||
      !file.Write(bytes.data() + kTLogSettingsHeaderSize, kTLogSettingsBodySize)) {
    file.Abort();
    return false;
  }
  // The replacement itself can still fail, so its result is the method's result.
  return file.Commit();
}

}  // namespace ost
