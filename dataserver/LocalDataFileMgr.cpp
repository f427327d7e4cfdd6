#include "dataserver/LocalDataFileMgr.h"

#include <bit>

#include "foundation/ByteOrder.h"

namespace ost {
namespace {

class FieldDigest {
 public:
  FieldDigest() { Md5Init(context_); }
  void U8(uint8_t v) { Md5Update(context_, &v, 1); }
  void U32(uint32_t v) {
    uint8_t b[4];
    StoreLE32(b, v);
    Md5Update(context_, b, 4);
  }
  void U64(uint64_t v) {
    uint8_t b[8];
    StoreLE64(b, v);
    Md5Update(context_, b, 8);
  }
  void Guid(const DSGuid& g) { Md5Update(context_, g.data(), static_cast<uint32_t>(g.size())); }
  void Time(const SPreciseTime& t) {
    U64(static_cast<uint64_t>(t.seconds));
    U64(std::bit_cast<uint64_t>(t.fraction));
  }
  void Text(const std::u16string& s) {
    U32(static_cast<uint32_t>(s.size()));
    for (char16_t c : s) {
      uint8_t b[2];
      StoreLE16(b, static_cast<uint16_t>(c));
      Md5Update(context_, b, 2);
    }
  }
  Md5Value Final() {
    Md5Value v;
    Md5Final(v, context_);
    return v;
  }

 private:
  Md5Context context_;
};

}  // namespace

Md5Value DigestFileInfo(const SFileSrvDataFileInfo& info) {
  FieldDigest d;
  d.U64(info.size);
  d.Text(info.name);
  d.Guid(info.sequenceId);
  d.U32(info.linkValue);
  d.U32(info.dataCount);
  d.U32(info.otherValue1);
  d.U32(info.otherValue2);
  d.Time(info.startTime);
  d.Time(info.endTime);
  for (size_t k = 0; k < kFileInfoTextPairs; ++k) {
    d.Text(info.shortTexts[k]);
    d.Text(info.longTexts[k]);
  }
  d.U32(info.startCause);
  d.U32(info.stopCause);
  d.U64(info.firstDataNumber);
  d.Guid(info.secondId);
  d.Guid(info.fileId);
  d.U8(info.flag);
  return d.Final();
}

void CZRLocalDataFileMgr::Register(const std::u16string& localPath, const SFileSrvDataFileInfo& info) {
  entries_[localPath] = DigestFileInfo(info);
}

void CZRLocalDataFileMgr::Remove(const std::u16string& localPath) { entries_.erase(localPath); }

bool CZRLocalDataFileMgr::Find(const std::u16string& localPath, Md5Value& fingerprint) const {
  const auto it = entries_.find(localPath);
  if (it == entries_.end()) return false;
  fingerprint = it->second;
  return true;
}

bool CZRLocalDataFileMgr::Matches(const std::u16string& localPath, const SFileSrvDataFileInfo& info) const {
  Md5Value stored;
  return Find(localPath, stored) && stored == DigestFileInfo(info);
}

}  // namespace ost
