// The header read of the search: a data file's descriptive information (device, period, data
// numbers, batch, texts, messages, signatures, channels and time zones) copied into the found-file
// record of a CGFileInfo, without any of its samples.
//
// Per file the caller opens, reads only after a successful open, and closes after every
// successful open; it stores the path and the last-write time itself after a successful read.
#pragma once

#include "fileaccess/IFileAccess.h"
#include "search/engine/FileInfo.h"
#include "ui/framework/Core.h"

namespace ost {

class CGDataFileRead : public CGCore {
  CG_CLASS(CGDataFileRead, CGCore)
 public:
  explicit CGDataFileRead(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  ~CGDataFileRead() override;

  // Opens the file through the reader of its kind (found from its content) for its information
  // alone (OpenFileAccessForInformation: no sample, alarm or list is read): true when a reader
  // was made.
  bool OpenFile(const char16_t* path);
  // Takes a reader opened elsewhere (the tests' scripted ones); it is closed and deleted by
  // CloseFile.
  void AttachReader(IFileAccess* reader);
  // Fills the record of `info` from the open reader. False without a reader or an object, or
  // when the record cannot be allocated; true otherwise, also when single parts failed to read
  // (their fields stay zero).
  bool ReadFileInfo(CGFileInfo* info);
  // Closes and deletes the reader.
  void CloseFile();
  // Reads the PC's zone again; the records made afterwards carry it. Asking the system's zone
  // for every file would cost more than reading the file's header, so the walk of each folder
  // asks once.
  void RefreshPcZone();

 private:
  // `deviceCount` is the device record's number of scans, -1 when it could not be read.
  void ReadHeaderInfo(CGFileInfo& info, int64_t deviceCount);
  void StoreTimeZoneRecord(CGFileInfo& info, int which);

  IFileAccess* reader_ = nullptr;
  bool havePcZone_ = false;
  _SFATimeZone pcZone_{};
};

}  // namespace ost
