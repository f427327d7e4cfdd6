#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "fileaccess/blocks/BlockFactory.h"
#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/FileBlock.h"
#include "tests/support/BlockFileBuilder.h"

namespace ost {
namespace {

enum class Kind { kSingle, kString, kCompound };

struct TableRow {
  uint32_t id;
  const char* className;
  Kind kind;
  uint32_t bound;
};

constexpr Kind S = Kind::kSingle;
constexpr Kind T = Kind::kString;
constexpr Kind C = Kind::kCompound;

// The NKT id table in its search order: id, class, base and version bound.
const TableRow kTable[] = {
    {0x01000100, "CNKTCommonFileFmtBlock", S, 0x01010100},
    {0x01000200, "CNKTFileInfoBlock", T, 0x02010100},
    {0x01000300, "CNKTTimeZoneInfoBlock", S, 0x01010100},
    {0x02000100, "CNKTStartStopInfoBlock", T, 0x01010500},
    {0x02001100, "CNKTAlarmBlock", C, 0x01010100},
    {0x02001200, "CNKTAlarmInfoBlock", S, 0x01010100},
    {0x02001300, "CNKTAlarmDataBlock", S, 0x01020400},
    {0x02002100, "CNKTMarksBlock", C, 0x01010100},
    {0x02002200, "CNKTMarkInfoBlock", S, 0x01010100},
    {0x02002300, "CNKTMessageBlock", S, 0x01020100},
    {0x02002400, "CNKTImageBlock", S, 0x01020100},
    {0x02003100, "CNKTBatchInfoBlock", S, 0x01010100},
    {0x02004100, "CNKTDispInfoBlock", C, 0x01010100},
    {0x02004200, "CNKTCommonDispBlock", S, 0x01010100},
    {0x02005100, "CNKTGroupsBlock", C, 0x01010100},
    {0x02005200, "CNKTGroupBlock", C, 0x01010100},
    {0x02005300, "CNKTGroupInfoBlock", S, 0x01010100},
    {0x02005400, "CNKTGroupChannelBlock", S, 0x01010100},
    {0x02006100, "CNKTChannelsBlock", C, 0x01010100},
    {0x02006200, "CNKTChannelBlock", C, 0x01010100},
    {0x02006300, "CNKTChannelInfoBlock", T, 0x01010100},
    {0x02006400, "CNKTChannelDispInfoBlock", S, 0x02010400},
    {0x02007100, "CNKTDataBlock", C, 0x01010100},
    {0x02007200, "CNKTTimeChangeBlock", C, 0x01010100},
    {0x02007300, "CNKTTimeChangeInfoBlock", S, 0x01010100},
    {0x02007400, "CNKTTimeChangeDataBlock", S, 0x01010100},
    {0x02007500, "CNKTDataInfoBlock", S, 0x01010100},
    {0x02007600, "CNKTDataScanInfoBlock", S, 0x01010100},
    {0x02007700, "CNKTSampleDataBlock", S, 0x01010300},
    {0x02008100, "CNKTMessageBlock", S, 0x01020100},
    {0x02008200, "CNKTImageBlock", S, 0x01020100},
    {0x01000400, "CNKTFileAttributeBlock", S, 0x01010100},
    {0x02000200, "CNKTEncryptionInfoBlock", S, 0x01010100},
    {0x0200E000, "CNKTSettingInfoBlock", C, 0x01010100},
    {0x0200C000, "CNKTUserInfoBlock", T, 0x01010100},
    {0x02009100, "CNKTStartStopLogBlock", C, 0x01010100},
    {0x02009200, "CNKTStartStopLogInfoBlock", S, 0x01010100},
    {0x02009300, "CNKTStartStopLogDataBlock", S, 0x01030700},
    {0x0200A000, "CNKTSignInfoBlock", T, 0x01010100},
    {0x0200B000, "CNKTSysArchitectureBlock", C, 0x01010100},
    {0x0200B100, "CNKTSysUnitsBlock", C, 0x01010100},
    {0x0200B200, "CNKTUnitBlock", T, 0x01010100},
    {0x0200B300, "CNKTModuleBlock", T, 0x01010100},
    {0x0200D000, "CNKTLoginManagementBlock", C, 0x01010100},
    {0x0200D100, "CNKTLoginBaseInfoBlock", S, 0x01010100},
    {0x0200D200, "CNKTPasswordCertificationBlock", T, 0x01010100},
    {0x0200D300, "CNKTPasswordServerInfoBlock", T, 0x01010100},
    {0x0200A100, "CNKTSignatureBlock", T, 0x01010100},
    {0x0200F000, "CNKTInputCorrectionBlock", C, 0x01010100},
    {0x0200F100, "CNKTIOChInputCorrectionBlock", S, 0x01020100},
    {0x02010100, "CNKTCtrlBlock", C, 0x01010100},
    {0x02010200, "CNKTCtrlMgrBlock", S, 0x01010100},
    {0x02010300, "CNKTCtrlInfoBlock", S, 0x01010100},
    {0x02010400, "CNKTProgPatternBlock", S, 0x01010100},
    {0x02010500, "CNKTProgPatternDataBlock", S, 0x01010100},
    {0x02011100, "CNKTCtrlActSumBlock", C, 0x01010100},
    {0x02011200, "CNKTCtrlActSumInfoBlock", S, 0x01010100},
    {0x02011300, "CNKTCtrlActSumDataBlock", S, 0x01010100},
    {0x02012100, "CNKTCtrlAlarmSumBlock", C, 0x01010100},
    {0x02012200, "CNKTCtrlAlarmSumInfoBlock", S, 0x01010100},
    {0x02012300, "CNKTCtrlAlarmSumDataBlock", S, 0x01010100},
    {0x02013200, "CNKTZEPSystemConfigBlock", S, 0x01010100},
    {0x02013100, "CNKTZEPSystemInfoBlock", C, 0x01010100},
    {0x02015100, "CNKTRebootInfoBlock", S, 0x01010100},
    {0x03001000, "CNKTBackfillInfoBlock", S, 0x01010100},
    {0x0200D400, "CNKTCrossRealmBlock", C, 0x01010100},
    {0x0200D500, "CNKTCrossRealmBaseInfoBlock", S, 0x01010100},
    {0x0200D600, "CNKTCrossRealmServerInfoBlock", T, 0x01010100},
};

std::string ClassName(const CFileBlock& block) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(block).name(), nullptr, nullptr, &status),
                                              std::free);
  std::string s = status == 0 && name ? name.get() : typeid(block).name();
  return s.rfind("ost::", 0) == 0 ? s.substr(5) : s;
}

bool IsPlaceholder(const CFileBlock& block) {
  return dynamic_cast<const CUnknownSingleBlock*>(&block) || dynamic_cast<const CUnknownCompoundBlock*>(&block);
}

std::string Hex(uint32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", id);
  return buf;
}

std::string MissingList(const std::set<uint32_t>& missing) {
  std::string s;
  for (uint32_t id : missing) s += (s.empty() ? "" : ", ") + Hex(id);
  return s;
}

TEST(NktBlockTable, HasEveryIdOnceInSearchOrder) {
  ASSERT_EQ(std::size(kTable), 68u);
  std::set<uint32_t> seen;
  size_t next = 0;  // rows must appear in the order of kTable
  for (const SBlockClassRow& row : NktBlockTable()) {
    EXPECT_TRUE(seen.insert(row.id).second) << "id twice: " << Hex(row.id);
    EXPECT_EQ(row.id & 1u, 0u);
    size_t at = next;
    while (at < std::size(kTable) && kTable[at].id != row.id) ++at;
    ASSERT_LT(at, std::size(kTable)) << Hex(row.id) << " is not in the table or out of order";
    next = at + 1;
  }
  std::set<uint32_t> missing;
  for (const TableRow& row : kTable)
    if (!seen.count(row.id)) missing.insert(row.id);
  EXPECT_TRUE(missing.empty()) << "rows missing from the table: " << MissingList(missing);
}

TEST(NktBlockTable, EveryIdMakesItsClassWhateverTheFlagWordSays) {
  std::set<uint32_t> missing;
  for (const TableRow& row : kTable) {
    SCOPED_TRACE(Hex(row.id));
    for (bool single : {true, false}) {
      // The scrambled bit is kept in the stored id.
      auto block = GetNktBlockFactory().Create(row.id | 1u, 8, single, true, row.bound, 0, 0, 0);
      ASSERT_NE(block, nullptr);
      if (IsPlaceholder(*block)) {
        missing.insert(row.id);
        continue;
      }
      EXPECT_EQ(ClassName(*block), row.className);
      EXPECT_EQ(block->GetStoredId(), row.id | 1u);
      EXPECT_EQ(block->IsCompound(), row.kind == Kind::kCompound);
      EXPECT_EQ(dynamic_cast<CVarLenStrParserBlock*>(block.get()) != nullptr, row.kind == Kind::kString);
      EXPECT_TRUE(block->Check());
      auto newer = GetNktBlockFactory().Create(row.id, 8, single, true, row.bound + 1, 0, 0, 0);
      EXPECT_FALSE(newer->Check());
    }
  }
  EXPECT_TRUE(missing.empty()) << "ids read as placeholders: " << MissingList(missing);
}

TEST(NktBlockTable, AFileWithOneBlockOfEveryIdReadsWithoutPlaceholders) {
  for (bool big : {true, false}) {
    std::vector<test::BlockSpec> specs;
    for (const TableRow& row : kTable)
      specs.push_back(row.kind == Kind::kCompound ? test::Compound(row.id, {})
                                                  : test::Single(row.id, std::vector<uint8_t>(16, 0)));
    const auto file = test::BlockFileBuilder(big).Build(specs);
    CMemoryBlockInput input(file);
    std::vector<std::unique_ptr<CFileBlock>> blocks;
    int32_t damage = 0;
    ASSERT_EQ(ReadBlockSequence(input, GetNktBlockFactory(), blocks, damage), kBlockOk);
    ASSERT_EQ(blocks.size(), std::size(kTable));
    EXPECT_EQ(damage, 0);
    std::set<uint32_t> missing;
    for (size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(blocks[i]->GetId(), kTable[i].id);
      if (IsPlaceholder(*blocks[i])) {
        missing.insert(kTable[i].id);
      } else {
        EXPECT_EQ(ClassName(*blocks[i]), kTable[i].className);
      }
      blocks[i]->Decode(nullptr, 0);
    }
    EXPECT_TRUE(missing.empty()) << "ids read as placeholders: " << MissingList(missing);
  }
}

}  // namespace
}  // namespace ost
