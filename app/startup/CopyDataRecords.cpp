// The copy-data records viewers and a parent program hand each other.
#include "app/startup/CopyDataRecords.h"

#include "foundation/ByteView.h"

namespace ost {
namespace {

constexpr size_t kTextBytes = kRecordTextUnits * 2;

// A text field of 260 units: cut to 259 so the terminator always fits.
void WriteText(ByteWriter& w, const CString& text) {
  const int n = text.GetLength() < kRecordTextUnits ? text.GetLength() : kRecordTextUnits - 1;
  for (int i = 0; i < n; ++i) w.u16(text.GetAt(i));
  w.zeros(kTextBytes - size_t(n) * 2);
}

// The text up to its NUL; nothing when the field holds none.
std::optional<CString> ReadText(ByteReader& r) {
  std::u16string text;
  bool terminated = false;
  for (int i = 0; i < kRecordTextUnits; ++i) {
    const char16_t c = r.u16();
    if (!terminated && c == 0) terminated = true;
    if (!terminated) text += c;
  }
  if (!r.ok() || !terminated) return std::nullopt;
  return CString(text);
}

}  // namespace

std::vector<uint8_t> EncodeOpenFileRecord(const SOpenFileRecord& record) {
  ByteWriter w(Endian::kLittle);
  w.i32(record.linkAll).u32(record.documentNumber).i32(record.addToRecentFiles).u32(0);
  WriteText(w, record.path);
  WriteText(w, record.hostName);
  return w.take();
}

std::optional<SOpenFileRecord> DecodeOpenFileRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() != kOpenFileRecordSize) return std::nullopt;
  ByteReader r(bytes, Endian::kLittle);
  SOpenFileRecord record;
  record.linkAll = r.i32();
  record.documentNumber = r.u32();
  record.addToRecentFiles = r.i32();
  r.skip(4);
  auto path = ReadText(r);
  auto host = ReadText(r);
  if (!path || !host) return std::nullopt;
  record.path = *path;
  record.hostName = *host;
  return record;
}

std::vector<uint8_t> EncodePathRecord(const CString& path) {
  ByteWriter w(Endian::kLittle);
  WriteText(w, path);
  return w.take();
}

std::optional<CString> DecodePathRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() != kPathRecordSize) return std::nullopt;
  ByteReader r(bytes, Endian::kLittle);
  return ReadText(r);
}

}  // namespace ost
