// Logger files of both formats and every version their readers tell apart: fuzz seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace ost::test {

std::vector<std::vector<uint8_t>> LoggerReaderSeeds();

}  // namespace ost::test
