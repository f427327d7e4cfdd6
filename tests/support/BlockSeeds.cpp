/*
 * Builds complete block files in memory as starting inputs for fuzzing. Blocks are first described
 * as trees, with their record data already in the target byte order; a BlockFileBuilder of the
 * same order then adds headers, trailers and scrambling. BlockContainerSeeds lays small hand-made
 * shapes and appends all that NktBlockSeeds returns, so its result is the wider set.
 */
#include "tests/support/BlockSeeds.h"

#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktBodies.h"
#include "tests/support/NktRecordSeeds.h"

namespace ost::test {
namespace {

// BlockContainerSeeds spells out the same value, so one key unscrambles the blocks of both; change
// them together.
constexpr uint32_t kSeedKey = 0x12345678;

// Only sets the mark: the bytes stay plain until Append lays the block. Taking the block by value
// lets it wrap a Single call inside the nested lists below.
BlockSpec Scrambled(BlockSpec b) {
  b.scrambled = true;
  return b;
}

// The operation log, sign-in, login, unit, input correction, control and backfill blocks.
std::vector<BlockSpec> LogSigninControlBlocks(bool big) {
  // The detail is laid as raw bytes within the entry, so it needs the file's byte order too.
  ByteWriter detail(big);
  detail.u16(1).u16(2).u64(3).fill(0x41, 60).u16(4).u16(5);
  OperationLogEntrySpec entry;
  entry.time = {1600000000, 1, 2};
  entry.detailCode = 0x00320302;
  entry.user = "user";
  entry.detail = detail.take();
  // Copied after the detail is filled in, so both entries carry the same detail bytes and differ
  // only in their code.
  OperationLogEntrySpec timeEntry = entry;
  timeEntry.detailCode = 0x00120301;
  SignatureSpec signature;
  signature.level = 1;
  signature.texts = {"signer", "comment"};
  ModuleSpec module;
  module.texts = {"0", "1", "2", "3", "4"};
  CorrectionSpec shortPoints;
  shortPoints.key = {1, 1};
  shortPoints.points = {{1, 2, 0, 0}};
  CorrectionSpec longPoints;
  longPoints.key = {2, 1};
  // Four-value points go into the block of version 0x01020100 below, two-value points into the one
  // of version 0x01010100, so both forms occur under one id.
  longPoints.fourValues = true;
  longPoints.points = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  CtrlActionSpec action;
  action.first = {1, 5};
  CtrlAlarmSpec alarm;
  alarm.second = {2, 6};
  return {
      Compound(0x02009100,
               {Single(0x02009200, StartStopLogInfoBody(big, 0, 2, 160)),
                Scrambled(Single(0x02009300, StartStopLogDataBody(big, 160, {entry, timeEntry}), 0x01030700))}),
      Single(0x0200A000, SignInfoBody(big, 1, 16, {{1, "first"}, {2, "second"}})),
      Scrambled(Single(0x0200A100, SignatureBody(big, signature))),
      Scrambled(Single(0x0200C000, UserInfoBody(big, 48, {{0, 1, 2, 1, 1, {"name", "two", "three"}}}))),
      Compound(0x0200D000, {Single(0x0200D100, LoginBaseBody(1, 2)),
                            Single(0x0200D200, PasswordCertificationBody(big, 3, {"a", "b", "c"})),
                            Single(0x0200D300, PasswordServerBody(big, 4, 2, "s2")),
                            Single(0x0200D300, PasswordServerBody(big, 5, 1, "s1"))}),
      Compound(0x0200D400, {Single(0x0200D500, CrossRealmBaseBody(1)),
                            Single(0x0200D600, CrossRealmServerBody(big, 1, 6, {"r1", "r2"}))}),
      Compound(0x0200B000, {Compound(0x0200B100, {Single(0x0200B200, UnitBody(big, 1, {"a", "b", "c", "d"})),
                                                  Single(0x0200B300, ModuleBody(big, module))})}),
      Compound(0x0200F000, {Single(0x0200F100, IOChInputCorrectionBody(big, shortPoints), 0x01010100),
                            Single(0x0200F100, IOChInputCorrectionBody(big, longPoints), 0x01020100)}),
      Compound(0x02010100,
               {Single(0x02010200, CtrlMgrBody(big, 1, 1)), Single(0x02010300, CtrlInfoBody(big, {{1, "a", "b"}})),
                Single(0x02010400, ProgPatternBody(big, {{2, "p"}})),
                Single(0x02010500, ProgPatternDataBody(big, 3, {1, 2, 3}))}),
      Compound(0x02011100,
               {Single(0x02011200, CtrlSumInfoBody(big, 1)), Single(0x02011300, CtrlActSumDataBody(big, {action}))}),
      Compound(0x02012100,
               {Single(0x02012200, CtrlSumInfoBody(big, 1)), Single(0x02012300, CtrlAlarmSumDataBody(big, {alarm}))}),
      Single(0x03001000, BackfillInfoBody(big, {{1, 2, 3, 4, 5, 6, "text"}})),
  };
}

}  // namespace

std::vector<std::vector<uint8_t>> NktBlockSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  // The order is passed twice, for the headers and for the record data; the two must agree or the
  // file would mix byte orders.
  for (bool big : {true, false}) seeds.push_back(BlockFileBuilder(big, kSeedKey).Build(LogSigninControlBlocks(big)));
  return seeds;
}

std::vector<std::vector<uint8_t>> BlockContainerSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (bool big : {true, false}) {
    BlockFileBuilder builder(big, 0x12345678);
    BlockSpec scrambled = Single(0x02006300, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    scrambled.scrambled = true;
    // Without the 8 trailer bytes this block takes 3 + 24 = 27 bytes, and its flag word becomes
    // 0x01000000.
    BlockSpec noTrailer = Single(0x7E000100, {1, 2, 3});
    noTrailer.trailer = false;
    // The sizes add up to 196 bytes: 48 for the first block, 121 for the outer compound and 27 for
    // the last. Inside the compound, the scrambled block takes 41 and the empty one 32, as even a
    // block without data has a header and trailer.
    seeds.push_back(
        builder.Build({Single(0x01000100, std::vector<uint8_t>(16, 7)),
                       Compound(0x02006100, {Compound(0x02006200, {scrambled, Single(0x02006400, {})})}), noTrailer}));
    // Six headers around a 36-byte leaf: 180 bytes.
    seeds.push_back(builder.Build({NestedCompounds(6)}));
  }
  for (auto& seed : NktBlockSeeds()) seeds.push_back(std::move(seed));
  for (auto& seed : NktRecordBlockSeeds()) seeds.push_back(std::move(seed));
  return seeds;
}

}  // namespace ost::test
