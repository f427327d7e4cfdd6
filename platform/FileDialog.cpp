#include "platform/FileDialog.h"

#include <string>

namespace ost {
namespace {

class CSilentSaveFileDialog final : public ISaveFileDialog {
 public:
  bool Show(const SSaveFileRequest&, CString&) override { return false; }
};

class CSilentOpenFileDialog final : public IOpenFileDialog {
 public:
  bool Show(const SOpenFileRequest& request, CString&, int& filterIndex) override {
    filterIndex = request.filterIndex;
    return false;
  }
};

class CSilentFolderDialog final : public IFolderDialog {
 public:
  bool Show(const SFolderRequest&, CString&) override { return false; }
};

CSilentSaveFileDialog g_silent;
CSilentFolderDialog g_silentFolder;
IFolderDialog* g_folderDialog = nullptr;
ISaveFileDialog* g_dialog = nullptr;
CSilentOpenFileDialog g_silentOpen;
IOpenFileDialog* g_openDialog = nullptr;

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// '*' any run, '?' one unit, other units equal without case (iterative, with one backtrack point).
bool Match(std::u16string_view p, std::u16string_view n) {
  size_t pi = 0, ni = 0, star = std::u16string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == u'?' || (p[pi] != u'*' && Fold(p[pi]) == Fold(n[ni])))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == u'*') {
      star = pi++;
      mark = ni;
    } else if (star != std::u16string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  return pi == p.size();
}

CString Trimmed(std::u16string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == u' ') ++a;
  while (b > a && text[b - 1] == u' ') --b;
  return CString(std::u16string(text.substr(a, b - a)));
}

}  // namespace

std::vector<SFileFilterPage> ParseFileFilter(const CString& filter) {
  std::vector<SFileFilterPage> pages;
  const std::u16string_view text = filter.view();
  size_t at = 0;
  for (;;) {
    const size_t captionEnd = text.find(u'|', at);
    if (captionEnd == std::u16string_view::npos || captionEnd == at) break;
    const size_t patternsEnd = text.find(u'|', captionEnd + 1);
    if (patternsEnd == std::u16string_view::npos) break;
    SFileFilterPage page;
    page.caption = CString(std::u16string(text.substr(at, captionEnd - at)));
    const std::u16string_view patterns = text.substr(captionEnd + 1, patternsEnd - captionEnd - 1);
    size_t from = 0;
    while (from <= patterns.size()) {
      size_t semi = patterns.find(u';', from);
      if (semi == std::u16string_view::npos) semi = patterns.size();
      CString one = Trimmed(patterns.substr(from, semi - from));
      if (!one.IsEmpty()) page.patterns.push_back(one);
      from = semi + 1;
    }
    pages.push_back(std::move(page));
    at = patternsEnd + 1;
  }
  return pages;
}

bool FileFilterPatternMatches(const CString& pattern, const CString& name) {
  return Match(pattern.view(), name.view());
}

IOpenFileDialog& SystemOpenFileDialog() { return g_openDialog ? *g_openDialog : g_silentOpen; }
void SetSystemOpenFileDialog(IOpenFileDialog* dialog) { g_openDialog = dialog; }

ISaveFileDialog& SystemSaveFileDialog() { return g_dialog ? *g_dialog : g_silent; }
void SetSystemSaveFileDialog(ISaveFileDialog* dialog) { g_dialog = dialog; }

IFolderDialog& SystemFolderDialog() { return g_folderDialog ? *g_folderDialog : g_silentFolder; }
void SetSystemFolderDialog(IFolderDialog* dialog) { g_folderDialog = dialog; }

bool BrowseForFolder(const CString& title, const CString& initialFolder, CString& chosen) {
  SFolderRequest request;
  request.title = title;
  request.initialFolder = initialFolder;
  CString answer;
  if (!SystemFolderDialog().Show(request, answer) || answer.IsEmpty()) return false;
  std::u16string text(answer.view());
  while (text.size() > 1 && text.back() == u'/') text.pop_back();
  chosen = CString(text);
  return true;
}

}  // namespace ost
