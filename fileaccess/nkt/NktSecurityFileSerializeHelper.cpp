#include "fileaccess/nkt/NktSecurityFileSerializeHelper.h"

#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/nkt/NktFileAccess.h"
#include "foundation/BlockScrambler.h"
#include "foundation/ByteOrder.h"

namespace ost {

CNKTSecurityFileSerializeHelper::~CNKTSecurityFileSerializeHelper() {
  if (lock_.IsOpen()) lock_.Close();
  if (writer_.IsOpen()) writer_.Abort();
}

bool CNKTSecurityFileSerializeHelper::LockFile() {
  if (lock_.IsOpen()) return false;
  return lock_.Open(reader_.GetPath(), CFile::modeWrite | CFile::modeNoTruncate | CFile::shareDenyWrite);
}

void CNKTSecurityFileSerializeHelper::SetSerializer(IBlockSerializer* serializer) {
  if (serializer != serializer_ && serializer_ && serializer_->GetState() != kWriterClosed) serializer_->Close();
  if (serializer) serializer_ = serializer;
}

bool CNKTSecurityFileSerializeHelper::WriteAllBlocks(const uint8_t key[4]) {
  if (!serializer_) return false;
  for (const auto& block : reader_.Blocks())
    if (!block->Write(*serializer_, key, 4)) return false;
  return true;
}

bool CNKTSecurityFileSerializeHelper::Rewrite() {
  // The write handle is kept until the new file has replaced the old one (the replacement works
  // with it open), so that no other updater comes between the check below and the rename.
  struct Release {
    CFile& lock;
    ~Release() {
      if (lock.IsOpen()) lock.Close();
    }
  } release{lock_};
  if (!reader_.AnyModified()) return true;
  // The file is replaced, not written in place; one that may not be written is not replaced.
  SFileIdentity onDisk;
  {
    CFile probe;
    if (!probe.Open(reader_.GetPath(), CFile::modeWrite | CFile::modeNoTruncate | CFile::shareDenyNone)) return false;
    // A file another program saved since it was read (its own signature, say) is not overwritten
    // with the older blocks: the rewrite fails, and the file is to be opened again and signed.
    if (!GetFileIdentity(probe, onDisk) || onDisk != reader_.ReadIdentity()) return false;
  }

  writer_.SetPath(reader_.GetPath());
  SetSerializer(&writer_);
  const uint32_t newKey = BlockScrambleKeyFromTime();
  uint8_t key[4];
  ByteWriter::Over(key).u32At(0, newKey);
  if (!writer_.IsOpen() && !writer_.Create()) return false;
  if (auto* encryption = reader_.FindBlockAs<CNKTEncryptionInfoBlock>(kNktEncryptionInfoBlockId))
    encryption->SetKey(newKey);
  // Nothing reaches the data file unless every block was written and the new file committed;
  // the blocks stay marked modified after a failure, so that saving again writes them again.
  if (!WriteAllBlocks(key)) {
    writer_.Abort();
    return false;
  }
  if (!writer_.Close() || writer_.GetState() != kWriterClosed) return false;
  reader_.ClearAllModified();
  SFileIdentity written;
  reader_.SetReadIdentity(GetFileIdentity(reader_.GetPath(), written) ? written : SFileIdentity{});
  return true;
}

}  // namespace ost
