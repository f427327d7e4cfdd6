// Byte order of the data-server messages: the four conversion tables, their row selection and
// the one converter that applies a row's layout (MessageLayouts.txt) in place.
//
// A message is built in host order (little-endian) and converted just before it is sent; a
// received message is converted just after it arrives. Converting a field reverses its bytes
// where it lies, so one layout serves both directions; the directions differ only in when they
// read a field that governs what follows (a count, size, offset or kind): before converting it
// on the way to the network, after converting it on the way to the host.
//
// Every conversion is given the number of bytes it may touch (`limit`: the received length of
// a message that arrived, the buffer's size for one being built). A layout whose fields, counts,
// offsets or sizes would reach past it refuses the message (kRefused); nothing outside the limit
// is read or written. A refused message may be partly converted and must be dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dataserver/LayoutProgram.h"

namespace ost {

enum class ConvertDirection { kToNetwork, kToHost };

enum class ConvertResult {
  kConverted,  // the row's layout was applied
  kNoRow,      // no row fits the id and version: the message is left as it is
  kRefused,    // the layout would reach past the limit or the message breaks a rule of it
};

// One conversion table: the rows of one kind of message and the direction they are applied in.
struct SDSConvertTable {
  std::span<const SDSConvertEntry> rows;
  ConvertDirection direction;
  bool responses;
};

extern const SDSConvertTable RequestToNetworkTable;
extern const SDSConvertTable RequestToHostTable;
extern const SDSConvertTable ResponseToHostTable;
extern const SDSConvertTable ResponseToNetworkTable;

// Protocol versions the tables know.
inline constexpr uint32_t kDSVersion30 = 0x03000000;
inline constexpr uint32_t kDSVersion31 = 0x03010000;
inline constexpr uint32_t kDSVersion40 = 0x04000000;
inline constexpr uint32_t kDSVersion41 = 0x04010000;
inline constexpr uint32_t kDSVersion42 = 0x04020000;
inline constexpr uint32_t kDSVersion50 = 0x05000000;
inline constexpr uint32_t kDSVersion51 = 0x05010000;
inline constexpr uint32_t kDSVersion52 = 0x05020000;
inline constexpr uint32_t kDSVersion60 = 0x06000000;
inline constexpr uint32_t kDSVersion70 = 0x07000000;
inline constexpr uint32_t kDSVersion80 = 0x08000000;
inline constexpr uint32_t kDSVersion90 = 0x09000000;
inline constexpr uint32_t kDSVersions[] = {kDSVersion30, kDSVersion31, kDSVersion40, kDSVersion41,
                                           kDSVersion42, kDSVersion50, kDSVersion51, kDSVersion52,
                                           kDSVersion60, kDSVersion70, kDSVersion80, kDSVersion90};

// The row of `table` for a message id and version: the highest minimum version not above the
// version; null when none fits. (The rows stand in order of id; the choice is the one a walk over
// all rows in table order makes.)
const SDSConvertEntry* SelectConvertEntry(const SDSConvertTable& table, uint32_t messageId, uint32_t version);

// Reads the id and version from the message (command at 16 and version at 8 of a request,
// reply id at 20 and version at 12 of a response; in host order for the tables to the network,
// as big-endian words for the tables to the host), selects the row and applies it. A message
// shorter than its header is refused.
ConvertResult ConvertRequestToNetwork(uint8_t* message, size_t limit);
ConvertResult ConvertResponseToHost(uint8_t* message, size_t limit);
ConvertResult ConvertRequestToHost(uint8_t* message, size_t limit);
ConvertResult ConvertResponseToNetwork(uint8_t* message, size_t limit);
ConvertResult ConvertMessage(const SDSConvertTable& table, uint8_t* message, size_t limit);

// Steers the values of governing fields while a message is converted to the network: called for
// every count, kind, size or offset field just before it is read, with the field's place, it
// answers the host value the field is to hold. The message generator of the tests uses it to
// build well-formed messages of any layout; conversions for the wire never pass one.
struct LayoutSteer {
  LayoutHint hint;
  std::span<const int64_t> candidates;  // values the layout compares this one against
  size_t fieldOffset;                   // from the start of the walk's buffer
  size_t recordOffset;                  // start of the record that holds the field
  unsigned width;
  unsigned depth;   // chains and followed offsets around the field
  int64_t current;  // the host value the field holds
};

class LayoutProbe {
 public:
  virtual ~LayoutProbe() = default;
  virtual int64_t Steer(const LayoutSteer& steer) = 0;
};

// Applies one record of the program (a named record, or the layout of a row) at `data`.
// `args` are the host values a record with parameters takes.
ConvertResult ConvertLayout(int record, ConvertDirection direction, uint8_t* data, size_t limit,
                            std::span<const int64_t> args = {}, LayoutProbe* probe = nullptr);

// A record by its name ("SDSFileInfo", "SDSMsg0312Body:4.2"); -1 when there is none.
int FindLayoutRecord(std::string_view name);
// The fixed extent of a record: the bytes its fixed fields span.
size_t LayoutRecordExtent(int record);

// The record converters by name: NtohRecord converts a record that arrived, HtonRecord one
// that is to be sent. False for an unknown name or a refused record.
bool NtohRecord(std::string_view name, uint8_t* record, size_t limit, std::span<const int64_t> args = {});
bool HtonRecord(std::string_view name, uint8_t* record, size_t limit, std::span<const int64_t> args = {});

}  // namespace ost
