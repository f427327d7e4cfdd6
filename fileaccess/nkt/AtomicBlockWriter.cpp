#include "fileaccess/nkt/AtomicBlockWriter.h"

namespace ost {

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
