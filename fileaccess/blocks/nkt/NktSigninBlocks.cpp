#include "fileaccess/blocks/nkt/NktSigninBlocks.h"

#include <algorithm>
#include <cstring>

#include "fileaccess/blocks/nkt/NktBodyRules.h"

namespace ost {
namespace {

using F = ENktField;

constexpr uint32_t kRecordsOffset = 8;
constexpr SNktField kSignInfoFields[] = {{0, F::k16}, {2, F::k16}, {4, F::k16}};
constexpr SNktField kSignatureFields[] = {{0, F::kTime}};
constexpr SNktField kUserInfoFields[] = {{0, F::k16}, {2, F::k16}};

// A record's string area: the bytes after its first 8. A record of 8 bytes or fewer has an
// empty area, whose strings read as empty texts.
std::span<const uint8_t> RecordStrings(const uint8_t* record, uint32_t size) {
  return size > 8 ? std::span<const uint8_t>(record + 8, size - 8) : std::span<const uint8_t>();
}

constexpr std::string_view kEmpty = "";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sign information

std::span<const SNktField> CNKTSignInfoBlock::FixedFields() const { return kSignInfoFields; }

void CNKTSignInfoBlock::OnView() {
  levels_.clear();
  names_.clear();
  const ByteReader v = View();
  levelSize_ = v.u16At(4);
  levelCount_ = HeldRecordCount(DataSize() - kRecordsOffset, v.u16At(2), levelSize_);
  const std::span<const uint8_t> records = v.spanAt(kRecordsOffset, static_cast<uint64_t>(levelCount_) * levelSize_);
  levels_.assign(records.begin(), records.end());
  for (uint32_t i = 0; i < levelCount_; ++i) {
    const uint8_t* record = levels_.data() + static_cast<size_t>(i) * levelSize_;
    const std::span<const uint8_t> area = RecordStrings(record, levelSize_);
    // The area's first string, up to its NUL or the area's end, without its trailing blanks:
    // read in place in the block's copy of the records.
    std::string_view name = kEmpty;
    if (!area.empty()) {
      const void* nul = std::memchr(area.data(), '\0', area.size());
      const auto* text = reinterpret_cast<const char*>(area.data());
      name = std::string_view(text, nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : area.size());
      while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    }
    // A later record of the same level replaces the earlier one.
    const auto named = std::find_if(names_.begin(), names_.end(), [&](const auto& n) { return n.first == record[0]; });
    if (named != names_.end())
      named->second = name;
    else
      names_.emplace_back(record[0], name);
  }
}

int CNKTSignInfoBlock::GetSignMode(int& mode) const {
  mode = 0;
  uint16_t stored = 0;
  const int r = Field(0, stored);
  if (r == kBlockOk) mode = stored;
  return r;
}

std::span<const uint8_t> CNKTSignInfoBlock::GetLevelRecord(int index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= levelCount_) return {};
  return std::span<const uint8_t>(levels_.data() + static_cast<size_t>(index) * levelSize_, levelSize_);
}

std::string_view CNKTSignInfoBlock::GetLevelName(int levelIndex) const {
  if (levelIndex < 0 || static_cast<uint32_t>(levelIndex) >= levelCount_ || levelIndex + 1 > 0xFF) return {};
  const auto level = static_cast<uint8_t>(levelIndex + 1);
  const auto it = std::find_if(names_.begin(), names_.end(), [&](const auto& n) { return n.first == level; });
  return it == names_.end() ? std::string_view() : it->second;
}

// ---------------------------------------------------------------------------------------------
// Signature

std::span<const SNktField> CNKTSignatureBlock::FixedFields() const { return kSignatureFields; }

void CNKTSignatureBlock::OnView() {
  const auto strings = SplitStrings(Data().subspan(kFixedSize), 2);
  first_ = NktAreaString(strings[0]);
  second_ = NktAreaString(strings[1]);
}

int CNKTSignatureBlock::GetSignTime(SNKTTime& time) const {
  time = {};
  return Field(0, time);
}

int CNKTSignatureBlock::GetResult() const {
  uint8_t result = 0;
  return Field(16, result) == kBlockOk ? int{result} : int{kBlockBadArgument};
}

int CNKTSignatureBlock::GetLevel() const {
  uint8_t level = 0;
  return Field(17, level) == kBlockOk ? int{level} : int{kBlockBadArgument};
}

bool CNKTSignatureBlock::SetSignature(uint8_t result, uint8_t level, const SNKTTime& time, std::string_view firstText,
                                      std::string_view secondText) {
  firstText = firstText.substr(0, Utf8PrefixLength(firstText, kUserNameMax));
  secondText = secondText.substr(0, Utf8PrefixLength(secondText, kCommentMax));
  const size_t p1 = PadString8(firstText, nullptr, 0);
  const size_t p2 = PadString8(secondText, nullptr, 0);
  const size_t size = kFixedSize + p1 + p2 + (HasTrailer() ? kBlockTrailerSize : 0);
  if (!Resize(static_cast<int32_t>(size))) return false;
  uint8_t* body = Body();
  ByteWriter w = ByteWriter::Over(std::span<uint8_t>(body, DataBytes()));
  w.zerosAt(0, DataBytes());
  PutNktTime(w, 0, time);
  w.u8At(16, result).u8At(17, level);
  PadString8(firstText, body + kFixedSize, p1);
  PadString8(secondText, body + kFixedSize + p1, p2);
  // The body is in host order now; it is converted and scrambled when written.
  MarkDecoded();
  OnDecoded();
  SetModified();
  return true;
}

// ---------------------------------------------------------------------------------------------
// User information

std::span<const SNktField> CNKTUserInfoBlock::FixedFields() const { return kUserInfoFields; }

void CNKTUserInfoBlock::OnView() {
  texts_.clear();
  const ByteReader v = View();
  userSize_ = v.u16At(2);
  userCount_ = HeldRecordCount(DataSize() - kRecordsOffset, v.u16At(0), userSize_);
  texts_.reserve(static_cast<size_t>(userCount_) * 3);
  for (uint32_t i = 0; i < userCount_; ++i) {
    const std::span<const uint8_t> area = RecordStrings(GetUserRecord(static_cast<int>(i)).data(), userSize_);
    if (area.empty()) {
      texts_.insert(texts_.end(), 3, kEmpty);
      continue;
    }
    for (const char* s : SplitStrings(area, 3)) texts_.push_back(NktAreaString(s));
  }
}

std::span<const uint8_t> CNKTUserInfoBlock::GetUserRecord(int index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= userCount_) return {};
  return View().spanAt(kRecordsOffset + static_cast<size_t>(index) * userSize_, userSize_);
}

int CNKTUserInfoBlock::GetUserAccount(int index, SNKTUserAccountHead& head) const {
  head = {};
  const std::span<const uint8_t> record = GetUserRecord(index);
  if (record.empty()) return kBlockIndex;
  uint8_t bytes[5] = {};
  std::memcpy(bytes, record.data(), std::min<size_t>(record.size(), sizeof bytes));
  head = SNKTUserAccountHead{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]};
  return kBlockOk;
}

std::string_view CNKTUserInfoBlock::Text(int index, int which) const {
  if (index < 0 || static_cast<uint32_t>(index) >= userCount_) return {};
  return texts_[static_cast<size_t>(index) * 3 + static_cast<size_t>(which)];
}

int CNKTUserInfoBlock::ClearUserFlag(int index) {
  if (index < 0 || static_cast<uint32_t>(index) >= userCount_) return kBlockIndex;
  // A record too short to hold the flag byte has nothing to clear.
  if (userSize_ > 3) MutableView().u8At(kRecordsOffset + static_cast<size_t>(index) * userSize_ + 3, 0);
  SetModified();
  return kBlockOk;
}

}  // namespace ost
