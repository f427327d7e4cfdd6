// A language file for the length of a test: written to a folder of its own with an English and
// a Japanese column, the language manager started on it with the chosen language, and the
// process's language state put back afterwards.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "foundation/lang/LangStrings.h"
#include "foundation/lang/LanguageManager.h"
#include "platform/Locale.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"

namespace ost::test {

class LanguageFileScope {
 public:
  // `rows`: lines "SYMBOL\t\tstring (x-stringtable)\tEnglish\tJapanese\n".
  LanguageFileScope(const std::u16string& rows, LANGID language) {
    SetRegistryRoot(temp_.path() + "/registry");
    savedSystem_ = GetSystemDefaultLangID();
    SetSystemDefaultLangID(0x0409);
    app_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    app_->SetRegistryKey(u"TARVESKO");
    const std::string path = temp_.path() + "/Ostrevan.txt";
    const std::u16string text =
        u"\t\t\tEnglish [en-US]\tJapanese [ja-JP]\n"
        u"\t\t\tEnglish\tJapanese\n"
        u"\t\t\t\tMS UI Gothic\n"
        u"\t\t\t\t12\n"
        u"\t\t\t0\t128\n" +
        rows;
    std::ofstream(path, std::ios::binary) << Utf16ToUtf8(text);
    CMLLanguageManager::DeleteInstance();
    SetLanguageFilePath(CString(Utf8ToUtf16(path)));
    started_ =
        CMLLanguageManager::GetInstance()->Initialize() && CMLLanguageManager::GetInstance()->SwitchLanguage(language);
  }
  ~LanguageFileScope() {
    CMLLanguageManager::DeleteInstance();
    app_.reset();
    SetRegistryRoot("");
    SetSystemDefaultLangID(savedSystem_);
    SetThreadLocale(LOCALE_USER_DEFAULT);
    SetThreadUILanguage(0);
  }
  LanguageFileScope(const LanguageFileScope&) = delete;
  LanguageFileScope& operator=(const LanguageFileScope&) = delete;

  bool started() const { return started_; }

 private:
  TempFolder temp_{"language"};
  LANGID savedSystem_ = 0;
  std::unique_ptr<CWinAppProfile> app_;
  bool started_ = false;
};

}  // namespace ost::test
