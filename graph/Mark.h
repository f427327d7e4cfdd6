// Marks: notes attached to a sample position and a group (0-63; -1 stands for every group, and
// in masks bit n for group n). CGMarkData is one record and CGMarkDataManager the list with its
// queries by group and position; CGMarkManager is the band above the plot that shows one CGMark
// per record, and whose lines the plot area draws.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Group.h"

namespace ost {

class CGTrendAxis;
class CGMarkManager;

// The lowest set bit of the mask; -1 for 0 and for all ones.
int CGLowestBitIndex(uint64_t mask);
// All ones for a negative group, bit `group` below 64, 0 from 64 on.
uint64_t CGBitFromIndex(int group);

class CGMarkData : public CGCore {
  CG_CLASS(CGMarkData, CGCore)

 public:
  CGMarkData(CGCore* parent, int id, int group, int64_t position, const CString* text, COLORREF color);

  virtual void SetKind(int kind) { kind_ = kind; }
  virtual int GetKind() const { return kind_; }
  virtual void SetFlags(int flags) { flags_ = flags; }
  virtual int GetFlags() const { return flags_; }
  virtual void SetAltColor(COLORREF color) { altColor_ = color; }
  virtual COLORREF GetAltColor() const { return altColor_; }

  void SetGroup(int group) { group_ = group; }
  void SetText(const CString* text);
  int GetGroup() const { return group_; }
  int64_t GetPosition() const { return position_; }
  void SetPosition(int64_t position) { position_ = position; }
  const CString& GetText() const { return text_; }
  COLORREF GetColor() const { return color_; }
  void SetColor(COLORREF color) { color_ = color; }

 private:
  int group_;
  int64_t position_;
  CString text_;
  COLORREF color_;
  int kind_ = 2;
  int flags_ = 0;
  COLORREF altColor_ = 0x0200FF00;
};

class CGMarkDataManager : public CGCore {
  CG_CLASS(CGMarkDataManager, CGCore)

 public:
  explicit CGMarkDataManager(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  virtual void RemoveMark(CGMarkData* record);
  virtual void RemoveMarksInRange(int group, int64_t from, int64_t to);
  // Null when memory ran out (the box has been shown).
  virtual CGMarkData* AddMark(int group, int64_t position, int flags, int kind, const CString* text, COLORREF color);
  void DeleteChildren() override;

  int GetMarksInRange(int group, int64_t from, int64_t to, int n, CGMarkData** records) const;
  int CountMarksInRange(int group, int64_t from, int64_t to) const;
  CGMarkData* FindMark(int group, int64_t position) const;
  int GetColorsAt(int group, int64_t position, int n, int* colors) const;
  int GetFlagsAt(int group, int64_t position, int n, int* flags) const;
  int64_t NextMarkPosition(int group, int64_t t) const;
  int64_t PrevMarkPosition(int group, int64_t t) const;
  CGMarkData* GetMark(int i) const { return CGCast<CGMarkData>(GetChild(i)); }
  // Each existing record i takes the group, position, text and colour of the band's mark i, and
  // kind 2, flags 0 and the second colour 0x0200FF00.
  void CopyFrom(const CGMarkManager& band);
  void RemoveAll() { DeleteChildren(); }
  int GetCount() const { return count_; }

 private:
  // Group -1 takes every record; another group its own records and those of group -1.
  static bool Matches(int group, const CGMarkData* record);
  int count_ = 0;
};

class CGMark : public CGPrimitive {
  CG_CLASS(CGMark, CGPrimitive)

 public:
  CGMark(CGCore* parent, int id, uint32_t state, uint64_t groupMask, int64_t position, int fontSize,
         const CString& text, COLORREF color);
  // The group given as its index (-1 for every group).
  CGMark(CGCore* parent, int id, uint32_t state, int group, int64_t position, int fontSize, const CString& text,
         COLORREF color);

  void Draw(CDC* dc) override;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  COLORREF GetForeColor() const override { return color_; }
  void SetForeColor(COLORREF color) override { color_ = color; }
  void SetText(const CString& text) override { text_ = text; }
  using CGPrimitive::SetText;
  void GetText(CString* out) const override { *out = text_; }
  void GetVisibleRect(RECT* out) const override;

  void SetGroup(int group) { group_ = group; }
  int GetGroup() const { return group_; }
  int64_t GetPosition() const { return position_; }
  void SetPosition(int64_t position) { position_ = position; }
  // The tip of the mark at the band's bottom row (root coordinates); outside when it maps off
  // the time axis.
  void GetMarkPosition(POINT& point, int& outside) const;
  void GetMarkPrintPosition(POINT& point, int& outside) const;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // Half of each colour channel in a colour print job, else black.
  virtual COLORREF GetPrintColor() const;

 private:
  int group_;
  int64_t position_;
  CString text_;
  COLORREF color_;
  int fontSize_;
};

class CGMarkManager : public CGGroup {
  CG_CLASS(CGMarkManager, CGGroup)

 public:
  // Registers as the graph's mark band.
  CGMarkManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  ~CGMarkManager() override;

  virtual CGMark* AddMark(uint64_t groupMask, int64_t position, const CString& text, COLORREF color);
  virtual CGMark* AddMarkToGroup(int group, int64_t position, const CString& text, COLORREF color) {
    return AddMark(CGBitFromIndex(group), position, text, color);
  }
  virtual CGMark* AddMarkFromData(const CGMarkData& record) {
    return AddMarkToGroup(record.GetGroup(), record.GetPosition(), record.GetText(), record.GetColor());
  }
  virtual void AddMarksFromManager(const CGMarkDataManager& records);
  virtual void RemoveAll() { DeleteChildren(); }
  void RemoveMark(CGMark* mark);
  void RemoveMarksInRange(int64_t from, int64_t to);

  void Draw(CDC* dc) override {}
  void Paint(CDC* dc) override;
  void DeleteChildren() override;

  void SelectGroup(int group);
  int GetSelectedGroup() const { return selected_; }
  int GetMarkCount() const { return count_; }
  void DrawMarkLines(CDC* dc, int top, int bottom);
  void PrintMarkLines(CDC* dc, int top, int bottom);
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void FillBackground(CDC* dc) override;
  CGTrendAxis* TimeAxis() const;

 private:
  int count_ = 0;
  int selected_ = 0;
};

}  // namespace ost
