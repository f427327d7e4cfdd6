// A data document loaded over a scripted reader, with this object as its host: the path and the
// modified flag the document sets are kept for the test to read. Used by the tests of the dialogs
// and the panels that show a file's header.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace ost::test {

// Copies text into a fixed field of n characters, zero-filled and cut to leave the terminator.
inline void Copy(char16_t* out, size_t n, const char16_t* text) {
  const std::u16string s(text);
  std::memset(out, 0, n * sizeof(char16_t));
  std::copy_n(s.data(), std::min(s.size(), n - 1), out);
}

// The reader is scripted by the file shape, then changed by `shape` (if any) before the load.
class CScriptedHostDocument : public IReaderOpener, public IHostDocument {
 public:
  CScriptedHostDocument(const SScriptedFileShape& file, const char16_t* path,
                        const std::function<void(CScriptedFileAccess&)>& shape) {
    ScriptDataFile(reader_, file);
    if (shape) shape(reader_);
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
  void SetModifiedFlag(bool modified) override { modified_ = modified; }
  bool IsModified() const override { return modified_; }
  bool DoSave(const char16_t*) override { return true; }
  bool modified_ = false;

 private:
  CScriptedFileAccess reader_;
  std::unique_ptr<CGDataDoc> doc_;
  CString path_;
  bool loaded_ = false;
};

}  // namespace ost::test
