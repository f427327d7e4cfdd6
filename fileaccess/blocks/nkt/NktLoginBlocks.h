// The login settings of a secured NKT file: the login management compound 0x0200D000 with its
// base information, password certification and password servers, and the cross-realm
// compound 0x0200D400 with its base information and entries.
//
//   0x0200D100 login base:       0 login server on; 1 login setting
//   0x0200D200 certification:    0 uint32 login option; 8 three strings
//   0x0200D300 password server:  0 uint32 value; 4 order key; 8 server text
//   0x0200D500 cross-realm base: 0 cross realm on
//   0x0200D600 cross-realm entry: 0 order key; 4 uint32 value; 8 two strings
//
// The compounds list their server children by ascending order key; of equal keys the one
// later in the file comes first. A leaf without its fixed part reads as zeros and empty texts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fileaccess/blocks/nkt/NktBlockBase.h"

namespace ost {

inline constexpr uint32_t kNktLoginManagementId = 0x0200D000;
inline constexpr uint32_t kNktLoginBaseInfoId = 0x0200D100;
inline constexpr uint32_t kNktPasswordCertificationId = 0x0200D200;
inline constexpr uint32_t kNktPasswordServerInfoId = 0x0200D300;
inline constexpr uint32_t kNktCrossRealmId = 0x0200D400;
inline constexpr uint32_t kNktCrossRealmBaseInfoId = 0x0200D500;
inline constexpr uint32_t kNktCrossRealmServerInfoId = 0x0200D600;

class CNKTLoginBaseInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  uint8_t GetLoginServerOn() const { return Record().u8At(0); }
  uint8_t GetLoginSetting() const { return Record().u8At(1); }
};

// A body without its 8-byte fixed part reads as option 0 and empty texts.
class CNKTPasswordCertificationBlock final : public TNktStringsBlock<0x01010100, 8, 3> {
 public:
  using TNktStringsBlock::TNktStringsBlock;
  uint32_t GetLoginOption() const { return View().u32At(0); }
  // Texts 1 and 3 are the login server texts, text 2 the login text.
  int GetText1(std::string_view& text) const { return String(0, text); }
  int GetText2(std::string_view& text) const { return String(1, text); }
  int GetText3(std::string_view& text) const { return String(2, text); }

 protected:
  std::span<const SNktField> FixedFields() const override;
};

class CNKTPasswordServerInfoBlock final : public TNktStringsBlock<0x01010100, 8, 1> {
 public:
  using TNktStringsBlock::TNktStringsBlock;
  uint32_t GetServerValue() const { return View().u32At(0); }
  uint8_t GetOrderKey() const { return View().u8At(4); }
  int GetServerText(std::string_view& text) const { return String(0, text); }

 protected:
  std::span<const SNktField> FixedFields() const override;
};

class CNKTCrossRealmBaseInfoBlock final : public TNktSingleBlock<0x01010100> {
 public:
  using TNktBlock::TNktBlock;
  uint8_t GetCrossRealmOn() const { return Record().u8At(0); }
};

class CNKTCrossRealmServerInfoBlock final : public TNktStringsBlock<0x01010100, 8, 2> {
 public:
  using TNktStringsBlock::TNktStringsBlock;
  // The key is a byte and is never converted.
  uint8_t GetOrderKey() const { return View().u8At(0); }
  uint32_t GetEntryValue() const { return View().u32At(4); }
  int GetText1(std::string_view& text) const { return String(0, text); }
  int GetText2(std::string_view& text) const { return String(1, text); }

 protected:
  std::span<const SNktField> FixedFields() const override;
};

class CNKTLoginManagementBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
  // Decodes the children in file order, then lists the password servers by order key.
  int Decode(const uint8_t* key, int keyLength) override;

  // From the login base information child; -1 without it.
  int IsLoginServerOn(int& on) const;
  int GetLoginSetting(int& setting) const;
  // From the password certification child; -1 without it.
  int GetLoginText(std::string_view& text) const;
  int GetLoginServerTexts(std::string_view& text1, std::string_view& text3) const;
  // From the password certification child; 6 without it.
  int GetLoginOption(int& option) const;
  int GetPasswordServerCount() const { return static_cast<int>(servers_.size()); }
  // The server at `index` of the sorted list; 6 unless 0 <= index < count.
  int GetPasswordServer(int index, std::string_view& text, int& value) const;

 private:
  std::vector<const CNKTPasswordServerInfoBlock*> servers_;
};

class CNKTCrossRealmBlock final : public TNktCompoundBlock<0x01010100> {
 public:
  using TNktCompoundBlock::TNktCompoundBlock;
  int Decode(const uint8_t* key, int keyLength) override;

  // From the cross-realm base information child; -1 without it.
  int IsCrossRealmOn(int& on) const;
  int GetCrossRealmCount() const { return static_cast<int>(entries_.size()); }
  // The entry at `index` of the sorted list; 6 unless 0 <= index < count.
  int GetCrossRealm(int index, std::string_view& text1, std::string_view& text2, int& value) const;

 private:
  std::vector<const CNKTCrossRealmServerInfoBlock*> entries_;
};

}  // namespace ost
