/*
 * Turns the header of a Zy block into a block object by looking its id up in a table of creation
 * functions. There are two tables: the plain one, and one derived from it at compile time whose
 * sample data row makes a skipped block instead. CZyBlockFactory::Create tests the version first
 * and leaves the rest to its base; the information factory inherits that test and differs in the
 * table it hands down. Each accessor function holds one shared factory object.
 */
#include "fileaccess/blocks/zy/ZyBlockFactory.h"

#include <array>
#include <new>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"

namespace ost {
namespace {

// The file information and data scan information blocks are the NKT classes under Zy ids.
constexpr SBlockClassRow kZyBlockTable[] = {
    {kZyFileInfoBlockId, &CreateBlockOf<CNKTFileInfoBlock>},
    {kZySystemInfoBlockId, &CreateBlockOf<CZySystemInfoBlock>},
    {kZyStartStopInfoBlockId, &CreateBlockOf<CZyStartStopInfoBlock>},
    {kZyChannelBlockId, &CreateBlockOf<CZyChannelBlock>},
    {kZyChannelInfoBlockId, &CreateBlockOf<CZyChannelInfoBlock>},
    {kZyDataScanInfoBlockId, &CreateBlockOf<CNKTDataScanInfoBlock>},
    {kZyDataBlockId, &CreateBlockOf<CZyDataBlock>},
    {kZyTimeChangeInfoBlockId, &CreateBlockOf<CZyTimeChangeInfoBlock>},
    {kZyDataInfoBlockId, &CreateBlockOf<CZyDataInfoBlock>},
    {kZySampleDataBlockId, &CreateBlockOf<CZySampleDataBlock>},
    {kZyAlarmMsgInfoBlockId, &CreateBlockOf<CZyAlarmMsgInfoBlock>},
    {kZyAlarmMsgDataBlockId, &CreateBlockOf<CZyAlarmMsgDataBlock>},
    {kZyBatchInfoBlockId, &CreateBlockOf<CZyBatchInfoBlock>},
};

// A sample data block passed over: accepted, and scrambled when its stored id says so, as the
// sample data class answers.
std::unique_ptr<CFileBlock> CreateSkippedSampleData(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version,
                                                    uint16_t byteOrder, uint32_t further, int32_t crcMismatch) {
  // make_unique throws when memory runs out; the catch turns that into null, the same answer
  // CZyBlockFactory::Create gives for a version it does not take.
  try {
    return std::make_unique<CZySkippedDataBlock>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch,
                                                 true, (storedId & 1u) != 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The Zy table with the sample data row's class replaced.
constexpr auto kZyInformationTable = [] {
  // The array takes its size from kZyBlockTable and copies it row by row, so a class added there
  // reaches both factories without a change here.
  std::array<SBlockClassRow, std::size(kZyBlockTable)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = kZyBlockTable[i];
    if (rows[i].id == kZySampleDataBlockId) rows[i].create = &CreateSkippedSampleData;
  }
  return rows;
}();

}  // namespace

std::span<const SBlockClassRow> ZyBlockTable() { return kZyBlockTable; }

std::unique_ptr<CFileBlock> CZyBlockFactory::Create(uint32_t storedId, int32_t bodySize, bool single, bool trailer,
                                                    uint32_t version, uint16_t byteOrder, uint32_t further,
                                                    int32_t crcMismatch) {
  if (version != kZyBlockVersion) return nullptr;
  return CTableBlockFactory::Create(storedId, bodySize, single, trailer, version, byteOrder, further, crcMismatch);
}

CZyBlockFactory& GetZyBlockFactory() {
  // Initialisation of a local static is thread-safe in C++, so simultaneous first calls still get
  // one object.
  static CZyBlockFactory factory;
  return factory;
}

// The base is given the table as a span; the table has static storage, so it outlives the factory.
CZyInformationBlockFactory::CZyInformationBlockFactory() : CZyBlockFactory(kZyInformationTable) {}

CZyInformationBlockFactory& GetZyInformationBlockFactory() {
  static CZyInformationBlockFactory factory;
  return factory;
}

}  // namespace ost
