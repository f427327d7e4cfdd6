// The checks a candidate data file passes before a task takes it: readiness (nobody has it open
// for writing), kind (an extension the service prints or converts, and for the KT/HB group an
// accepted device model), and the two per-record filters (device kinds and file kind).
//
// Extensions compare without regard to letter case; the extension is the part of the file name
// from its last dot on.
//   TQ/TN/TV group  .tev .tds .tse .tsd .tre .tmn
//   KT/HB group     .kae .kad .kse .ksd .kar .kam   (models KT1000, KT1000N, KT2000, HB1000, HN1000)
//   Zy group        .yxe
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/CString.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

// Windows error numbers the readiness check reports (platform/LastError.h).
inline constexpr int kOpenErrorNotFound = 2;
inline constexpr int kOpenErrorAccessDenied = 5;
inline constexpr int kOpenErrorSharing = 32;  // another program writes the file

// Whether a regular file can be taken now: true when no process has it open for writing. The
// test is a read lease (which fails exactly while a writer holds the file open); where no lease
// can be had (the file belongs to another user and the service lacks CAP_LEASE, or the file
// system has no leases), the file counts as ready once neither its data nor its status changed
// for a second. On false, `error` (when given) holds the Windows error number of the failure.
bool IsFileReady(const CString& path, int* error = nullptr);

// IsFileReady, logging a failure as "Fail to open file %s. code = %d ".
bool CanOpenExclusively(const CString& path);

// True when a file name (bytes from the file system) is well-formed UTF-8: no stray or cut
// sequence, no overlong form, no surrogate, nothing above U+10FFFF.
bool IsUtf8Name(std::string_view name);
// A file name as text that tells its bytes apart: the well-formed characters as they are, every
// other byte as \xHH (lower-case hexadecimal) and a backslash doubled, so two names that differ
// in a byte never read the same ("bad\xff.tsd").
CString EscapedName(std::string_view name);

// The extension group of a path (kDeviceKind... bit), 0 for none.
uint32_t ExtensionGroupOf(const CString& path);

// The device model of a file: the model name of its device information when it is a recorder
// data file, else the "Model" line of a tab-separated report or manual-sample file. False when
// neither can be read (the model is then empty).
bool ReadDeviceModel(const CString& path, CString& model);

// True for the extensions above; for the KT/HB group only when the model is empty (also when it
// cannot be read) or accepted.
bool IsAcceptedFileKind(const CString& path);
// True for the extensions above, whatever the file holds (nothing is read).
bool HasAcceptedExtension(const CString& path);

bool MatchesDeviceKinds(const CString& path, const SAPTaskSetting& record);
bool MatchesFileKind(const CString& path, const SAPTaskSetting& record);

// One line of a tab-separated text file.
class CPSRMTSVRecord {
 public:
  explicit CPSRMTSVRecord(CString line) : line_(std::move(line)) {}
  virtual ~CPSRMTSVRecord() = default;
  // The second tab-separated field (empty when the line has no tab).
  void GetField(CString& field) const;

 private:
  CString line_;
};

}  // namespace ost
