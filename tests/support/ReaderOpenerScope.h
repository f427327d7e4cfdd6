// Every document opens the one given reader while the scope lives (header only: its users link
// the data document).
#pragma once

#include "fileaccess/IFileAccess.h"
#include "model/document/DocumentPorts.h"

namespace ost::test {

class CReaderOpenerScope : public IReaderOpener {
 public:
  explicit CReaderOpenerScope(IFileAccess& reader) : reader_(reader) { SetReaderOpener(this); }
  ~CReaderOpenerScope() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(IFileAccess*) override {}

 private:
  IFileAccess& reader_;
};

}  // namespace ost::test
