// The operation-log detail services the NKT reader calls: how many detail lines an entry has
// and which formatter writes them. They belong to the operation-log decoding, whose table of
// detail kinds maps each operation code to a line count and a formatter. Until that table is
// linked in, the table here is empty: every code counts 0 detail lines and has no formatter,
// so the reader hands out entries without detail texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ost {

// The bytes of an entry's detail area a formatter is given.
inline constexpr size_t kOpeLogDetailAreaSize = 96;

// Writes the detail line `selector` (0 .. line count - 1) of an entry's detail area as UTF-8
// text; an empty text for a selector the entry does not have.
using OpeLogDetailFormatter = std::string (*)(const uint8_t* detail, int selector);

// The number of detail lines of an entry with this code and detail area (kOpeLogDetailAreaSize
// bytes): the table's count for the code, or one computed from the detail bytes for codes whose
// count depends on them; 0 for a code not in the table.
int CountOpeLogDetailLines(uint32_t detailCode, const uint8_t* detail);

// The formatter of a code, or null when the code has none.
OpeLogDetailFormatter FindOpeLogDetailFormatter(uint32_t detailCode);

}  // namespace ost
