// CKtTLogSettingsFile: the settings file kept beside a TLOG file (its path with ".vkt"
// appended): the screen's display modes, the Convert Data selection and file type, the File
// Information print flags and the comment.
//
// Current form (little-endian, texts UTF-16 zero-padded): a 256-byte header of the viewer's
// settings files with kind 4, then a 544-byte body. The older form, a 208-byte header of 8-bit
// texts and a 348-byte body, is still read; files are written in the current form only.
//
// The header texts are fixed in English, as every settings file's are (settings/SettingTexts.h):
// a file written under one user-interface language is read under every other.
//
// Writing goes through a temporary file renamed over the old one, so a write that fails at any
// step leaves the old file as it was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"

namespace ost {

inline constexpr uint32_t kSettingKindTLog = 4;
inline constexpr std::u16string_view kTLogSettingKindText = u"TLOG Settings File";
inline constexpr std::u16string_view kOlderTLogSettingTitle =
    u"FENEXPLORER R1.01, Lenvaro R1.01, TLOG Settings File R1.0.0.0\r\n\x1A";

inline constexpr uint32_t kTLogSettingsHeaderVersion = 0x03040100;  // the newest header read
inline constexpr uint32_t kTLogSettingsBodyVersion = 0x03100100;
inline constexpr uint32_t kTLogSettingsBodyVersion0101 = 0x01010100;
inline constexpr uint32_t kTLogSettingsBodyVersion0103 = 0x01030100;
inline constexpr uint32_t kOlderTLogHeaderVersion = 0x01000000;
inline constexpr uint32_t kOlderTLogHeaderVersionNamed = 0x01000001;

inline constexpr size_t kTLogSettingsHeaderSize = 256;
inline constexpr size_t kTLogSettingsBodySize = 544;
inline constexpr size_t kOlderTLogHeaderSize = 208;
inline constexpr size_t kOlderTLogBodySize = 348;
inline constexpr int kTLogMaxSettingsSourcePath = 240;  // longer TLOG paths have no settings file
inline constexpr int kTLogPrintFlagCount = 11;
inline constexpr int kTLogCommentUnits = 256;  // the field; the comment holds at most 255

// The body, decoded. The defaults are those of a new TLOG document.
struct STLogSettings {
  uint32_t version = kTLogSettingsBodyVersion;
  uint16_t channelNameMode = 0;  // 0 channel number, 1 tag
  uint16_t dateMode = 10;        // 0 none, 5 month and day, 10 full date
  uint16_t timeMode = 12;        // 0 none, 5 "%H:%M", 8 "%H:%M:%S", 12 with milliseconds
  uint8_t dataNumberDigits = 4;  // 0 off, 4
  uint8_t flagIconMode = 1;      // 0 off, 1 on
  std::array<uint8_t, 3> timerSelected{};
  uint8_t fileType = 1;          // 0 ".xls", 1 ".xlsx", 2 ".txt"
  // File Name, Device Type, Serial No., File Message, Meas Ch., Math Ch., Interval Up,
  // TLOG Start, Damage Check, Timer No., Comment.
  std::array<uint8_t, kTLogPrintFlagCount> printFlags{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::u16string comment;

  bool operator==(const STLogSettings&) const = default;
};

// What the settings file reads from and applies to: the TLOG document.
class ITLogSettingsDocument {
 public:
  virtual ~ITLogSettingsDocument() = default;

  // The header written, and the checks of a current and an older header read. The defaults are
  // the fixed texts above; checking an older header also gives the body version it names.
  virtual void FillSettingsHeader(std::span<uint8_t, kTLogSettingsHeaderSize> header) const;
  virtual bool CheckSettingsHeader(std::span<const uint8_t, kTLogSettingsHeaderSize> header) const;
  virtual bool CheckOldSettingsHeader(std::span<const uint8_t, kOlderTLogHeaderSize> header,
                                      uint32_t& bodyVersion) const;
  // The values to write.
  virtual STLogSettings FillSettingsBody() const = 0;
  // Takes the values of a file read: the five display modes at once, without notifying views.
  virtual void ApplySettings(const STLogSettings& settings) = 0;
};

class CKtTLogSettingsFile {
 public:
  // The TLOG path with ".vkt" appended; none for a TLOG path of more than 240 units.
  static std::optional<CString> MakePath(const CString& tlogPath);

  // True when a body was applied. A missing, short, foreign or unknown-version file changes
  // nothing and is no error.
  static bool Read(const CString& path, ITLogSettingsDocument& document);
  static bool ReadBytes(std::span<const uint8_t> bytes, ITLogSettingsDocument& document);

  // True when the whole file was written; an empty path is refused. The old file is replaced
  // only by a complete new one.
  static bool Write(const CString& path, const ITLogSettingsDocument& document);
  static std::vector<uint8_t> WriteBytes(const ITLogSettingsDocument& document);

  // Applies a 544-byte body of one of the versions read; false (and nothing applied) for
  // another version or a short body.
  static bool Apply(std::span<const uint8_t> body, ITLogSettingsDocument& document);
  // The 544-byte body of a 348-byte older body.
  static std::vector<uint8_t> ConvertOldBody(std::span<const uint8_t> oldBody);

  static std::vector<uint8_t> EncodeBody(const STLogSettings& settings);
  // The body's fields; none when the body is short.
  static std::optional<STLogSettings> DecodeBody(std::span<const uint8_t> body);
};

// The default header forms of ITLogSettingsDocument.
void FillTLogSettingsHeader(std::span<uint8_t, kTLogSettingsHeaderSize> header);
bool CheckTLogSettingsHeader(std::span<const uint8_t, kTLogSettingsHeaderSize> header);
bool CheckOlderTLogSettingsHeader(std::span<const uint8_t, kOlderTLogHeaderSize> header, uint32_t& bodyVersion);

}  // namespace ost
