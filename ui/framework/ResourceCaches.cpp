#include "ui/framework/ResourceCaches.h"

#include <cstdlib>
#include <memory>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"

namespace ost {

namespace {

char16_t g_defaultFace[LF_FACESIZE] = u"Arial";
uint8_t g_defaultCharset = 0;

size_t FaceLength(const char16_t* face) { return WideLength(face, LF_FACESIZE); }

// The hash of the members IsSameLogFont compares.
uint64_t FontKey(const LOGFONTW& lf) {
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ull;
  };
  mix(static_cast<uint32_t>(lf.lfHeight));
  mix(static_cast<uint32_t>(lf.lfWeight));
  mix(static_cast<uint32_t>(lf.lfEscapement));
  mix(lf.lfItalic | (lf.lfUnderline << 8) | (lf.lfCharSet << 16) | (uint64_t{lf.lfQuality} << 24));
  const size_t n = FaceLength(lf.lfFaceName);
  for (size_t i = 0; i < n; ++i) mix(lf.lfFaceName[i]);
  return h;
}

template <class Manager, class Entry>
void ForgetIn(const Entry* entry) {
  if (Manager* m = CGCast<Manager>(entry->GetParent())) m->Forget(entry);
}

}  // namespace

// ---- Entries

CGFont::CGFont(CGCore* parent, const LOGFONTW& logFont) : CGCore(parent, 0), logFont_(logFont) {
  font_.CreateFontIndirect(&logFont_);
}

CGFont::~CGFont() { ForgetIn<CGFontManager>(this); }

bool CGFont::IsSameLogFont(const LOGFONTW& o) const {
  const LOGFONTW& a = logFont_;
  if (a.lfHeight != o.lfHeight || a.lfWeight != o.lfWeight || a.lfItalic != o.lfItalic ||
      a.lfUnderline != o.lfUnderline || a.lfCharSet != o.lfCharSet || a.lfQuality != o.lfQuality ||
      a.lfEscapement != o.lfEscapement) {
    return false;
  }
  const size_t n = FaceLength(a.lfFaceName);
  if (n != FaceLength(o.lfFaceName)) return false;
  for (size_t i = 0; i < n; ++i) {
    if (a.lfFaceName[i] != o.lfFaceName[i]) return false;
  }
  return true;
}

CGBitmap::~CGBitmap() { ForgetIn<CGBitmapManager>(this); }
CGPicture::~CGPicture() { ForgetIn<CGPictureManager>(this); }

// ---- Managers

CGFontManager::~CGFontManager() {
  index_.clear();
  if (CGRootMaster* m = CGRootMaster::GetInstance()) m->ForgetManager(this);
}

CGFont* CGFontManager::Lookup(const LOGFONTW& logFont) {
  const std::lock_guard<std::recursive_mutex> guard(lock_);
  const uint64_t key = FontKey(logFont);
  auto [first, last] = index_.equal_range(key);
  for (auto it = first; it != last; ++it) {
    if (it->second->IsSameLogFont(logFont)) return it->second;
  }
  CGFont* entry = CGNew<CGFont>(this, logFont);
  if (!entry) return nullptr;
  try {
    index_.emplace(key, entry);
  } catch (const std::bad_alloc&) {
    // Without an index entry the font is still usable; the next request makes another.
  }
  return entry;
}

void CGFontManager::Forget(const CGFont* entry) {
  const std::lock_guard<std::recursive_mutex> guard(lock_);
  for (auto it = index_.begin(); it != index_.end(); ++it) {
    if (it->second == entry) {
      index_.erase(it);
      return;
    }
  }
}

CGBitmapManager::~CGBitmapManager() {
  index_.clear();
  if (CGRootMaster* m = CGRootMaster::GetInstance()) m->ForgetManager(this);
}

CGBitmap* CGBitmapManager::Lookup(int resourceId) {
  if (resourceId <= 0) return nullptr;
  const std::lock_guard<std::recursive_mutex> guard(lock_);
  if (auto it = index_.find(resourceId); it != index_.end()) return it->second;
  CGBitmap* entry = CGNew<CGBitmap>(this);
  if (!entry) return nullptr;
  if (entry->bitmap_.LoadBitmap(static_cast<unsigned>(resourceId))) {
    entry->resourceId_ = resourceId;
    entry->width_ = entry->bitmap_.Width();
    entry->height_ = entry->bitmap_.Height();
    try {
      index_.emplace(resourceId, entry);
    } catch (const std::bad_alloc&) {
    }
  }
  // A resource that cannot be loaded stays as an entry of id 0, which no request matches.
  return entry;
}

void CGBitmapManager::Forget(const CGBitmap* entry) {
  const std::lock_guard<std::recursive_mutex> guard(lock_);
  if (auto it = index_.find(entry->resourceId_); it != index_.end() && it->second == entry) index_.erase(it);
}

CGPictureManager::~CGPictureManager() {
  index_.clear();
  if (CGRootMaster* m = CGRootMaster::GetInstance()) m->ForgetManager(this);
}

CGPicture* CGPictureManager::Lookup(const CString& path) {
  // The file's full path from the file system; empty when it cannot be found.
  CString full;
  if (char* resolved = realpath(Utf16ToUtf8(path.view()).c_str(), nullptr)) {
    full = CString(Utf8ToUtf16(resolved));
    std::free(resolved);
  }
  if (full.IsEmpty()) return nullptr;
  if (auto it = index_.find(full.str()); it != index_.end()) return it->second;
  std::shared_ptr<gdi::BitmapData> pixels = LoadImageFile(full);
  if (!pixels) return nullptr;
  CGPicture* entry = CGNew<CGPicture>(this);
  if (!entry) return nullptr;
  entry->bitmap_.Attach(std::move(pixels));
  entry->path_ = full;
  entry->width_ = entry->bitmap_.Width();
  entry->height_ = entry->bitmap_.Height();
  try {
    index_.emplace(full.str(), entry);
  } catch (const std::bad_alloc&) {
  }
  return entry;
}

void CGPictureManager::Forget(const CGPicture* entry) {
  if (auto it = index_.find(entry->path_.str()); it != index_.end() && it->second == entry) index_.erase(it);
}

// ---- Defaults and lookups

LOGFONTW CGMakeFontRecord(const char16_t* face, int height, int style, int escapement) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfWeight = (style & 1) ? 700 : 400;
  lf.lfItalic = (style & 2) ? 1 : 0;
  lf.lfUnderline = (style & 4) ? 1 : 0;
  lf.lfCharSet = g_defaultCharset;
  lf.lfPitchAndFamily = 0x30;
  const char16_t* source = face ? face : g_defaultFace;
  const size_t n = std::min<size_t>(WideLength(source, LF_FACESIZE - 1), LF_FACESIZE - 1);
  for (size_t i = 0; i < n; ++i) lf.lfFaceName[i] = source[i];
  return lf;
}

void CGSetDefaultFontFace(const char16_t* face) {
  const size_t n = std::min<size_t>(WideLength(face, LF_FACESIZE - 1), LF_FACESIZE - 1);
  for (size_t i = 0; i < LF_FACESIZE; ++i) g_defaultFace[i] = i < n ? face[i] : u'\0';
}

const char16_t* CGGetDefaultFontFace() { return g_defaultFace; }
void CGSetDefaultCharset(uint8_t charset) { g_defaultCharset = charset; }
uint8_t CGGetDefaultCharset() { return g_defaultCharset; }

CGFont* CGGetFont(int height, int style, int escapement) {
  CGRootMaster* m = CGRootMaster::GetInstance();
  return m ? m->GetFont(height, style, escapement) : nullptr;
}

CGFont* CGGetFontByFace(const char16_t* face, int height, int style, int escapement) {
  CGRootMaster* m = CGRootMaster::GetInstance();
  return m ? m->GetFontByFace(face, height, style, escapement) : nullptr;
}

CGFont* CGGetFontIndirect(const LOGFONTW& logFont) {
  CGRootMaster* m = CGRootMaster::GetInstance();
  return m ? m->GetFontIndirect(logFont) : nullptr;
}

CGBitmap* CGGetBitmap(int resourceId) {
  CGRootMaster* m = CGRootMaster::GetInstance();
  return m ? m->GetBitmap(resourceId) : nullptr;
}

CGPicture* CGGetPicture(const CString& path) {
  CGRootMaster* m = CGRootMaster::GetInstance();
  return m ? m->GetPicture(path) : nullptr;
}

}  // namespace ost
