// SPSFileEntry: one candidate data file of the print service, with one task state per task
// index. The processed-file lists store these records unchanged, so their 592-byte layout is
// fixed (little-endian):
//
//     0  520  path, UTF-16[260], NUL-terminated
//   520    8  creation time, FILETIME (UTC, whole seconds; 0 when it could not be read)
//   528    8  last-write time, FILETIME (the same)
//   536   50  task states, one byte per task index 0-49
//   586    6  reserved, zero
//
// Two entries are the same file when their paths are equal unit for unit and both times are
// equal. Task states are read and written as single atomic bytes: the task's worker thread
// writes them while the task manager and the task-file manager read them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/ByteView.h"
#include "platform/CString.h"
#include "platform/SystemTime.h"

namespace ost {

inline constexpr size_t kFileEntrySize = 592;
inline constexpr int kFileEntryPathUnits = 260;
inline constexpr int kMaxEntryPathLength = 259;
inline constexpr int kTaskStateCount = 50;

// Task states of an entry at one task index.
inline constexpr uint8_t kTaskStateNone = 0;
inline constexpr uint8_t kTaskStateWaiting = 1;
inline constexpr uint8_t kTaskStateInTask = 2;
inline constexpr uint8_t kTaskStateDone = 3;
inline constexpr uint8_t kTaskStateFailed = 4;

inline constexpr uint8_t kCopyMade = 1;
inline constexpr uint8_t kCopyMissing = 2;

struct SPSFileEntry {
  char16_t path[kFileEntryPathUnits] = {};
  uint64_t creationTime = 0;
  uint64_t lastWriteTime = 0;
  uint8_t states[kTaskStateCount] = {};
  // Not stored: what the copies to output folders of this run came to (kCopyMade, kCopyMissing
  // bits). A moved file is deleted only when a copy was made and none was missing.
  uint8_t copies = 0;

  uint8_t State(int index) const {
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(states[index])).load(std::memory_order_acquire);
  }
  void SetState(int index, uint8_t value) {
    std::atomic_ref<uint8_t>(states[index]).store(value, std::memory_order_release);
  }
  void NoteCopy(bool made) {
    std::atomic_ref<uint8_t>(copies).fetch_or(made ? kCopyMade : kCopyMissing, std::memory_order_acq_rel);
  }
  bool CopiedAway() const {
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(copies)).load(std::memory_order_acquire) == kCopyMade;
  }
  CString Path() const { return CString(path, static_cast<int>(WideLength(path, kFileEntryPathUnits))); }
  bool SameFile(const SPSFileEntry& other) const;
};

// Hash and equality of the file identity, for sets of entries.
struct SPSFileEntryHash {
  size_t operator()(const SPSFileEntry& e) const;
};
struct SPSFileEntryEqual {
  bool operator()(const SPSFileEntry& a, const SPSFileEntry& b) const { return a.SameFile(b); }
};

// 64-bit FNV-1a.
uint64_t Fnv1a64(const void* bytes, size_t size);

void SerializeFileEntry(const SPSFileEntry& entry, ByteWriter& out);
bool ParseFileEntry(ByteReader& in, SPSFileEntry& entry);

// True when a path fits an entry (259 units at most).
bool FitsFileEntry(const CString& path);

// A new entry for a file: the path, its creation and last-write times, every state 0. The times
// stay 0 when the file cannot be looked at; a creation time the file system does not keep is
// the last-write time. False when the path does not fit.
bool MakeFileEntry(const CString& path, SPSFileEntry& entry);

// The file time of whole seconds since 1970 (UTC).
uint64_t FileTimeOfUnixSeconds(int64_t seconds);

// The local calendar time of seconds since 1970, with the day of the week and milliseconds 0.
bool ToLocalSystemTime(int64_t seconds, SYSTEMTIME& time);
// The current local time with milliseconds 0.
SYSTEMTIME CurrentLocalTime();

}  // namespace ost
