// The codes of the NKT and NL files turned into the common codes of the reader records. Each
// function is total: a code not listed gives the stated default. (The block-layer error mapping
// is MapNktBlockError in blocks/BlockErrors.h.)
#pragma once

#include <array>
#include <cstdint>

namespace ost {

// Start/stop causes of NKT and NL: 0->1, 1->2, 2->3, 3->4, 4->5, 5->6, 6->7, 7->9, 8->11; else 0.
int32_t MapNktStartStopCause(int32_t cause);
// Start modes of NKT and NL: 0->1, 1->2, 2->3, 3->4, 4->6, 5->7, 6->8; else 0.
int32_t MapNktStartMode(int32_t mode);
// Stop modes of NKT and NL: 0->1, 1->2, 2->3, 3->4, 4->7, 5->8, 6->9; else 0.
int32_t MapNktStopMode(int32_t mode);

// Channel kind of an NKT and NL channel-info code: 1->0, 2->1, 3->3, else 2.
int32_t MapNktChannelKind(int32_t code);

// Alarm type (low byte): 0->0, 1->1, 2->2, 3->5, 4->6, 5->7, 6->8, 7->3, 8->4, 9->9, 10->10,
// 11->11; else -1.
int32_t MapNktAlarmType(uint32_t type);
// Alarm number bit (low byte): 0->15, 1->1, 2->2, 3->4, 4->8; else -1.
int32_t MapNktAlarmBit(uint32_t number);
// Alarm state (low byte): 0->2, 1->1, 2->3; else -1.
int32_t MapNktAlarmState(uint32_t state);

// Control action (16-bit): 0-22 unchanged, else 0xFFFF. Control type (low byte): 1-25
// unchanged, else 0.
uint16_t MapNktControlAction(uint16_t action);
int32_t MapNktControlType(uint32_t type);
// Lot-number digits: 1->4, 2->6, 3->8, else 0. User kind (low byte): 0->1, 1->2, 2->4, else 0.
int32_t MapNktLotDigits(int32_t code);
int32_t MapNktUserKind(uint32_t kind);
// Group number and group mask: 0 -> -1 (no group; every group), others unchanged.
int32_t MapNktGroupNumber(int32_t group);
int32_t MapNktGroupMask(int32_t mask);

// The common status code of a 16-bit status word: bit 14 -> 0; else bit 13 -> 5; else by
// bits 8-12: 0 and 17 -> 0, 1 -> 3, 2 -> 1, 3 -> 2, 4 -> 7, 5 -> 8, 6 -> 5, 7 -> 6, 16 -> 9,
// 18 -> 10, any other -> 4. The Ex form copies bit 7 of the word to bit 8 of the result.
int32_t MapNktStatusCode(uint16_t status);
int32_t MapNktStatusCodeEx(uint16_t status);

// A status-word mapping as a table made once: the code of a word depends on bits 8-14 alone
// (and, in the Ex form, bit 7), so the 128 values of those bits index the codes directly. A
// whole recording's words go through Map, one look-up each.
struct SNktStatusTable {
  std::array<uint16_t, 128> codes{};
  bool copiesBit7 = false;  // the Ex form: bit 7 of the word becomes bit 8 of the code
  uint16_t Map(uint16_t status) const {
    const auto code = codes[(status >> 8) & 0x7F];
    return copiesBit7 ? static_cast<uint16_t>(code | ((status & 0x80) << 1)) : code;
  }
  // The table of a mapping that reads no bit but 8-14 (every status-word mapping of the
  // block readers).
  static SNktStatusTable Of(int32_t (*map)(uint16_t), bool copiesBit7);
};
// The tables of MapNktStatusCode and MapNktStatusCodeEx.
const SNktStatusTable& NktStatusTable();
const SNktStatusTable& NktStatusTableEx();

}  // namespace ost
