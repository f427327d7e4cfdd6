// The conditions of a data-file search. Each found file (or link) is described by an IFileInfo,
// and the user's conditions decide which of them stay in the result tables. The compound holds one
// condition per active condition record as its children and accepts a file that every one of them
// accepts. Conditions only read the file information.
//
// Texts match ignoring case in any script: the file's text must contain the pattern (both folded
// by the platform's case folding); an empty pattern always matches.
#pragma once

#include <cstdint>

#include "fileaccess/FATime.h"
#include "search/engine/FileInfo.h"
#include "ui/framework/Core.h"

namespace ost {

// Kinds of the condition records; the builder dispatches on bits 8-15.
enum SearchCondKind : int32_t {
  kCondTime = 0x100,
  kCondChannel = 0x200,
  kCondBatchName = 0x301,
  kCondBatchComment = 0x302,
  kCondBatchBoth = 0x303,
  kCondSignin = 0x400,
  kCondBatchText = 0x500,
  kCondMessage = 0x600,
};

struct SFSTimeCond {
  int32_t kind;            // kCondTime
  int32_t zoneMode;        // 1: the local fields are in the file's own zone; else in the PC's
  SFATime from;            // compared with `to`; the lower bound's fraction
  SFATime to;              // the upper bound's fraction
  uint16_t fromFields[8];  // year, month, day, hour, minute, second, (unused)
  uint16_t toFields[8];
  int32_t excludeBounds;  // non-zero: the bounds themselves are left out
  int32_t reserved;
};

struct SFSChannelCond {
  int32_t kind;        // kCondChannel
  int32_t textChoice;  // 0 channel name, 1 tag, 2 comment
  char16_t pattern[80];
};

// Lot numbers of a batch condition besides a number to match.
inline constexpr int32_t kAnyLot = -1;
inline constexpr int32_t kInvalidLot = -2;

struct SFSBatchCond {
  int32_t kind;       // kCondBatchName, kCondBatchComment or kCondBatchBoth
  int32_t lotNumber;  // kAnyLot, kInvalidLot (never matches), or the number
  char16_t namePattern[48];
  char16_t commentPattern[104];
};

// Sign-in modes: level 1, 2 or 3 unsigned; any level unsigned; any level signed; all signed.
enum SigninCondMode : int32_t {
  kSigninLevel1Unsigned = 0,
  kSigninLevel2Unsigned = 1,
  kSigninLevel3Unsigned = 2,
  kSigninAnyUnsigned = 3,
  kSigninAnySigned = 4,
  kSigninAllSigned = 5,
};

struct SFSSigninCond {
  int32_t kind;  // kCondSignin
  int32_t mode;
};

struct SFSBatchTextCond {
  int32_t kind;  // kCondBatchText
  char16_t titlePattern[24];
  char16_t textPattern[104];
};

struct SFSMessageCond {
  int32_t kind;  // kCondMessage
  char16_t pattern[72];
  int32_t reserved;
};

// One condition record; the first word is the kind in every member.
union UFSFileSearchCond {
  int32_t kind;
  SFSTimeCond time;
  SFSChannelCond channel;
  SFSBatchCond batch;
  SFSSigninCond signin;
  SFSBatchTextCond batchText;
  SFSMessageCond message;
};

class CGCondCore : public CGCore {
  CG_CLASS(CGCondCore, CGCore)
 public:
  using CGCore::CGCore;
  // 1 when the file satisfies the condition, else 0; a null file never does.
  virtual int Matches(const IFileInfo* file) const = 0;
};

// All conditions of one search: accepts a file every child condition accepts (also without
// children), asking the children in order and stopping at the first that refuses.
class CGCompondCond : public CGCondCore {
  CG_CLASS(CGCompondCond, CGCondCore)
 public:
  explicit CGCompondCond(CGCore* parent = nullptr, int id = 0) : CGCondCore(parent, id) {}
  int Matches(const IFileInfo* file) const override;
};

// The recording period: the file's span and the period overlap, bounds included.
class CGTimeCond : public CGCondCore {
  CG_CLASS(CGTimeCond, CGCondCore)
 public:
  CGTimeCond(CGCore* parent, const SFSTimeCond& cond) : CGCondCore(parent, 0), cond_(cond) {}
  int Matches(const IFileInfo* file) const override;

 private:
  SFSTimeCond cond_;
};

// A channel whose name, tag or comment contains the pattern.
class CGChannelCond : public CGCondCore {
  CG_CLASS(CGChannelCond, CGCondCore)
 public:
  CGChannelCond(CGCore* parent, const SFSChannelCond& cond) : CGCondCore(parent, 0), cond_(cond) {}
  int Matches(const IFileInfo* file) const override;

 private:
  SFSChannelCond cond_;
};

// The batch name and lot number, the batch comments, or both.
class CGBatchCond : public CGCondCore {
  CG_CLASS(CGBatchCond, CGCondCore)
 public:
  CGBatchCond(CGCore* parent, const SFSBatchCond& cond) : CGCondCore(parent, 0), cond_(cond) {}
  int Matches(const IFileInfo* file) const override;

 private:
  bool NameAndLotMatch(const IFileInfo& file) const;
  bool CommentMatches(const IFileInfo& file) const;
  SFSBatchCond cond_;
};

// The signature state of a file with three signature levels.
class CGSigninCond : public CGCondCore {
  CG_CLASS(CGSigninCond, CGCondCore)
 public:
  CGSigninCond(CGCore* parent, const SFSSigninCond& cond) : CGCondCore(parent, 0), cond_(cond) {}
  int Matches(const IFileInfo* file) const override;

 private:
  SFSSigninCond cond_;
};

// A batch text field title and a batch text field text (possibly of different fields).
class CGBatchTextCond : public CGCondCore {
  CG_CLASS(CGBatchTextCond, CGCondCore)
 public:
  CGBatchTextCond(CGCore* parent, const SFSBatchTextCond& cond) : CGCondCore(parent, 0), cond_(cond) {}
  int Matches(const IFileInfo* file) const override;

 private:
  SFSBatchTextCond cond_;
};

// A message text that contains the pattern.
class CGMessageCond : public CGCondCore {
  CG_CLASS(CGMessageCond, CGCondCore)
 public:
  CGMessageCond(CGCore* parent, const SFSMessageCond& cond) : CGCondCore(parent, 0), cond_(cond) {}
  int Matches(const IFileInfo* file) const override;

 private:
  SFSMessageCond cond_;
};

}  // namespace ost
