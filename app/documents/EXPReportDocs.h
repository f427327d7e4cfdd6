// The manual-sample and report documents a parent program opens with a document number
// (CGRMCEXPManualtDoc, CGRMCEXPReportDoc): the plain documents of those files, the number the
// parent knows the file by beside them. The number is asked of the main frame for the
// document's path, answers the frame's look-ups by number and by path, and is reported closed
// when the document goes. BringToFront shows the document's child frame, restoring it when it
// is minimised. The frame is reached through the data documents' application port.
#pragma once

#include "platform/CString.h"
#include "reports/documents/RMCManualDoc.h"
#include "reports/documents/RMCReportDocument.h"

namespace ost {

// What the two documents share, over the document they extend.
class CEXPDocumentNumber {
 public:
  explicit CEXPDocumentNumber(int number) : number_(number) {}
  int GetDocumentNumber() const { return number_; }

  // Asks the frame for a number for the path when the document has none yet, and keeps it.
  void Request(const CString& path);
  // The path is not null and equals the document's, letter case aside.
  static bool IsSamePath(const char16_t* path, const CString& documentPath);
  bool HasNumber(int number) const { return number != 0 && number == number_; }
  // The frame told of a document with a number that closes (nothing for 0).
  void NotifyClosed() const;
  // The first root among the document's children: its child frame restored when minimised,
  // then activated, through the MDI client it lies in.
  static void BringToFront(const CGCore& doc);

 private:
  int number_;
};

// The number's members over either plain document.
template <class Document>
class CEXPNumberedDoc : public Document {
 public:
  CEXPNumberedDoc(CGCore* parent, int id, IShellDocument* owner, int number)
      : Document(parent, id, owner), number_(number) {}
  ~CEXPNumberedDoc() override { number_.NotifyClosed(); }

  virtual void RequestDocumentNumber() { number_.Request(this->GetPathName()); }
  virtual bool IsDocumentPath(const char16_t* path) const {
    return CEXPDocumentNumber::IsSamePath(path, this->GetPathName());
  }
  virtual bool HasDocumentNumber(int number) const { return number_.HasNumber(number); }
  virtual int GetDocumentNumberOfPath(const char16_t* path) const {
    return IsDocumentPath(path) ? number_.GetDocumentNumber() : 0;
  }
  // Null when the number is not the document's.
  virtual const char16_t* GetPathOfDocumentNumber(int number) const {
    if (!HasDocumentNumber(number)) return nullptr;
    pathAnswer_ = this->GetPathName();
    return pathAnswer_.c_str();
  }
  void BringToFront() const { CEXPDocumentNumber::BringToFront(*this); }
  int GetDocumentNumber() const { return number_.GetDocumentNumber(); }

 private:
  CEXPDocumentNumber number_;
  mutable CString pathAnswer_;
};

class CGRMCEXPManualtDoc : public CEXPNumberedDoc<CGRMCManualDoc> {
  CG_CLASS(CGRMCEXPManualtDoc, CGRMCManualDoc)
 public:
  using CEXPNumberedDoc::CEXPNumberedDoc;
};

class CGRMCEXPReportDoc : public CEXPNumberedDoc<CGRMCReportDocument> {
  CG_CLASS(CGRMCEXPReportDoc, CGRMCReportDocument)
 public:
  using CEXPNumberedDoc::CEXPNumberedDoc;
};

}  // namespace ost
