// CImplicitDataStsFileAccess: the common base of the adapters over the older recorder formats.
//
// Those formats store no status beside a sample: a value that is one of a few reserved
// integers stands for a status. This base derives the common status codes from the values the
// adapter reads, and gives the reader family 3; what no older format supports (time zone,
// backfill) answers as CFileAccessBase does.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessBase.h"

namespace ost {

class CImplicitDataStsFileAccess : public CFileAccessBase {
 public:
  // One common status code a value (two a scan for display data), from the channel's raw
  // values: 16-bit 0x7FFF +OVER (1), 0x8001 -OVER (2), 0x8002 SKIP (3), 0x8003 ILLEGAL (4),
  // 0x8004 LACK (5), 0x8005 INVALID (6), 0x7FFA BLACK OUT (7), 0x8006 UNKNOWN (8); 32-bit the
  // same pattern twice for codes 1-6; anything else NORMAL (0). A channel of another storage
  // type than 16- or 32-bit integers answers 0 without writing a code.
  int32_t ReadStatusCodes(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                          int32_t* scansRead) override;
  // The same codes; no further bit is added.
  int32_t ReadStatusCodesEx(int32_t channel, int32_t firstScan, int32_t scanCount, uint16_t* buffer,
                            int32_t* scansRead) override;
  int32_t GetReaderFamily() override;

  static uint16_t StatusCodeOf16(uint16_t value);
  static uint16_t StatusCodeOf32(uint32_t value);
  // The value width of a channel: 2 for storage type 2, 4 for type 3, else 0.
  int32_t ChannelValueWidth(int32_t channel, int32_t* width);
  // Whether the file holds display data (a minimum and a maximum a scan): bit 1 of the
  // header's family code.
  int32_t HoldsDisplayData(bool* display);
};

}  // namespace ost
