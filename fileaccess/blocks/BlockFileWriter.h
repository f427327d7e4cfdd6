// IBlockSerializer: the sink that blocks write themselves through, piece by piece (24-byte
// header, body, 8-byte trailer), guarding that order. CBlockFileWriter writes to one file.
#pragma once

#include <cstdint>

#include "platform/CFile.h"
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
  kWriterNoPath = 1,         // Create without a path
  kWriterAlreadyOpen = 2,    // Create while the file is open
  kWriterNotOpen = 3,        // a write or Close while the file is not open (or not idle)
  kWriterWriteFailed = 4,    // the file system failed a write
  kWriterOutOfOrder = 5,     // a body not after a header, or a trailer not after a body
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

class CBlockFileWriter final : public CBlockSerializerBase {
 public:
  CBlockFileWriter() = default;
  ~CBlockFileWriter() override;

  void SetPath(const CString& path) { path_ = path; }
  const CString& GetPath() const { return path_; }
  bool Create() override;
  bool Close() override;
  bool IsOpen() const override { return file_.IsOpen(); }
  // Flushes the written bytes to the disk (before a rename makes the file the original).
  bool Flush() { return file_.IsOpen() && file_.Flush(); }

 protected:
  bool Put(const uint8_t* bytes, uint32_t length) override { return file_.Write(bytes, length); }

 private:
  CFile file_;
  CString path_;
};

// The program's one block file writer, made on first use.
CBlockFileWriter& GetBlockFileWriter();

}  // namespace ost
