// A report text file held as its record list, with its signature block and its three header
// parts parsed: the format header ("Model", "Language Code", "Date Format"), the info header and
// the table header (the channel rows).
//
// Every stored header value is the whole line (key, TAB, values); users take field 1, or the
// per-channel fields, with CTSVRecord::GetField. Each header part searches every line from its
// start to the end of the file for its keys; where a key occurs more than once the last line
// counts, and the part ends after the last line that matched, where the next part's search
// begins. A missing line keeps its default.
#pragma once

#include "platform/CString.h"
#include "reports/text/TSVRecord.h"

namespace ost {

// File-kind codes of GetFileKindCode.
inline constexpr int kTSVKindReport = 0;
inline constexpr int kTSVKindManual = 1;  // also every unknown kind text
inline constexpr int kTSVKindIntegration = 4;
inline constexpr int kTSVKindDemand = 5;

class CTSVFormat {
 public:
  CTSVFormat() = default;
  virtual ~CTSVFormat() = default;
  CTSVFormat(const CTSVFormat&) = delete;
  CTSVFormat& operator=(const CTSVFormat&) = delete;

  virtual void Init() { records_.RemoveAllRecords(); }
  virtual int Load(CTSVHandler& handler) { return kTSVNotProvided; }
  virtual int ReadHeaderRecords(CTSVHandler& handler) { return records_.ReadHeaderRecords(handler); }

  // The lines; another reader may fill them and then call CTSVFormatData::ParseHeaders.
  CTSVRecordList& GetRecordList() { return records_; }
  const CTSVRecordList& GetRecordList() const { return records_; }

 protected:
  CTSVRecordList records_;
};

// The signature block: line 1 the magic, line 2 the file kind and version.
class CTSVFormatQOMB : public CTSVFormat {
 public:
  CTSVFormatQOMB() { SetDefaults(); }
  void Init() override;
  int Load(CTSVHandler& handler) override { return kTSVNotProvided; }

  // 0, or 1 when the file has fewer than two lines.
  int ReadSignature();
  // The first four characters of field 0 of line 1 are "QOMB" (letter case counts).
  bool IsValidMagic();
  // "Report Data" 0, "Manual Sample Data" 1, "Integration Report Data" 4, "Demand Report Data"
  // 5, any other text 1; compared whole, letter case counting.
  int GetFileKindCode() const;

  const CString& GetMagic() const { return magic_; }
  const CString& GetTitleLine() const { return titleLine_; }
  CString GetFileKind() const { return fileKind_; }
  CString GetVersion() const { return version_; }
  TSVPosition GetSignatureEnd() const { return signatureEnd_; }

 protected:
  void SetDefaults();

  CString magic_;
  CString titleLine_;
  CString fileKind_;
  CString version_;
  TSVPosition signatureEnd_;
};

class CTSVFormatHeader : public CTSVFormat {
 public:
  CTSVFormatHeader() { Init(); }
  void Init() override;
  int Parse(TSVPosition start);

  CString GetModel(CString* line = nullptr) const;
  CString GetLanguageCode(CString* line = nullptr) const;
  CString GetDateFormat(CString* line = nullptr) const;
  TSVPosition GetEnd() const { return end_; }

 private:
  CString languageCodeLine_;
  CString modelLine_;
  CString dateFormatLine_;
  TSVPosition end_;
};

// The "Extra Data" lines, behind one "Extra Data" TAB "Undef" line the list always holds first.
class CTSVExtraDataList : public CTSVRecordList {};

class CTSVInfoHeader : public CTSVFormat {
 public:
  CTSVInfoHeader() { Init(); }
  void Init() override;
  int Parse(TSVPosition start);

  CString GetFileStatus(CString* line = nullptr) const;
  CString GetSerialNo(CString* line = nullptr) const;
  CString GetFileHeader(CString* line = nullptr) const;
  CString GetReportSet(CString* line = nullptr) const;
  CString GetFileData(CString* line = nullptr) const;
  CString GetMathSet(CString* line = nullptr) const;
  CString GetStartTime(CString* line = nullptr) const;
  CString GetUnitNo(CString* line = nullptr) const;
  CString GetFileId(CString* line = nullptr) const;
  CString GetFileNo(CString* line = nullptr) const;
  CString GetEquipTag(CString* line = nullptr) const;
  CString GetEquipTagNo(CString* line = nullptr) const;
  const CTSVExtraDataList& GetExtraDataList() const { return extraData_; }
  TSVPosition GetEnd() const { return end_; }

 private:
  enum Line { kFileStatus, kSerialNo, kFileHeader, kReportSet, kFileData, kMathSet, kStartTime, kUnitNo,
              kFileId, kFileNo, kEquipTag, kEquipTagNo, kLineCount };
  CString lines_[kLineCount];
  CTSVExtraDataList extraData_;
  TSVPosition end_;
};

class CTSVTableHeader : public CTSVFormat {
 public:
  CTSVTableHeader() { Init(); }
  void Init() override;
  int Parse(TSVPosition start);

  // The channel row: "Ch", or "Tag Index" or "Demand Group Name" in its place.
  CString GetChRow(CString* line = nullptr) const;
  CString GetTagRow(CString* line = nullptr) const;
  // "Ch Id", or "Tag No" in its place.
  CString GetChIdRow(CString* line = nullptr) const;
  CString GetUnitRow(CString* line = nullptr) const;
  CString GetTypeRow(CString* line = nullptr) const;
  CString GetSumUnitRow(CString* line = nullptr) const;
  CString GetKindRow(CString* line = nullptr) const;
  // Null when the file has no table-header line at all (then there is no data part).
  TSVPosition GetEnd() const { return end_; }

 private:
  CString chRow_, tagRow_, chIdRow_, unitRow_, typeRow_, sumUnitRow_, kindRow_;
  TSVPosition end_;
};

class CTSVFormatData : public CTSVFormatQOMB {
 public:
  CTSVFormatData() { dataStart_ = {}; }
  void Init() override;
  int Load(CTSVHandler& handler) override { return kTSVNotProvided; }
  // The header-only reading: lines while their key is a header keyword.
  virtual int ReadHeader(CTSVHandler& handler);

  // The full reading: 0, 1 not a report text file, 2 cannot open, 3 read error, 5 out of
  // memory. Lines are appended to what the list holds: a second reading calls Init first.
  int Read(CTSVHandler& handler);
  // Parses the signature and the header parts of the lines held: 0, or 1 without the magic.
  int ParseHeaders();

  const CTSVFormatHeader& GetFormatHeader() const { return formatHeader_; }
  const CTSVInfoHeader& GetInfoHeader() const { return infoHeader_; }
  const CTSVTableHeader& GetTableHeader() const { return tableHeader_; }
  TSVPosition GetDataStart() const { return dataStart_; }

 protected:
  CTSVFormatHeader formatHeader_;
  CTSVInfoHeader infoHeader_;
  CTSVTableHeader tableHeader_;
  TSVPosition dataStart_;

 private:
  int ReadWith(CTSVHandler& handler, bool headerOnly);
};

}  // namespace ost
