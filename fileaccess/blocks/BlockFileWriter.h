// IBlockSerializer: the sink that blocks write themselves through, piece by piece (24-byte
// header, body, 8-byte trailer), guarding that order. CAtomicBlockFileWriter writes a whole block
// file so that the target keeps its previous content until every block is written.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/CString.h"

namespace ost {

// Writer states.
enum : int32_t {
  kWriterClosed = 0,
  kWriterOpening = 1,
  kWriterIdle = 2,
  kWriterWriting = 3,
  kWriterClosing = 4,
};

// Last-error codes of a writer.
enum : int32_t {
  kWriterOk = 0,
  kWriterNoPath = 1,       // Create without a path
  kWriterAlreadyOpen = 2,  // Create while the file is open
  kWriterNotOpen = 3,      // a write or Close while the file is not open (or not idle)
  kWriterWriteFailed = 4,  // the file system failed a write
  kWriterOutOfOrder = 5,   // a body not after a header, or a trailer not after a body
};

class IBlockSerializer {
 public:
  virtual ~IBlockSerializer() = default;
  virtual bool Create() = 0;
  virtual bool WriteHeader(const uint8_t header[24]) = 0;
  virtual bool WriteBody(uint32_t length, const uint8_t* bytes) = 0;
  virtual bool WriteTrailer(const uint8_t trailer[8]) = 0;
  virtual bool Close() = 0;
  virtual int32_t GetLastError() const = 0;
  virtual int32_t GetState() const = 0;
};

// The order rules and state shared by every serializer; the sink of the bytes is the subclass's.
class CBlockSerializerBase : public IBlockSerializer {
 public:
  bool WriteHeader(const uint8_t header[24]) override;
  bool WriteBody(uint32_t length, const uint8_t* bytes) override;
  bool WriteTrailer(const uint8_t trailer[8]) override;
  int32_t GetLastError() const override { return lastError_; }
  int32_t GetState() const override { return state_; }
  void SetLastError(int32_t code) { lastError_ = code; }

 protected:
  enum Piece : int32_t { kNone = 0, kHeader = 1, kBody = 2, kTrailer = 3 };
  virtual bool IsOpen() const = 0;
  // Writes bytes to the sink; false when the sink failed.
  virtual bool Put(const uint8_t* bytes, uint32_t length) = 0;

  int32_t state_ = kWriterClosed;
  int32_t lastError_ = kWriterOk;
  int32_t lastPiece_ = kNone;

 private:
  bool WritePiece(Piece piece, const uint8_t* bytes, uint32_t length);
};

// A block serializer that writes a whole block file through CAtomicFile: the blocks go to a
// temporary file beside the target, and only a successful Close (flush, rename over the target,
// flush of the folder) makes them the target's content. Until then, and after any failure, the
// target keeps its previous content. The piece order and the states are those of every
// serializer (CBlockSerializerBase).
class CAtomicBlockFileWriter final : public CBlockSerializerBase {
 public:
  void SetPath(const CString& path) { path_ = path; }
  const CString& GetPath() const { return path_; }

  // Opens the temporary file beside the path's file. Last error 1 without a path, 2 while open.
  bool Create() override;
  // Commits the written blocks to the path; false (last error 4, the target unchanged) when a
  // step of the commit fails; false with last error 3 when not open.
  bool Close() override;
  // Drops what was written; the target is unchanged.
  void Abort();
  bool IsOpen() const override { return file_.IsOpen(); }

  // For tests: make steps of the rewrite fail.
  void SetFailureHook(CAtomicFile::FailureHook hook) { file_.SetFailureHook(std::move(hook)); }

 protected:
  bool Put(const uint8_t* bytes, uint32_t length) override { return file_.Write(bytes, length); }

 private:
  CAtomicFile file_;
  CString path_;
};

}  // namespace ost
