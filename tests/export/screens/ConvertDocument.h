// A data document for the Convert and Export Report screens: loaded from a scripted reader at a chosen path, with a
// chosen number of channels and scans.
#pragma once

#include <memory>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost::test {

// Samples that stay within 16 bits for any number of channels.
class CSmallSampleReader : public CScriptedFileAccess {
 public:
  double SampleValue(int channel, int64_t scan, int t) const override {
    return static_cast<double>((channel + scan + t) % 1000);
  }
};

class CConvertDocument : public IReaderOpener, public IHostDocument {
 public:
  CConvertDocument(const char16_t* path, int channels, int32_t dataCount, int64_t firstSeconds = 1700000000) {
    SScriptedFileShape shape;
    shape.firstSeconds = firstSeconds;
    shape.dataCount = dataCount;
    shape.storageTypes.assign(static_cast<size_t>(channels), 2);
    ScriptDataFile(reader_, shape);
    SetReaderOpener(this);
    doc_ = std::make_unique<CGDataDoc>(nullptr, 0, this);
    doc_->NewDocument();
    loaded_ = doc_->LoadDocument(path) == 1;
    SetReaderOpener(nullptr);
  }

  bool Loaded() const { return loaded_; }
  CGDataDoc& Doc() { return *doc_; }

  IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(IFileAccess*) override {}
  CString GetPathName() const override { return path_; }
  void SetPathName(const CString& path, bool) override { path_ = path; }
  void SetModifiedFlag(bool) override {}
  bool IsModified() const override { return false; }
  bool DoSave(const char16_t*) override { return true; }

 private:
  CSmallSampleReader reader_;
  std::unique_ptr<CGDataDoc> doc_;
  CString path_;
  bool loaded_ = false;
};

}  // namespace ost::test
