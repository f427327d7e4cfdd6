#include "foundation/zip/ZipRecords.h"

namespace ost::zip {

void WriteLocalHeader(ByteWriter& w, const LocalHeader& h) {
  w.u32(kLocalHeaderSignature)
      .u16(h.versionNeeded)
      .u16(h.flags)
      .u16(h.method)
      .u16(h.time)
      .u16(h.date)
      .u32(h.crc)
      .u32(h.compressedSize)
      .u32(h.uncompressedSize)
      .u16(h.nameLength)
      .u16(h.extraLength);
}

bool ReadLocalHeader(ByteReader& r, LocalHeader& h) {
  if (r.u32() != kLocalHeaderSignature || !r.ok()) return false;
  h.versionNeeded = r.u16();
  h.flags = r.u16();
  h.method = r.u16();
  h.time = r.u16();
  h.date = r.u16();
  h.crc = r.u32();
  h.compressedSize = r.u32();
  h.uncompressedSize = r.u32();
  h.nameLength = r.u16();
  h.extraLength = r.u16();
  return r.ok();
}

void WriteCentralRecord(ByteWriter& w, const CentralRecord& c) {
  w.u32(kCentralRecordSignature)
      .u16(c.versionMadeBy)
      .u16(c.versionNeeded)
      .u16(c.flags)
      .u16(c.method)
      .u16(c.time)
      .u16(c.date)
      .u32(c.crc)
      .u32(c.compressedSize)
      .u32(c.uncompressedSize)
      .u16(c.nameLength)
      .u16(c.extraLength)
      .u16(c.commentLength)
      .u16(c.diskNumber)
      .u16(c.internalAttributes)
      .u32(c.externalAttributes)
      .u32(c.localHeaderOffset);
}

bool ReadCentralRecord(ByteReader& r, CentralRecord& c) {
  if (r.u32() != kCentralRecordSignature || !r.ok()) return false;
  c.versionMadeBy = r.u16();
  c.versionNeeded = r.u16();
  c.flags = r.u16();
  c.method = r.u16();
  c.time = r.u16();
  c.date = r.u16();
  c.crc = r.u32();
  c.compressedSize = r.u32();
  c.uncompressedSize = r.u32();
  c.nameLength = r.u16();
  c.extraLength = r.u16();
  c.commentLength = r.u16();
  c.diskNumber = r.u16();
  c.internalAttributes = r.u16();
  c.externalAttributes = r.u32();
  c.localHeaderOffset = r.u32();
  return r.ok();
}

void WriteEndRecord(ByteWriter& w, const EndRecord& e) {
  w.u32(kEndRecordSignature)
      .u16(e.diskNumber)
      .u16(e.centralDirectoryDisk)
      .u16(e.entriesOnDisk)
      .u16(e.entriesTotal)
      .u32(e.centralDirectorySize)
      .u32(e.centralDirectoryOffset)
      .u16(e.commentLength);
}

bool ReadEndRecord(ByteReader& r, EndRecord& e) {
  if (r.u32() != kEndRecordSignature || !r.ok()) return false;
  e.diskNumber = r.u16();
  e.centralDirectoryDisk = r.u16();
  e.entriesOnDisk = r.u16();
  e.entriesTotal = r.u16();
  e.centralDirectorySize = r.u32();
  e.centralDirectoryOffset = r.u32();
  e.commentLength = r.u16();
  return r.ok();
}

CentralRecord CentralRecordFor(const LocalHeader& h, uint32_t offset) {
  CentralRecord c;
  if (h.flags & kFlagUtf8Name) c.versionMadeBy = kZipVersionNtfs;
  c.versionNeeded = h.versionNeeded;
  c.flags = h.flags;
  c.method = h.method;
  c.time = h.time;
  c.date = h.date;
  c.crc = h.crc;
  c.compressedSize = h.compressedSize;
  c.uncompressedSize = h.uncompressedSize;
  c.nameLength = h.nameLength;
  c.extraLength = h.extraLength;
  c.localHeaderOffset = offset;
  return c;
}

void WriteZip64Sizes(ByteWriter& w, uint64_t uncompressed, uint64_t compressed) {
  w.u16(kZip64ExtraId).u16(16).u64(uncompressed).u64(compressed);
}

LocalHeader LocalHeaderFor(const CentralRecord& c) {
  LocalHeader h;
  h.versionNeeded = c.versionNeeded;
  h.flags = c.flags;
  h.method = c.method;
  h.time = c.time;
  h.date = c.date;
  h.crc = c.crc;
  h.compressedSize = c.compressedSize;
  h.uncompressedSize = c.uncompressedSize;
  h.nameLength = c.nameLength;
  h.extraLength = c.extraLength;
  return h;
}

uint16_t FlagsForName(const std::string& name) {
  for (unsigned char c : name)
    if (c >= 0x80) return kEntryFlags | kFlagUtf8Name;
  return kEntryFlags;
}

bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.size() >= kMaxEntryName) return false;
  if (name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  std::string_view rest = name;
  if (rest.back() == '/') rest.remove_suffix(1);
  while (true) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

std::string ReplaceAll(std::string_view name, char from, char to) {
  std::string r(name);
  for (char& c : r)
    if (c == from) c = to;
  return r;
}

}  // namespace ost::zip
