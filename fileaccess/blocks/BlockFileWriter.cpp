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

bool CBlockSerializerBase::WriteBody(uint32_t length, const uint8_t* bytes) {
  return WritePiece(kBody, bytes, length);
}

bool CBlockSerializerBase::WriteTrailer(const uint8_t trailer[8]) { return WritePiece(kTrailer, trailer, 8); }

CBlockFileWriter::~CBlockFileWriter() {
  if (file_.IsOpen()) file_.Close();
}

bool CBlockFileWriter::Create() {
  if (path_.IsEmpty()) {
    lastError_ = kWriterNoPath;
    return false;
  }
  if (file_.IsOpen()) {
    lastError_ = kWriterAlreadyOpen;
    return false;
  }
  state_ = kWriterOpening;
  if (!file_.Open(path_, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary)) {
    state_ = kWriterClosed;
    return false;
  }
  state_ = kWriterIdle;
  lastPiece_ = kNone;
  return true;
}

bool CBlockFileWriter::Close() {
  lastError_ = kWriterOk;
  if (!file_.IsOpen()) {
    lastError_ = kWriterNotOpen;
    return false;
  }
  state_ = kWriterClosing;
  file_.Close();
  path_.Empty();
  state_ = kWriterClosed;
  return true;
}

CBlockFileWriter& GetBlockFileWriter() {
  static CBlockFileWriter writer;
  return writer;
}

}  // namespace ost
