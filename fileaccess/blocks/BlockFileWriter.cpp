#include "fileaccess/blocks/BlockFileWriter.h"

namespace ost {

bool CBlockSerializerBase::WritePiece(Piece piece, const uint8_t* bytes, uint32_t length) {
  if (!IsOpen() || state_ != kWriterIdle) {
    lastError_ = kWriterNotOpen;
    return false;
  }
  if ((piece == kBody && lastPiece_ != kHeader) || (piece == kTrailer && lastPiece_ != kBody)) {
    lastError_ = kWriterOutOfOrder;
    return false;
  }
  state_ = kWriterWriting;
  bool ok = Put(bytes, length);
  state_ = kWriterIdle;
  lastPiece_ = piece;
  lastError_ = ok ? kWriterOk : kWriterWriteFailed;
  return ok;
}

bool CBlockSerializerBase::WriteHeader(const uint8_t header[24]) { return WritePiece(kHeader, header, 24); }

bool CBlockSerializerBase::WriteBody(uint32_t length, const uint8_t* bytes) { return WritePiece(kBody, bytes, length); }

bool CBlockSerializerBase::WriteTrailer(const uint8_t trailer[8]) { return WritePiece(kTrailer, trailer, 8); }

bool CAtomicBlockFileWriter::Create() {
  if (path_.IsEmpty()) {
    lastError_ = kWriterNoPath;
    return false;
  }
  if (file_.IsOpen()) {
    lastError_ = kWriterAlreadyOpen;
    return false;
  }
  state_ = kWriterOpening;
  if (!file_.Begin(path_)) {
    state_ = kWriterClosed;
    return false;
  }
  state_ = kWriterIdle;
  lastPiece_ = kNone;
  lastError_ = kWriterOk;
  return true;
}

bool CAtomicBlockFileWriter::Close() {
  lastError_ = kWriterOk;
  if (!file_.IsOpen()) {
    lastError_ = kWriterNotOpen;
    return false;
  }
  state_ = kWriterClosing;
  const bool committed = file_.Commit();
  if (!committed) lastError_ = kWriterWriteFailed;
  path_.Empty();
  state_ = kWriterClosed;
  return committed;
}

void CAtomicBlockFileWriter::Abort() {
  file_.Abort();
  state_ = kWriterClosed;
}

}  // namespace ost
