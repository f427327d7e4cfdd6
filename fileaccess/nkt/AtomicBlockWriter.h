// A block serializer that writes a whole block file through CAtomicFile: the blocks go to a
// temporary file beside the target, and only a successful Close (flush, rename over the target,
// flush of the folder) makes them the target's content. Until then, and after any failure, the
// target keeps its previous content. The piece order and the states are those of every
// serializer (CBlockSerializerBase).
#pragma once

#include "fileaccess/blocks/BlockFileWriter.h"
#include "platform/AtomicFile.h"
#include "platform/CString.h"

namespace ost {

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
