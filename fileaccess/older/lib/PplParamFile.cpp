/*
 * Loads a container of typed sections from a path or from bytes, answers queries on it and writes
 * it back. Both ways of opening meet in LoadSections, which gives each interpreted section its own
 * object, keeps the others as plain bytes and notes their order in sources_. When opened from
 * bytes, most sections wait until a query calls ReadDeferred. Sample queries run over the data
 * image, and through the combine section when there is one. Changes are made in memory between
 * BeginUpdate and EndUpdate, which saves them through SaveWithBackup and WriteTo.
 */
#include "fileaccess/older/lib/PplParamFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "foundation/Crc16.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary;
constexpr unsigned kUpdateMode = CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary;
constexpr size_t kQuickHeaderBytes = 220;
constexpr int kSlotOperationLog = 2;

// A stored data number (from 1) as a data index of the image, when it can be one.
bool StoredIndex(int64_t stored, int32_t* index) {
  // Stored number 1 is index 0, and 2147483648 is the last one that fits. The test for less than 1
  // comes first, so the subtraction cannot overflow. On failure *index keeps its value.
  if (stored < 1 || stored - 1 > std::numeric_limits<int32_t>::max()) return false;
  *index = static_cast<int32_t>(stored - 1);
  return true;
}

// The bytes one value of a series takes in a value buffer; 0 for a series the image lacks.
size_t SeriesWidth(const CKtDataImage& image, int valueIndex) {
  if (valueIndex < 0) return 0;
  // With data kind 1 two consecutive series belong to one channel: series 4 and 5 are both channel
  // 2. Otherwise series and channel numbers are the same.
  const size_t channel = static_cast<size_t>(image.header.dataKind == 1 ? valueIndex / 2 : valueIndex);
  if (channel >= image.channels.size()) return 0;
  return image.channels[channel].valueType == 6 ? 4 : 2;
}

// Walks `count` data points from index `first` in the combined numbering stretch by stretch: a
// stretch lies in one piece (`stored` the stored data index of its first point) or between pieces
// (`stored` -1). part(done, length, stored) fills the stretch; answers the points walked.
template <class Part>
int32_t WalkCombined(const CFileCombineInfFile& combine, int32_t first, int32_t count, Part part) {
  // Combined numbers count from 1, indexes from 0. With pieces at 1-100 and 151-200, first 90 and
  // count 80, the walk starts at number 91 and hands out 10 stored points, 50 points of the gap
  // and 20 stored points, at done 0, 10 and 60.
  int64_t n = int64_t{first} + 1;
  int32_t done = 0;
  while (done < count) {
    bool covered = false;
    int64_t stored = 0;
    const int64_t run = combine.RunFrom(n, count - done, &covered, &stored);
    // No further stretch: the walk ends early and the answer is less than `count`. Callers must
    // take the answer, not `count`, as the number of points filled.
    if (run <= 0) break;
    int32_t index = -1;
    // A piece whose stored number cannot be an index of the image is treated like a gap, so `part`
    // has just one case without data to handle.
    if (!covered || !StoredIndex(stored, &index)) index = -1;
    part(done, static_cast<int32_t>(run), index);
    done += static_cast<int32_t>(run);
    n += run;
  }
  return done;
}

}  // namespace

// The slot is both the index into slots_ and the bit number in deferred_. Display data and event
// data share slot 3 because both load into data_; in a file with both, the later one is kept as
// plain bytes. -1 marks a type without an object here.
int KtpSlotOfType(uint32_t type) {
  switch (type) {
    case kKtSectionUsers: return 0;
    case kKtSectionParameters: return 1;
    case kKtSectionOperationLog: return kSlotOperationLog;
    case kKtSectionDisplayData:
    case kKtSectionEventData: return 3;
    case kKtSectionSignatures: return 4;
    case kKtSectionLogin: return 5;
    case kKtSectionFileCombine: return 7;
    case kKtSectionType10: return 8;
    default: return -1;
  }
}

// Denies nothing to others and asks only for reading, so that the query gets along with a handle
// that holds the file for an update. *time is written on success only.
bool GetFileWriteTime(const char16_t* path, int64_t* time) {
  CFile file;
  if (!path || !time || !file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
  SFileIdentity identity;
  if (!GetFileIdentity(file, identity)) return false;
  *time = identity.writeTimeNs;
  return true;
}

// --- Life cycle ------------------------------------------------------------------------------

CPplParamFile::CPplParamFile() = default;
// The members go as they are: the update handle closes itself, and nothing reads the borrowed
// bytes as the image and the sections go.
CPplParamFile::~CPplParamFile() = default;

// Clears what LoadSections builds, and LoadSections calls it first. The container header, the
// path, the read identity and the update handle stay, because BeginUpdate reloads the sections
// through that open handle.
void CPplParamFile::DropSectionObjects() {
  // The image borrows the data section's bytes: it goes first.
  image_.reset();
  data_.reset();
  users_.reset();
  parameters_.reset();
  log_.reset();
  signatures_.reset();
  login_.reset();
  combine_.reset();
  type10_.reset();
  kept_.clear();
  // The sections may have borrowed their bytes from here, so this comes after the objects and the
  // kept sections are gone.
  held_.clear();
  inPlace_ = false;
  // A bit left over from the previous load would make ReadDeferredSections use an object that has
  // just been reset.
  deferred_ = 0;
  sources_.clear();
  keptComplete_ = true;
  slots_ = {};
  hasUsers_ = 0;
}

void CPplParamFile::FreeSections() {
  // Open and OpenOwnedBytes take a set binary_ as "already open", so this reset is what allows the
  // object to be opened again.
  binary_.reset();
  DropSectionObjects();
  if (update_.IsOpen()) update_.Close();
  path_.Empty();
  readIdentity_ = SFileIdentity{};
  modified_ = false;
  updating_ = false;
  familyFlags_ = 0;
}

// Reads all sections into memory and lets go of the file on return; path_ is what BeginUpdate
// opens again later. A failed load leaves the object empty, as if it had never been opened.
int CPplParamFile::Open(const char16_t* path, uint32_t* familyFlags) {
  if (familyFlags) *familyFlags = 0;
  if (binary_) return kKtBinAlreadyOpen;
  CFile file;
  if (!path || !file.Open(path, kReadShared)) return kKtBinCannotOpen;
  path_ = path;
  KtFileReadHandle handle(file);
  if (const int r = LoadSections(handle); r != kKtBinOk) {
    FreeSections();
    return r;
  }
  // Taken from the handle the sections were read through, while it still denies writing, so the
  // identity belongs to the very version now in memory. HasFileChanged compares against it.
  GetFileIdentity(file, readIdentity_);
  if (familyFlags) *familyFlags = familyFlags_;
  return kKtBinOk;
}

int CPplParamFile::OpenBytes(std::span<const uint8_t> bytes, uint32_t* familyFlags) {
  return OpenOwnedBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), familyFlags);
}

int CPplParamFile::OpenOwnedBytes(std::vector<uint8_t> bytes, uint32_t* familyFlags) {
  if (familyFlags) *familyFlags = 0;
  if (binary_) return kKtBinAlreadyOpen;
  KtMemoryReadHandle handle(bytes);
  // Passing the vector along lets LoadSections take it over as held_ and unscramble the sections
  // where they lie, without a buffer for each.
  if (const int r = LoadSections(handle, &bytes); r != kKtBinOk) {
    FreeSections();
    return r;
  }
  if (familyFlags) *familyFlags = familyFlags_;
  return kKtBinOk;
}

// The vector is emptied before anything else, so old contents never mix with new. WriteTo checks
// its sections before the first write; after a failure the contents are not a complete container.
int CPplParamFile::Serialize(std::vector<uint8_t>* out) {
  if (!out) return kKtBinMissing;
  out->clear();
  KtMemoryWriteHandle handle(*out);
  return WriteTo(handle);
}

// Gives a section its bytes in one of two ways: borrowed from held_ or read into a buffer of its
// own. It checks no range, so the caller must have found offset + rounded within the file.
int CPplParamFile::ReadSectionInto(KtSectionBuffer& section, const KtSectionEntry& entry, size_t rounded) {
  if (inPlace_) {
    // The held bytes are what the handle reads: unscrambled where they lie, as a read of them
    // into the section's own buffer would leave them.
    const std::span<uint8_t> stored(held_.data() + entry.offset, rounded);
    section.Borrow(stored, entry.size);
    // This changes held_ itself, so it may run only once for a section: a second pass would
    // scramble the bytes again. SectionsFollowEachOther and the clearing of deferred_ keep to
    // that.
    ScrambleKtWords(binary_->key, 0, rounded, stored.data());
    return kKtBinOk;
  }
  int key = 0;
  return ReadKtBinarySection(*binary_, entry.offset, rounded, &key, section.Prepare(rounded, entry.size));
}

// Creates the object if needed, checks the range, reads and parses. The test subtracts instead of
// adding, so a huge offset cannot wrap: in a file of 1000 bytes a section at 900 with size 98 is
// rounded to 100 and just fits, while size 101 is rounded to 104 and is refused.
template <class T>
int CPplParamFile::LoadSection(KtHeld<T>& object, KtReadHandle& handle, const KtSectionEntry& entry) {
  if (!object) object.emplace();
  const uint64_t rounded = AlignUp4(entry.size);
  // The size comes from the file: the section must lie within it before a buffer is sized by it.
  if (entry.offset > handle.Size() || rounded > handle.Size() - entry.offset) return kKtBinReadFailed;
  if (const int r = ReadSectionInto(*object, entry, static_cast<size_t>(rounded)); r != kKtBinOk) return r;
  return object->Parse();
}

// For sections whose contents are not needed to open the file. Read from a handle they are loaded
// at once; in place, only the object is made and the range checked, and a bit is set: slot 4 sets
// 0x10. ReadDeferredSections relies on both the object and the check.
template <class T>
int CPplParamFile::LoadSectionOrDefer(KtHeld<T>& object, KtReadHandle& handle, const KtSectionEntry& entry) {
  if (!inPlace_) return LoadSection(object, handle, entry);
  if (!object) object.emplace();
  const uint64_t rounded = AlignUp4(entry.size);
  if (entry.offset > handle.Size() || rounded > handle.Size() - entry.offset) return kKtBinReadFailed;
  deferred_ |= 1u << KtpSlotOfType(entry.type);
  return kKtBinOk;
}

// Called first by the queries that look into a deferrable section. It is const so that they can be
// const too, yet the first call on an object opened in place fills the section objects and changes
// held_.
void CPplParamFile::ReadDeferred() const {
  if (deferred_ != 0) const_cast<CPplParamFile*>(this)->ReadDeferredSections();
}

void CPplParamFile::ReadDeferredSections() {
  // The bits are cleared before the reading starts, so that no section is unscrambled twice.
  const uint32_t pending = deferred_;
  deferred_ = 0;
  for (int slot = 0; slot < kKtpSlotCount; ++slot) {
    if ((pending & (1u << slot)) == 0) continue;
    const KtSectionEntry& entry = slots_[size_t(slot)];
    const size_t rounded = static_cast<size_t>(AlignUp4(entry.size));
    // In place nothing can fail: the bytes were found within the file as it opened.
    const auto read = [&](auto& object) {
      ReadSectionInto(*object, entry, rounded);
      object->Parse();
    };
    // Data and combine sections are absent because LoadSections loads them at once and never sets
    // their bits.
    switch (entry.type) {
      case kKtSectionUsers: read(users_); break;
      case kKtSectionParameters: read(parameters_); break;
      case kKtSectionOperationLog: read(log_); break;
      case kKtSectionSignatures: read(signatures_); break;
      case kKtSectionLogin: read(login_); break;
      case kKtSectionType10: read(type10_); break;
      default: break;
    }
  }
  // Only now are the users parsed; LoadSections left this step out because sections were still
  // waiting.
  FindUsers();
}

// Looks at the first three users only and stops at the first whose kind is not 0. Without a users
// section the answer stays 0.
void CPplParamFile::FindUsers() {
  hasUsers_ = 0;
  for (int i = 0; users_ && i < 3 && !hasUsers_; ++i) {
    int kind = 0;
    if (users_->GetUserForCheck(i, &kind, nullptr) == kKtSectionOk && kind != 0) hasUsers_ = 1;
  }
}

// Decides whether the sections may be unscrambled in place. Entries are taken in table order: one
// at 100 with size 10 ends at 112 after rounding, so the next may start at 112 but not at 108.
// Sections stored in another order than the table's also give false and are read as copies.
bool CPplParamFile::SectionsFollowEachOther(std::span<const KtSectionEntry> entries) const {
  uint64_t end = 0;
  for (const KtSectionEntry& entry : entries) {
    const uint64_t rounded = AlignUp4(entry.size);
    // A section that does not lie within the bytes is never read.
    if (entry.offset > held_.size() || rounded > held_.size() - entry.offset) continue;
    if (entry.offset < end) return false;
    end = entry.offset + rounded;
  }
  return true;
}

// The image is built over data_'s bytes, so the section must be loaded first and must outlive the
// image.
int CPplParamFile::LoadDataSection(KtReadHandle& handle, const KtSectionEntry& entry) {
  if (const int r = LoadSection(data_, handle, entry); r != kKtBinOk) return r;
  if (!image_) image_.emplace();
  // Opened from bytes and unscrambled in place (the information open), the alarm intervals wait
  // for a status query.
  image_->deferAlarmLists = inPlace_;
  return LoadKtDataImage(image_.get(), data_->Bytes());
}

// The loader behind Open, OpenOwnedBytes and the reload in BeginUpdate. `owned` is given only when
// the handle reads from that vector. After an error the object is half filled, and each caller
// answers that with FreeSections.
int CPplParamFile::LoadSections(KtReadHandle& handle, std::vector<uint8_t>* owned) {
  DropSectionObjects();
  if (!binary_) binary_.emplace();
  if (seedSource_) binary_->newSeed = seedSource_;
  int count = 0, infoLength = 0;
  // Only ContainerCrcState shows the container's CRC: it is checked when asked for.
  if (const int r =
          ReadKtBinaryFileHeader(*binary_, handle, &count, &familyFlags_, &infoLength, KtContainerCrc::WhenAsked);
      r != kKtBinOk)
    return r;
  // The vector keeps its storage when it is moved: the handle goes on reading the same bytes.
  // Sections that overlap or come back are read as copies, so that none reads bytes another has
  // already unscrambled.
  const std::vector<KtSectionEntry> entries = KtBinarySections(*binary_);
  if (owned) {
    held_ = std::move(*owned);
    inPlace_ = SectionsFollowEachOther(entries);
  }
  // sources_ gets exactly one element for each entry, in table order. WriteTo pairs the two lists
  // by position, so no path through the loop may go on without adding one.
  sources_.reserve(entries.size());
  for (const KtSectionEntry& entry : entries) {
    const int slot = KtpSlotOfType(entry.type);
    // The test for a negative slot must come first, as it guards the array access. With two
    // signature sections, the first becomes signatures_ and the second is kept as bytes.
    if (slot < 0 || slots_[size_t(slot)].type != 0) {
      // Not interpreted here (type 8, an unknown type, a second section of a type): its bytes are
      // kept for the rewrite. One that does not lie within the file leaves the file unwritable.
      KtKeptSection kept;
      if (entry.offset <= handle.Size() && AlignUp4(entry.size) <= handle.Size() - entry.offset) {
        const size_t rounded = static_cast<size_t>(AlignUp4(entry.size));
        if (const int r = ReadSectionInto(kept, entry, rounded); r != kKtBinOk) return r;
      } else {
        // Reading goes on as usual; only BeginUpdate refuses later, since a rewrite would lose
        // this section.
        keptComplete_ = false;
      }
      // The index is taken before the push, so it is that of the section about to be added. An
      // index stays valid when kept_ grows and moves its elements; a pointer would not.
      sources_.push_back({entry.type, true, kept_.size()});
      kept_.push_back(std::move(kept));
      continue;
    }
    // Marks the slot as taken for later sections of the type, and keeps the offset and size that
    // ReadDeferredSections needs.
    slots_[size_t(slot)] = entry;
    sources_.push_back({entry.type, false, 0});
    int r = kKtBinOk;
    switch (entry.type) {
      case kKtSectionUsers: r = LoadSectionOrDefer(users_, handle, entry); break;
      case kKtSectionParameters: r = LoadSectionOrDefer(parameters_, handle, entry); break;
      case kKtSectionOperationLog: r = LoadSectionOrDefer(log_, handle, entry); break;
      case kKtSectionDisplayData:
      case kKtSectionEventData: r = LoadDataSection(handle, entry); break;
      case kKtSectionSignatures: r = LoadSectionOrDefer(signatures_, handle, entry); break;
      case kKtSectionLogin: r = LoadSectionOrDefer(login_, handle, entry); break;
      // Never deferred: the sample queries use combine_ without calling ReadDeferred, so it must
      // be parsed by the time the file is open.
      case kKtSectionFileCombine: r = LoadSection(combine_, handle, entry); break;
      case kKtSectionType10: r = LoadSectionOrDefer(type10_, handle, entry); break;
      default: break;
    }
    if (r != kKtBinOk) return r;
  }
  // With sections still waiting, the users may not be parsed yet; ReadDeferredSections then does
  // this at its end.
  if (deferred_ == 0) FindUsers();
  binary_->readHandle = nullptr;  // everything is in memory; the handle's owner closes it
  return kKtBinOk;
}

// --- The data image --------------------------------------------------------------------------

const CFileCombineInfFile* CPplParamFile::Combine() const { return combine_.get(); }

int CPplParamFile::GetDataFileInfo(SKtDataFileInfo* info, int* hasUsers) const {
  if (!image_) return kKtImageNoObject;
  // Only a caller that asks about users pays for reading the waiting sections; the rest of the
  // answer comes from the image alone.
  if (hasUsers) {
    ReadDeferred();
    *hasUsers = hasUsers_;
  }
  return GetKtDataFileInfo(image_.get(), info);
}

// Puts together three sources: the image's header, the values of the container's info area and, in
// a combined file, the end time of the last record and the combined data number in place of the
// stored one.
int CPplParamFile::GetFileHeader(SKtpFileHeader* header) const {
  if (!image_ || !binary_ || !header) return kKtImageNoObject;
  *header = {};
  if (const int r = GetKtFileHeaderEx(image_.get(), &header->image); r != kKtImageOk) return r;
  header->image.familyFlags = familyFlags_;
  KtBinaryFileInfo info{};
  GetKtBinaryFileInfo(*binary_, &info);
  header->valueA = info.valueA;
  header->valueB = info.valueB;
  header->securityValue = info.securityValue;
  if (const CFileCombineInfFile* c = Combine(); c && c->Count() > 0) {
    SFileCombineRecord last{};
    if (c->GetRecord(c->Count() - 1, &last) == kKtSectionOk) header->image.last = last.end;
    int64_t combined = header->image.header64;
    ToCombinedDataNumber(header->image.header64, &combined);
    // A combined number outside the int32 range is not narrowed: the field then keeps the stored
    // number.
    if (combined >= std::numeric_limits<int32_t>::min() && combined <= std::numeric_limits<int32_t>::max())
      header->image.header64 = static_cast<int32_t>(combined);
  }
  return kKtImageOk;
}

// This query and the ones after it, down to the messages, pass straight through to the image. The
// image is complete once the file is open, so none of them needs ReadDeferred.
int CPplParamFile::GetAlarmRecord(int index, SKtAlarmRecord* record) const {
  return image_ ? GetKtAlarmRecord(image_.get(), index, record) : kKtImageNoObject;
}
int CPplParamFile::GetBatchInfo(SKtBatchInfo* info) const {
  return image_ ? GetKtBatchInfo(image_.get(), info) : kKtImageNoObject;
}
int CPplParamFile::GetBatchComment(int index, SKtBatchComment* comment, bool withTime) const {
  return image_ ? GetKtBatchComment(image_.get(), index, comment, withTime) : kKtImageNoObject;
}
int CPplParamFile::GetChannelInfo(int channel, SKtChannelInfo* info) const {
  return image_ ? GetKtChannelInfo(image_.get(), channel, info) : kKtImageNoObject;
}
int CPplParamFile::GetGroup(int group, SKtGroup* out) const {
  return image_ ? GetKtGroup(image_.get(), group, out) : kKtImageNoObject;
}
int CPplParamFile::GetGroupChannel(int group, int place, SKtGroupChannel* out) const {
  return image_ ? GetKtGroupChannel(image_.get(), group, place, out) : kKtImageNoObject;
}
int CPplParamFile::GetMessage(int index, SKtMessage* message) const {
  return image_ ? GetKtMessage(image_.get(), index, message) : kKtImageNoObject;
}

// Data numbers count from 1, the combine section's indexes from 0: stored 5 is looked up as 4, and
// an answer of 54 is returned as 55. Without a combine section, or when no place is found, the
// stored number comes back unchanged.
int CPplParamFile::ToCombinedDataNumber(int64_t stored, int64_t* combined) const {
  if (!combined) return kKtImageOk;
  *combined = stored;
  int64_t index = 0;
  if (const CFileCombineInfFile* c = Combine(); c && c->ToCombined(stored - 1, &index)) *combined = index + 1;
  return kKtImageOk;
}

// The time of combined number n, which counts from 1. The caller must have checked image_. The
// time stored with the sample is preferred; a computed one is used only where no sample time can
// be read.
SKtTime CPplParamFile::TimeOfCombined(int64_t n) const {
  const CKtDataImage* image = image_.get();
  const CFileCombineInfFile* c = Combine();
  const int32_t interval = image->times.interval;
  int64_t stored = 0;
  int32_t index = 0;
  if (c && c->ToStored(n, &stored) && StoredIndex(stored, &index)) {
    int64_t seconds = 0;
    int32_t eighths = 0, got = 0;
    GetKtSampleTimes(image, index, 1, &seconds, &eighths, &got);
    if (got == 1) return {seconds, eighths};
  }
  // No stored time: counted on by the sample interval from the end of the piece before it, or
  // back from the start of the piece after it.
  bool havePrevious = false, haveNext = false;
  SFileCombineRecord previous{}, next{};
  for (int i = 0; c && i < c->Count(); ++i) {
    SFileCombineRecord r{};
    // Records that cannot be read and pieces without points are passed over. The others are
    // compared by number and not by place, so the nearest neighbours are found even when the
    // records are not in order.
    if (c->GetRecord(i, &r) != kKtSectionOk || r.firstCombined > r.lastCombined) continue;
    if (r.lastCombined < n && (!havePrevious || r.lastCombined > previous.lastCombined)) {
      previous = r;
      havePrevious = true;
    }
    if (r.firstCombined > n && (!haveNext || r.firstCombined < next.firstCombined)) {
      next = r;
      haveNext = true;
    }
  }
  // With a piece ending at 100 and n = 120 this is the end time of that piece plus 20 intervals.
  if (havePrevious) return AddKtSampleIntervals(previous.end, interval, n - previous.lastCombined);
  // The distance is negative here: for a piece that starts at 11 and n = 8 it is -3, three
  // intervals before its start.
  if (haveNext) return AddKtSampleIntervals(next.start, interval, n - next.firstCombined);
  return AddKtSampleIntervals(image->times.first, interval, n - 1);
}

// Without a combine section the image answers alone. With one, unusable arguments give kKtImageOk
// and 0 points read, so callers must look at *read as well as at the result.
int CPplParamFile::GetSampleTimes(int32_t first, int32_t count, int64_t* seconds, int32_t* eighths,
                                  int32_t* read) const {
  if (read) *read = 0;
  if (!image_) return kKtImageNoObject;
  const CFileCombineInfFile* c = Combine();
  if (!c) return GetKtSampleTimes(image_.get(), first, count, seconds, eighths, read);
  if (!seconds || !eighths || first < 0 || count <= 0) return kKtImageOk;
  const int32_t done = WalkCombined(*c, first, count, [&](int32_t at, int32_t length, int32_t index) {
    int32_t got = 0;
    if (index >= 0) GetKtSampleTimes(image_.get(), index, length, seconds + at, eighths + at, &got);
    for (int32_t k = at + got; k < at + length; ++k) {
      // Each missing time is the one before it plus one interval, so a gap continues the piece in
      // front of it without a search through the records. Only the very first point of the request
      // has no predecessor in the buffer and needs TimeOfCombined. The next stored stretch brings
      // real times again.
      const SKtTime t = k > 0 ? AddKtSampleIntervals({seconds[k - 1], eighths[k - 1]}, image_->times.interval, 1)
                              : TimeOfCombined(int64_t{first} + 1 + k);
      seconds[k] = t.seconds;
      eighths[k] = t.eighths;
    }
  });
  if (read) *read = done;
  return kKtImageOk;
}

int CPplParamFile::GetAlarmStatusBytes(int channel, int32_t first, int32_t count, uint8_t* buffer,
                                       int32_t* written) const {
  if (written) *written = 0;
  if (!image_) return kKtImageNoObject;
  const CFileCombineInfFile* c = Combine();
  if (!c) {
    const int n = GetKtAlarmStatusBytes(image_.get(), channel, first, count, buffer);
    if (written) *written = n;
    return kKtImageOk;
  }
  if (!buffer || channel < 0 || static_cast<size_t>(channel) >= image_->channels.size() || first < 0 || count <= 0)
    return kKtImageOk;
  const int32_t done = WalkCombined(*c, first, count, [&](int32_t at, int32_t length, int32_t index) {
    // Points in a gap, and those the stored read did not deliver, get status 0, so the caller
    // finds no leftover bytes among the points reported as written.
    const int got = index >= 0 ? GetKtAlarmStatusBytes(image_.get(), channel, index, length, buffer + at) : 0;
    std::memset(buffer + at + got, 0, static_cast<size_t>(length - got));
  });
  if (written) *written = done;
  return kKtImageOk;
}

int CPplParamFile::GetSampleValues(int valueIndex, int32_t first, int32_t count, SKtTime* time, void* buffer,
                                   int32_t* read) const {
  if (read) *read = 0;
  if (!image_) return kKtImageNoObject;
  const CFileCombineInfFile* c = Combine();
  if (!c) return GetKtSampleValues(image_.get(), valueIndex, first, count, time, buffer, read);
  // Places in the buffer are counted in bytes, so the width is needed before the walk. A width of
  // 0 means the image lacks the series, and nothing is written.
  const size_t width = SeriesWidth(*image_, valueIndex);
  if (!buffer || width == 0 || first < 0 || count <= 0) return kKtImageOk;
  auto* out = static_cast<uint8_t*>(buffer);
  bool timed = false;
  int32_t done = WalkCombined(*c, first, count, [&](int32_t at, int32_t length, int32_t index) {
    int32_t got = 0, filled = 0;
    // Each stretch reads into a time of its own; writing to *time directly would let a later
    // stretch replace the time of the first point.
    SKtTime stretchTime{};
    if (index >= 0)
      GetKtSampleValues(image_.get(), valueIndex, index, length, &stretchTime, out + size_t(at) * width, &got);
    // The time of the first point is the stored read's when a piece holds it.
    if (at == 0 && got > 0 && time) {
      *time = stretchTime;
      timed = true;
    }
    // Fills what the stored read left open, or the whole stretch in a gap. With at = 10, got = 4
    // and 2 bytes a value it starts at byte 28.
    if (got < length)
      FillKtNoDataValues(image_.get(), valueIndex, length - got, out + size_t(at + got) * width, &filled);
  });
  // A run that starts behind every piece has no stored data at all: no-data values for the
  // whole count, as for a run that starts in a gap.
  if (done == 0) FillKtNoDataValues(image_.get(), valueIndex, count, out, &done);
  // Reached when the run starts in a gap or behind every piece, or when the first stored read gave
  // nothing: the time is then worked out from the neighbouring pieces.
  if (time && done > 0 && !timed) *time = TimeOfCombined(int64_t{first} + 1);
  if (read) *read = done;
  return kKtImageOk;
}

// --- Info area and sections ------------------------------------------------------------------

int CPplParamFile::GetInfoFlag(int* flag) const {
  // Without an open container, or when its info cannot be read, the answer is 1 and *flag is left
  // as it was. GetInfoByte does the same for its value.
  KtBinaryFileInfo info{};
  if (!binary_ || GetKtBinaryFileInfo(*binary_, &info) != kKtBinOk) return 1;
  if (flag) *flag = info.signatureFlag;
  return 0;
}

int CPplParamFile::GetInfoByte(int* value) const {
  KtBinaryFileInfo info{};
  if (!binary_ || GetKtBinaryFileInfo(*binary_, &info) != kKtBinOk) return 1;
  if (value) *value = info.securityValue;
  return 0;
}

int CPplParamFile::GetParameterHeader(SKtParameterHeader* header) const {
  ReadDeferred();
  if (!parameters_ || !binary_) return kKtBinMissing;
  if (const int r = parameters_->GetHeader(header); r != kKtSectionOk) return r;
  KtBinaryFileInfo info{};
  GetKtBinaryFileInfo(*binary_, &info);
  // These two values are not in the parameters section; they come from the container's info area
  // and are added after the section has filled the rest.
  header->valueA = info.valueA;
  header->valueB = info.valueB;
  return kKtBinOk;
}

// The object exists as soon as the file is open, but its contents may still be waiting, so
// ReadDeferred comes before the count. Without a users section both outputs are 0 and the result
// tells the absence. The signature and log counts work the same way.
int CPplParamFile::GetUserCount(int* count, int* managementFlag) const {
  ReadDeferred();
  if (count) *count = users_ ? users_->Count() : 0;
  if (managementFlag) *managementFlag = users_ ? users_->ManagementFlag() : 0;
  return users_ ? kKtBinOk : kKtBinMissing;
}

int CPplParamFile::GetUser(int index, SKtUser* user) const {
  ReadDeferred();
  return users_ ? users_->GetUser(index, user) : kKtBinMissing;
}

int CPplParamFile::GetSignatureCount(int* count) const {
  ReadDeferred();
  if (count) *count = signatures_ ? signatures_->Count() : 0;
  return signatures_ ? kKtBinOk : kKtBinMissing;
}

int CPplParamFile::GetSignature(int index, SKtSignature* signature) const {
  ReadDeferred();
  return signatures_ ? signatures_->GetSignature(index, signature) : kKtBinMissing;
}

int CPplParamFile::GetOperationLogCount(int* count) const {
  ReadDeferred();
  if (count) *count = log_ ? log_->Count() : 0;
  return log_ ? kKtBinOk : kKtBinMissing;
}

int CPplParamFile::GetOperationLogRecord(int index, SKtLogRecord* record) const {
  ReadDeferred();
  return log_ ? log_->GetRecord(index, record) : kKtBinMissing;
}

// Needs no ReadDeferred, as the combine section is loaded on opening. A file without one gives 1
// and zeroes both outputs.
int CPplParamFile::GetCombineSummary(int* count, int* hasKind16) const {
  if (combine_) return combine_->GetSummary(count, hasKind16);
  if (count) *count = 0;
  if (hasKind16) *hasKind16 = 0;
  return 1;
}

int CPplParamFile::GetCombineRecord(int index, SFileCombineRecord* record) const {
  return combine_ ? combine_->GetRecord(index, record) : 1;
}

std::vector<KtSectionEntry> CPplParamFile::Sections() const {
  return binary_ ? KtBinarySections(*binary_) : std::vector<KtSectionEntry>{};
}

// --- Update cycle ----------------------------------------------------------------------------

int64_t CPplParamFile::Now() const { return clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr)); }

bool CPplParamFile::HasFileChanged() {
  // Every save replaces the file by a new one, so its identity tells a rewrite apart even when
  // the file system's clock gave both versions the same write time.
  SFileIdentity now;
  if (!GetFileIdentity(update_, now) || now == readIdentity_) return false;
  // Remembered at once, so that the next update does not reload the same version. If the reload
  // fails, FreeSections clears it again.
  readIdentity_ = now;
  return true;
}

// Opens the file for update and keeps it open until EndUpdate, so that nobody else writes in
// between. If another version has replaced the one in memory, it is loaded first and the changes
// are made to that one.
int CPplParamFile::BeginUpdate() {
  ReadDeferred();
  if (!binary_ || updating_) return kKtBinMissing;
  if (!update_.Open(path_, kUpdateMode)) return kKtBinCannotOpen;
  if (HasFileChanged()) {
    KtFileReadHandle handle(update_);
    const int r = handle.Seek(0) ? LoadSections(handle) : kKtBinSeekFailed;
    if (r != kKtBinOk) {
      update_.Close();
      // A failed reload leaves the object closed, and it must be opened again before further use.
      // The refusal for an incomplete set of sections below leaves it readable.
      FreeSections();
      return r;
    }
    // Changes left over from a failed save belonged to the old version and went with its sections.
    // If the file is unchanged, they stay and are saved by the next EndUpdate.
    modified_ = false;
  }
  // A section that could not be read cannot be written back: the file is not rewritten.
  if (!keptComplete_) {
    update_.Close();
    return kKtBinReadFailed;
  }
  updating_ = true;
  return kKtBinOk;
}

// Changes the section in memory only; EndUpdate writes it. The size in the container's layout is
// not touched here, and WriteTo refuses to write when it differs from the size of the section.
int CPplParamFile::AddSignature(int index, int kind, int64_t signingTime, const char* userName, const char* text1,
                                const char* text2) {
  ReadDeferred();
  if (!updating_ || !signatures_) return kKtBinMissing;
  const int r = signatures_->WriteSignature(index, kind, userName, text1, signingTime, text2);
  if (r == kKtSectionOk) modified_ = true;
  return r;
}

// Invalidates a user in the users section and, when present, in the login section, and logs this
// under the user's name. A file without an operation log gets a new one.
int CPplParamFile::RecordUserAction(int userIndex) {
  ReadDeferred();
  if (!updating_ || !users_ || !binary_) return kKtBinMissing;
  // Every check before the first change, so that a refused action changes nothing.
  if (const int r = users_->GetUserForCheck(userIndex, nullptr, nullptr); r != kKtSectionOk) return r;
  if (log_ && !log_->CanAppend()) return kKtSectionBadForm;
  // A new log adds a section to a count held in 16 bits; at 32767 there is no room for another.
  if (!log_ && binary_->header.count == std::numeric_limits<int16_t>::max()) return kKtBinBadHeader;

  char name[kKtUserNameLength + 1] = {};
  // Also fills in the name for the log record, so it must come before the record is written.
  users_->Invalidate(userIndex, name);
  uint32_t size = 0;
  if (log_) {
    log_->Append(kKtLogKindUserInvalidated, name, Now(), &size);
    // The new size has to reach both the slot and the container's layout; with the old size in the
    // layout WriteTo would refuse the section.
    slots_[kSlotOperationLog].size = size;
    SetKtBinarySectionSize(*binary_, kKtSectionOperationLog, size);
  } else {
    log_.emplace();
    log_->Create(kKtLogKindUserInvalidated, name, Now(), &size);
    // The offset is 0 because the section has no place in the file read. Nothing reads by it: the
    // waiting sections were loaded at the start of this method.
    slots_[kSlotOperationLog] = {kKtSectionOperationLog, 0, size, 0};
    AddKtBinarySection(*binary_, kKtSectionOperationLog, size);
    // The counterpart of the entry just added to the layout; WriteTo needs both lists to be
    // equally long.
    sources_.push_back({kKtSectionOperationLog, false, 0});
  }
  if (login_) login_->Invalidate(userIndex);
  modified_ = true;
  return kKtBinOk;
}

// Without changes the file is not touched. A failed save answers 1 and leaves modified_ set, so
// the changes stay in memory for another try; the update itself ends in either case.
int CPplParamFile::EndUpdate() {
  if (!updating_) return kKtBinOk;
  int result = kKtBinOk;
  if (modified_) {
    // The update handle keeps other writers off until the new file has replaced the old one.
    if (SaveWithBackup() != kKtBinOk) {
      result = 1;
    } else {
      modified_ = false;
    }
  }
  update_.Close();
  updating_ = false;
  return result;
}

// The counterpart of the switch in LoadSections. A type that gets an object there must be listed
// here too, or WriteTo finds no bytes for it and refuses the whole file.
KtSectionBuffer* CPplParamFile::ObjectOfType(uint32_t type) {
  switch (type) {
    case kKtSectionUsers: return users_.get();
    case kKtSectionParameters: return parameters_.get();
    case kKtSectionOperationLog: return log_.get();
    case kKtSectionDisplayData:
    case kKtSectionEventData: return data_.get();
    case kKtSectionSignatures: return signatures_.get();
    case kKtSectionLogin: return login_.get();
    case kKtSectionFileCombine: return combine_.get();
    case kKtSectionType10: return type10_.get();
    default: return nullptr;
  }
}

// Works in two passes: the first finds and checks the buffer of every section, the second writes
// them in layout order. Sections still waiting are loaded first, as they have no bytes to offer
// until then.
int CPplParamFile::WriteTo(KtWriteHandle& out) {
  ReadDeferred();
  if (!binary_) return kKtBinMissing;
  if (seedSource_) binary_->newSeed = seedSource_;
  // Every entry must have its bytes, of the size the layout gives it, before anything is written.
  const std::vector<KtSectionEntry> entries = KtBinarySections(*binary_);
  if (entries.size() != sources_.size()) return kKtBinMissing;
  std::vector<KtSectionBuffer*> buffers;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Source& s = sources_[i];
    KtSectionBuffer* b = s.kept ? (s.keptIndex < kept_.size() ? &kept_[s.keptIndex] : nullptr) : ObjectOfType(s.type);
    if (!b || !b->HasBuffer() || b->SectionSize() != entries[i].size) return kKtBinMissing;
    buffers.push_back(b);
  }
  if (const int r = WriteKtBinaryFileHeader(*binary_, out, nullptr); r != kKtBinOk) return r;
  for (KtSectionBuffer* b : buffers) {
    const std::span<uint8_t> bytes = b->StoredBytes();
    int key = 0;
    if (const int r = WriteKtBinarySection(*binary_, bytes.size(), &key, bytes.data()); r != kKtBinOk) return r;
  }
  ReleaseKtBinaryWriteHandle(*binary_);
  return kKtBinOk;
}

// Writes a complete new file and only then lets it replace the old one. An error in WriteTo drops
// the new file, so the old one remains.
int CPplParamFile::SaveWithBackup() {
  CAtomicFile file;
  if (failureHook_) file.SetFailureHook(failureHook_);
  if (!file.Begin(path_)) return kKtBinCannotOpen;
  KtAtomicWriteHandle handle(file);
  if (const int r = WriteTo(handle); r != kKtBinOk) {
    file.Abort();
    return r;
  }
  // The new file becomes the one read: its identity is taken before it replaces the old one.
  SFileIdentity written;
  const bool known = GetFileIdentity(file.File(), written);
  // On failure readIdentity_ keeps describing the old file, which is still the version the next
  // update compares with.
  if (!file.Commit()) return kKtBinWriteFailed;
  readIdentity_ = known ? written : SFileIdentity{};
  return kKtBinOk;
}

// --- Quick header ----------------------------------------------------------------------------

int ReadKtpQuickHeaderFrom(KtReadHandle& handle, SKtpQuickHeader* header) {
  // Reads the container header and no more than the first 220 bytes of the first data section, so
  // the cost does not grow with the amount of data. The container's CRC is not checked.
  if (!header) return kKtImageNoObject;
  *header = {};
  KtBinaryFile binary;
  int count = 0, infoLength = 0;
  uint32_t flags = 0;
  if (const int r = ReadKtBinaryFileHeader(binary, handle, &count, &flags, &infoLength, KtContainerCrc::Skip);
      r != kKtBinOk)
    return r;
  KtBinaryFileInfo info{};
  GetKtBinaryFileInfo(binary, &info);
  if (flags & (KtSectionFamilyFlag(kKtSectionDisplayData) | KtSectionFamilyFlag(kKtSectionEventData))) {
    for (const KtSectionEntry& e : KtBinarySections(binary)) {
      if (e.type != kKtSectionDisplayData && e.type != kKtSectionEventData) continue;
      uint8_t first[kQuickHeaderBytes] = {};
      // A section of 50 bytes is read as 52, a long one as 220. The limit keeps the read within
      // the buffer, and the range check uses the shortened length, so only the part needed must
      // lie in the file.
      const uint64_t n = std::min<uint64_t>(kQuickHeaderBytes, AlignUp4(e.size));
      if (e.offset > handle.Size() || n > handle.Size() - e.offset) return kKtBinReadFailed;
      int key = 0;
      if (const int r = ReadKtBinarySection(binary, e.offset, static_cast<size_t>(n), &key, first); r != kKtBinOk)
        return r;
      header->valueA = info.valueA;
      header->valueB = info.valueB;
      return ReadKtpQuickHeader(std::span<const uint8_t>(first, static_cast<size_t>(n)), &header->image);
    }
  }
  // A file without data (a parameter file): its identification text, every other value 0.
  std::memcpy(header->image.identification, info.identification, sizeof info.identification);
  // Ends the text after 16 characters, whatever the copied field holds.
  header->image.identification[16] = 0;
  return kKtBinOk;
}

// Opens the folder's .ppl files one after the other until the 16 identification bytes and the
// lookup key both match. Both are needed, and the bytes are compared exactly, padding included.
// *path is written only on success.
bool FindParameterFile(const char16_t* folder, const char identification[16], uint32_t key, CString* path) {
  if (!folder || !identification) return false;
  std::vector<CString> names;
  std::error_code error;
  std::string native;
  if (!PathToUtf8(folder, native)) return false;
  // With the error code a folder that cannot be opened gives an empty loop instead of an
  // exception, and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator(native, error)) {
    std::string ext = entry.path().extension().string();
    // Lowers the letters A to Z only, so that .PPL and .Ppl are found as well.
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ext == ".ppl" && entry.is_regular_file(error)) names.push_back(CString(Utf8ToUtf16(entry.path().string())));
  }
  // A folder lists its files in no fixed order: the first match in name order wins, letters
  // compared without regard to case (names equal but for case then in code order).
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) {
    const int order = a.CompareNoCase(b);
    return order != 0 ? order < 0 : a.view() < b.view();
  });
  for (const CString& name : names) {
    CPplParamFile file;
    SKtParameterHeader header;
    // A file that cannot be read or has no parameters section is passed over and does not end the
    // search.
    if (file.Open(name.c_str(), nullptr) != kKtBinOk || file.GetParameterHeader(&header) != kKtBinOk) continue;
    if (std::memcmp(header.identification, identification, 16) == 0 && header.lookupKey == key) {
      if (path) *path = name;
      return true;
    }
  }
  return false;
}

int ReadKtpFileQuickHeader(const char16_t* path, SKtpQuickHeader* header) {
  // Cleared before the file is opened, so a caller that ignores the result sees zeros and not old
  // values.
  if (header) *header = {};
  CFile file;
  if (!path || !file.Open(path, kReadShared)) return kKtBinCannotOpen;
  KtFileReadHandle handle(file);
  return ReadKtpQuickHeaderFrom(handle, header);
}

}  // namespace ost
