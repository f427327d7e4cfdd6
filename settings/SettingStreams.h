// The sequential input and output under the settings files: a file or bytes in memory on the
// way in, a file rewritten atomically or a byte vector on the way out. Reads are exact (a read
// that cannot be filled whole fails) and the bytes that remain are known before any count from
// the file sizes an allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/CFile.h"

namespace ost {

// Results of the loads of both settings files: 1 read whole and accepted; -1 cannot be opened, not accepted or short;
// 0 read in part: a read failed for another reason than the end of the file, or the file's
// marks are of a layout that cannot be read and were left out (its display record was read).
enum SettingLoadResult : int {
  kSettingLoadDone = 1,
  kSettingLoadRefused = -1,
  kSettingLoadPartial = 0,
};
// Results of Save.
enum SettingSaveResult : int {
  kSettingSaveDone = 1,
  kSettingSaveFailed = 0,
};

class ISettingInput {
 public:
  virtual ~ISettingInput() = default;
  // Reads exactly n bytes; false when fewer remain or the read failed.
  virtual bool Read(void* out, size_t n) = 0;
  virtual bool Skip(uint64_t n) = 0;
  virtual bool Rewind() = 0;
  virtual uint64_t Remaining() const = 0;
  // True after a read failed for another reason than the end of the data (an I/O error).
  virtual bool Failed() const = 0;
};

class CFileSettingInput final : public ISettingInput {
 public:
  // `file` is open for reading; the input starts at its beginning.
  explicit CFileSettingInput(CFile& file);
  bool Read(void* out, size_t n) override;
  bool Skip(uint64_t n) override;
  bool Rewind() override;
  uint64_t Remaining() const override { return pos_ < length_ ? length_ - pos_ : 0; }
  bool Failed() const override { return failed_; }

 private:
  CFile& file_;
  uint64_t length_ = 0;
  uint64_t pos_ = 0;
  bool failed_ = false;
};

class CByteSettingInput final : public ISettingInput {
 public:
  explicit CByteSettingInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Read(void* out, size_t n) override;
  bool Skip(uint64_t n) override;
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  uint64_t Remaining() const override { return bytes_.size() - pos_; }
  bool Failed() const override { return false; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

class ISettingOutput {
 public:
  virtual ~ISettingOutput() = default;
  virtual bool Write(const void* bytes, size_t n) = 0;
};

class CAtomicSettingOutput final : public ISettingOutput {
 public:
  explicit CAtomicSettingOutput(CAtomicFile& file) : file_(file) {}
  bool Write(const void* bytes, size_t n) override;

 private:
  CAtomicFile& file_;
};

class CByteSettingOutput final : public ISettingOutput {
 public:
  explicit CByteSettingOutput(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Write(const void* bytes, size_t n) override;

 private:
  std::vector<uint8_t>& bytes_;
};

// Opens `path` for reading (others may read it too), runs `load` over it and closes it again;
// -1 when the file cannot be opened.
int LoadSettingPath(CFile& file, const CString& path, const std::function<int(ISettingInput&)>& load);
// Writes `path` anew through a temporary file beside it: `write` fills it, then it replaces the
// old file. 1 when every step succeeded, else 0 with the old file unchanged.
int SaveSettingPath(const CString& path, const CAtomicFile::FailureHook& hook,
                    const std::function<bool(ISettingOutput&)>& write);

// The length of a path with an extension appended (4 for an extension not given), in UTF-16
// units; the settings files refuse a path whose length reaches kSettingMaxPath.
inline constexpr size_t kSettingMaxPath = 260;
size_t SettingPathLength(const char16_t* path, const char16_t* extension);

}  // namespace ost
