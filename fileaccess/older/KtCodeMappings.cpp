/*
 * Translates the numeric codes of the older recorder libraries into the common codes, by table
 * where the numbers are scattered and by range test where they pass unchanged or shift by one. The
 * functions hold no state and do not depend on one another. The default for an unlisted code
 * differs by function, 0 in some and -1 in others, so callers cannot test for one common "unknown"
 * value.
 */
#include "fileaccess/older/KtCodeMappings.h"

#include "fileaccess/ReaderHelpers.h"

namespace ost {

int32_t MapKtFileError(int32_t code) {
  // Success, by far the most frequent answer, without the table walk.
  if (code == 0) return 0;
  // Codes 6 and 13 both give 5, so a mapped code cannot be turned back into the library's.
  return LookupCode(code,
                    {{0, 0},
                     {2, 1},
                     {3, 2},
                     {4, 3},
                     {5, 4},
                     {6, 5},
                     {13, 5},
                     {7, 6},
                     {8, 7},
                     {9, 8},
                     {10, 9},
                     {11, 10},
                     {12, 11},
                     {14, 18},
                     {15, 12},
                     {16, 13},
                     {17, 14},
                     {18, 21},
                     {19, 26}},
                    -1);
}

int32_t MapKtError(int32_t code) {
  return LookupCode(code, {{0, 0}, {-9, 4}, {-8, 2}, {-7, 3}, {-4, 1}, {-2, 7}, {-1, 15}}, -1);
}

int32_t MapKtStartStopCause(int32_t cause) { return LookupCode(cause, {{0, 2}, {1, 8}, {2, 3}, {3, 4}, {-1, 1}}, 0); }

// A plain shift by one that leaves 0 free for an unknown cause: 5 gives 6, while 6 and -1 give 0.
int32_t MapKtaStartStopCause(int32_t cause) { return InRange(cause, 0, 5) ? cause + 1 : 0; }

int32_t MapKtStartMode(int32_t mode) { return LookupCode(mode, {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {5, 5}}, 0); }

int32_t MapKtaStartMode(int32_t mode) { return InRange(mode, 1, 4) ? mode : 0; }

int32_t MapKtStopMode(int32_t mode) { return LookupCode(mode, {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 6}}, 0); }

// Only 5 moves, to 7; 5 and 6 are never returned.
int32_t MapKtaStopMode(int32_t mode) { return InRange(mode, 1, 4) ? mode : (mode == 5 ? 7 : 0); }

int32_t MapKtStorageType(int32_t type) { return LookupCode(type, {{0, 2}, {1, 3}, {2, 1}, {3, 4}, {4, 5}}, 0); }

int32_t StorageTypeValueWidth(int32_t storageType) {
  return LookupCode(storageType, {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}}, 0);
}

int32_t MapKtChannelKind(int32_t kind) { return InRange(kind, 0, 2) ? kind : -1; }

int32_t MapKtScaleKind(int32_t kind) { return (kind == 0 || kind == 1 || InRange(kind, 3, 5)) ? kind : -1; }

int32_t MapPlAlarmType(int32_t type) { return (InRange(type, 0, 8) || InRange(type, 21, 31)) ? type : -1; }

int32_t MapKtaAlarmType(int32_t type) { return InRange(type, 0, 8) ? type : -1; }

int32_t MapPlAlarmBit(int32_t number) { return LookupCode(number, {{0, 1}, {1, 2}, {2, 4}, {3, 8}}, 0); }

int32_t MapKtaAlarmBit(int32_t bit) { return (bit == 1 || bit == 2 || bit == 4 || bit == 8 || bit == 15) ? bit : -1; }

// States 1, 2 and 3 fold into 1, so the result tells only zero from non-zero.
int32_t MapKtpAlarmState(int32_t state) { return state == 0 ? 0 : (InRange(state, 1, 3) ? 1 : -1); }

int32_t MapPlListAKind(int32_t kind) { return (kind == 0 || kind == 1 || InRange(kind, 21, 30)) ? kind : -1; }

uint32_t ConvertKtFamilyFlags(uint32_t flags) {
  const uint32_t familyByte = flags >> 24;
  // A family byte outside 0x01 to 0x10 is dropped alone; the flag bits below are still converted.
  uint32_t out = (familyByte >= 0x01 && familyByte <= 0x10) ? (familyByte << 24) : 0;
  out |= flags & (0x00070000 | 0x3);
  if (flags & 0x4) out |= 0x00080000;
  // The mask 0x3FC keeps old bit 2, which the shift brings to bit 1, from being taken for a kept
  // flag. In full, 0x0201000D gives 0x02000000, then 0x00010001 for the kept bits, 0x00080000 for
  // bit 2 and 0x4 for bit 3: 0x02090005.
  out |= (flags >> 1) & (0xFF << 2);  // bits 3-10 to bits 2-9
  return out;
}

}  // namespace ost
