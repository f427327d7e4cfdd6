/*
 * Turns the codes stored in NKT and NL records into the common codes of the reader records, mostly
 * through pair lists of stored code and result with the default last. Values that are taken as a
 * low byte lose their upper bits before the look-up. Status words go another way: one rule runs
 * once for each value of bits 8-14 to fill a table, and later calls index that table. The plain
 * and the Ex table share the rule and differ in bit 7 alone.
 */
#include "fileaccess/nkt/NktCodeMappings.h"

#include "fileaccess/IFileAccess.h"
#include "fileaccess/ReaderHelpers.h"

namespace ost {

namespace {

int32_t LowByte(uint32_t v) { return static_cast<int32_t>(v & 0xFF); }

}  // namespace

int32_t MapNktStartStopCause(int32_t cause) {
  return LookupCode(cause, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 9}, {8, 11}}, 0);
}

int32_t MapNktStartMode(int32_t mode) {
  return LookupCode(mode, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 8}}, 0);
}

int32_t MapNktStopMode(int32_t mode) {
  return LookupCode(mode, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 7}, {5, 8}, {6, 9}}, 0);
}

int32_t MapNktChannelKind(int32_t code) { return LookupCode(code, {{1, 0}, {2, 1}, {3, 3}}, 2); }

int32_t MapNktAlarmType(uint32_t type) {
  return LookupCode(
      LowByte(type),
      {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 3}, {8, 4}, {9, 9}, {10, 10}, {11, 11}}, -1);
}

int32_t MapNktAlarmBit(uint32_t number) {
  return LookupCode(LowByte(number), {{0, 15}, {1, 1}, {2, 2}, {3, 4}, {4, 8}}, -1);
}

int32_t MapNktAlarmState(uint32_t state) { return LookupCode(LowByte(state), {{0, 2}, {1, 1}, {2, 3}}, -1); }

uint16_t MapNktControlAction(uint16_t action) { return action <= 22 ? action : 0xFFFF; }

// The cut value is what is tested: 0x0119 gives 25, while 0x011A gives 26 and so 0.
int32_t MapNktControlType(uint32_t type) { return InRange(LowByte(type), 1, 25) ? LowByte(type) : 0; }

int32_t MapNktLotDigits(int32_t code) { return LookupCode(code, {{1, 4}, {2, 6}, {3, 8}}, 0); }

int32_t MapNktUserKind(uint32_t kind) { return LookupCode(LowByte(kind), {{0, 1}, {1, 2}, {2, 4}}, 0); }

int32_t MapNktGroupNumber(int32_t group) { return group == 0 ? -1 : group; }

int32_t MapNktGroupMask(int32_t mask) { return mask == 0 ? -1 : mask; }

namespace {

// The rule of the status words: bit 14 -> normal; else bit 13 -> lack; else by bits 8-12.
int32_t StatusCodeByRule(uint16_t status) {
  // The order decides: 0x6000 has both bits and is normal, while 0x2100 is lack although bits 8-12
  // say 1.
  if (status & 0x4000) return kFaStatusNormal;
  if (status & 0x2000) return kFaStatusLack;
  return LookupCode((status >> 8) & 0x1F,
                    {{0, kFaStatusNormal},
                     {17, kFaStatusNormal},
                     {1, kFaStatusSkip},
                     {2, kFaStatusPlusOver},
                     {3, kFaStatusMinusOver},
                     {4, kFaStatusBlackOut},
                     {5, kFaStatusUnknown},
                     {6, kFaStatusLack},
                     {7, kFaStatusInvalid},
                     {16, kFaStatusBurnout},
                     {18, kFaStatusNoData}},
                    kFaStatusIllegal);
}

}  // namespace

SNktStatusTable SNktStatusTable::Of(int32_t (*map)(uint16_t), bool copiesBit7) {
  SNktStatusTable table;
  // Index 0x41 is filled from the word 0x4100. Bits 0-7 and 15 are zero in the words tried, so a
  // map that depends on them does not fit in this table.
  for (uint16_t bits = 0; bits < table.codes.size(); ++bits)
    table.codes[bits] = static_cast<uint16_t>(map(static_cast<uint16_t>(bits << 8)));
  table.copiesBit7 = copiesBit7;
  return table;
}

const SNktStatusTable& NktStatusTable() {
  static const SNktStatusTable table = SNktStatusTable::Of(&StatusCodeByRule, false);
  return table;
}

const SNktStatusTable& NktStatusTableEx() {
  static const SNktStatusTable table = SNktStatusTable::Of(&StatusCodeByRule, true);
  return table;
}

int32_t MapNktStatusCode(uint16_t status) { return NktStatusTable().Map(status); }

// 0x0180 has 1 in bits 8-12, which is code 3, and bit 7 set, which adds 0x100: the result is
// 0x103.
int32_t MapNktStatusCodeEx(uint16_t status) { return NktStatusTableEx().Map(status); }

}  // namespace ost
