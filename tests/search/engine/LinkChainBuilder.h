// Builds the found files of one recording chained by ids, as the search gives them to a link:
// `count` files in which file k (from 1) continues file k - 1, handed over with the chain's first
// file first and the others from the last back to the second. Each file's place is then known
// only once the file after it in the hand-over order is placed: the order in which a merge
// that walks the waiting files pass by pass places one file per pass.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "search/engine/LinkInfo.h"

namespace ost::test {

// A found file of the chain: number k (from 1), its ids k and k - 1 (0 for the first), the same
// recording, batch processing, 10 scans.
inline CGFileInfo* MakeChainedFile(int k) {
  CGFileInfo* f = CGFileInfo::Create();
  if (f->AllocateRecord(found_record::kFixedSize) != 1) return f;
  std::string digits = std::to_string(k);
  digits.insert(0, 6 - std::min<size_t>(6, digits.size()), '0');
  const std::u16string name = u"/data/f" + std::u16string(digits.begin(), digits.end()) + u".tsd";
  f->SetPath(name.c_str());
  f->SetFirstDataNo(0);
  f->SetLastDataNo(9);
  f->SetDataCount(10);
  f->SetSamplingInterval(1000);
  f->SetProcessType(0);
  f->SetStartCondition(2);
  f->SetStopCondition(2);
  f->SetStartTime(SFATime{int64_t{k} * 10, 0, 1000});
  f->SetStopTime(SFATime{int64_t{k} * 10 + 9, 0, 1000});
  f->SetContinuation(1);
  f->SetSerialNo(u"S1");
  f->SetFileKind(2);
  auto id = [](int n, uint8_t out[16]) {
    std::fill(out, out + 16, 0);
    if (n == 0) return;
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
    out[15] = 1;
  };
  uint8_t bytes[16];
  id(k, bytes);
  f->SetOwnId(bytes);
  f->SetHeaderTime(bytes);
  id(k - 1, bytes);
  f->SetPrecedingId(bytes);
  return f;
}

// A new link under `parent` holding the chain of `count` files in the hand-over order above.
inline CGLinkInfo* AddBackwardIdChain(CGCore* parent, int count) {
  CGLinkInfo* link = CGLinkInfo::Create();
  link->AppendTo(parent);
  if (count >= 1) link->AddFile(MakeChainedFile(1));
  for (int k = count; k >= 2; --k) link->AddFile(MakeChainedFile(k));
  return link;
}

}  // namespace ost::test
