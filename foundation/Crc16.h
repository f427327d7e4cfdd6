// CRC-16 of the recorder block files, the older recorder files, TLOG and login-information
// files: the reflected polynomial 0xA001 (the CRC-16/ARC table). Every caller starts with
// 0xFFFF and applies no final XOR, which makes the checksum CRC-16/MODBUS.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ost {

inline constexpr uint16_t kCrc16Start = 0xFFFF;

// Continues a CRC over `length` more bytes; pass the previous result as `start`.
uint16_t Crc16Update(uint16_t start, size_t length, const void* bytes);
// The same over exactly 22 bytes (a block header before its CRC field, checked for every block
// a reader meets), laid out for that length.
uint16_t Crc16Update22(uint16_t start, const void* bytes);

// The CRC of two stretches one after the other, from the CRC of the first (`first`, from any
// start) and the CRC of the second from 0 (`second`) over its `secondLength` bytes: stretches
// checked apart, on several threads or out of order, joined in file order.
uint16_t Crc16Combine(uint16_t first, uint16_t second, uint64_t secondLength);

// n rounded up to a multiple of 4 (0 stays 0). 64-bit, so that a 32-bit size near 4 GiB from a
// file cannot wrap to a small value.
constexpr uint64_t AlignUp4(uint64_t n) { return (n + 3u) & ~uint64_t{3}; }

}  // namespace ost
