#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "foundation/lang/ErrorBox.h"
#include "foundation/lang/LocaleInfo.h"

namespace ost {
namespace {

// Runs `body` on a thread of its own whose locale is `locale`, so no test leaves its locale
// behind on the test runner's thread.
void InLocale(LCID locale, const std::function<void()>& body) {
  std::thread([&] {
    ASSERT_TRUE(SetThreadLocale(locale)) << std::hex << locale;
    body();
  }).join();
}

class ErrorBox : public ::testing::Test {
 protected:
  void SetUp() override { SetSystemMessageBox(&box_); }
  void TearDown() override { SetSystemMessageBox(nullptr); }
  RecordingMessageBox box_{IDOK};
};

TEST_F(ErrorBox, ReadFailureInEnglish) {
  InLocale(0x0409, [] { EXPECT_EQ(ShowTableMessage(nullptr, 212, MB_OK), IDOK); });
  const auto boxes = box_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Error");
  EXPECT_EQ(boxes[0].text, u"E0212\nCan't read file.");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
  EXPECT_EQ(boxes[0].language, 0x0409);
}

TEST_F(ErrorBox, OverwriteQuestionInGerman) {
  box_.SetAnswer(IDNO);
  InLocale(0x0407, [] { EXPECT_EQ(ShowTableMessage(nullptr, 1102, MB_YESNO), IDNO); });
  const auto boxes = box_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Warnung");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONWARNING);
  EXPECT_EQ(boxes[0].text.Left(6), u"W1102\n");
}

TEST(ErrorBoxLanguage, ChosenByTheLocale) {
  struct Case {
    LCID locale;
    ErrorBoxLanguage language;
  } cases[] = {
      {0x0804, ErrorBoxLanguage::SimplifiedChinese},
      {0x0404, ErrorBoxLanguage::TraditionalChinese},
      {0x0C04, ErrorBoxLanguage::TraditionalChinese},
      {0x1004, ErrorBoxLanguage::TraditionalChinese},
      {0x0409, ErrorBoxLanguage::English},
      {0x040A, ErrorBoxLanguage::English},
      {0x0407, ErrorBoxLanguage::German},
      {0x0807, ErrorBoxLanguage::German},
      {0x040C, ErrorBoxLanguage::French},
      {0x0410, ErrorBoxLanguage::Italian},
      {0x0411, ErrorBoxLanguage::Japanese},
      {0x0412, ErrorBoxLanguage::Korean},
      {0x0419, ErrorBoxLanguage::Russian},
      {0x0416, ErrorBoxLanguage::English},
      {0x00020804, ErrorBoxLanguage::SimplifiedChinese},  // a sort order does not change it
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorBoxLanguageOf(c.locale), c.language) << std::hex << c.locale;
}

// Code 212 and the error caption in each language, as the box shows them.
TEST_F(ErrorBox, EveryLanguageShowsItsOwnText) {
  struct Case {
    LCID locale;
    const char16_t* caption;
    const char16_t* text;
  } cases[] = {
      {0x0409, u"Error", u"E0212\nCan't read file."},
      {0x0411, u"ｴﾗｰ", u"E0212\nﾌｧｲﾙが読み込めません｡"},
      {0x0804, u"错误", u"E0212\n读入文件错误"},
      {0x0404, u"錯誤", u"E0212\n讀入檔案錯誤"},
      {0x0407, u"Fehler", u"E0212\nLesen der Datei nicht möglich"},
      {0x040C, u"Erreur", u"E0212\nLecture impossible."},
      {0x0410, u"Errore", u"E0212\nImpossibile leggere il file"},
      {0x0412, u"에러", u"E0212\n파일을 읽을 수 없습니다."},
      {0x0419, u"Ошибка", u"E0212\nЧтение файла невозможно."},
  };
  for (const Case& c : cases) InLocale(c.locale, [] { ShowTableMessage(nullptr, 212, MB_OK); });
  const auto boxes = box_.Boxes();
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].caption, cases[i].caption) << i;
    EXPECT_EQ(boxes[i].text, cases[i].text) << i;
    EXPECT_EQ(boxes[i].language, LANGIDFROMLCID(cases[i].locale));
  }
}

TEST(ErrorBoxTables, SameCodesAndStylesInEveryLanguage) {
  const auto english = CodeTableOf(ErrorBoxLanguage::English);
  for (int l = 0; l < kErrorBoxLanguageCount; ++l) {
    const auto language = static_cast<ErrorBoxLanguage>(l);
    const auto table = CodeTableOf(language);
    std::set<int> codes;
    for (int i = 0; i < kCodeTableSize; ++i) {
      EXPECT_EQ(table[i].code, english[i].code);
      EXPECT_EQ(table[i].style, english[i].style);
      EXPECT_LE(std::char_traits<char16_t>::length(table[i].message), 255u);
      // No stand-in dot where a letter was lost.
      EXPECT_EQ(std::u16string_view(table[i].message).find(u'\u30FB'), std::u16string_view::npos)
          << l << " " << table[i].code;
      codes.insert(table[i].code);
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(kCodeTableSize));
    const auto captions = CaptionTableOf(language);
    const char16_t* prefixes[] = {u"E", u"W", u"M"};
    const uint32_t icons[] = {MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION};
    for (int s = 0; s < 3; ++s) {
      EXPECT_LE(std::char_traits<char16_t>::length(captions[s].caption), 19u);
      EXPECT_EQ(std::u16string(captions[s].prefix), prefixes[s]);
      EXPECT_EQ(captions[s].iconBits, icons[s]);
    }
  }
  EXPECT_EQ(english[kCodeTableSize - 1].code, 1102);
  EXPECT_EQ(english[kCodeTableSize - 1].style, kStyleWarning);
}

TEST(ErrorBoxTables, ItalianAccentsAreWhole) {
  const auto italian = CodeTableOf(ErrorBoxLanguage::Italian);
  EXPECT_EQ(std::u16string(italian[3].message), u"Non può essere eseguito da solo");
  EXPECT_EQ(std::u16string(italian[kCodeTableSize - 1].message), u"File di dati convertiti sarà sovrascritto. OK ?");
}

TEST_F(ErrorBox, UnknownCodeShowsNothing) {
  InLocale(0x0409, [] { EXPECT_EQ(ShowTableMessage(nullptr, 9999, MB_OK), 0); });
  int style = -1;
  CString message(u"kept");
  EXPECT_FALSE(LookupCodeMessage(9999, style, message));
  EXPECT_EQ(message, u"kept");
  EXPECT_TRUE(box_.Boxes().empty());
}

TEST_F(ErrorBox, NumbersKeepAllTheirDigits) {
  InLocale(0x0409, [] {
    ShowCodeMessageBox(nullptr, 12345, kStyleInformation, u"Done.", MB_OK);
    ShowCodeMessageBox(nullptr, 7, kStyleWarning, u"Check.", MB_OKCANCEL);
  });
  const auto boxes = box_.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"M12345\nDone.");
  EXPECT_EQ(boxes[0].caption, u"Information");
  EXPECT_EQ(boxes[0].type, MB_ICONINFORMATION);
  EXPECT_EQ(boxes[1].text, u"W0007\nCheck.");
  EXPECT_EQ(boxes[1].type, MB_OKCANCEL | MB_ICONWARNING);
}

TEST_F(ErrorBox, StyleOutsideTheTableHasNoCaptionPrefixOrIcon) {
  HWND owner = reinterpret_cast<HWND>(0x1234);
  InLocale(0x0409, [&] { ShowCodeMessageBox(owner, 5, 3, u"Text %s %d", MB_YESNO); });
  const auto boxes = box_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].caption, u"");
  EXPECT_EQ(boxes[0].text, u"0005\nText %s %d");  // the message is never a format
  EXPECT_EQ(boxes[0].type, MB_YESNO);
  CString caption(u"x"), prefix(u"y");
  uint32_t icon = 99;
  EXPECT_FALSE(GetMessageStyle(-1, caption, prefix, icon));
  EXPECT_EQ(icon, 99u);
}

TEST_F(ErrorBox, LongTextsAreCut) {
  const std::u16string longText(400, u'x');
  InLocale(0x0409, [&] {
    ShowCodeMessageBox(nullptr, 1, kStyleError, longText, MB_OK);
    ShowTableMessage(nullptr, 213, MB_OK, u"/data/run.tsd");
    ShowTableMessage(nullptr, 213, MB_OK, longText.c_str());
  });
  const auto boxes = box_.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text.GetLength(), kMaxBoxTextLength);
  EXPECT_EQ(boxes[1].text, u"E0213\nCan't open file.\n/data/run.tsd");
  EXPECT_EQ(boxes[2].text.GetLength(), kMaxBoxTextLength);
  EXPECT_EQ(boxes[2].text.Left(23), u"E0213\nCan't open file.\n");

  // A cut never leaves half of a surrogate pair.
  std::u16string pairs;
  for (int i = 0; i < 200; ++i) pairs += u"\U0001F600";
  const CString cut = ComposeCodeMessageText(u"E", 1, pairs);
  EXPECT_EQ(cut.GetLength(), kMaxBoxTextLength - 1);
  EXPECT_TRUE(cut.str().back() >= 0xDC00 && cut.str().back() <= 0xDFFF);
}

TEST_F(ErrorBox, EachThreadUsesItsOwnLocale) {
  InLocale(0x0411, [] {
    std::thread([] {
      SetThreadLocale(0x0419);
      ShowTableMessage(nullptr, 215, MB_OK);
    }).join();
    ShowTableMessage(nullptr, 215, MB_OK);
    EXPECT_EQ(CLocaleInfo::Instance().GetThreadLocale(), 0x0411u);  // the last box recorded it
  });
  const auto boxes = box_.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"E0215\nНет такого файла.");
  EXPECT_EQ(boxes[1].text, u"E0215\n指定ﾌｧｲﾙがありません｡");
}

TEST(LocaleInfoRecord, FolderAndSystemLocale) {
  const CLocaleInfo& info = CLocaleInfo::Instance();
  ASSERT_FALSE(info.GetModuleFolder().IsEmpty());
  EXPECT_EQ(info.GetModuleFolder().Right(1), u"/");
  EXPECT_EQ(info.GetModuleFolder().Left(1), u"/");
  EXPECT_EQ(info.GetSystemLocale(), GetSystemDefaultLCID());
}

TEST(SilentMessageBox, ShowsNothingAndAnswersZero) {
  InLocale(0x0409, [] { EXPECT_EQ(ShowTableMessage(nullptr, 212, MB_OK), 0); });
}

}  // namespace
}  // namespace ost
