// One pass of reading or writing a section's values in a fixed order: the same list of calls
// loads (save 0: each value read with its default and stored) or saves (save 1: each value
// written from the field). Integers are the profile's 32-bit values; times are written as their
// low 32 bits and read back unsigned.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Profile.h"

namespace ost {

class CProfileIO {
 public:
  CProfileIO(CWinAppProfile& profile, int save, const char16_t* section)
      : profile_(profile), save_(save != 0), section_(section) {}

  bool Saving() const { return save_; }

  int32_t ReadInt(const char16_t* name, int32_t defaultValue) {
    return static_cast<int32_t>(profile_.GetProfileInt(section_, name, defaultValue));
  }
  void WriteInt(const char16_t* name, int32_t value) { profile_.WriteProfileInt(section_, name, value); }

  // An int32 field: loaded with `loadDefault`.
  void Int(const char16_t* name, int32_t& field, int32_t loadDefault) {
    if (save_)
      WriteInt(name, field);
    else
      field = ReadInt(name, loadDefault);
  }
  // An int16 field: keeps the low 16 bits of what is read, written sign-extended.
  void Int16(const char16_t* name, int16_t& field, int32_t loadDefault) {
    if (save_)
      WriteInt(name, field);
    else
      field = static_cast<int16_t>(ReadInt(name, loadDefault));
  }
  // A flag byte: 1 for any non-zero value read, written as 0 or 1.
  void Flag(const char16_t* name, uint8_t& field, int32_t loadDefault) {
    if (save_)
      WriteInt(name, field != 0);
    else
      field = ReadInt(name, loadDefault) != 0;
  }
  void Text(const char16_t* name, CString& field, const char16_t* loadDefault) {
    if (save_)
      profile_.WriteProfileString(section_, name, field.c_str());
    else
      field = profile_.GetProfileString(section_, name, loadDefault);
  }
  void Time(const char16_t* name, int64_t& field, int64_t loadDefault) {
    if (save_) {
      WriteInt(name, static_cast<int32_t>(static_cast<uint32_t>(field)));
    } else {
      const uint32_t low = static_cast<uint32_t>(loadDefault);
      field = profile_.GetProfileInt(section_, name, static_cast<int32_t>(low));
    }
  }

 private:
  CWinAppProfile& profile_;
  bool save_;
  const char16_t* section_;
};

}  // namespace ost
