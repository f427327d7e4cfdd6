// The operation-log filter: column tests with registering and defaults, the switches, the
// shown list's sorts and pruning, and new texts after a change of language.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>

#include "model/opelog/LogFilter.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

// An entry whose factor and operation texts a test chooses; the factor text can follow a
// "language" that the test switches.
class TextLog : public CGGenericLog {
 public:
  TextLog(int number, std::u16string user, std::u16string factor, std::u16string operation)
      : CGGenericLog(nullptr, 0, nullptr), factor_(std::move(factor)), operation_(std::move(operation)) {
    _SFAOperationLog r;
    ClearRecord(r);
    r.entryInt = number;
    user.copy(r.user, std::min<size_t>(user.size(), 31));
    SetRecord(&r);
  }
  void SetTime(int64_t seconds, int32_t ms) {
    _SFAOperationLog r = Record();
    r.time = {seconds, ms, 1000};
    SetRecord(&r);
  }
  void GetFactorText(CString& out) const override { out = language == 0 ? factor_ : u"[" + factor_ + u"]"; }
  void GetOperationText(CString& out) const override { out = operation_; }
  int CompareNumber(const CGGenericLog& other) const override { return GetLogNumber() - other.GetLogNumber(); }

  static inline int language = 0;

 private:
  std::u16string factor_, operation_;
};

std::vector<int> Numbers(const CLogFilter& f) {
  std::vector<int> n;
  for (int i = 0; i < f.GetShownCount(); ++i) n.push_back(f.GetShown(i)->GetLogNumber());
  return n;
}

TEST(LogFilter, ColumnsRegisterTheirTextsAndSwitchOnForAHiddenOne) {
  TextLog a(1, u"alice", u"SYSTEM", u"Login");
  TextLog b(2, u"bob", u"OPERATE", u"Logout");
  CLogFilter f;
  struct Case {
    int column;
    bool registerNew;
    bool defaultShown;
    bool result;
    size_t users, factors, operations;
  };
  // In order, on one filter: without registering nothing is looked at; registering adds texts
  // (all three for the combined test); a hidden new text turns its column on.
  const Case cases[] = {
      {kLogFilterAllColumns, false, true, true, 0, 0, 0},
      {kLogFilterAllColumns, false, false, false, 0, 0, 0},
      {kLogFilterAllColumns, true, true, true, 1, 1, 1},
      {kLogKeyFactor, true, false, true, 1, 1, 1},  // known: its flag
      {kLogKeyUser, false, false, false, 1, 1, 1},  // switch off: the default
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.Test(&a, c.column, c.registerNew, c.defaultShown), c.result) << c.column;
    EXPECT_EQ(f.GetUserValues().size(), c.users);
    EXPECT_EQ(f.GetFactorValues().size(), c.factors);
    EXPECT_EQ(f.GetOperationValues().size(), c.operations);
    EXPECT_FALSE(f.IsKindEnabled(kLogKeyUser) || f.IsKindEnabled(kLogKeyFactor) || f.IsKindEnabled(kLogKeyOperation));
  }
  // bob's factor is new and hidden: the factor column switches on and bob fails from now on.
  EXPECT_FALSE(f.Test(&b, kLogKeyFactor, true, false));
  EXPECT_TRUE(f.IsKindEnabled(kLogKeyFactor));
  EXPECT_EQ(f.GetFactorSamples().at(u"OPERATE"), &b);
  EXPECT_FALSE(f.Test(&b, kLogFilterAllColumns, false, true));
  EXPECT_TRUE(f.Test(&a, kLogFilterAllColumns, false, true));
  // The combined test registered bob's user and operation although his factor failed first.
  EXPECT_FALSE(f.Test(&b, kLogFilterAllColumns, true, true));
  EXPECT_EQ(f.GetUserValues().count(u"bob"), 1u);
  EXPECT_EQ(f.GetOperationValues().count(u"Logout"), 1u);
  EXPECT_FALSE(f.Test(nullptr, kLogKeyUser, true, true));

  f.AddFactorValue(&a, u"OPERATE", true);  // present: keeps its flag and sample
  EXPECT_FALSE(f.GetFactorValues().at(u"OPERATE"));
  EXPECT_EQ(f.GetFactorSamples().at(u"OPERATE"), &b);
  EXPECT_FALSE(f.IsKindEnabled(0));
  EXPECT_FALSE(f.IsKindEnabled(1));
  f.SetKindEnabled(1, true);
  EXPECT_FALSE(f.IsKindEnabled(1));
  f.SetKindEnabled(kLogKeyFactor, false);
  EXPECT_TRUE(f.Test(&b, kLogFilterAllColumns, false, true));  // the switch off passes everyone
}

TEST(LogFilter, TextSortsKeepTheOrderInsideEqualTexts) {
  TextLog e1(1, u"b", u"f", u"o"), e2(2, u"a", u"f", u"o"), e3(3, u"b", u"f", u"o");
  CLogFilter f;
  for (const CGGenericLog* e : {&e1, &e2, &e3}) f.AddShown(e);
  f.SortByText(kLogKeyUser, true);
  EXPECT_EQ(Numbers(f), (std::vector<int>{2, 1, 3}));
  f.ClearShown();
  for (const CGGenericLog* e : {&e1, &e2, &e3}) f.AddShown(e);
  f.SortByText(kLogKeyUser, false);
  EXPECT_EQ(Numbers(f), (std::vector<int>{1, 3, 2}));

  // Random texts with ties, judged by Python's stable sorted() both ways.
  std::mt19937 random(4);
  std::vector<std::unique_ptr<TextLog>> logs;
  std::ostringstream texts;
  for (int i = 0; i < 300; ++i) {
    std::u16string factor(1 + random() % 2, u'a');
    for (char16_t& c : factor) c = static_cast<char16_t>(u'A' + random() % 3 + (random() % 2) * 32);
    logs.push_back(std::make_unique<TextLog>(i, u"u", factor, u"o"));
    texts << "'" << std::string(factor.begin(), factor.end()) << "',";
  }
  const std::string program = "t = [" + texts.str() +
                              "]\n"
                              "print(' '.join(map(str, sorted(range(len(t)), key=lambda i: t[i]))))\n"
                              "print(' '.join(map(str, sorted(range(len(t)), key=lambda i: t[i], reverse=True))))\n";
  test::TempDir dir;
  const test::CommandResult python = test::RunPython(dir.path().string(), program);
  ASSERT_EQ(python.status, 0) << python.output;
  std::istringstream lines(python.output);
  for (bool ascending : {true, false}) {
    f.ClearShown();
    for (const auto& l : logs) f.AddShown(l.get());
    f.SortByText(kLogKeyFactor, ascending);
    std::string line;
    std::getline(lines, line);
    std::istringstream expected(line);
    for (int i = 0, n = 0; expected >> n; ++i) ASSERT_EQ(f.GetShown(i)->GetLogNumber(), n) << i;
  }
}

TEST(LogFilter, KeySortsAndTheirExactReverse) {
  std::mt19937 random(8);
  std::vector<std::unique_ptr<TextLog>> logs;
  for (int i = 0; i < 200; ++i) {
    logs.push_back(std::make_unique<TextLog>(static_cast<int>(random() % 20) - 10, u"u", u"f", u"o"));
    // Seconds with the top bit set sort after the others: the seconds compare unsigned.
    logs.back()->SetTime(random() % 2 ? -5 : static_cast<int64_t>(random() % 4), static_cast<int32_t>(random() % 3));
  }
  for (int key : {kLogKeyNumber, kLogKeyTime}) {
    CLogFilter up, down;
    for (const auto& l : logs) {
      up.AddShown(l.get());
      down.AddShown(l.get());
    }
    up.SortByKey(key, true);
    down.SortByKey(key, false);
    for (int i = 0; i < up.GetShownCount(); ++i) {
      EXPECT_EQ(up.GetShown(i), down.GetShown(up.GetShownCount() - 1 - i)) << key << " " << i;
      if (i > 0) {
        EXPECT_LE(up.GetShown(i - 1)->Compare(*up.GetShown(i), key), 0) << key << " " << i;
      }
    }
  }
  CLogFilter f;
  for (const auto& l : logs) f.AddShown(l.get());
  f.SortByKey(7, true);  // another key: no sorting
  EXPECT_EQ(f.GetShown(0), logs[0].get());
  f.SortByKey(7, false);  // only the reversal
  EXPECT_EQ(f.GetShown(0), logs.back().get());
}

TEST(LogFilter, PruningKeepsTheOrderOfTheRest) {
  TextLog a(1, u"u", u"f", u"Login"), b(2, u"u", u"f", u"Save"), c(3, u"u", u"f", u"Login"), d(4, u"u", u"f", u"Exit");
  CLogFilter f;
  for (const CGGenericLog* e : {&a, &b, &c, &d}) f.AddShown(e);
  f.RemoveShownByTexts(kLogKeyOperation, {u"Login"});
  EXPECT_EQ(Numbers(f), (std::vector<int>{2, 4}));
  f.RemoveShownByTexts(kLogKeyOperation, {u"login", u""});
  EXPECT_EQ(Numbers(f), (std::vector<int>{2, 4}));
  f.RemoveShownByTexts(kLogKeyOperation, {u"Exit", u"Save"});
  EXPECT_EQ(f.GetShownCount(), 0);
  EXPECT_EQ(f.GetShown(0), nullptr);
  EXPECT_EQ(f.GetShown(-1), nullptr);
}

TEST(LogFilter, NewTextsAfterALanguageChangeKeepTheirFlags) {
  TextLog::language = 0;
  TextLog a(1, u"u", u"SYSTEM", u"o"), b(2, u"u", u"OPERATE", u"o"), c(3, u"u", u"ALARM", u"o");
  CLogFilter f;
  f.Test(&a, kLogFilterAllColumns, true, true);
  f.Test(&b, kLogKeyFactor, true, false);  // hidden
  f.Test(&c, kLogFilterAllColumns, true, true);
  TextLog::language = 1;
  f.RefreshTexts();
  const CLogFilter::ValueSet expected = {{u"[ALARM]", true}, {u"[OPERATE]", false}, {u"[SYSTEM]", true}};
  EXPECT_EQ(f.GetFactorValues(), expected);
  EXPECT_EQ(f.GetFactorSamples().at(u"[OPERATE]"), &b);
  EXPECT_FALSE(f.Test(&b, kLogFilterAllColumns, false, true));  // still hidden under its new text
  EXPECT_EQ(f.GetOperationValues().size(), 1u);
  EXPECT_EQ(f.GetUserValues().size(), 1u);

  // Once the entries are forgotten a refresh keeps the texts as they are, touching none.
  f.AddShown(&a);
  f.ForgetEntries();
  EXPECT_EQ(f.GetShownCount(), 0);
  TextLog::language = 0;
  f.RefreshTexts();
  EXPECT_EQ(f.GetFactorValues(), expected);
  EXPECT_EQ(f.GetFactorSamples().at(u"[SYSTEM]"), nullptr);
}

}  // namespace
}  // namespace ost
