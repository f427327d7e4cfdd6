// CZyBlockFactory: the factory of the Zy block files. It makes a block only for the one block
// version the Zy recorders write (0x01010100): for any other version it answers null, and the
// reading of the file stops. With that version, the id table gives the class (ids compared
// with bit 0 cleared); an id without a class becomes a placeholder, single or compound as the
// header's flag word says.
#pragma once

#include <span>

#include "fileaccess/blocks/BlockFactory.h"

namespace ost {

// The Zy block id table.
std::span<const SBlockClassRow> ZyBlockTable();

class CZyBlockFactory : public CTableBlockFactory {
 public:
  CZyBlockFactory() : CTableBlockFactory(ZyBlockTable()) {}
  using CBlockFactory::Create;
  std::unique_ptr<CFileBlock> Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer, uint32_t version,
                                     uint16_t byteOrder, uint32_t further, int32_t crcMismatch) final;

 protected:
  // A Zy factory over another id table.
  explicit CZyBlockFactory(std::span<const SBlockClassRow> rows) : CTableBlockFactory(rows) {}
};

// The program's Zy block factory, made on first use.
CZyBlockFactory& GetZyBlockFactory();

// The factory of a read that passes the sample data bodies over and reads every other block:
// each block as the Zy factory makes it, but a sample data block, which stands as a skipped
// data block (CZySkippedDataBlock) that its segment's sources still decode. Its table is the Zy
// table with the sample data row's class replaced. The sample data class accepts every header
// the Zy factory makes it for, in whichever form its flag word names, and unscrambles the body
// of a stored id with bit 0 set: its skipped block answers so, without a probe of the class for
// each header.
class CZyInformationBlockFactory final : public CZyBlockFactory {
 public:
  CZyInformationBlockFactory();
};

// The program's information read factory, made on first use.
CZyInformationBlockFactory& GetZyInformationBlockFactory();

}  // namespace ost
