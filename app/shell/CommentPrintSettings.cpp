// The comment-print (seal) settings in the profile and the program's identity texts.
#include "app/shell/CommentPrintSettings.h"

#include <cstdio>

#include "foundation/RegistryHelpers.h"
#include "foundation/lang/ModuleResources.h"
#include "screens/PrintHeader.h"

namespace ost {
namespace {

// Both version texts are formatted from this one. The product version is part of the seal
// section's name, so a change in its formatted text makes the program read and write another
// section, and settings stored under the old one are no longer found.
constexpr char16_t kProgramVersion[] = u"3.18.1.1";

// Two digits at least: "SealName" with 1 gives "SealName01", with 10 "SealName10". Characters are
// widened one by one, so the prefix must be plain ASCII.
CString Numbered(const char* prefix, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d", prefix, n);
  CString out;
  for (const char* c = name; *c; ++c) out += char16_t(*c);
  return out;
}

// Runs `body` with the profile name switched to "<profile name>\Seal".
template <typename F>
bool UnderSealProfile(CWinAppProfile& profile, const SProgramIdentity& identity, F&& body) {
  // Returns before the body runs, so the caller's settings and the profile name stay untouched.
  if (profile.GetRegistryKeyName().IsEmpty()) return false;
  const CString saved = profile.GetProfileName();
  profile.SetProfileName((saved + u"\\Seal").c_str());
  const CString section = identity.productName + u" " + identity.productVersion + u" Seal";
  const bool ok = body(section);
  // Put back whether the body succeeded or not, so that later profile access does not land under
  // "\Seal". The body must return normally to get here.
  profile.SetProfileName(saved.c_str());
  return ok;
}

}  // namespace

// A missing string leaves its name empty. The two version words keep their defaults.
SProgramIdentity LoadProgramIdentity() {
  SProgramIdentity identity;
  if (const char16_t* family = FindModuleString(801)) identity.productFamily = family;
  if (const char16_t* name = FindModuleString(802)) identity.productName = name;
  FormatVersionText(kProgramVersion, &identity.familyVersion);
  identity.productVersion = identity.familyVersion;
  return identity;
}

bool ReadCommentPrintSettings(CWinAppProfile& profile, const SProgramIdentity& identity,
                              SCommentPrintSettings& settings) {
  return UnderSealProfile(profile, identity, [&](const CString& section) {
    for (int i = 0; i < 10; ++i) {
      // Keys count from 1 and the arrays from 0: index 0 is "SealName01".
      settings.comments[i] = profile.GetProfileString(section.c_str(), Numbered("SealName", i + 1).c_str(), u"");
      settings.checks[i] = profile.GetProfileInt(section.c_str(), Numbered("SealCheck", i + 1).c_str(), 0);
    }
    // The key is spelled the same way in the writer; both must match for a stored size to be
    // found.
    settings.fieldSize = profile.GetProfileInt(section.c_str(), u"SealFiledSize", 15);
    return true;
  });
}

bool WriteCommentPrintSettings(CWinAppProfile& profile, const SProgramIdentity& identity,
                               const SCommentPrintSettings& settings) {
  return UnderSealProfile(profile, identity, [&](const CString& section) {
    bool ok = true;
    for (int i = 0; i < 10; ++i) {
      // The write stands left of &&, so it runs even after an earlier failure: if "SealName03"
      // fails, the remaining values are still written and the result is false.
      ok = profile.WriteProfileString(section.c_str(), Numbered("SealName", i + 1).c_str(),
                                      settings.comments[i].c_str()) &&
           ok;
      ok =
          profile.WriteProfileInt(section.c_str(), Numbered("SealCheck", i + 1).c_str(), int(settings.checks[i])) && ok;
    }
    return profile.WriteProfileInt(section.c_str(), u"SealFiledSize", int(settings.fieldSize)) && ok;
  });
}

// Titles keep their order and unticked ones leave no gap: with only boxes 1 and 4 ticked, two
// titles are passed on. A ticked box with an empty text still counts.
void ApplyCommentPrintSettings(const SCommentPrintSettings& settings) {
  SPrintCommentBoxes boxes;
  for (size_t i = 0; i < settings.checks.size(); ++i)
    if (settings.checks[i] != 0) boxes.titles.push_back(settings.comments[i]);
  // A size outside 10 to 30 mm (a hand-edited profile) prints as the dialog shows it: 15.
  boxes.sizeMm = settings.fieldSize >= 10 && settings.fieldSize <= 30 ? int(settings.fieldSize) : 15;
  SetPrintCommentBoxes(boxes);
}

}  // namespace ost
