// Builders of NKT block bodies, one function per body, each laying the record data in the
// order of the format table. Every builder takes the byte order, so that one test builds a
// block in both orders. Also: reading and decoding a built file through the NKT factory, and
// writing blocks back, for the tests of the blocks and of the reader.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fileaccess/blocks/FileBlock.h"
#include "fileaccess/blocks/NktValues.h"
#include "foundation/ByteView.h"
#include "tests/support/BlockFileBuilder.h"

namespace ost::test {

// --- value types and string areas --------------------------------------------------------

void PutGuid(ByteWriter& w, const SNKTGuid& g);
void PutTime(ByteWriter& w, const SNKTTime& t);
void PutDataPos(ByteWriter& w, const SNKTDataPos& d);
void PutChannelKey(ByteWriter& w, SNKTChannelKey k);
// A string area: each text with its NUL, padded with blanks to a multiple of 8 bytes.
void PutStrings(ByteWriter& w, const std::vector<std::string>& texts);
SNKTGuid SampleGuid(uint8_t seed);

// --- file-level blocks -------------------------------------------------------------------

std::vector<uint8_t> CommonFileFmtBody(bool big, uint32_t value1, uint32_t value2);
std::vector<uint8_t> FileInfoBody(bool big, const SNKTGuid& guid, const std::vector<std::string>& strings);
std::vector<uint8_t> TimeZoneBody(bool big, int32_t bias, std::array<uint8_t, 4> standard,
                                  std::array<uint8_t, 4> daylight, uint32_t further);
std::vector<uint8_t> WordBody(bool big, uint32_t word);  // file attribute, encryption information

struct StartStopInfoSpec {
  SNKTGuid guid;
  int64_t timesValue1 = 0, timesValue2 = 0, recordingValue = 0;
  uint16_t startMode = 0, stopMode = 0, startCause = 0, stopCause = 0;
  std::vector<std::string> strings;
};
std::vector<uint8_t> StartStopInfoBody(bool big, const StartStopInfoSpec& s);

struct BatchCommentSpec {
  SNKTTime time;
  std::string title, text;
};
struct BatchInfoSpec {
  uint32_t kind = 0, lot = 0;
  std::array<std::pair<std::string, std::string>, 24> fields;  // title, value text
  std::array<BatchCommentSpec, 3> comments;
  std::string name;  // laid with its NUL, padded with blanks to a multiple of 8
};
std::vector<uint8_t> BatchInfoBody(bool big, const BatchInfoSpec& s);

// --- channel blocks ----------------------------------------------------------------------

std::vector<uint8_t> ChannelInfoBody(bool big, SNKTChannelKey key, uint8_t spanForm, uint8_t decimals,
                                     const std::vector<std::string>& strings);

struct ChannelDispSpec {
  bool version2 = true;         // the 152-byte layout (else 144 bytes)
  uint8_t valueType = 0;        // 0 int32 spans, 1 float32 spans (version 2 layouts)
  int32_t span1 = 0, span2 = 0; // integer spans
  float fspan1 = 0, fspan2 = 0; // float spans, laid when valueType is 1
  uint32_t color = 0;           // 0xRRGGBBxx
  uint8_t displayFlag = 0;
  uint16_t zoneStart = 0, zoneEnd = 0;
  std::string text1, text2;
  uint8_t logDisplay = 0, groupFlag = 0, channelByte = 0;
  uint16_t value148 = 0;
};
std::vector<uint8_t> ChannelDispInfoBody(bool big, const ChannelDispSpec& s);

// A channel block 0x02006200 with its information and display information children; the
// display information has version 0x02010400 for the 152-byte layout, else 0x01010100.
BlockSpec ChannelSpec(bool big, SNKTChannelKey key, const ChannelDispSpec& disp = {}, uint8_t decimals = 1,
                      const std::vector<std::string>& strings = {"degC", "comment", "TAG"});

// --- group and display blocks ------------------------------------------------------------

struct GroupInfoSpec {
  uint32_t number = 1;
  std::array<uint8_t, 4> on{};
  std::array<uint32_t, 4> colors{};     // 0xRRGGBBxx
  std::array<uint16_t, 4> positions{};
  std::string name;                     // laid with its NUL and no padding
};
std::vector<uint8_t> GroupInfoBody(bool big, const GroupInfoSpec& s);
std::vector<uint8_t> GroupChannelBody(bool big, const std::vector<SNKTChannelKey>& places);
std::vector<uint8_t> CommonDispBody(bool big, uint16_t formatCode);
// A group block 0x02005200 with its information and channel children.
BlockSpec GroupSpec(bool big, const GroupInfoSpec& info, const std::vector<SNKTChannelKey>& places);

// --- reading built files ------------------------------------------------------------------

// Reads a whole built file through the NKT factory; every block read is decoded with the key
// (4 bytes, or none when `key` is 0). The read result goes to *result when asked.
std::vector<std::unique_ptr<CFileBlock>> ReadNktBlocks(const std::vector<uint8_t>& file, uint32_t key = 0,
                                                      int* result = nullptr);
// Block i of a list as class T; null when there is no such block or it is of another class.
template <class T>
T* BlockAs(const std::vector<std::unique_ptr<CFileBlock>>& blocks, size_t i = 0) {
  return i < blocks.size() ? dynamic_cast<T*>(blocks[i].get()) : nullptr;
}
// The bytes blocks write back through the block writer, with the key (4 bytes, or none).
std::vector<uint8_t> WriteNktBlocks(const std::vector<std::unique_ptr<CFileBlock>>& blocks, uint32_t key = 0);

}  // namespace ost::test
