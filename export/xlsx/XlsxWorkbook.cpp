#include "export/xlsx/XlsxWorkbook.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <vector>

#include "export/xlsx/SheetName.h"
#include "foundation/zip/Zip.h"
#include "foundation/zip/ZipCodec.h"
#include "foundation/zip/ZipIo.h"
#include "platform/AtomicFile.h"
#include "platform/PrivateFolder.h"
#include "platform/TextCodec.h"
#include "platform/WideFormat.h"

namespace ost {
namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxDecimals = 5;
// The worksheet text waits in memory until this much has come, then is deflated.
constexpr size_t kSheetBuffer = 256 * 1024;

constexpr std::string_view kPackageFolder = "package";
constexpr std::string_view kArchiveName = "book.xlsx";
constexpr std::string_view kSheetEntry = "xl/worksheets/sheet1.xml";

#define OST_XML_DECLARATION "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n\r"
#define OST_MAIN_NS "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
#define OST_REL_NS "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
#define OST_MC_NS "http://schemas.openxmlformats.org/markup-compatibility/2006"
#define OST_X14AC_NS "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"
#define OST_PACKAGE_REL_NS "http://schemas.openxmlformats.org/package/2006/relationships"
#define OST_CONTENT_TYPES_NS "http://schemas.openxmlformats.org/package/2006/content-types"
#define OST_REL_TYPE "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"

constexpr std::string_view kContentTypes = OST_XML_DECLARATION
    "<Types xmlns=\"" OST_CONTENT_TYPES_NS
    "\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

constexpr std::string_view kPackageRelationships = OST_XML_DECLARATION "<Relationships xmlns=\"" OST_PACKAGE_REL_NS
                                                                       "\">"
                                                                       "<Relationship Id=\"rId1\" Type=\"" OST_REL_TYPE
                                                                       "officeDocument\" Target=\"xl/workbook.xml\"/>"
                                                                       "</Relationships>";

constexpr std::string_view kWorkbookRelationships = OST_XML_DECLARATION "<Relationships xmlns=\"" OST_PACKAGE_REL_NS
                                                                        "\">"
                                                                        "<Relationship Id=\"rId3\" Type=\"" OST_REL_TYPE
                                                                        "styles\" Target=\"styles.xml\"/>"
                                                                        "<Relationship Id=\"rId1\" Type=\"" OST_REL_TYPE
                                                                        "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                                                        "</Relationships>";

constexpr std::string_view kWorkbookHead =
    OST_XML_DECLARATION "<workbook xmlns=\"" OST_MAIN_NS "\" xmlns:r=\"" OST_REL_NS
                        "\">"
                        "<bookViews><workbookView/></bookViews><sheets><sheet name=\"";
constexpr std::string_view kWorkbookTail = "\" sheetId=\"1\" r:id=\"rId1\" /></sheets></workbook>";

constexpr std::string_view kStyles = OST_XML_DECLARATION
    "<styleSheet xmlns=\"" OST_MAIN_NS "\" xmlns:mc=\"" OST_MC_NS
    "\" mc:Ignorable=\"x14ac\" xmlns:x14ac=\"" OST_X14AC_NS
    "\">"
    "<numFmts count=\"14\">"
    "<numFmt numFmtId=\"176\" formatCode=\"0_);[Red](0)\"/>"
    "<numFmt numFmtId=\"301\" formatCode=\"0.0\"/>"
    "<numFmt numFmtId=\"302\" formatCode=\"0.00\"/>"
    "<numFmt numFmtId=\"303\" formatCode=\"0.000\"/>"
    "<numFmt numFmtId=\"304\" formatCode=\"0.0000\"/>"
    "<numFmt numFmtId=\"305\" formatCode=\"0.00000\"/>"
    "<numFmt numFmtId=\"306\" formatCode=\"0.0E+00\"/>"
    "<numFmt numFmtId=\"307\" formatCode=\"0.00E+00\"/>"
    "<numFmt numFmtId=\"308\" formatCode=\"0.000E+00\"/>"
    "<numFmt numFmtId=\"309\" formatCode=\"0.0000E+00\"/>"
    "<numFmt numFmtId=\"310\" formatCode=\"0.00000E+00\"/>"
    "<numFmt numFmtId=\"311\" formatCode=\"yyyy/mm/dd hh:mm:ss\"/>"
    "<numFmt numFmtId=\"312\" formatCode=\"yyyy/mm/dd\"/>"
    "<numFmt numFmtId=\"313\" formatCode=\"hh:mm:ss\"/>"
    "</numFmts>"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Arial\"/><family val=\"2\"/><scheme "
    "val=\"minor\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellXfs count=\"15\">"
    "<xf numFmtId=\"176\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"301\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"302\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"303\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"304\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"305\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"306\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"307\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"308\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"309\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"310\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"311\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"312\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"313\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "</cellXfs>"
    "</styleSheet>";

constexpr std::string_view kSheetHead =
    OST_XML_DECLARATION "<worksheet xmlns=\"" OST_MAIN_NS "\" xmlns:r=\"" OST_REL_NS "\" xmlns:mc=\"" OST_MC_NS
                        "\" mc:Ignorable=\"x14ac\" xmlns:x14ac=\"" OST_X14AC_NS
                        "\">"
                        "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><selection activeCell=\"A1\" "
                        "sqref=\"A1\"/></sheetView></sheetViews>"
                        "<cols><col min=\"1\" max=\"16384\" width=\"9\" bestFit=\"1\" customWidth=\"1\"/></cols>"
                        "<sheetData>";

constexpr int kExpFormats[] = {0, 6, 7, 8, 9, 10};

bool IsDiskFull(int err) { return err == ENOSPC || err == EDQUOT; }

// Appends the entity of one of the five characters XML escapes; false for any other.
bool AppendEntity(std::u16string& out, char16_t c) {
  switch (c) {
    case u'&': out += u"&amp;"; return true;
    case u'<': out += u"&lt;"; return true;
    case u'>': out += u"&gt;"; return true;
    case u'\'': out += u"&apos;"; return true;
    case u'"': out += u"&quot;"; return true;
    default: return false;
  }
}

// The sheet name escaped for an XML attribute, in UTF-8.
std::string EscapeAttribute(const CString& text) {
  std::u16string out;
  for (char16_t c : text.view())
    if (!AppendEntity(out, c)) out += c;
  return Utf16ToUtf8(out);
}

void AppendHex4(std::u16string& out, char16_t c) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out += u"_x";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  out += u'_';
}

}  // namespace

namespace {

// The letters of a column, last first, into `out` (room for 8); answers their count.
int ReversedColumnLetters(int column, char* out) {
  int count = 0;
  for (int n = column; n > 0 && count < 8;) {
    const int r = n % 26;
    if (r == 0) {
      out[count++] = 'Z';
      n = n / 26 - 1;
    } else {
      out[count++] = static_cast<char>('@' + r);
      n /= 26;
    }
  }
  return count;
}

}  // namespace

std::string ColumnLetters(int column) {
  char reversed[8];
  const int count = ReversedColumnLetters(column, reversed);
  return std::string(std::make_reverse_iterator(reversed + count), std::make_reverse_iterator(reversed));
}

CString NonFiniteNumberText(double value, int decimals) { return CString(FormatWide(u"%.*lf", decimals, value)); }

std::string EscapeCellText(const CString& text) {
  std::u16string out;
  const std::u16string_view in = text.view();
  out.reserve(in.size() + 8);
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t c = in[i];
    if (AppendEntity(out, c)) continue;
    const bool literalEscape = c == u'_' && i + 1 < in.size() && in[i + 1] == u'x';
    // A carriage return is escaped too: XML readers turn a literal one into a line feed.
    const bool notInXml = (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF;
    if (literalEscape || notInXml)
      AppendHex4(out, c);  // a literal "_x" keeps its underscore as _x005F_
    else
      out += c;  // a lone surrogate becomes U+FFFD in the UTF-8 form
  }
  return Utf16ToUtf8(out);
}

struct CXlsxWorkbook::Sheet {
  CPrivateFolder folder;
  zip::File file;
  zip::DeflateStream deflate;
  std::string buffer;
  bool rowOpen = false;
  bool anyCell = false;

  std::string stagePath(std::string_view relative) const {
    return folder.PathOf(std::string(kPackageFolder) + "/" + std::string(relative));
  }

  // Deflates what waits in the buffer.
  bool flush() {
    const bool ok = deflate.write(buffer.data(), buffer.size());
    buffer.clear();
    return ok;
  }
  int error() const { return file.lastError() ? file.lastError() : errno; }
};

CXlsxWorkbook::CXlsxWorkbook() = default;
CXlsxWorkbook::~CXlsxWorkbook() = default;

void CXlsxWorkbook::Drop() { sheet_.reset(); }

bool CXlsxWorkbook::Fail(int err) {
  error_ = IsDiskFull(err) ? kDiskFull : kWriteFailed;
  Drop();
  return false;
}

bool CXlsxWorkbook::Create(const CString& target) {
  Drop();
  target_ = target;
  lastRow_ = lastColumn_ = 0;
  auto sheet = std::make_unique<Sheet>();
  auto cannotOpen = [this](int err) {
    error_ = IsDiskFull(err) ? kDiskFull : kCannotOpen;
    return false;
  };
  if (!sheet->folder.Create("ost-xlsx-")) return cannotOpen(errno);
  for (const char* folder : {"", "/_rels", "/xl", "/xl/_rels", "/xl/worksheets"})
    if (!sheet->folder.CreateSubfolder(std::string(kPackageFolder) + folder)) return cannotOpen(errno);

  const std::string workbook =
      std::string(kWorkbookHead) + EscapeAttribute(MakeSheetName(target)) + std::string(kWorkbookTail);
  const std::pair<std::string_view, std::string_view> parts[] = {
      {"[Content_Types].xml", kContentTypes},
      {"_rels/.rels", kPackageRelationships},
      {"xl/styles.xml", kStyles},
      {"xl/workbook.xml", workbook},
      {"xl/_rels/workbook.xml.rels", kWorkbookRelationships},
  };
  for (const auto& [name, text] : parts) {
    const int fd = sheet->folder.CreateFile(std::string(kPackageFolder) + "/" + std::string(name));
    if (fd < 0) return cannotOpen(errno);
    zip::File part;
    part.adopt(fd);
    if (!part.write(text.data(), text.size()) || !part.close())
      return Fail(part.lastError() ? part.lastError() : errno);
  }
  const int fd = sheet->folder.CreateFile(std::string(kPackageFolder) + "/" + std::string(kSheetEntry));
  if (fd < 0) return cannotOpen(errno);
  sheet->file.adopt(fd);
  if (!sheet->deflate.begin(sheet->file)) return cannotOpen(ENOMEM);
  sheet->buffer.reserve(kSheetBuffer + 1024);
  sheet->buffer.assign(kSheetHead);
  sheet_ = std::move(sheet);
  error_ = kOk;
  return true;
}

bool CXlsxWorkbook::Accept(int row, int column) {
  if (!sheet_) return false;  // no workbook, or one that failed: its error stays
  const bool inSheet = row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
  const bool after = !sheet_->anyCell || row > lastRow_ || (row == lastRow_ && column > lastColumn_);
  if (inSheet && after) return true;
  error_ = kNothingDone;
  return false;
}

bool CXlsxWorkbook::PutCell(int row, int column, int format, std::string_view body, bool text) {
  Sheet& s = *sheet_;
  std::string& b = s.buffer;
  char digits[16];
  if (!s.anyCell || row > lastRow_) {
    if (s.rowOpen) b += "</row>";
    b += "<row r=\"";
    b.append(digits, std::to_chars(digits, digits + sizeof digits, row).ptr);
    b += "\">";
    s.rowOpen = true;
  }
  b += "<c r=\"";
  char letters[8];
  for (int i = ReversedColumnLetters(column, letters); i > 0; --i) b += letters[i - 1];
  b.append(digits, std::to_chars(digits, digits + sizeof digits, row).ptr);
  b += "\" s=\"";
  b.append(digits, std::to_chars(digits, digits + sizeof digits, format).ptr);
  if (text) {
    b += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
    b += body;
    b += "</t></is></c>";
  } else {
    b += "\"><v>";
    b += body;
    b += "</v></c>";
  }
  s.anyCell = true;
  lastRow_ = row;
  lastColumn_ = column;
  if (b.size() >= kSheetBuffer && !s.flush()) return Fail(s.error());
  error_ = kOk;
  return true;
}

bool CXlsxWorkbook::WriteValue(int row, int column, double value, int format) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;  // shortest exact form
  return PutCell(row, column, format, std::string_view(text, end - text), false);
}

bool CXlsxWorkbook::WriteNumberCell(int row, int column, double value, int16_t decimals, bool exponent) {
  // An infinity or not-a-number value becomes the C library's text of it, whatever the decimals.
  if (!std::isfinite(value)) return WriteText(row, column, NonFiniteNumberText(value, decimals));
  if (!Accept(row, column)) return false;
  if (static_cast<uint16_t>(decimals) > kMaxDecimals) {
    error_ = kNothingDone;
    return false;
  }
  return WriteValue(row, column, value, exponent ? kExpFormats[decimals] : decimals);
}

bool CXlsxWorkbook::WriteNumber(int row, int column, double value, int16_t decimals) {
  return WriteNumberCell(row, column, value, decimals, false);
}

bool CXlsxWorkbook::WriteExpNumber(int row, int column, double value, int16_t decimals) {
  return WriteNumberCell(row, column, value, decimals, true);
}

bool CXlsxWorkbook::WriteText(int row, int column, const CString& text) {
  if (!Accept(row, column)) return false;
  return PutCell(row, column, kText, EscapeCellText(text), true);
}

bool CXlsxWorkbook::WriteDate(int row, int column, int64_t seconds) {
  if (!Accept(row, column)) return false;
  return WriteValue(row, column, static_cast<double>(seconds) / 86400.0 + 25569, kDate);
}

bool CXlsxWorkbook::WriteTime(int row, int column, int64_t seconds) {
  if (!Accept(row, column)) return false;
  return WriteValue(row, column, static_cast<double>(seconds) / 86400.0 + 25569, kTime);
}

bool CXlsxWorkbook::WriteDateTime(int row, int column, int64_t seconds) {
  if (!Accept(row, column)) return false;
  return WriteValue(row, column, static_cast<double>(seconds) / 86400.0 + 25569, kDateTime);
}

bool CXlsxWorkbook::Close() {
  if (!sheet_) return false;
  Sheet& s = *sheet_;
  if (s.rowOpen) s.buffer += "</row>";
  s.buffer += "</sheetData></worksheet>";
  zip::EntryData sheetData;
  if (!s.flush() || !s.deflate.finish(sheetData) || !s.file.close()) return Fail(s.error());

  const std::string package = s.folder.PathOf(std::string(kPackageFolder)) + "/";
  const std::string archive = s.folder.PathOf(std::string(kArchiveName));
  errno = 0;
  if (ZipFolderWithPrepared(package.c_str(), 1, archive.c_str(),
                            {{std::string(kSheetEntry), sheetData.crc, sheetData.uncompressed}}) != kZipOk)
    return Fail(errno);
  const int moved = MoveFileReplacing(CString(Utf8ToUtf16(archive)), target_);
  if (moved != 0) return Fail(moved);
  Drop();
  error_ = kOk;
  return true;
}

}  // namespace ost
