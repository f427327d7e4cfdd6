#include "export/xls/BiffRecords.h"

#include <string_view>

namespace ost::xls {
namespace {

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kCodePageUtf16 = 1200;

struct FormatRecord {
  uint16_t index;
  std::u16string_view text;  // every unit below 0x100: written as 8-bit characters
};

constexpr FormatRecord kFormats[] = {
    {5, u"\"\u00A5\"#,##0;\\-\"\u00A5\"#,##0"},
    {6, u"\"\u00A5\"#,##0;[Red]\\-\"\u00A5\"#,##0"},
    {7, u"\"\u00A5\"#,##0.00;\\-\"\u00A5\"#,##0.00"},
    {8, u"\"\u00A5\"#,##0.00;[Red]\\-\"\u00A5\"#,##0.00"},
    {42, u"_-\"\u00A5\"* #,##0_-;\\-\"\u00A5\"* #,##0_-;_-\"\u00A5\"* \"-\"_-;_-@_-"},
    {41, u"_-* #,##0_-;\\-* #,##0_-;_-* \"-\"_-;_-@_-"},
    {44, u"_-\"\u00A5\"* #,##0.00_-;\\-\"\u00A5\"* #,##0.00_-;_-\"\u00A5\"* \"-\"??_-;_-@_-"},
    {43, u"_-* #,##0.00_-;\\-* #,##0.00_-;_-* \"-\"??_-;_-@_-"},
    {164, u"\"$\"#,##0_);\\(\"$\"#,##0\\)"},
    {165, u"\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
    {166, u"\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
    {167, u"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
    {168, u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {169, u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {170, u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
    {171, u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
    {172, u"yyyy\\/m\\/d;@"},
    {173, u"m\\/d\\/yyyy;@"},
    {174, u"d\\/m\\/yyyy;@"},
    {175, u"d\\.m\\.yyyy;@"},
    {176, u"d\\-m\\-yyyy;@"},
    {177, u"h:mm:ss;@"},
    {189, u"0"},
    {178, u"0.0"},
    {190, u"0.00"},
    {179, u"0.000"},
    {180, u"0.0000"},
    {181, u"0.00000"},
    {182, u"0.000000"},
    {183, u"0.0000000"},
    {184, u"0.00000000"},
    {185, u"0.000000000"},
    {186, u"0.0000000000"},
    {188, u"General"},
    {191, u"@"},
    {192, u"0.E+00"},
    {193, u"0.0E+00"},
    {194, u"0.00E+00"},
    {195, u"0.000E+00"},
    {196, u"0.0000E+00"},
};

struct XfRecord {
  uint16_t font, format, typeAndParent;
  uint8_t alignment, usedAttributes;
};

// The 46 cell formats: 0-15 style formats, 16-20 the built-in styles' own, 21 text, 22-26 the
// date orders, 27 the time, 28-38 0 to 10 decimals, 39 general, 40 text, 41-45 exponents with
// 0 to 4 decimals.
std::vector<XfRecord> CellFormats() {
  std::vector<XfRecord> xf;
  xf.push_back({0, 0, 0xFFF5, 0x20, 0x00});
  for (int i = 0; i < 2; ++i) xf.push_back({1, 0, 0xFFF5, 0x20, 0xF4});
  for (int i = 0; i < 2; ++i) xf.push_back({2, 0, 0xFFF5, 0x20, 0xF4});
  for (int i = 0; i < 10; ++i) xf.push_back({0, 0, 0xFFF5, 0x20, 0xF4});
  xf.push_back({0, 0, 0x0001, 0x20, 0x00});
  for (uint16_t format : {171, 169, 170, 8, 9}) xf.push_back({1, format, 0xFFF5, 0x20, 0xF8});
  xf.push_back({0, 49, 0x0001, 0x20, 0x04});
  for (uint16_t format = 172; format <= 177; ++format) xf.push_back({0, format, 0x0001, 0x21, 0x14});
  for (uint16_t format : {189, 178, 190, 179, 180, 181, 182, 183, 184, 185, 186})
    xf.push_back({0, format, 0x0001, 0x23, 0x04});
  xf.push_back({0, 188, 0x0001, 0x23, 0x04});
  xf.push_back({0, 191, 0x0001, 0x21, 0x04});
  for (uint16_t format = 192; format <= 196; ++format) xf.push_back({0, format, 0x0001, 0x20, 0x04});
  return xf;
}

struct StyleRecord {
  uint16_t xf;
  uint8_t builtIn;
};
constexpr StyleRecord kStyles[] = {{0x8010, 3}, {0x8011, 6}, {0x8012, 4}, {0x8013, 7}, {0x8000, 0}, {0x8014, 5}};

void Put(ByteWriter& w, uint16_t id, const ByteWriter& d) { PutRecord(w, id, d.buffer()); }
void Put16(ByteWriter& w, uint16_t id, uint16_t v) { Put(w, id, ByteWriter().u16(v)); }
void PutEmpty(ByteWriter& w, uint16_t id) { PutRecord(w, id, {}); }

ByteWriter Bof(uint16_t type) {
  return std::move(ByteWriter().u16(kBiff8).u16(type).u16(0x19A0).u16(0x07CD).u32(0x0000C0C9).u32(0x00000306));
}

}  // namespace

void PutRecord(ByteWriter& w, uint16_t id, const std::vector<uint8_t>& data) {
  w.u16(id).u16(static_cast<uint16_t>(data.size())).bytes(data.data(), data.size());
}

void PutGlobalsHead(ByteWriter& w, const std::vector<CString>& sheetNames, std::vector<size_t>& boundSheetOffsets) {
  Put(w, kBof, Bof(0x0005));
  Put16(w, 0x00E1, kCodePageUtf16);  // INTERFACEHDR
  Put16(w, 0x00C1, 0);               // MMS
  PutEmpty(w, 0x00E2);               // INTERFACEEND
  ByteWriter access;
  access.u16(8).u8(0);
  for (char c : std::string_view("61728054")) access.u8(static_cast<uint8_t>(c));
  for (int i = 0; i < 101; ++i) access.u8(0x20);
  Put(w, 0x005C, access);            // WRITEACCESS
  Put16(w, 0x0042, kCodePageUtf16);  // CODEPAGE
  Put16(w, 0x0161, 0);               // DSF
  PutEmpty(w, 0x01C0);               // EXCEL9FILE
  ByteWriter tabs;
  for (size_t i = 0; i < sheetNames.size(); ++i) tabs.u16(static_cast<uint16_t>(i + 1));
  Put(w, 0x013D, tabs);  // TABID
  Put16(w, 0x009C, 14);  // FNGROUPCOUNT
  Put16(w, 0x0019, 0);   // WINDOWPROTECT
  Put16(w, 0x0012, 0);   // PROTECT
  Put16(w, 0x0013, 0);   // PASSWORD: none
  Put16(w, 0x01AF, 0);   // PROT4REV
  Put16(w, 0x01BC, 0);   // PROT4REVPASS
  Put(w, 0x003D,
      ByteWriter().u16(120).u16(120).u16(15132).u16(9300).u16(0x0038).u16(0).u16(0).u16(1).u16(600));  // WINDOW1
  Put16(w, 0x0040, 0);                                                                                 // BACKUP
  Put16(w, 0x008D, 0);                                                                                 // HIDEOBJ
  Put16(w, 0x0022, 1);                                                                                 // DATEMODE: 1904
  Put16(w, 0x000E, 1);                                                                                 // PRECISION
  Put16(w, 0x01B7, 0);                                                                                 // REFRESHALL
  Put16(w, 0x00DA, 0);                                                                                 // BOOKBOOL
  for (int i = 0; i < 4; ++i)                                                                          // FONT
    Put(w, 0x0031,
        ByteWriter().u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).u8(5).u8(0x01).utf16(
            u"Arial"));
  for (const FormatRecord& f : kFormats) {  // FORMAT
    ByteWriter d;
    d.u16(f.index).u16(static_cast<uint16_t>(f.text.size())).u8(0x00);
    for (char16_t c : f.text) d.u8(static_cast<uint8_t>(c));
    Put(w, 0x041E, d);
  }
  for (const XfRecord& x : CellFormats())  // XF
    Put(w, 0x00E0,
        ByteWriter()
            .u16(x.font)
            .u16(x.format)
            .u16(x.typeAndParent)
            .u8(x.alignment)
            .u8(0)
            .u8(0)
            .u8(x.usedAttributes)
            .zeros(8)
            .u16(0x20C0));
  for (const StyleRecord& s : kStyles) Put(w, 0x0293, ByteWriter().u16(s.xf).u8(s.builtIn).u8(0xFF));  // STYLE
  Put16(w, 0x0160, 1);                                                                                 // USESELFS
  boundSheetOffsets.clear();
  for (const CString& name : sheetNames) {
    boundSheetOffsets.push_back(w.size() + 4);
    Put(w, kBoundSheet,
        ByteWriter().u32(0).u8(0).u8(0).u8(static_cast<uint8_t>(name.GetLength())).u8(0x01).utf16(name.view()));
  }
  Put(w, 0x008C, ByteWriter().u16(1).u16(81));                 // COUNTRY
  Put(w, 0x01C1, ByteWriter().u16(0x01C1).u16(0).u32(80000));  // RECALCID
}

void PutGlobalsTail(ByteWriter& w) {
  Put16(w, 0x00FF, 8);  // EXTSST: 8 strings a bucket, no buckets
  Put(w, 0x0863, ByteWriter().u16(0x0863).u16(0).zeros(8).u32(21).u32(0).u8(0x4E));  // BOOKEXT
  PutEmpty(w, kEof);
}

void PutSheetHead(ByteWriter& w, bool hasCells, uint32_t firstRow, uint32_t lastRow, uint32_t blocks,
                  size_t& indexSlotsOffset) {
  Put(w, kBof, Bof(0x0010));
  indexSlotsOffset = 0;
  if (hasCells) {
    ByteWriter index;
    index.u32(0).u32(firstRow).u32(lastRow + 1).u32(0).zeros(4 * size_t{blocks});
    indexSlotsOffset = w.size() + 4 + 16;
    Put(w, kIndex, index);
  }
  Put16(w, 0x000D, 1);                                  // CALCMODE
  Put16(w, 0x000C, 100);                                // CALCCOUNT
  Put16(w, 0x000F, 1);                                  // REFMODE
  Put16(w, 0x0011, 0);                                  // ITERATION
  Put(w, 0x0010, ByteWriter().f64(0.001));              // DELTA
  Put16(w, 0x005F, 1);                                  // SAVERECALC
  Put16(w, 0x002A, 0);                                  // PRINTHEADERS
  Put16(w, 0x002B, 0);                                  // PRINTGRIDLINES
  Put16(w, 0x0082, 1);                                  // GRIDSET
  Put(w, 0x0080, ByteWriter().zeros(8));                // GUTS
  Put(w, 0x0225, ByteWriter().u16(0).u16(kRowHeight));  // DEFAULTROWHEIGHT
  Put16(w, 0x0081, 0x04C1);                             // WSBOOL
  PutEmpty(w, 0x0014);                                  // HEADER
  PutEmpty(w, 0x0015);                                  // FOOTER
  Put16(w, 0x0083, 0);                                  // HCENTER
  Put16(w, 0x0084, 0);                                  // VCENTER
  Put(w, 0x00A1,
      ByteWriter().u16(0).u16(264).u16(1).u16(1).u16(1).u16(0x0004).u16(0).u16(0).f64(0.5).f64(0.5).u16(0));  // SETUP
  Put16(w, 0x0055, 8);  // DEFCOLWIDTH
  if (hasCells)         // DIMENSIONS
    Put(w, 0x0200, ByteWriter().u32(firstRow).u32(lastRow + 1).u16(0).u16(256).u16(0));
  else
    Put(w, 0x0200, ByteWriter().u32(0).u32(1).u16(0).u16(1).u16(0));
}

void PutSheetTail(ByteWriter& w, bool firstSheet) {
  Put(w, 0x023E,
      ByteWriter().u16(firstSheet ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0));  // WINDOW2
  Put(w, 0x001D, ByteWriter().u8(3).u16(0).u16(0).u16(0).u16(1).u16(0).u16(0).u8(0).u8(0));               // SELECTION
  Put(w, 0x00EF, ByteWriter().u8(0).u8(0).u8(0x37).u8(0).u8(0).u8(0));                                    // PHONETIC
  PutEmpty(w, kEof);
}

}  // namespace ost::xls
