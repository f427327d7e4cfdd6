// The quick header readers of the older recorder formats (reader kinds 1-4): a file header
// filled from the header values that the older recorder file library reads from the first bytes
// of a file, without a reader and without reading the file's data.
//
// Each reader opens its file once; the forms that take an open file read it where detection
// left it (a bounded prefix, and a block elsewhere only where the format puts the header
// there). Each reader clears the whole header first. Its result is the library's code mapped by
// MapKtFileError (PL, KT-P, KTA), or for KT files 0 when the library read the header and -1
// otherwise (that library answers the file's format byte or a failure); on a failure the header
// stays cleared. Times the library gives in eighths of a second become milliseconds.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessRecords.h"
#include "fileaccess/FileKind.h"
#include "fileaccess/older/PLFile.h"

namespace ost {

// The header values of an older recorder file, in one form for the four formats.
struct SOlderHeaderValues {
  char serial[40];  // the recorder's bytes, NUL-terminated unless all 40 are used
  int64_t firstScan;
  int64_t lastScan;
  int64_t firstScanSeconds;
  int32_t firstScanMilliseconds;
  int64_t lastScanSeconds;
  int32_t lastScanMilliseconds;
  uint32_t familyFlags;  // the library's flag word, before ConvertKtFamilyFlags
  int32_t timeCorrected;
  int32_t startMode;  // common start and stop modes (already mapped)
  int32_t stopMode;
  int64_t recordingValue;  // KT-P and KTA only; 0 for the others
  SFAGuid recordingId;     // KT-P and KTA only; zero for the others
};

// The file header of older header values: the serial number widened byte by byte (no code-page
// conversion), the family code converted by ConvertKtFamilyFlags, the link flag -1, times over
// the denominator 1000.
void FillOlderFileHeader(const SOlderHeaderValues& values, _SFAFileHeader* header);

// KT data files (KtLegacyReadFileHeader), with the family code that detection gives the file.
// -1 when the library does not read the header.
int32_t ReadKtFileHeaderQuick(const char16_t* path, _SFAFileHeader* header);
// The same from a file already open for its detection, with the family code it gave.
int32_t ReadKtFileHeaderQuick(const FileKindSource& file, uint32_t family, _SFAFileHeader* header);
// PL files: their first 220 bytes decoded by the older library (ReadPlHeaderValues), or by the
// decoder given.
int32_t ReadPlFileHeaderQuick(const char16_t* path, _SFAFileHeader* header);
int32_t ReadPlFileHeaderQuick(const char16_t* path, _SFAFileHeader* header, const PlHeaderDecoder& decoder);
int32_t ReadPlFileHeaderQuick(const FileKindSource& file, _SFAFileHeader* header, const PlHeaderDecoder& decoder);
// KT-P files in the secured sectioned container (ReadKtpFileQuickHeader): the header of the first
// display or event data section, the recording value of that header and the container's time
// value as the first four bytes of the recording identifier.
int32_t ReadKtpFileHeaderQuick(const char16_t* path, _SFAFileHeader* header);
int32_t ReadKtpFileHeaderQuick(const FileKindSource& file, _SFAFileHeader* header);
// KTA files, plain and secured (ReadKtaFileHeader): the recording value and the 16-byte start
// time as the recording identifier besides the common values.
int32_t ReadKtaFileHeaderQuick(const char16_t* path, _SFAFileHeader* header);
int32_t ReadKtaFileHeaderQuick(const FileKindSource& file, _SFAFileHeader* header);

}  // namespace ost
