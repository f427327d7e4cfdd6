#include "platform/gdi/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/TextCodec.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Image.h"

namespace ost {

namespace {

std::string XmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::mutex& FontMutex() {
  static std::mutex m;
  return m;
}

bool AsciiEqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

enum class Kind { sans, serif, mono, cjkSans, cjkSansMono, cjkSerif, other };
enum class Region { none, jp, sc, tc, kr };

struct FaceEntry {
  const char16_t* name;
  Kind kind;
  Region region;
};

const FaceEntry kFaces[] = {
    {u"Arial", Kind::sans, Region::none},
    {u"Helvetica", Kind::sans, Region::none},
    {u"MS Sans Serif", Kind::sans, Region::none},
    {u"Microsoft Sans Serif", Kind::sans, Region::none},
    {u"MS Shell Dlg", Kind::sans, Region::none},
    {u"MS Shell Dlg 2", Kind::sans, Region::none},
    {u"Tahoma", Kind::sans, Region::none},
    {u"Verdana", Kind::sans, Region::none},
    {u"Segoe UI", Kind::sans, Region::none},
    {u"Liberation Sans", Kind::sans, Region::none},
    {u"Times New Roman", Kind::serif, Region::none},
    {u"Times", Kind::serif, Region::none},
    {u"Liberation Serif", Kind::serif, Region::none},
    {u"Courier New", Kind::mono, Region::none},
    {u"Courier", Kind::mono, Region::none},
    {u"Consolas", Kind::mono, Region::none},
    {u"Lucida Console", Kind::mono, Region::none},
    {u"Liberation Mono", Kind::mono, Region::none},
    // Japanese
    {u"ＭＳ ゴシック", Kind::cjkSansMono, Region::jp},
    {u"MS Gothic", Kind::cjkSansMono, Region::jp},
    {u"ＭＳ Ｐゴシック", Kind::cjkSans, Region::jp},
    {u"MS PGothic", Kind::cjkSans, Region::jp},
    {u"MS UI Gothic", Kind::cjkSans, Region::jp},
    {u"メイリオ", Kind::cjkSans, Region::jp},
    {u"Meiryo", Kind::cjkSans, Region::jp},
    {u"Meiryo UI", Kind::cjkSans, Region::jp},
    {u"Yu Gothic", Kind::cjkSans, Region::jp},
    {u"游ゴシック", Kind::cjkSans, Region::jp},
    {u"ＭＳ 明朝", Kind::cjkSerif, Region::jp},
    {u"MS Mincho", Kind::cjkSerif, Region::jp},
    {u"ＭＳ Ｐ明朝", Kind::cjkSerif, Region::jp},
    {u"MS PMincho", Kind::cjkSerif, Region::jp},
    // Simplified Chinese
    {u"宋体", Kind::cjkSerif, Region::sc},
    {u"SimSun", Kind::cjkSerif, Region::sc},
    {u"新宋体", Kind::cjkSerif, Region::sc},
    {u"NSimSun", Kind::cjkSerif, Region::sc},
    {u"黑体", Kind::cjkSans, Region::sc},
    {u"SimHei", Kind::cjkSans, Region::sc},
    {u"微软雅黑", Kind::cjkSans, Region::sc},
    {u"Microsoft YaHei", Kind::cjkSans, Region::sc},
    // Traditional Chinese
    {u"細明體", Kind::cjkSerif, Region::tc},
    {u"MingLiU", Kind::cjkSerif, Region::tc},
    {u"新細明體", Kind::cjkSerif, Region::tc},
    {u"PMingLiU", Kind::cjkSerif, Region::tc},
    {u"微軟正黑體", Kind::cjkSans, Region::tc},
    {u"Microsoft JhengHei", Kind::cjkSans, Region::tc},
    // Korean
    {u"DotumChe", Kind::cjkSansMono, Region::kr},
    {u"돋움체", Kind::cjkSansMono, Region::kr},
    {u"GulimChe", Kind::cjkSansMono, Region::kr},
    {u"굴림체", Kind::cjkSansMono, Region::kr},
    {u"Dotum", Kind::cjkSans, Region::kr},
    {u"돋움", Kind::cjkSans, Region::kr},
    {u"Gulim", Kind::cjkSans, Region::kr},
    {u"굴림", Kind::cjkSans, Region::kr},
    {u"Malgun Gothic", Kind::cjkSans, Region::kr},
    {u"맑은 고딕", Kind::cjkSans, Region::kr},
    {u"Batang", Kind::cjkSerif, Region::kr},
    {u"바탕", Kind::cjkSerif, Region::kr},
};

Region RegionOfCharSet(uint8_t charSet) {
  switch (charSet) {
    case SHIFTJIS_CHARSET: return Region::jp;
    case GB2312_CHARSET: return Region::sc;
    case CHINESEBIG5_CHARSET: return Region::tc;
    case HANGUL_CHARSET: return Region::kr;
    default: return Region::none;
  }
}

const char* RegionSuffix(Region r) {
  switch (r) {
    case Region::sc: return "SC";
    case Region::tc: return "TC";
    case Region::kr: return "KR";
    default: return "JP";
  }
}

const char* RegionLanguage(Region r) {
  switch (r) {
    case Region::jp: return "ja";
    case Region::sc: return "zh-cn";
    case Region::tc: return "zh-tw";
    case Region::kr: return "ko";
    default: return "en";
  }
}

}  // namespace

FaceChoice ChooseFace(std::u16string_view face, uint8_t charSet) {
  Kind kind = Kind::other;
  Region faceRegion = Region::none;
  for (const auto& f : kFaces) {
    if (face == f.name || AsciiEqualNoCase(face, f.name)) {
      kind = f.kind;
      faceRegion = f.region;
      break;
    }
  }
  Region charSetRegion = RegionOfCharSet(charSet);
  Region region = charSetRegion != Region::none ? charSetRegion : faceRegion;
  FaceChoice c;
  c.language = charSet == RUSSIAN_CHARSET ? "ru" : RegionLanguage(region);
  switch (kind) {
    case Kind::sans: c.family = "Liberation Sans"; break;
    case Kind::serif: c.family = "Liberation Serif"; break;
    case Kind::mono:
      c.family = "Liberation Mono";
      c.fixedPitch = true;
      break;
    case Kind::cjkSans: c.family = std::string("Noto Sans CJK ") + RegionSuffix(region); break;
    case Kind::cjkSansMono:
      c.family = std::string("Noto Sans Mono CJK ") + RegionSuffix(region);
      c.fixedPitch = true;
      break;
    case Kind::cjkSerif: c.family = std::string("Noto Serif CJK ") + RegionSuffix(region); break;
    case Kind::other: c.family = face.empty() ? "Liberation Sans" : Utf16ToUtf8(face); break;
  }
  return c;
}

bool UseProjectFonts(const std::string& projectConfig, const std::string& cacheFolder) {
  std::lock_guard<std::mutex> lock(FontMutex());
  std::error_code ec;
  if (!std::filesystem::exists(projectConfig, ec)) return false;
  std::filesystem::create_directories(cacheFolder, ec);
  std::string absolute = std::filesystem::absolute(projectConfig, ec).string();
  std::string cache = std::filesystem::absolute(cacheFolder, ec).string();
  std::string text =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
      "  <cachedir>" +
      XmlEscape(cache) +
      "</cachedir>\n"
      "  <include ignore_missing=\"no\">" +
      XmlEscape(absolute) + "</include>\n</fontconfig>\n";
  std::string wrapper = cache + "/fonts.conf";
  // Processes sharing the cache folder write the same wrapper at once; a write that finds
  // another's rename in place of its own file is as good as done when that file says the same.
  if (!WriteFileAtomically(CString(Utf8ToUtf16(wrapper)), text.data(), text.size())) {
    std::vector<uint8_t> present;
    if (ReadRegularFileBytes(CString(Utf8ToUtf16(wrapper)), present, text.size() + 1) != ReadFileResult::ok ||
        std::string(present.begin(), present.end()) != text) {
      return false;
    }
  }
  ::setenv("FONTCONFIG_FILE", wrapper.c_str(), 1);
  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(wrapper.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return false;
  }
  bool ok = FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration keeps its own reference
  return ok;
}

namespace gdi {

// Before the first font map of the process: the project's fonts when nobody chose others.
void EnsureFontConfiguration() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (std::getenv("FONTCONFIG_FILE")) return;
    std::string conf = Utf16ToUtf8(ResourceFolder().view()) + "/fonts/fonts.conf";
    struct stat st;
    if (::stat(conf.c_str(), &st) != 0) return;
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
      cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
      cache = std::string(home) + "/.cache";
    else
      cache = "/tmp";
    UseProjectFonts(conf, cache + "/ostrevan/fontconfig");
  });
}

}  // namespace gdi

}  // namespace ost
