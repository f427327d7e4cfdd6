// The settings file "Config/~default.vop" of the shared data folder, read and written under its
// lock, the viewer's global settings image, and the two registry values of the settings view.
//
// Every open of the settings file, by the viewer or by the service, happens while the settings
// lock is held: an exclusive flock on the lock file in Config, released on every path
// (CSettingFileLock). The viewer waits for it without limit; the service's start waits at most
// kServiceSettingLockWaitMs, since any member of the service's group can take the lock and an
// unbounded wait would let one of them hang the service's start beyond the reach of a stop. Settings, lock and password
// files have mode 0660: the service's group (which those who configure the service join) reads and writes them, and the
// Config folder (setgid) gives them that group.
//
// A save writes a temporary file and renames it over the settings file under the lock, so a
// crash never leaves a short file; the global image takes the new settings only after the save
// succeeded, and a failure is reported.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/AtomicFile.h"
#include "platform/CString.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

inline constexpr uint32_t kSettingFileMode = 0660;

// The longest the service's start waits for the settings lock; then the start fails.
inline constexpr int kServiceSettingLockWaitMs = 30000;
// A wait without limit (the viewer's).
inline constexpr int kWaitWithoutLimit = -1;

// Holds the settings lock of a Config folder for its lifetime.
class CSettingFileLock {
 public:
  // Waits at most `waitLimitMs` for the lock (kWaitWithoutLimit: as long as it takes). A bounded
  // wait also ends when `giveUp` (may be null) turns true, as a stop of the service makes it.
  explicit CSettingFileLock(const CString& configFolder, int waitLimitMs = kWaitWithoutLimit,
                            const std::atomic<bool>* giveUp = nullptr);
  ~CSettingFileLock();
  CSettingFileLock(const CSettingFileLock&) = delete;
  CSettingFileLock& operator=(const CSettingFileLock&) = delete;
  // False when the lock file could not be opened or locked.
  bool IsHeld() const { return fd_ >= 0; }
  // True when another holder kept the lock for the whole wait, or the wait was given up.
  bool TimedOut() const { return timedOut_; }
  bool GaveUp() const { return gaveUp_; }
  // The errno of the failed open or lock (0 when held or timed out).
  int Error() const { return error_; }

 private:
  int fd_ = -1;
  bool timedOut_ = false;
  bool gaveUp_ = false;
  int error_ = 0;
};

enum class SettingFileCheck {
  kWholeFile,   // the viewer: the file must be exactly an image (IsValidSettingImage)
  kFirstBytes,  // the service: the first 113,704 bytes, with the two field tests
};

// Reads a settings file under the lock of its folder. False (the image untouched) when it is
// missing, cannot be read or is not valid by `check`.
bool ReadSettingFile(const CString& path, SAPSettingImage& image,
                     SettingFileCheck check = SettingFileCheck::kWholeFile);

// Why a settings file was or was not read.
struct SSettingFileRead {
  enum Outcome {
    kRead,        // the image holds the file's settings
    kMissing,     // no file at the path
    kCannotOpen,  // the file exists but cannot be opened (`error`: errno, EACCES for rights)
    kInvalid,     // not a settings file by the check
    kLockBusy,    // another holder kept the settings lock for the whole wait
    kGaveUp,      // the wait for the lock was given up (the service is stopping)
    kLockFailed,  // the lock file cannot be opened or locked (`error`: errno)
  };
  Outcome outcome = kMissing;
  int error = 0;
  bool ok() const { return outcome == kRead; }
};

// ReadSettingFile with the reason, waiting at most `lockWaitMs` for the lock, and no longer once
// `giveUp` (may be null) is true.
SSettingFileRead ReadSettingFileWithReason(const CString& path, SAPSettingImage& image, SettingFileCheck check,
                                           int lockWaitMs = kWaitWithoutLimit,
                                           const std::atomic<bool>* giveUp = nullptr);

// Writes the image to `path` (Config folder and missing parents made first) under the lock, by
// a temporary file and a rename, with mode 0660. True when the file holds the image.
// `failAt` lets a test fail a step of the rewrite.
bool WriteSettingFile(const CString& path, const SAPSettingImage& image, const CAtomicFile::FailureHook& failAt = {});

// The viewer's process-wide settings image.
SAPSettingImage& GlobalSettingImage();

// Fills the global image from the shared settings file, or with the defaults when the file is
// missing or not valid (the file is not changed). True when the file was used.
bool LoadZezaDurarSettings();

// Saves the image to the shared settings file; only when that succeeded it becomes the global
// settings image. False (the global image unchanged) on failure.
bool SaveSettingFile(const SAPSettingImage& image, const CAtomicFile::FailureHook& failAt = {});

// The registry values of the settings view (HKCU ...\Ostrevan\OptionFunc).
// "ApTaskNo": the task shown last, 0 when missing; a stored value outside 0-49 reads as 0.
uint32_t ReadApTaskNo();
bool WriteApTaskNo(uint32_t index);
// "ApPath": the folder of the last imported or exported file, empty when missing.
CString ReadApPath();
bool WriteApPath(const CString& folder);

}  // namespace ost
