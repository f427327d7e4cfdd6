// Asks every accessor of the NKT file-level, channel, group, display, data, sample, event, ZEP
// and reboot classes what their readers ask, with indexes inside and outside their ranges, in
// a block and its children. Used by the fuzz target and by the tests that run it over damaged
// files; answers only the sum of what it read, so that nothing is optimised away.
#pragma once

#include <cstdint>

#include "fileaccess/blocks/FileBlock.h"

namespace ost::test {

uint64_t ExerciseNktRecordBlocks(const CFileBlock& block);

}  // namespace ost::test
