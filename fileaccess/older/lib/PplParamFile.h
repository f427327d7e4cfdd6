// CPplParamFile: one secured sectioned file in memory: a KT100P/KT200P display or event data file
// (its data image in section 4 or 5) or a recorders' parameter file (".ppl", section 2), with the
// user table, operation log, signatures, login information, file-combine information and type-10
// records beside it.
//
// Open reads every section it knows into its section object and closes the file again; a section
// it does not interpret (type 8, a type above 10, or a second section of a type already held) is
// kept as read, so that a rewrite puts it back whole. An open from bytes keeps them and
// unscrambles the sections where they lie (when no two overlap), and leaves the sections the data
// queries do not need (users, parameters, log, signatures, login, type 10) for their first use;
// what every query answers is the same either way. The data queries forward to the data image;
// with file-combine information the data indexes asked for count in the combined numbering, and a
// run of data points is read piece by piece: each point gets its own stored data, and a point
// between two pieces gets no-data values.
//
// Electronic signatures: BeginUpdate opens the file for reading and writing with writing denied to
// others (and reads it again when it changed since it was read), AddSignature and RecordUserAction
// change sections in memory, EndUpdate writes the whole file again when something changed. The
// rewrite goes to a temporary file beside the data file that then replaces it (CAtomicFile): a
// failed rewrite leaves the data file as it was and keeps the changes in memory.
//
// Codes: those of the container and of the data image, plus 6 already open, 7 cannot open and 11
// object or section missing (or no update open).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fileaccess/older/lib/KtBinaryFile.h"
#include "fileaccess/older/lib/KtCombineSections.h"
#include "fileaccess/older/lib/KtDataImage.h"
#include "fileaccess/older/lib/KtSections.h"
#include "platform/AtomicFile.h"
#include "platform/CFile.h"
#include "platform/CString.h"
#include "platform/FileIdentity.h"

namespace ost {

// The data image's file header with what the container adds.
struct SKtpFileHeader {
  SKtFileHeader image;  // family flags of the container; last data time and number combined
  uint32_t valueA;
  uint32_t valueB;
  int32_t securityValue;
};

// The quick header of a secured KT-P file: the data image's quick header and the info values.
struct SKtpQuickHeader {
  SKtQuickHeader image;
  uint32_t valueA;
  uint32_t valueB;
};

// An object of the sectioned file made in place when the file has it, so that an open makes no
// allocation for it.
template <class T>
class KtHeld : public std::optional<T> {
 public:
  T* get() { return this->has_value() ? &**this : nullptr; }
  const T* get() const { return this->has_value() ? &**this : nullptr; }
};

// The nine slots of the section table copy, by section type (slot 6 is used by no type).
inline constexpr int kKtpSlotCount = 9;
int KtpSlotOfType(uint32_t type);

class CPplParamFile {
 public:
  CPplParamFile();
  ~CPplParamFile();
  CPplParamFile(const CPplParamFile&) = delete;
  CPplParamFile& operator=(const CPplParamFile&) = delete;

  void Release() { FreeSections(); }
  void FreeSections();
  int Open(const char16_t* path, uint32_t* familyFlags);
  // Reads the file from its bytes already in memory (no path is kept: it cannot be updated).
  int OpenBytes(std::span<const uint8_t> bytes, uint32_t* familyFlags);
  // The same over bytes it takes over: the sections are unscrambled where the bytes hold them,
  // when they lie behind each other without overlapping (else each is copied as it is read).
  int OpenOwnedBytes(std::vector<uint8_t> bytes, uint32_t* familyFlags);
  bool IsOpen() const { return binary_.has_value(); }
  // The file's bytes as a rewrite lays them out now (a new seed, the sections behind each other).
  int Serialize(std::vector<uint8_t>* out);

  // --- The data image -------------------------------------------------------------------------
  int GetDataFileInfo(SKtDataFileInfo* info, int* hasUsers) const;
  int GetFileHeader(SKtpFileHeader* header) const;
  int GetAlarmRecord(int index, SKtAlarmRecord* record) const;
  int GetBatchInfo(SKtBatchInfo* info) const;
  // Without its time (left zero) when withTime is false.
  int GetBatchComment(int index, SKtBatchComment* comment, bool withTime = true) const;
  int GetChannelInfo(int channel, SKtChannelInfo* info) const;
  int GetGroup(int group, SKtGroup* out) const;
  int GetGroupChannel(int group, int place, SKtGroupChannel* out) const;
  int GetMessage(int index, SKtMessage* message) const;
  // Times of `count` data points from index `first` (combined numbering with file-combine
  // information; a point between pieces is timed by the sample interval from its neighbours).
  int GetSampleTimes(int32_t first, int32_t count, int64_t* seconds, int32_t* eighths, int32_t* read) const;
  // One alarm byte per data point (0 between pieces); *written the count.
  int GetAlarmStatusBytes(int channel, int32_t first, int32_t count, uint8_t* buffer, int32_t* written) const;
  // Raw values of a series (2 or 4 bytes each, as the channel stores them); no-data values for
  // the points between pieces, and for the whole count when the run starts behind every piece;
  // *time the time of the first point.
  int GetSampleValues(int valueIndex, int32_t first, int32_t count, SKtTime* time, void* buffer, int32_t* read) const;
  // A stored data number in the combined numbering (unchanged when no piece covers it).
  int ToCombinedDataNumber(int64_t stored, int64_t* combined) const;
  const CKtDataImage* DataImage() const { return image_.get(); }

  // --- The container's info area and the other sections ---------------------------------------
  int GetInfoFlag(int* flag) const;   // byte 34
  int GetInfoByte(int* value) const;  // byte 35
  int GetParameterHeader(SKtParameterHeader* header) const;
  int GetUserCount(int* count, int* managementFlag) const;
  int GetUser(int index, SKtUser* user) const;
  int GetSignatureCount(int* count) const;
  int GetSignature(int index, SKtSignature* signature) const;
  int GetOperationLogCount(int* count) const;
  int GetOperationLogRecord(int index, SKtLogRecord* record) const;
  int GetCombineSummary(int* count, int* hasKind16) const;  // 1, count and flag 0, without one
  int GetCombineRecord(int index, SFileCombineRecord* record) const;
  // The section table as it stands (empty while closed).
  std::vector<KtSectionEntry> Sections() const;
  int ContainerCrcState() const { return binary_ ? KtContainerCrcState(*binary_) : -1; }

  // --- The update cycle -----------------------------------------------------------------------
  int BeginUpdate();
  // Writes signature record `index`; user name up to 20 bytes, texts up to 32.
  int AddSignature(int index, int kind, int64_t signingTime, const char* userName, const char* text1,
                   const char* text2);
  // Marks the user invalid in the user table (and in the login information) and logs it.
  int RecordUserAction(int userIndex);
  // 0, or 1 when the rewrite failed (the file keeps its old content, the changes stay).
  int EndUpdate();
  bool IsUpdating() const { return updating_; }
  bool IsModified() const { return modified_; }

  // For tests: fail steps of the rewrite; fix the time of the records written and the seed.
  void SetSaveFailureHook(CAtomicFile::FailureHook hook) { failureHook_ = std::move(hook); }
  void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
  void SetSeedSource(std::function<uint32_t()> seed) { seedSource_ = std::move(seed); }

 private:
  // Where the bytes of a table entry come from when the file is written.
  struct Source {
    uint32_t type = 0;
    bool kept = false;  // bytes kept as read
    size_t keptIndex = 0;
  };

  // `owned`: the bytes the handle reads, taken over to unscramble the sections in place.
  int LoadSections(KtReadHandle& handle, std::vector<uint8_t>* owned = nullptr);
  template <class T>
  int LoadSection(KtHeld<T>& object, KtReadHandle& handle, const KtSectionEntry& entry);
  // The same, but a section unscrambled in place is only checked to lie within the bytes: it is
  // unscrambled and parsed when it is first used (ReadDeferred).
  template <class T>
  int LoadSectionOrDefer(KtHeld<T>& object, KtReadHandle& handle, const KtSectionEntry& entry);
  // Unscrambles and parses the sections the open left for their first use. A query that is const
  // calls it too: the object was opened, so it is not itself const.
  void ReadDeferred() const;
  void ReadDeferredSections();
  // Whether one of the first three users is of a kind other than 0.
  void FindUsers();
  // Reads a section's `rounded` bytes into a buffer the section prepares, or unscrambles them
  // where the held bytes keep them.
  int ReadSectionInto(KtSectionBuffer& section, const KtSectionEntry& entry, size_t rounded);
  // Whether every section of the table that lies within the held bytes lies behind the one
  // before it.
  bool SectionsFollowEachOther(std::span<const KtSectionEntry> entries) const;
  int LoadDataSection(KtReadHandle& handle, const KtSectionEntry& entry);
  void DropSectionObjects();
  KtSectionBuffer* ObjectOfType(uint32_t type);
  int SaveWithBackup();
  int WriteTo(KtWriteHandle& out);
  bool HasFileChanged();
  int64_t Now() const;
  const CFileCombineInfFile* Combine() const;
  // The time of combined data point n (counted from 1).
  SKtTime TimeOfCombined(int64_t n) const;

  KtHeld<KtBinaryFile> binary_;
  KtHeld<CKtDataImage> image_;
  KtHeld<KtDataSection> data_;
  KtHeld<KtUserTable> users_;
  KtHeld<KtParameterSection> parameters_;
  KtHeld<KtOperationLog> log_;
  KtHeld<KtSignatureTable> signatures_;
  KtHeld<CLoginInfFile> login_;
  KtHeld<CFileCombineInfFile> combine_;
  KtHeld<KtType10Section> type10_;
  std::vector<KtKeptSection> kept_;
  // The bytes taken over by OpenOwnedBytes, which the read handle reads; inPlace_ while the
  // sections are unscrambled in them.
  std::vector<uint8_t> held_;
  bool inPlace_ = false;
  uint32_t deferred_ = 0;        // bits by slot: sections left for their first use
  std::vector<Source> sources_;  // one per table entry
  bool keptComplete_ = true;     // every kept section could be read
  std::array<KtSectionEntry, kKtpSlotCount> slots_{};
  uint32_t familyFlags_ = 0;
  int hasUsers_ = 0;
  CString path_;
  CFile update_;
  SFileIdentity readIdentity_;  // of the file as last read or saved
  bool modified_ = false;
  bool updating_ = false;
  CAtomicFile::FailureHook failureHook_;
  std::function<int64_t()> clock_;
  std::function<uint32_t()> seedSource_;
};

// Reads the header of a secured KT-P file without building the object: the container header and,
// when the file holds a data section, the quick header of its first 220 bytes with the info values
// A and B; without one the info's identification text and 0 in every other value. 7 when the
// file cannot be opened.
int ReadKtpFileQuickHeader(const char16_t* path, SKtpQuickHeader* header);
// The same from a handle already open.
int ReadKtpQuickHeaderFrom(KtReadHandle& handle, SKtpQuickHeader* header);

// The first parameter file (".ppl", any case) of a folder, in name order without regard to case,
// whose parameter header holds the 16-byte identification text and the key at 60; false when none
// does. Files that do not open are passed over.
bool FindParameterFile(const char16_t* folder, const char identification[16], uint32_t key, CString* path);

// The last-write time of a file (nanoseconds since 1970); false when it cannot be opened.
bool GetFileWriteTime(const char16_t* path, int64_t* time);

}  // namespace ost
