// The shared drawing resources of the root master: fonts, resource bitmaps and pictures from
// files, each created once per distinct request and kept until the root master is deleted.
// Every cache keeps its entries as its children in creation order, with a hash index beside
// them so that a lookup among many entries is one probe.
//
// The entry accessors take the entry as an argument where a lookup may have given null
// (CGFont::GetFont(entry), CGBitmap::GetBitmap(entry), ...): they answer null or 0 for it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/LogFont.h"
#include "platform/gdi/GdiObjects.h"
#include "ui/framework/RootMaster.h"

namespace ost {

// A cached font: the full record it was made from and the font made from it.
class CGFont : public CGCore {
  CG_CLASS(CGFont, CGCore)

 public:
  CGFont(CGCore* parent, const LOGFONTW& logFont);
  ~CGFont() override;

  static CFont* GetFont(CGFont* entry) { return entry ? &entry->font_ : nullptr; }
  static int GetHeight(const CGFont* entry) { return entry ? entry->logFont_.lfHeight : 0; }
  CFont* GetFont() { return &font_; }
  int GetHeight() const { return logFont_.lfHeight; }
  const LOGFONTW& GetLogFont() const { return logFont_; }
  // Height, weight, italic, underline, character set, face (exactly), quality and escapement
  // equal; width, orientation, strike-out, precisions and pitch are not compared.
  bool IsSameLogFont(const LOGFONTW& other) const;

 private:
  LOGFONTW logFont_;
  CFont font_;
};

// A cached resource bitmap. A resource that could not be loaded stays cached as an entry without
// a bitmap, with resource id 0 and width 0.
class CGBitmap : public CGCore {
  CG_CLASS(CGBitmap, CGCore)

 public:
  explicit CGBitmap(CGCore* parent) : CGCore(parent, 0) {}
  ~CGBitmap() override;

  // The bitmap, null for a null entry or one that could not be loaded.
  static const CBitmap* GetBitmap(const CGBitmap* entry) {
    return entry && !entry->bitmap_.IsEmpty() ? &entry->bitmap_ : nullptr;
  }
  static int GetResourceId(const CGBitmap* entry) { return entry ? entry->resourceId_ : 0; }
  static int GetWidth(const CGBitmap* entry) { return entry ? entry->width_ : 0; }
  static int GetHeight(const CGBitmap* entry) { return entry ? entry->height_ : 0; }
  const CBitmap* GetBitmap() const { return GetBitmap(this); }
  int GetResourceId() const { return resourceId_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

 private:
  friend class CGBitmapManager;
  int resourceId_ = 0;
  CBitmap bitmap_;
  int width_ = 0;
  int height_ = 0;
};

// A cached picture from a file, by its full path.
class CGPicture : public CGCore {
  CG_CLASS(CGPicture, CGCore)

 public:
  explicit CGPicture(CGCore* parent) : CGCore(parent, 0) {}
  ~CGPicture() override;

  static const CBitmap* GetBitmap(const CGPicture* entry) {
    return entry && !entry->bitmap_.IsEmpty() ? &entry->bitmap_ : nullptr;
  }
  const CBitmap* GetBitmap() const { return GetBitmap(this); }
  const CString& GetPath() const { return path_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

 private:
  friend class CGPictureManager;
  CString path_;
  CBitmap bitmap_;
  int width_ = 0;
  int height_ = 0;
};

class CGFontManager : public CGDataManager {
  CG_CLASS(CGFontManager, CGDataManager)

 public:
  explicit CGFontManager(CGCore* parent = nullptr, int id = 0) : CGDataManager(parent, id) {}
  ~CGFontManager() override;
  // The cached font equal to the record (IsSameLogFont), created last when there is none. A font
  // whose creation fails is still cached. Null only when memory runs out.
  // Lookups may come from the progress window's thread while the UI thread looks up too: the
  // index and the entries made under the manager are guarded.
  CGFont* Lookup(const LOGFONTW& logFont);
  void Forget(const CGFont* entry);

 private:
  std::recursive_mutex lock_;
  std::unordered_multimap<uint64_t, CGFont*> index_;
};

class CGBitmapManager : public CGDataManager {
  CG_CLASS(CGBitmapManager, CGDataManager)

 public:
  explicit CGBitmapManager(CGCore* parent = nullptr, int id = 0) : CGDataManager(parent, id) {}
  ~CGBitmapManager() override;
  // Null for an id of 0 or less; else the cached entry of the id, or a new one (without a
  // bitmap when the resource cannot be loaded).
  // Guarded as the font manager's lookups are.
  CGBitmap* Lookup(int resourceId);
  void Forget(const CGBitmap* entry);

 private:
  std::recursive_mutex lock_;
  std::unordered_map<int, CGBitmap*> index_;
};

class CGPictureManager : public CGDataManager {
  CG_CLASS(CGPictureManager, CGDataManager)

 public:
  explicit CGPictureManager(CGCore* parent = nullptr, int id = 0) : CGDataManager(parent, id) {}
  ~CGPictureManager() override;
  // The cached picture of the file's full path, or one loaded now through the capped decoder;
  // null when the file cannot be found or decoded (nothing is kept then).
  CGPicture* Lookup(const CString& path);
  void Forget(const CGPicture* entry);

 private:
  std::unordered_map<std::u16string, CGPicture*> index_;
};

// The record of a font lookup by height, style bits (1 bold, 2 italic, 4 underline) and
// escapement, in the given face or the default one.
LOGFONTW CGMakeFontRecord(const char16_t* face, int height, int style, int escapement);

// The default face (at most 31 characters, initially "Arial") and character set (initially 0)
// of the framework's fonts; the application sets both at start from the UI language.
void CGSetDefaultFontFace(const char16_t* face);
const char16_t* CGGetDefaultFontFace();
void CGSetDefaultCharset(uint8_t charset);
uint8_t CGGetDefaultCharset();

// The root master's caches; null without a root master or its manager.
CGFont* CGGetFont(int height, int style, int escapement);
CGFont* CGGetFontByFace(const char16_t* face, int height, int style, int escapement);
CGFont* CGGetFontIndirect(const LOGFONTW& logFont);
CGBitmap* CGGetBitmap(int resourceId);
CGPicture* CGGetPicture(const CString& path);

}  // namespace ost
