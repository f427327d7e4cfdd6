/*
 * Builds small block files in memory and checks how modules are counted and queried, both through
 * the architecture block and on a units block read by itself. Module and Unit describe the blocks,
 * BlockFileBuilder turns the description into bytes, and the reader turns those bytes back into
 * typed blocks. The tests run once per byte order, with the builder and the bodies given the same
 * flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "fileaccess/blocks/nkt/NktUnitBlocks.h"
#include "tests/fileaccess/blocks/nkt/NktBlockTest.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"

namespace ost {
namespace {

using test::BlockFileBuilder;
using test::BlockSpec;
using test::Compound;
using test::Single;

using UnitBothOrders = test::NktBlockTest;
INSTANTIATE_TEST_SUITE_P(ByteOrder, UnitBothOrders, ::testing::Bool(), test::ByteOrderName);

// The numbers follow from v1, so an expected value shows which module was read: 30 gives value2 31
// and value3 0x1000 + 0x1E = 0x101E.
BlockSpec Module(bool big, uint8_t v1, std::vector<std::string> texts) {
  test::ModuleSpec m;
  m.value1 = v1;
  m.value2 = static_cast<uint8_t>(v1 + 1);
  m.word4 = 0x01020304;
  m.value3 = static_cast<uint16_t>(0x1000 + v1);
  m.word10 = 0x0506;
  m.time = {1234567890, 5, 6};
  m.texts = std::move(texts);
  return Single(kNktModuleId, test::ModuleBody(big, m));
}

BlockSpec Unit(bool big, int modules) {
  // The unit's own block comes before its modules, so a units block with two modules has three
  // children and must still count 2.
  std::vector<BlockSpec> children = {Single(kNktUnitId, test::UnitBody(big, 0x0708, {"u1", "u2", "u3", "u4"}))};
  for (int i = 0; i < modules; ++i)
    children.push_back(Module(big, static_cast<uint8_t>(10 * (i + 1)), {"t0", "t1", "t2", "t3", "t4"}));
  return Compound(kNktSysUnitsId, children);
}

TEST_P(UnitBothOrders, ModulesOfEachUnitAreCountedAndQueried) {
  const bool big = GetParam();
  const auto file = BlockFileBuilder(big).Build({Compound(kNktSysArchitectureId, {Unit(big, 2), Unit(big, 3)})});
  auto blocks = test::ReadNktBlocks(file);
  auto* arch = test::BlockAs<CNKTSysArchitectureBlock>(blocks);
  ASSERT_NE(arch, nullptr);
  int count = -1;
  EXPECT_EQ(arch->GetUnitCount(count), kBlockOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(arch->GetModuleCount(0, count), kBlockOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(arch->GetModuleCount(1, count), kBlockOk);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(arch->GetModuleCount(2, count), kBlockIndex);
  EXPECT_EQ(arch->GetModuleCount(-1, count), kBlockIndex);

  SNKTModuleInfo info;
  ASSERT_EQ(arch->GetModule(1, 2, info), kBlockOk);
  EXPECT_EQ(info.value1, 30);
  EXPECT_EQ(info.value2, 31);
  EXPECT_EQ(info.value3, 0x101E);
  // Five strings are stored and the first, "t0", is not handed out: texts[0] to texts[3] are the
  // second to the fifth.
  EXPECT_EQ(info.texts[0], "t1");
  EXPECT_EQ(info.texts[3], "t4");
  // No such module in an existing unit, and no such unit.
  EXPECT_EQ(arch->GetModule(1, 3, info), kBlockIndex);
  // info still held 30 from the call above, so the zero shows that a failed lookup clears the
  // output.
  EXPECT_EQ(info.value1, 0);
  EXPECT_EQ(arch->GetModule(2, 0, info), kBlockIndex);

  const auto* unit = dynamic_cast<const CNKTUnitBlock*>(
      dynamic_cast<const CCompoundBlock*>(arch->FindChild(kNktSysUnitsId, 0))->FindChild(kNktUnitId, 0));
  ASSERT_NE(unit, nullptr);
  std::string_view text;
  EXPECT_EQ(unit->GetUnitText(3, text), kBlockOk);
  EXPECT_EQ(text, "u4");
  EXPECT_EQ(unit->GetUnitText(4, text), kBlockIndex);
  EXPECT_EQ(test::WriteNktBlocks(blocks), file);
}

TEST_P(UnitBothOrders, MissingStringsAndShortBodiesReadEmpty) {
  const bool big = GetParam();
  auto blocks = test::ReadNktBlocks(BlockFileBuilder(big).Build(
      {Compound(kNktSysUnitsId, {Module(big, 1, {"zero", "ab     ", "three"}), Single(kNktModuleId, {1, 2, 3}),
                                 Single(kNktModuleId, {})})}));
  auto* units = test::BlockAs<CNKTSysUnitsBlock>(blocks);
  ASSERT_NE(units, nullptr);
  // Bodies of three and of zero bytes still count as modules.
  ASSERT_EQ(units->GetModuleCount(), 3);
  SNKTModuleInfo info;
  ASSERT_EQ(units->GetModule(0, info), kBlockOk);
  EXPECT_EQ(info.texts[0], "ab");  // five blanks and a NUL pad two letters to 8 bytes
  EXPECT_EQ(info.texts[1], "three");
  // Of the three stored strings the first is skipped, which leaves two; slots without a string
  // read as empty.
  EXPECT_TRUE(info.texts[2].empty());
  EXPECT_TRUE(info.texts[3].empty());
  // Bodies without the 32-byte fixed part read as zeros.
  ASSERT_EQ(units->GetModule(1, info), kBlockOk);
  EXPECT_EQ(info.value1, 0);
  EXPECT_EQ(info.value3, 0);
  EXPECT_TRUE(info.texts[0].empty());
  ASSERT_EQ(units->GetModule(2, info), kBlockOk);
  EXPECT_EQ(info.value1, 0);
}

}  // namespace
}  // namespace ost
