#include "platform/Locale.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/LastError.h"

namespace ost {

namespace {

struct LocaleName {
  const char16_t* name;
  LANGID id;
};

// The Windows locale names and their identifiers, in the order of the identifiers' sublanguage.
constexpr LocaleName kLocales[] = {
    {u"ar-SA", 0x0401},      {u"bg-BG", 0x0402},        {u"ca-ES", 0x0403},       {u"zh-TW", 0x0404},
    {u"cs-CZ", 0x0405},      {u"da-DK", 0x0406},        {u"de-DE", 0x0407},       {u"el-GR", 0x0408},
    {u"en-US", 0x0409},      {u"es-ES_tradnl", 0x040A}, {u"fi-FI", 0x040B},       {u"fr-FR", 0x040C},
    {u"he-IL", 0x040D},      {u"hu-HU", 0x040E},        {u"is-IS", 0x040F},       {u"it-IT", 0x0410},
    {u"ja-JP", 0x0411},      {u"ko-KR", 0x0412},        {u"nl-NL", 0x0413},       {u"nb-NO", 0x0414},
    {u"pl-PL", 0x0415},      {u"pt-BR", 0x0416},        {u"rm-CH", 0x0417},       {u"ro-RO", 0x0418},
    {u"ru-RU", 0x0419},      {u"hr-HR", 0x041A},        {u"sk-SK", 0x041B},       {u"sq-AL", 0x041C},
    {u"sv-SE", 0x041D},      {u"th-TH", 0x041E},        {u"tr-TR", 0x041F},       {u"ur-PK", 0x0420},
    {u"id-ID", 0x0421},      {u"uk-UA", 0x0422},        {u"be-BY", 0x0423},       {u"sl-SI", 0x0424},
    {u"et-EE", 0x0425},      {u"lv-LV", 0x0426},        {u"lt-LT", 0x0427},       {u"tg-Cyrl-TJ", 0x0428},
    {u"fa-IR", 0x0429},      {u"vi-VN", 0x042A},        {u"hy-AM", 0x042B},       {u"az-Latn-AZ", 0x042C},
    {u"eu-ES", 0x042D},      {u"hsb-DE", 0x042E},       {u"mk-MK", 0x042F},       {u"tn-ZA", 0x0432},
    {u"xh-ZA", 0x0434},      {u"zu-ZA", 0x0435},        {u"af-ZA", 0x0436},       {u"ka-GE", 0x0437},
    {u"fo-FO", 0x0438},      {u"hi-IN", 0x0439},        {u"mt-MT", 0x043A},       {u"se-NO", 0x043B},
    {u"ms-MY", 0x043E},      {u"kk-KZ", 0x043F},        {u"ky-KG", 0x0440},       {u"sw-KE", 0x0441},
    {u"tk-TM", 0x0442},      {u"uz-Latn-UZ", 0x0443},   {u"tt-RU", 0x0444},       {u"bn-IN", 0x0445},
    {u"pa-IN", 0x0446},      {u"gu-IN", 0x0447},        {u"or-IN", 0x0448},       {u"ta-IN", 0x0449},
    {u"te-IN", 0x044A},      {u"kn-IN", 0x044B},        {u"ml-IN", 0x044C},       {u"as-IN", 0x044D},
    {u"mr-IN", 0x044E},      {u"sa-IN", 0x044F},        {u"mn-MN", 0x0450},       {u"bo-CN", 0x0451},
    {u"cy-GB", 0x0452},      {u"km-KH", 0x0453},        {u"lo-LA", 0x0454},       {u"gl-ES", 0x0456},
    {u"kok-IN", 0x0457},     {u"syr-SY", 0x045A},       {u"si-LK", 0x045B},       {u"iu-Cans-CA", 0x045D},
    {u"am-ET", 0x045E},      {u"ne-NP", 0x0461},        {u"fy-NL", 0x0462},       {u"ps-AF", 0x0463},
    {u"fil-PH", 0x0464},     {u"dv-MV", 0x0465},        {u"ha-Latn-NG", 0x0468},  {u"yo-NG", 0x046A},
    {u"quz-BO", 0x046B},     {u"nso-ZA", 0x046C},       {u"ba-RU", 0x046D},       {u"lb-LU", 0x046E},
    {u"kl-GL", 0x046F},      {u"ig-NG", 0x0470},        {u"ii-CN", 0x0478},       {u"arn-CL", 0x047A},
    {u"moh-CA", 0x047C},     {u"br-FR", 0x047E},        {u"ug-CN", 0x0480},       {u"mi-NZ", 0x0481},
    {u"oc-FR", 0x0482},      {u"co-FR", 0x0483},        {u"gsw-FR", 0x0484},      {u"sah-RU", 0x0485},
    {u"qut-GT", 0x0486},     {u"rw-RW", 0x0487},        {u"wo-SN", 0x0488},       {u"prs-AF", 0x048C},
    {u"gd-GB", 0x0491},      {u"ar-IQ", 0x0801},        {u"zh-CN", 0x0804},       {u"de-CH", 0x0807},
    {u"en-GB", 0x0809},      {u"es-MX", 0x080A},        {u"fr-BE", 0x080C},       {u"it-CH", 0x0810},
    {u"nl-BE", 0x0813},      {u"nn-NO", 0x0814},        {u"pt-PT", 0x0816},       {u"sr-Latn-CS", 0x081A},
    {u"sv-FI", 0x081D},      {u"az-Cyrl-AZ", 0x082C},   {u"dsb-DE", 0x082E},      {u"se-SE", 0x083B},
    {u"ga-IE", 0x083C},      {u"ms-BN", 0x083E},        {u"uz-Cyrl-UZ", 0x0843},  {u"bn-BD", 0x0845},
    {u"mn-Mong-CN", 0x0850}, {u"iu-Latn-CA", 0x085D},   {u"tzm-Latn-DZ", 0x085F}, {u"quz-EC", 0x086B},
    {u"ar-EG", 0x0C01},      {u"zh-HK", 0x0C04},        {u"de-AT", 0x0C07},       {u"en-AU", 0x0C09},
    {u"es-ES", 0x0C0A},      {u"fr-CA", 0x0C0C},        {u"sr-Cyrl-CS", 0x0C1A},  {u"se-FI", 0x0C3B},
    {u"quz-PE", 0x0C6B},     {u"ar-LY", 0x1001},        {u"zh-SG", 0x1004},       {u"de-LU", 0x1007},
    {u"en-CA", 0x1009},      {u"es-GT", 0x100A},        {u"fr-CH", 0x100C},       {u"hr-BA", 0x101A},
    {u"smj-NO", 0x103B},     {u"ar-DZ", 0x1401},        {u"zh-MO", 0x1404},       {u"de-LI", 0x1407},
    {u"en-NZ", 0x1409},      {u"es-CR", 0x140A},        {u"fr-LU", 0x140C},       {u"bs-Latn-BA", 0x141A},
    {u"smj-SE", 0x143B},     {u"ar-MA", 0x1801},        {u"en-IE", 0x1809},       {u"es-PA", 0x180A},
    {u"fr-MC", 0x180C},      {u"sr-Latn-BA", 0x181A},   {u"sma-NO", 0x183B},      {u"ar-TN", 0x1C01},
    {u"en-ZA", 0x1C09},      {u"es-DO", 0x1C0A},        {u"sr-Cyrl-BA", 0x1C1A},  {u"sma-SE", 0x1C3B},
    {u"ar-OM", 0x2001},      {u"en-JM", 0x2009},        {u"es-VE", 0x200A},       {u"bs-Cyrl-BA", 0x201A},
    {u"sms-FI", 0x203B},     {u"ar-YE", 0x2401},        {u"en-029", 0x2409},      {u"es-CO", 0x240A},
    {u"sr-Latn-RS", 0x241A}, {u"smn-FI", 0x243B},       {u"ar-SY", 0x2801},       {u"en-BZ", 0x2809},
    {u"es-PE", 0x280A},      {u"sr-Cyrl-RS", 0x281A},   {u"ar-JO", 0x2C01},       {u"en-TT", 0x2C09},
    {u"es-AR", 0x2C0A},      {u"sr-Latn-ME", 0x2C1A},   {u"ar-LB", 0x3001},       {u"en-ZW", 0x3009},
    {u"es-EC", 0x300A},      {u"sr-Cyrl-ME", 0x301A},   {u"ar-KW", 0x3401},       {u"en-PH", 0x3409},
    {u"es-CL", 0x340A},      {u"ar-AE", 0x3801},        {u"es-UY", 0x380A},       {u"ar-BH", 0x3C01},
    {u"es-PY", 0x3C0A},      {u"ar-QA", 0x4001},        {u"en-IN", 0x4009},       {u"es-BO", 0x400A},
    {u"en-MY", 0x4409},      {u"es-SV", 0x440A},        {u"en-SG", 0x4809},       {u"es-HN", 0x480A},
    {u"es-NI", 0x4C0A},      {u"es-PR", 0x500A},        {u"es-US", 0x540A},
};

constexpr LANGID kEnglishUs = 0x0409;

// "ll_CC.codeset@modifier" from the environment as a LANGID: the full "ll-CC" name first, then
// the first locale of the language "ll".
LANGID LangIdFromPosixName(const char* posix) {
  std::string s(posix);
  s = s.substr(0, s.find_first_of(".@"));
  if (s.empty() || s == "C" || s == "POSIX") return 0;
  std::u16string name;
  for (char c : s) name += static_cast<char16_t>(c == '_' ? '-' : c);
  if (LCID lcid = LocaleNameToLCID(name)) return LANGIDFROMLCID(lcid);
  const std::u16string language = name.substr(0, name.find(u'-')) + u"-";
  for (const auto& l : kLocales) {
    if (std::u16string_view(l.name).starts_with(language)) return l.id;
  }
  return 0;
}

LANGID SystemLangIdFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) {
      if (LANGID id = LangIdFromPosixName(value)) return id;
      return kEnglishUs;  // the first variable set decides, as for the C library
    }
  }
  return kEnglishUs;
}

std::mutex g_systemMutex;
// The system default language with bit 16 set once it is known (0 before): the text conversions
// ask for it for every field they convert, so it is read without the lock.
constexpr uint32_t kLangIdKnown = 0x10000;
std::atomic<uint32_t> g_systemLangId{0};

thread_local std::optional<LCID> t_threadLocale;
thread_local std::optional<LANGID> t_threadUiLanguage;

}  // namespace

LCID LocaleNameToLCID(std::u16string_view name, uint32_t) {
  for (const auto& l : kLocales) {
    if (name == l.name) return MAKELCID(l.id, SORT_DEFAULT);
  }
  return 0;
}

std::u16string_view LocaleNameOfLangID(LANGID id) {
  for (const auto& l : kLocales) {
    if (l.id == id) return l.name;
  }
  return {};
}

bool IsKnownLangID(LANGID id) { return !LocaleNameOfLangID(id).empty(); }

namespace {

// The first ask: the language read from the environment under the lock. Out of line, so that
// the ask once the language is known saves no registers for it.
[[gnu::noinline]] LANGID FirstSystemDefaultLangID() {
  std::lock_guard lock(g_systemMutex);
  if (!g_systemLangId.load(std::memory_order_relaxed))
    g_systemLangId.store(kLangIdKnown | SystemLangIdFromEnvironment(), std::memory_order_release);
  return static_cast<LANGID>(g_systemLangId.load(std::memory_order_relaxed));
}

}  // namespace

LANGID GetSystemDefaultLangID() {
  if (const uint32_t known = g_systemLangId.load(std::memory_order_acquire)) return static_cast<LANGID>(known);
  return FirstSystemDefaultLangID();
}

bool SetSystemDefaultLangID(LANGID id) {
  if (!IsKnownLangID(id)) return false;
  std::lock_guard lock(g_systemMutex);
  g_systemLangId.store(kLangIdKnown | id, std::memory_order_release);
  return true;
}

LCID GetSystemDefaultLCID() { return MAKELCID(GetSystemDefaultLangID(), SORT_DEFAULT); }
LANGID GetUserDefaultLangID() { return GetSystemDefaultLangID(); }
LCID GetUserDefaultLCID() { return GetSystemDefaultLCID(); }
LANGID GetSystemDefaultUILanguage() { return GetSystemDefaultLangID(); }
LANGID GetUserDefaultUILanguage() { return GetSystemDefaultLangID(); }

LCID GetThreadLocale() { return t_threadLocale ? *t_threadLocale : GetSystemDefaultLCID(); }

bool SetThreadLocale(LCID lcid) {
  if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT) {
    t_threadLocale.reset();
    return true;
  }
  if (!IsKnownLangID(LANGIDFROMLCID(lcid))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  t_threadLocale = lcid;
  return true;
}

LANGID GetThreadUILanguage() { return t_threadUiLanguage ? *t_threadUiLanguage : GetSystemDefaultUILanguage(); }

LANGID SetThreadUILanguage(LANGID id) {
  if (id == 0) {
    t_threadUiLanguage.reset();
    return GetSystemDefaultUILanguage();
  }
  if (!IsKnownLangID(id)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  t_threadUiLanguage = id;
  return id;
}

uint32_t AnsiCodePageOfLangID(LANGID id) {
  switch (PRIMARYLANGID(id)) {
    case LANG_JAPANESE: return 932;
    case LANG_KOREAN: return 949;
    case LANG_CHINESE: {
      const uint16_t sub = SUBLANGID(id);
      return (sub == SUBLANG_CHINESE_SIMPLIFIED || sub == 0x04 /* Singapore */) ? 936 : 950;
    }
    case 0x02:  // Bulgarian
    case LANG_RUSSIAN:
    case 0x22:  // Ukrainian
    case 0x23:  // Belarusian
    case 0x28:  // Tajik
    case 0x2F:  // Macedonian
    case 0x3F:  // Kazakh
    case 0x40:  // Kyrgyz
    case 0x44:  // Tatar
    case 0x6D:  // Bashkir
    case 0x85:  // Yakut
      return 1251;
    default: break;
  }
  switch (id) {
    case 0x0450:  // Mongolian (Cyrillic)
    case 0x082C:  // Azerbaijani (Cyrillic)
    case 0x0843:  // Uzbek (Cyrillic)
    case 0x0C1A:
    case 0x1C1A:
    case 0x201A:
    case 0x281A:
    case 0x301A:  // Serbian, Bosnian (Cyrillic)
      return 1251;
    default: return 1252;
  }
}

uint32_t GetACP() { return AnsiCodePageOfLangID(GetSystemDefaultLangID()); }

}  // namespace ost
