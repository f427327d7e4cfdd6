// The binary report files (.rbi): read whole and turned into the lines a report text file of the
// same content would have (signature, format, info and table headers, then the data blocks),
// which a CTSVFormatReportData then parses as if it had read them from a text file.
//
// The file is little-endian: a 16-byte file header (magic "KS"/"ML", "RB", variant 0-2, report
// kind, version, channel count C, channel-information count), an 18-byte data header (sub-row
// count S, report-row time, start time, power-failure flag), C channel attributes, C x M value
// entries, in variant 0 S sub-row times and S x C sub-row entries, and the channel-information
// records. Counts are signed: a negative count, or fewer information records than channels,
// refuses the file; information records past the channel count are skipped; every array is
// checked against the bytes the file has before anything is read from it.
#pragma once

#include <cstdint>
#include <array>
#include <span>
#include <vector>

#include "platform/CString.h"
#include "reports/text/TSVFormatKinds.h"

namespace ost {

class CRBIReportReader {
 public:
  explicit CRBIReportReader(CString path) : path_(std::move(path)) {}

  // Reads the file and fills the report data's lines, headers and blocks; true on success.
  bool ReadInto(CTSVFormatReportData& data);
  // The same from the file's bytes.
  bool ReadBytesInto(std::span<const uint8_t> bytes, CTSVFormatReportData& data);

  // The lines the file stands for; empty until a read succeeded.
  const std::vector<CString>& GetLines() const { return lines_; }

 private:
  struct Entry {
    uint8_t present = 0;
    uint8_t flags = 0;
    int8_t exponent = 0;
    int32_t mantissa = 0;  // bytes 4-7, or 8-11 in variant 2
    double value = 0.0;    // variant 2: bytes 8-15
  };
  struct Info {
    uint8_t inUse = 0;
    int8_t decimals = 0;
    const uint8_t* unit = nullptr;     // 6 bytes
    const uint8_t* channelId = nullptr;  // 8 bytes
    uint16_t tagNumber = 0;
    const uint8_t* tag = nullptr;      // 16 bytes
    int32_t exponentForm = 0;
  };

  bool Parse(std::span<const uint8_t> bytes);
  void BuildLines();
  void AddSignatureLines();
  void AddInfoHeaderLines();
  void AddTableHeaderLines();
  void AddSubRowBlocks();
  void AddMainBlock();
  void AddItemLines(int subRow);
  CString FileText(const uint8_t* bytes, int size, uint32_t options, bool convert) const;

  static uint32_t ValueStatusBits(const Entry& e, int16_t powerFailure);
  static CString StatusText(uint32_t bits);
  CString MainRowStatus(int c) const;
  CString SubRowStatus(int c, int r) const;
  CString ChannelStatus(int c) const;
  CString FormatValue(int c, int listIndex, int subRow) const;
  CString FormatScaledValue(int c, int item, int subRow) const;
  CString FormatTypedValue(int c, int listIndex) const;
  CString TimeText(const uint8_t* six) const;

  CString path_;
  std::vector<CString> lines_;

  uint16_t variant_ = 0;
  uint16_t kind_ = 0;
  uint16_t version_ = 0;
  int C_ = 0;
  int S_ = 0;
  uint8_t rowTime_[6] = {};
  uint8_t startTime_[6] = {};
  int16_t rowPowerFailure_ = 0;
  std::vector<std::array<uint8_t, 4>> attributes_;
  std::vector<int> items_;  // positions of the items present, in position order
  std::vector<Entry> values_;
  std::vector<std::array<uint8_t, 6>> subTimes_;
  std::vector<int16_t> subPowerFailures_;
  std::vector<Entry> subValues_;
  std::vector<Info> info_;
};

}  // namespace ost
