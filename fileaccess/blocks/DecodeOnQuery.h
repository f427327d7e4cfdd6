// The decoding of a reader's top-level blocks left to the first query that finds each one: an
// information read answers a few queries of a file whose blocks are many, and most of its blocks
// are never asked for. Every check that can refuse the file still runs at open, in file order,
// so the open's answer is the one decoding everything would give: a block whose decoding can
// refuse more than its checks (DecodeCanWait false) is decoded at once.
//
// A found block is decoded under a lock, so queries on several threads find it decoded once.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "fileaccess/blocks/FileBlock.h"

namespace ost {

class CDecodeOnQuery {
 public:
  // Decodes the block now, or, when `later` and its decoding can wait, answers its checks and
  // leaves the decoding to Ready. The answer is the block's Decode's either way.
  int DecodeOrCheck(CFileBlock& block, const uint8_t* key, int keyLength, bool later);
  // The block decoded if it was left waiting; null stays null.
  CFileBlock* Ready(CFileBlock* block) const {
    if (block && block->DecodeWaits()) DecodeNow(*block);
    return block;
  }
  // Every block of the list decoded that was left waiting, for a walk of all blocks.
  void AllReady(const std::vector<std::unique_ptr<CFileBlock>>& blocks) const;

 private:
  void DecodeNow(CFileBlock& block) const;

  uint8_t key_[4] = {};
  int keyLength_ = 0;
  bool hasKey_ = false;
  mutable std::mutex lock_;
};

}  // namespace ost
