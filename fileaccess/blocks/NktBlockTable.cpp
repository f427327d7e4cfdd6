// The NKT block id table: each known id (bit 0 clear) and the class made for it, in the order
// the factory searches. Ids not listed are read as placeholders.
#include <iterator>

#include "fileaccess/blocks/BlockFactory.h"

namespace ost {
namespace {

// Rows are added as the block classes exist.
const SBlockClassRow kNktRows[] = {
    {0, nullptr},
};

}  // namespace

std::span<const SBlockClassRow> NktBlockTable() {
  // The sentinel row above keeps the array non-empty; it is not part of the table.
  return std::span<const SBlockClassRow>(kNktRows, std::size(kNktRows) - 1);
}

}  // namespace ost
