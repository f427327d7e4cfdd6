// The secure rewrite of a signed NKT file: every top-level block of the reader is written again,
// in file order, scrambled blocks with a new key drawn from the clock, into a temporary file
// beside the data file, which then replaces it (CAtomicBlockFileWriter). A rewrite that fails at
// any step leaves the data file as it was, and the blocks keep their modified flags so that a
// second save writes them again.
//
// Between PrepareSignatureWrite and the save the helper holds a write handle on the data file
// that lets other programs read it but not write it.
#pragma once

#include <cstdint>

#include "fileaccess/blocks/BlockFileWriter.h"
#include "platform/CFile.h"

namespace ost {

class CNKTFileAccess;

class CNKTSecurityFileSerializeHelper {
 public:
  explicit CNKTSecurityFileSerializeHelper(CNKTFileAccess& reader) : reader_(reader) {}
  virtual ~CNKTSecurityFileSerializeHelper();
  CNKTSecurityFileSerializeHelper(const CNKTSecurityFileSerializeHelper&) = delete;
  CNKTSecurityFileSerializeHelper& operator=(const CNKTSecurityFileSerializeHelper&) = delete;

  // Opens the reader's file for writing (never creating or truncating it), shared with readers
  // only, unless the handle is open already. True when it was opened now.
  bool LockFile();
  bool IsLocked() const { return lock_.IsOpen(); }
  // A serializer other than the current one closes the current one when it is open; a non-null
  // serializer becomes the current one.
  void SetSerializer(IBlockSerializer* serializer);
  IBlockSerializer* GetSerializer() const { return serializer_; }
  // Writes the reader's modified file again (nothing to do when no block is modified): true
  // when every block was written and the new file replaced the old one.
  bool Rewrite();
  // The writing loop of Rewrite with a given 4-byte key into the current serializer, which the
  // caller has created; false when there is no serializer or a block fails to write.
  bool WriteAllBlocks(const uint8_t key[4]);

  // For tests: make steps of the rewrite fail (the hook answers true for a step that fails).
  void SetFailureHook(CAtomicFile::FailureHook hook) { writer_.SetFailureHook(std::move(hook)); }

 private:
  CNKTFileAccess& reader_;
  IBlockSerializer* serializer_ = nullptr;
  CAtomicBlockFileWriter writer_;
  CFile lock_;
};

}  // namespace ost
