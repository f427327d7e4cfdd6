// The detail records of NKT operation-log entries and their text dump.
//
// Every entry of the operation log of a block-structured recorder file carries a 32-bit
// operation code and a 96-byte detail area laid out by the code's detail kind. The dump turns
// the area into 8-bit (UTF-8) lines of the form
//
//   structure name "::" field name TAB value text      e.g. "SNKTOpeDetailError::errNo\t257"
//
// one line per field shown; an empty line is the empty text. The NKT reader stores
// GetDetailLineCount in each operation-log record and answers the request for detail line j
// with the code's formatter; the log decoders recognise a line by the name before its TAB.
//
// Multi-byte fields are little-endian here: the block reader brings big-endian bodies to host
// order before an entry is handed on. Nothing reads outside the 96 bytes, and no text field is
// read past its width; a text without a zero byte within its width shows all its bytes.
//
// The table is constant and the formatters keep no state: any thread may call everything here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ost {

inline constexpr size_t kDetailAreaSize = 96;
using DetailArea = std::span<const uint8_t, kDetailAreaSize>;

// The operation code: x in bits 0-7, y in bits 8-15, n in bits 16-31.
constexpr uint32_t MakeDetailCode(uint8_t x, uint8_t y, uint16_t n) {
  return static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 8) | (static_cast<uint32_t>(n) << 16);
}
constexpr uint8_t DetailCodeX(uint32_t code) { return static_cast<uint8_t>(code); }
constexpr uint8_t DetailCodeY(uint32_t code) { return static_cast<uint8_t>(code >> 8); }
constexpr uint16_t DetailCodeN(uint32_t code) { return static_cast<uint16_t>(code >> 16); }

// Writes detail line `line` of an area into `out`: emptied first, then the line when the
// record has one of that index (a negative or too large index leaves it empty).
using DetailLineFormatter = void (*)(std::string& out, DetailArea detail, int32_t line);

// One row of the detail kind table: lines -1 means the record gives the count.
struct SDetailKindRow {
  uint32_t code;
  int32_t lines;
  DetailLineFormatter formatter;  // null: the entries of this code carry no detail text
};

// The 108 rows, in the order they are scanned.
std::span<const SDetailKindRow> DetailKindTable();

// The formatter of the first row with this code; null when no row has it or the row has none.
DetailLineFormatter FindDetailFormatter(uint32_t code);
// 0 when no row has the code; the row's count, or the count the record gives.
int32_t GetDetailLineCount(uint32_t code, DetailArea detail);

// The building blocks of the formatters. Each appends its value text to `out`.
// "%d" of the number.
void FormatDetailInt(std::string& out, int64_t value);
// The bytes of a text field up to its first zero byte, or all of them.
void FormatDetailText(std::string& out, std::span<const uint8_t> field);
// "All" for 0; otherwise the number (high 16 bits) as "CHA%03d" for kind 2, "CHC%03d" for
// kind 3 and "CH%04d" for every other kind (low 16 bits).
void FormatChannelId(std::string& out, uint32_t id);
// "%d\t>\t%d" of the low byte (before) and the high byte (after).
void FormatU8Change(std::string& out, uint16_t change);
// "%d\t>\t%d" of the low half (before) and the high half (after).
void FormatU16Change(std::string& out, uint32_t change);
// "%s\t>\t%s" of two text fields.
void FormatTextChange(std::string& out, std::span<const uint8_t> before, std::span<const uint8_t> after);
// The whole dump line of the SNKTOpeDetailSetSchedule field that mask bit `bit` (0-7) marks
// as changed; empty for another bit.
void FormatSetScheduleField(std::string& out, int bit, DetailArea detail);

}  // namespace ost
