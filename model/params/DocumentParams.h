// The values of a data document kept in the profile section "Parameter DataDoc": every newly
// loaded document starts from them and every closed document writes its own back. They live in
// the document's display parameters, print parameters and conversion choices; the 38 values
// are visited in one fixed order by both the load and the save.
#pragma once

#include <array>
#include <cstdint>

#include "model/params/DisplayParams.h"
#include "model/params/PrintParam.h"

namespace ost {

class CWinAppProfile;

inline constexpr const char16_t* kDataDocSection = u"Parameter DataDoc";
inline constexpr int kConvertHeaderItemCount = 72;

// The header items of converted files and the three choices of the Convert dialog.
struct SConvertChoices {
  std::array<uint8_t, kConvertHeaderItemCount> headerItems;
  int32_t additionalInformation = 0;  // kept as an int16, sign-extended
  int32_t fileType = 1;               // 0 and 1 the spreadsheet formats, 2 text
  int32_t filePartition = 0x10000;
  SConvertChoices() { headerItems.fill(1); }
};

// Reads the section into the records; each value's default is the field's current value.
// A stored channel name mode of 1 (tag number) becomes 0 when the document has no tag numbers.
void LoadDocumentParameters(CWinAppProfile& profile, CDisplayParamManager& display, SPrintParam& print,
                            SConvertChoices& convert, bool hasTagNumbers);
// Writes every value from the records.
void SaveDocumentParameters(CWinAppProfile& profile, const CDisplayParamManager& display, const SPrintParam& print,
                            const SConvertChoices& convert);

}  // namespace ost
