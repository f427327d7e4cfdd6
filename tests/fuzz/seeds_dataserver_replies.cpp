// Writes seed messages for the reply fuzz target into the folder given: for every table row, a
// message generated from its layout in network order, prefixed by the row's index.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dataserver/MessageConversion.h"
#include "foundation/ByteOrder.h"
#include "tests/support/DataServerMessageGen.h"

int main(int argc, char** argv) {
  using namespace ost;
  if (argc < 2) return 1;
  const std::filesystem::path out = argv[1];
  const auto& program = kMessageLayouts;
  const size_t rows = program.responseRowCount + program.requestRowCount;
  // The fuzzer reads at most 64 KiB of an input.
  constexpr size_t kMaxSeed = 65536 - 2;
  for (size_t i = 0; i < rows; ++i) {
    const bool response = i < program.responseRowCount;
    const SDSConvertEntry& row = response ? program.responseRows[i] : program.requestRows[i - program.responseRowCount];
    const test::GeneratedImage g = test::GenerateRowMessage(row, response, i + 1);
    if (!g.ok) return 1;
    uint8_t index[2];
    StoreLE16(index, static_cast<uint16_t>(i));
    std::ofstream f(out / ("row" + std::to_string(i)), std::ios::binary);
    f.write(reinterpret_cast<const char*>(index), 2);
    f.write(reinterpret_cast<const char*>(g.network.data()),
            static_cast<std::streamsize>(std::min(g.network.size(), kMaxSeed)));
  }
  return 0;
}
