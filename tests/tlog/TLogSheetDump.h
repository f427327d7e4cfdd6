// The cells of a converted file as the outside readers see them: openpyxl for .xlsx, xlrd for
// .xls and Python's csv for .txt. One line a row, "row: cell|cell|...", trailing empty cells left
// off; numbers of a workbook as "#" + repr(float), text cells stripped of blanks.
#pragma once

#include <string>

namespace ost::test {

std::string DumpSheet(const std::string& folder, const std::string& path, const std::string& delimiter = "");

}  // namespace ost::test
