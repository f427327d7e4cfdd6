// The alarm list of an NL file. NL files hold no alarm records: each scan of a channel carries a
// status byte whose low four bits are the states of the channel's four alarm levels, and every
// change of one of those bits between two scans becomes one record: level on (state 1) when the
// bit went from 0 to 1, off (state 2) when it went from 1 to 0. Records come ordered by channel,
// then scan, then level; a level already on at scan 0 gives no record there.
//
// The generator keeps no state of its own: each build works on its own locals, so readers on
// different threads (the print service reads files on threads of its own) may build their lists
// at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fileaccess/FileAccessRecords.h"

namespace ost {

class CNLFileAccess;

// The common alarm type code of an NL alarm setting's type code: 0 -> 0, 1 -> 1, 2 -> 2, 3 -> 5,
// 4 -> 6, 5 -> 7, 6 -> 8, 7 -> 23, 8 -> 24, 9 -> 3, 10 -> 4, 11 -> 21, 12 -> 22, 13-19 -> 25-31,
// 20 -> 9, 21 -> 10, 22 -> 11; any other -> -1.
int32_t MapNlAlarmType(int32_t code);

class CNLAlarmListGenerator {
 public:
  // A hostile file can make alarm edges far more numerous than its size (many channels reading
  // the same status bytes); the list stops at this many records.
  static constexpr size_t kMaxRecords = size_t{1} << 22;
  // Status bytes are read this many scans at a time, whatever the scan count says.
  static constexpr int kScansPerRead = 4096;

  // The program's generator.
  static const CNLAlarmListGenerator& Instance();

  // The records of an open reader, at most `maxRecords`: empty without a data block, a channels
  // block or a readable scan count. Only the scans the sample data holds are walked.
  std::vector<_SFAAlarmInfo> Build(const CNLFileAccess& reader, size_t maxRecords = kMaxRecords) const;
};

}  // namespace ost
