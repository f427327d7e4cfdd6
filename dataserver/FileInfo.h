// The information record of one file on the data server, as the client keeps it, and its
// reading from the file-information records of the answers 0x10504 and 0x10A22.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/PreciseTime.h"

namespace ost {

// A 16-byte identifier as it lies in a host-order message (the GUID's memory image).
using DSGuid = std::array<uint8_t, 16>;

bool IsZeroGuid(const DSGuid& guid);

inline constexpr size_t kFileInfoTextPairs = 8;
inline constexpr size_t kFileInfoShortTextUnits = 24;
inline constexpr size_t kFileInfoLongTextUnits = 80;
inline constexpr size_t kFileInfoNameUnits = 256;

struct SFileSrvDataFileInfo {
  uint64_t size = 0;
  std::u16string name;       // at most 255 units (the record's field holds 256 with its NUL)
  DSGuid sequenceId{};       // files with equal identifiers form one sequence
  uint32_t linkValue = 0;    // passed on to the link record
  uint32_t dataCount = 0;    // data records in the file
  uint32_t otherValue1 = 0;  // carried, not interpreted
  uint32_t otherValue2 = 0;
  SPreciseTime startTime;
  SPreciseTime endTime;
  std::array<std::u16string, kFileInfoTextPairs> shortTexts;  // at most 23 units each
  std::array<std::u16string, kFileInfoTextPairs> longTexts;   // at most 79 units each
  uint32_t startCause = 0;                                    // the server's codes 0 to 6
  uint32_t stopCause = 0;
  uint64_t firstDataNumber = 0;
  DSGuid secondId{};  // passed on to the link record
  DSGuid fileId{};    // splits a sequence
  uint8_t flag = 0;   // passed on to the link record
};

bool operator==(const SFileSrvDataFileInfo& a, const SFileSrvDataFileInfo& b);

// Wire record sizes: before protocol version 5.0, and from 5.0 on.
inline constexpr size_t kFileInfoRecordSizeV3 = 2264;
inline constexpr size_t kFileInfoRecordSize = 2312;

// The record size of an answer of `version`.
size_t FileInfoRecordSize(uint32_t version);

// Reads one record that has already been converted to host order. The later layout carries the
// start and stop causes and the first data number (bytes 600 to 615, which travel unconverted),
// the second and the file identifier, and its text pairs from 648; the older one has its text
// pairs from 600 and none of those fields. False when `record` is shorter than the layout.
bool ParseFileInfoRecord(std::span<const uint8_t> record, bool laterLayout, SFileSrvDataFileInfo& info);

// Writes one record in host order (the inverse of ParseFileInfoRecord, for peers and tests).
bool WriteFileInfoRecord(const SFileSrvDataFileInfo& info, bool laterLayout, std::span<uint8_t> record);

// An SPreciseTime from whole seconds and a fraction numerator / denominator: a zero
// denominator gives no fraction, a fraction of a second or more is carried into the seconds.
SPreciseTime TimeFromFraction(int64_t seconds, uint32_t numerator, uint32_t denominator);

}  // namespace ost
