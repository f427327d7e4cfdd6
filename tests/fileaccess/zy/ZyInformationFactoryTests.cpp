// The information read's factory against the general one it stands for: a skipping factory over
// the Zy factory that passes the sample data bodies over. For every kind of header (each Zy id
// and an unknown one, scrambled or not, of the Zy version or another, single or compound, with
// or without a trailer) both make the same block or none, and whole files, damaged or not, read
// into the same blocks with the same answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/SkippedBodyBlock.h"
#include "fileaccess/blocks/zy/ZyBlockFactory.h"
#include "fileaccess/blocks/zy/ZyBlocks.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/ZyFileBuilder.h"

namespace ost {
namespace {

// The general path: the Zy factory behind a skipping factory whose list names the sample data,
// its passed-over bodies standing as skipped data blocks.
constexpr uint32_t kPassedOver[] = {kZySampleDataBlockId};

class CGeneralInformationFactory final : public CSkippingBlockFactory {
 public:
  CGeneralInformationFactory() : CSkippingBlockFactory(kPassedOver, GetZyBlockFactory(), SkipListKind::kPassedOver) {}

 protected:
  std::unique_ptr<CSkippedBodyBlock> MakeSkipped(uint32_t storedId, int32_t bodySize, bool trailer, uint32_t version,
                                                 uint16_t byteOrder, uint32_t further, int32_t crcMismatch,
                                                 bool accepted, bool scrambled) override {
    return std::make_unique<CZySkippedDataBlock>(storedId, bodySize, trailer, version, byteOrder, further, crcMismatch,
                                                 accepted, scrambled);
  }
};

constexpr uint8_t kKey[4] = {0x12, 0x34, 0x56, 0x78};

// What a block answers of itself, its decoding included (a skipped data block decoded with its
// sources found and without), and its children's and body's the same way.
std::string Describe(CFileBlock* block) {
  if (!block) return "none";
  std::string d = typeid(*block).name();
  d += " id " + std::to_string(block->GetStoredId()) + " body " + std::to_string(block->GetBodySize());
  d += " version " + std::to_string(block->GetVersion()) + " order " + std::to_string(block->GetByteOrder());
  d += " further " + std::to_string(block->GetFurtherWord()) + " crc " + std::to_string(block->HasCrcError());
  d += " check " + std::to_string(block->Check()) + " compound " + std::to_string(block->IsCompound());
  d += " trailer " + std::to_string(block->HasTrailer()) + " flags " + std::to_string(block->GetFlags());
  d += " total " + std::to_string(block->GetTotalSize()) + " wait " + std::to_string(block->DecodeCanWait());
  if (auto* skipped = dynamic_cast<CZySkippedDataBlock*>(block)) {
    for (bool sourced : {false, true}) {
      skipped->SetSourced(sourced);
      d += " decode " + std::to_string(skipped->Decode(nullptr, 0)) + "/" + std::to_string(skipped->Decode(kKey, 4)) +
           "/" + std::to_string(skipped->Decode(kKey, 3));
    }
  }
  if (const auto* single = dynamic_cast<const CSingleBlock*>(block)) {
    const auto data = single->Data();
    d += " data " + std::string(data.begin(), data.end());
  }
  if (const auto* compound = dynamic_cast<const CCompoundBlock*>(block))
    for (const auto& child : compound->Children()) d += " [" + Describe(child.get()) + "]";
  return d;
}

TEST(ZyInformationFactory, MakesTheBlocksOfTheGeneralFactory) {
  std::vector<uint32_t> ids = {0x00001234u, 0x00003600u};
  for (const SBlockClassRow& row : ZyBlockTable()) ids.push_back(row.id);
  int skipped = 0;
  for (uint32_t id : ids)
    for (uint32_t stored : {id, SetScrambledBit(id)})
      for (uint32_t version : {kZyBlockVersion, 0x01010000u, 0x01010101u, 0u})
        for (bool single : {true, false})
          for (bool trailer : {true, false})
            for (int32_t bodySize : {0, 8, 40})
              for (uint16_t order : {uint16_t{0}, uint16_t{1}})
                for (int32_t crc : {0, 1}) {
                  SCOPED_TRACE(std::to_string(stored) + " " + std::to_string(version) + " " + std::to_string(single) +
                               " " + std::to_string(trailer) + " " + std::to_string(bodySize));
                  CGeneralInformationFactory general;
                  CZyInformationBlockFactory direct;
                  std::unique_ptr<CFileBlock> expected =
                      general.Create(stored, bodySize, single, trailer, version, order, 0x5A5A, crc);
                  std::unique_ptr<CFileBlock> made =
                      direct.Create(stored, bodySize, single, trailer, version, order, 0x5A5A, crc);
                  ASSERT_EQ(Describe(made.get()), Describe(expected.get()));
                  skipped += dynamic_cast<CZySkippedDataBlock*>(made.get()) != nullptr;
                }
  // The passed-over bodies are among the cases.
  EXPECT_GT(skipped, 0);
}

// A file's blocks through a factory: the sequence's answer, its damage and every block.
std::string ReadAll(const std::vector<uint8_t>& bytes, CBlockFactory& factory) {
  CMemoryBlockInput input(bytes);
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  const int r = ReadBlockSequence(input, factory, blocks, damage);
  std::string d = std::to_string(r) + " damage " + std::to_string(damage);
  for (const auto& block : blocks) d += "\n" + Describe(block.get());
  return d;
}

TEST(ZyInformationFactory, ReadsFilesAsTheGeneralFactory) {
  for (bool big : {true, false}) {
    const std::vector<test::BlockSpec> sample = test::ZyFileBlocks(test::SampleZyFile(), big);
    std::vector<std::vector<test::BlockSpec>> files = {sample};
    // Each segment's sample data changed the ways a file can: scrambled, of another version,
    // flagged as a compound, with a bad CRC, cut short; and a top-level sample data block.
    for (size_t top = 0; top < sample.size(); ++top)
      for (size_t child = 0; child < sample[top].children.size(); ++child) {
        if (sample[top].children[child].id != kZySampleDataBlockId) continue;
        for (int fault = 0; fault < 6; ++fault) {
          std::vector<test::BlockSpec> f = sample;
          test::BlockSpec& b = f[top].children[child];
          switch (fault) {
            case 0: b.scrambled = true; break;
            case 1: b.version = 0x01010200; break;
            case 2: b.flags = 0x00010000; break;
            case 3: b.badBodyCrc = true; break;
            case 4: b.badHeaderCrc = true; break;
            case 5: f.push_back(b); break;
          }
          files.push_back(f);
        }
      }
    for (size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(std::to_string(i) + (big ? " big" : " host"));
      const std::vector<uint8_t> bytes = test::BlockFileBuilder(big, 0x2468ACE1).Build(files[i]);
      CGeneralInformationFactory general;
      CZyInformationBlockFactory direct;
      EXPECT_EQ(ReadAll(bytes, direct), ReadAll(bytes, general));
      // Cut anywhere, the same refusal or the same blocks.
      for (size_t cut = 0; cut < bytes.size(); cut += 37) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_EQ(ReadAll(part, direct), ReadAll(part, general)) << cut;
      }
    }
  }
}

}  // namespace
}  // namespace ost
