/*
 * Builds a report or manual-sample screen over an already opened document and passes the print
 * calls on to it. The base constructor makes the title first, because root creation hands it to
 * the new screen before layout. Until CreateZezaDurarRoot has succeeded, root_ is null and the
 * print calls do nothing. Each view deletes its own root, while the document is only pointed to.
 */
#include "runner/TextPrintViews.h"

#include "foundation/lang/LangStrings.h"
#include "model/params/ZezaDurarParam.h"
#include "reports/documents/RMVDocument.h"
#include "reports/screens/ManualRoot.h"
#include "reports/screens/ReportRoot.h"

namespace ost {
namespace {

// The size the screens are laid out at before their print layout takes the page.
constexpr int kViewWidth = 1200;
constexpr int kViewHeight = 800;

// The title string's two %s take the file's name and extension; a text without them is shown
// as it is (it is never used as a format).
CString FormatTitle(const CString& pattern, const CString& name, const CString& extension) {
  CString out;
  int used = 0;
  for (int i = 0; i < pattern.GetLength(); ++i) {
    // Only the pattern is scanned, so a %s inside a file name is not expanded again. With name T1
    // and extension kar, "[%s.%s]" gives "[T1.kar]"; a third %s, or a % at the very end, is copied
    // unchanged.
    if (pattern[i] == u'%' && i + 1 < pattern.GetLength() && pattern[i + 1] == u's' && used < 2) {
      out += used++ == 0 ? name : extension;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

template <class R>
R* Laid(R* root, const CString& title) {
  // A null root passes straight through, so the caller's root_ stays null and its creation answers
  // false.
  if (!root) return nullptr;
  root->SetDocumentTitle(title);
  root->SetSize(kViewWidth, kViewHeight);
  root->LayoutAll();
  return root;
}

}  // namespace

CTextFileViewZezaDurar::CTextFileViewZezaDurar(unsigned titleId, CGRMVDocument* doc)
    : CZrViewZezaDurar(nullptr), document_(doc) {
  // Without a document the title stays empty.
  if (doc) title_ = FormatTitle(LoadLangString(titleId), doc->m_fileName, doc->m_extension);
}

CString CTextFileViewZezaDurar::GetSerialNo() const { return document_ ? document_->m_serialNo : CString(); }

// ---- Report

CKtvwTSVReportViewZezaDurar::~CKtvwTSVReportViewZezaDurar() { delete root_; }

CGRoot* CKtvwTSVReportViewZezaDurar::GetRoot() const { return root_; }

bool CKtvwTSVReportViewZezaDurar::CreateZezaDurarRoot() {
  auto* doc = CGCast<CGRMVReportDocument>(document_);
  // A document that is not a report fails here, before any screen is built.
  if (!doc) return false;
  root_ = Laid(CreateRMVReportRoot(doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0), title_);
  return root_ != nullptr;
}

void CKtvwTSVReportViewZezaDurar::BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {
  if (root_) root_->BeginZezaDurar(dc, info, settings);
}

// The page number is left unnamed because the root is given only the print info and the settings.
void CKtvwTSVReportViewZezaDurar::PrintAutoPage(CDC* dc, CPrintInfo* info, int, const SZezaDurarParam& settings) {
  if (root_) root_->PrintAutoPage(dc, info, settings);
}

int CKtvwTSVReportViewZezaDurar::GetReportKinds() const { return root_ ? root_->GetPresentReportItems() : 0; }

// ---- Manual sample

CKtvwTSVManualViewZezaDurar::~CKtvwTSVManualViewZezaDurar() { delete root_; }

CGRoot* CKtvwTSVManualViewZezaDurar::GetRoot() const { return root_; }

bool CKtvwTSVManualViewZezaDurar::CreateZezaDurarRoot() {
  auto* doc = CGCast<CGRMVManualDocument>(document_);
  if (!doc) return false;
  root_ = Laid(CreateRMVManualRoot(doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0), title_);
  return root_ != nullptr;
}

void CKtvwTSVManualViewZezaDurar::BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {
  if (root_) root_->PrintWithParam(dc, info, settings);
}

void CKtvwTSVManualViewZezaDurar::PrintAutoPage(CDC* dc, CPrintInfo* info, int, const SZezaDurarParam& settings) {
  if (root_) root_->PrintContentsWithParam(dc, info, nullptr, settings);
}

}  // namespace ost
