/*
 * Checks that the real printer list ends with the PDF printer and that an installed fake list
 * replaces the system one until it is reset.
 */
#include <gtest/gtest.h>

#include "platform/Printers.h"

namespace ost {
namespace {

TEST(Printers, ThePdfPrinterIsAlwaysThereAndLast) {
  const std::vector<CString> names = CCupsPrinterList().PrinterNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), kPdfPrinterName);
  FakePrinterList fake({u"Office"});
  SetSystemPrinterList(&fake);
  EXPECT_EQ(SystemPrinterList().PrinterNames(), std::vector<CString>{u"Office"});
  SetSystemPrinterList(nullptr);
}

}  // namespace
}  // namespace ost
