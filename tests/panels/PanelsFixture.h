// What the panel tests share: UTF-8 of a CString for the expectations, a reader opener that hands
// out one scripted recording, an application whose top data document a test sets, and a data
// document opened over a scripted recording.
#pragma once

#include <memory>
#include <string>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"

namespace ost::test {

inline std::string U8(const CString& s) { return Utf16ToUtf8(s.str()); }

// Every path opens the one scripted recording while the opener lives.
using COpener = CReaderOpenerScope;

class CTopApplication : public IDataDocApplication {
 public:
  CGCommonDoc* FindTopDataDoc() const override { return top; }
  CGCommonDoc* top = nullptr;
};

// A data document opened over a recording scripted by the shape; ok says whether it opened.
struct COpenedDoc {
  CScriptedFileAccess reader;
  std::unique_ptr<COpener> opener;
  CGDataDoc doc;
  bool ok = false;
  explicit COpenedDoc(const SScriptedFileShape& shape) {
    ScriptDataFile(reader, shape);
    opener = std::make_unique<COpener>(reader);
    doc.NewDocument();
    ok = doc.OpenFile(u"/panels/sample.tsd") != 0;
  }
};

}  // namespace ost::test
