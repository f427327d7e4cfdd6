/*
 * Turns a LOGFONTW into a Pango font with Windows-style metrics, and lays out strings with a
 * whole-pixel running width for each UTF-16 unit. The free functions at the end forward to one
 * object per thread, which owns the Pango contexts, the resolved fonts and a bounded cache of
 * layouts. A caller resolves a font first and passes the returned reference on to measuring; its
 * address also identifies the font in the layout cache. Resolving reads the face's tables to size
 * the font; measuring converts to UTF-8, lets Pango shape the text and maps the advances back to
 * UTF-16 units.
 */
#include "platform/gdi/TextLayout.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

#include "foundation/ByteView.h"
#include "platform/gdi/Fonts.h"

namespace ost::gdi {

void EnsureFontConfiguration();

namespace {

constexpr size_t kLayoutCacheSize = 512;
constexpr int kMaxPixelHeight = 10000;
constexpr int kDefaultCellHeight = 16;  // lfHeight 0

// What the Windows rules read from a face's tables, in font units.
struct FaceTables {
  double unitsPerEm = 1000;
  double winAscent = 800, winDescent = 200;
  double hheaAscent = 800, hheaDescent = 200, hheaLineGap = 0;
  double avgCharWidth = 500, maxAdvance = 1000;
};

// Copies the table because the data pointer belongs to the blob, which is released before the
// return. A table the face lacks gives an empty vector.
std::vector<uint8_t> TableBytes(hb_face_t* face, hb_tag_t tag) {
  hb_blob_t* blob = hb_face_reference_table(face, tag);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  std::vector<uint8_t> bytes(data, data + length);
  hb_blob_destroy(blob);
  return bytes;
}

// Each group of defaults is replaced only when its table reads completely, so a null font or a
// truncated table still gives usable numbers. On return winAscent + winDescent is above zero,
// which Build relies on when it divides by the sum.
FaceTables ReadFaceTables(PangoFont* font) {
  FaceTables t;
  hb_font_t* hb = font ? pango_font_get_hb_font(font) : nullptr;
  if (!hb) return t;
  hb_face_t* face = hb_font_get_face(hb);
  auto head = TableBytes(face, HB_TAG('h', 'e', 'a', 'd'));
  ByteReader h(head.data(), head.size());
  h.seek(18);
  uint16_t upem = h.u16(true);
  // The em size is a divisor later on; zero or an implausibly small value keeps the default of
  // 1000.
  if (h.ok() && upem >= 16) t.unitsPerEm = upem;
  auto hhea = TableBytes(face, HB_TAG('h', 'h', 'e', 'a'));
  ByteReader hh(hhea.data(), hhea.size());
  hh.seek(4);
  int16_t asc = hh.i16(true), desc = hh.i16(true), gap = hh.i16(true);
  uint16_t maxAdvance = hh.u16(true);
  if (hh.ok()) {
    t.hheaAscent = asc;
    // hhea stores the descent as a negative number below the baseline, so -434 becomes 434 here.
    t.hheaDescent = -desc;
    t.hheaLineGap = gap;
    t.maxAdvance = maxAdvance;
    // Stand in for the OS/2 values, which overwrite them below when that table is readable and its
    // two numbers are not both zero.
    t.winAscent = asc;
    t.winDescent = -desc;
  }
  auto os2 = TableBytes(face, HB_TAG('O', 'S', '/', '2'));
  ByteReader o(os2.data(), os2.size());
  o.seek(2);
  int16_t avg = o.i16(true);
  o.seek(74);
  uint16_t winAscent = o.u16(true), winDescent = o.u16(true);
  if (o.ok()) {
    t.avgCharWidth = avg;
    if (winAscent + winDescent > 0) {
      t.winAscent = winAscent;
      t.winDescent = winDescent;
    }
  }
  if (t.winAscent + t.winDescent <= 0) {
    t.winAscent = 0.8 * t.unitsPerEm;
    t.winDescent = 0.2 * t.unitsPerEm;
  }
  return t;
}

// LOGFONTW members that change the font drawn (lfWidth, orientation, precisions and pitch
// do not).
struct FontKey {
  int32_t height, weight, escapement;
  uint8_t italic, underline, strikeOut, charSet, aliased;
  std::u16string face;
  // Must compare every member: one left out would make two different fonts share a single fonts_
  // entry.
  bool operator<(const FontKey& o) const {
    return std::tie(height, weight, escapement, italic, underline, strikeOut, charSet, aliased, face) <
           std::tie(o.height, o.weight, o.escapement, o.italic, o.underline, o.strikeOut, o.charSet, o.aliased, o.face);
  }
};

struct LayoutKey {
  // Compared by address, which works because Resolve hands out the same object for equal keys and
  // keeps it until the thread's state is destroyed.
  const TextFont* font;
  std::u16string text;
  bool operator==(const LayoutKey& o) const { return font == o.font && text == o.text; }
};

struct LayoutKeyHash {
  size_t operator()(const LayoutKey& k) const {
    return std::hash<std::u16string>()(k.text) ^ (std::hash<const void*>()(k.font) * 31);
  }
};

PangoContext* MakeContext(PangoFontMap* map, cairo_antialias_t antialias) {
  PangoContext* ctx = pango_font_map_create_context(map);
  cairo_font_options_t* o = cairo_font_options_create();
  // The antialias mode is what tells the smooth and aliased contexts apart; both round metrics and
  // glyph positions, so the two kinds of text are placed on whole pixels.
  cairo_font_options_set_antialias(o, antialias);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  pango_cairo_context_set_font_options(ctx, o);
  cairo_font_options_destroy(o);
  pango_context_set_round_glyph_positions(ctx, TRUE);
  return ctx;
}

// UTF-16 to UTF-8, with the UTF-8 offset just after the character each unit belongs to; a
// lone surrogate becomes U+FFFD.
void ToUtf8(std::u16string_view s, std::string* out, std::vector<size_t>* unitEnd) {
  out->clear();
  unitEnd->assign(s.size(), 0);
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = s[i];
    size_t units = 1;
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      units = 2;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp == 0) cp = 0x20;  // a NUL would end the text for Pango
    if (cp < 0x80) {
      out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    for (size_t k = 0; k < units; ++k) (*unitEnd)[i + k] = out->size();
    i += units;
  }
}

// Holds all Pango state of one thread, so its maps and lists need no lock. Fonts stay until the
// thread ends; layouts are dropped when least recently used.
class ThreadText {
 public:
  ThreadText() {
    EnsureFontConfiguration();
    map_ = pango_cairo_font_map_new();
    smooth_ = MakeContext(map_, CAIRO_ANTIALIAS_GRAY);
    aliased_ = MakeContext(map_, CAIRO_ANTIALIAS_NONE);
    probe_ = MakeContext(map_, CAIRO_ANTIALIAS_GRAY);
  }
  ~ThreadText() {
    // Cached layouts and fonts go before the contexts and the map they were made from; left to the
    // member destructors, they would be released after the g_object_unref calls.
    layouts_.clear();
    index_.clear();
    fonts_.clear();
    g_object_unref(smooth_);
    g_object_unref(aliased_);
    g_object_unref(probe_);
    g_object_unref(map_);
  }

  const TextFont& Resolve(const LOGFONTW& lf) {
    FontKey key{lf.lfHeight,
                lf.lfWeight,
                lf.lfEscapement,
                lf.lfItalic,
                lf.lfUnderline,
                lf.lfStrikeOut,
                lf.lfCharSet,
                static_cast<uint8_t>(lf.lfQuality == NONANTIALIASED_QUALITY),
                std::u16string(lf.lfFaceName, WideLength(lf.lfFaceName, LF_FACESIZE))};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return *it->second;
    auto font = Build(key);
    // Taken before the move below. The map owns the font through a unique_ptr, so its address
    // stays fixed as more fonts are added.
    const TextFont& ref = *font;
    fonts_.emplace(std::move(key), std::move(font));
    return ref;
  }

  // layouts_ runs from most to least recently used and index_ finds an entry in it by key; the two
  // must always change together.
  std::shared_ptr<const MeasuredText> Measure(const TextFont& font, std::u16string_view text) {
    LayoutKey key{&font, std::u16string(text)};
    auto it = index_.find(key);
    if (it != index_.end()) {
      // splice relinks the node without invalidating iterators, so the one stored in index_
      // remains valid.
      layouts_.splice(layouts_.begin(), layouts_, it->second);
      return it->second->second;
    }
    auto measured = Layout(font, text);
    layouts_.emplace_front(key, measured);
    index_.emplace(std::move(key), layouts_.begin());
    if (layouts_.size() > kLayoutCacheSize) {
      // The index entry goes first, since its key is read from the list node that pop_back
      // destroys. Callers that still hold the evicted text keep it alive through their shared_ptr.
      index_.erase(layouts_.back().first);
      layouts_.pop_back();
    }
    return measured;
  }

  std::string Family(const TextFont& font) {
    PangoFont* loaded = pango_font_map_load_font(map_, probe_, font.description);
    if (!loaded) return {};
    PangoFontDescription* d = pango_font_describe(loaded);
    // The family string belongs to the description, so it is copied before the description is
    // freed.
    std::string family = pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "";
    pango_font_description_free(d);
    g_object_unref(loaded);
    return family;
  }

  // Leaves fonts_ alone, so references from Resolve survive a clear.
  void Clear() {
    index_.clear();
    layouts_.clear();
  }

 private:
  // Works in two passes over one description: it loads the face at a provisional size to read its
  // tables, then sets the real em size computed from them.
  std::unique_ptr<TextFont> Build(const FontKey& key) {
    auto font = std::make_unique<TextFont>();
    FaceChoice face = ChooseFace(key.face, key.charSet);
    // Zero or a negative weight means normal; others are forced into range, so 50 becomes 100 and
    // 1200 becomes 1000. tmWeight reports the adjusted value.
    int weight = key.weight <= 0 ? FW_NORMAL : std::clamp(key.weight, 100, 1000);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face.family.c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, key.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Any size would do here, because the tables are read in font units.
    pango_font_description_set_absolute_size(desc, 100.0 * PANGO_SCALE);
    PangoLanguage* language = pango_language_from_string(face.language.c_str());
    // The face's tables come from the font the family resolves to for the language, loaded
    // through a context of its own so that the drawing contexts never change.
    pango_context_set_language(probe_, language);
    PangoFont* probe = pango_font_map_load_font(map_, probe_, desc);
    FaceTables t = ReadFaceTables(probe);
    if (probe) g_object_unref(probe);

    // The em from the cell (lfHeight > 0) or the em height itself (lfHeight < 0).
    double cellUnits = t.winAscent + t.winDescent;
    int height = key.height == 0 ? kDefaultCellHeight : std::clamp(key.height, -kMaxPixelHeight, kMaxPixelHeight);
    TEXTMETRICW& m = font->metrics;
    // With 2048 units per em, ascent 1854 and descent 434, height 16 gives an em of 14.32, ascent
    // 13 and descent 3. Taking the descent as the remainder keeps the two adding up to tmHeight
    // exactly.
    if (height > 0) {
      font->em = height * t.unitsPerEm / cellUnits;
      m.tmHeight = height;
      m.tmAscent = static_cast<int32_t>(std::lround(height * t.winAscent / cellUnits));
      m.tmDescent = height - m.tmAscent;
    } else {
      // With the same face, height -16 gives an em of 16, ascent 14, descent 3 and so a cell of
      // 17.
      font->em = -height;
      m.tmAscent = static_cast<int32_t>(std::lround(font->em * t.winAscent / t.unitsPerEm));
      m.tmDescent = static_cast<int32_t>(std::lround(font->em * t.winDescent / t.unitsPerEm));
      m.tmHeight = m.tmAscent + m.tmDescent;
    }
    double scale = font->em / t.unitsPerEm;
    m.tmInternalLeading = std::max(0, m.tmHeight - static_cast<int32_t>(std::lround(font->em)));
    // The line gap less whatever the win cell already adds over the hhea ascent and descent; a
    // negative result is reported as 0.
    double external = t.hheaLineGap - ((t.winAscent + t.winDescent) - (t.hheaAscent + t.hheaDescent));
    m.tmExternalLeading = std::max(0, static_cast<int32_t>(std::lround(external * scale)));
    m.tmAveCharWidth = std::max(1, static_cast<int32_t>(std::lround(t.avgCharWidth * scale)));
    m.tmMaxCharWidth = std::max(1, static_cast<int32_t>(std::lround(t.maxAdvance * scale)));
    m.tmWeight = weight;
    m.tmItalic = key.italic ? 1 : 0;
    m.tmUnderlined = key.underline ? 1 : 0;
    m.tmStruckOut = key.strikeOut ? 1 : 0;
    m.tmCharSet = key.charSet;
    uint8_t family = face.fixedPitch ? 0x30 : (face.family.find("Serif") != std::string::npos ? 0x10 : 0x20);
    // TMPF_FIXED_PITCH has an inverted meaning in Windows: the bit is set for variable-pitch
    // fonts.
    m.tmPitchAndFamily =
        static_cast<uint8_t>(family | TMPF_TRUETYPE | TMPF_VECTOR | (face.fixedPitch ? 0 : TMPF_FIXED_PITCH));

    pango_font_description_set_absolute_size(desc, font->em * PANGO_SCALE);
    // The font now owns the description, and the attribute list below; ~TextFont releases both.
    font->description = desc;
    font->aliased = key.aliased != 0;
    // lfEscapement counts tenths of a degree: 900 becomes pi / 2 radians.
    font->angle = key.escapement * M_PI / 1800.0;
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_language_new(language));
    // Without kerning and ligatures a character's advance does not depend on such pairings with
    // its neighbours, which keeps the running widths additive.
    pango_attr_list_insert(attrs, pango_attr_font_features_new("kern=0,liga=0,clig=0,dlig=0,calt=0"));
    if (key.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (key.strikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    font->attributes = attrs;
    return font;
  }

  std::shared_ptr<const MeasuredText> Layout(const TextFont& font, std::u16string_view text) {
    auto m = std::make_shared<MeasuredText>();
    std::string utf8;
    std::vector<size_t> unitEnd;
    ToUtf8(text, &utf8, &unitEnd);
    PangoLayout* layout = pango_layout_new(font.aliased ? aliased_ : smooth_);
    // Keeps line breaks in the text from starting new paragraphs, so the result stays one line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_font_description(layout, font.description);
    pango_layout_set_attributes(layout, font.attributes);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    // Each glyph's advance, in whole pixels, at the first byte of its cluster.
    std::vector<int64_t> atByte(utf8.size() + 1, 0);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
      // A null run marks the end of a line; continue still evaluates the loop condition, so the
      // iterator advances.
      if (!run) continue;
      PangoGlyphString* glyphs = run->glyphs;
      for (int g = 0; g < glyphs->num_glyphs; ++g) {
        size_t byte = static_cast<size_t>(run->item->offset + glyphs->log_clusters[g]);
        // log_clusters is relative to the run's item, hence the added offset. Widths are rounded
        // to the nearest pixel, 7.5 to 8, and glyphs of one cluster add up at the same byte.
        if (byte < atByte.size()) atByte[byte] += (glyphs->glyphs[g].geometry.width + PANGO_SCALE / 2) / PANGO_SCALE;
      }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    std::vector<int64_t> prefix(utf8.size() + 1, 0);
    for (size_t b = 0; b < utf8.size(); ++b) prefix[b + 1] = prefix[b] + atByte[b];
    m->partial.resize(text.size());
    // For "aé" with advances of 9 each, atByte is {9, 9, 0, 0}, prefix {0, 9, 18, 18} and unitEnd
    // {1, 3}, so partial is {9, 18}. Later characters of a shared cluster repeat its full width.
    for (size_t i = 0; i < text.size(); ++i) m->partial[i] = static_cast<int>(prefix[unitEnd[i]]);
    m->width = static_cast<int>(prefix[utf8.size()]);
    m->baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    // Passes the layout's reference to the result; ~MeasuredText drops it.
    m->layout = layout;
    return m;
  }

  PangoFontMap* map_ = nullptr;
  PangoContext* smooth_ = nullptr;
  PangoContext* aliased_ = nullptr;
  PangoContext* probe_ = nullptr;
  std::map<FontKey, std::unique_ptr<TextFont>> fonts_;
  using Entry = std::pair<LayoutKey, std::shared_ptr<const MeasuredText>>;
  std::list<Entry> layouts_;
  std::unordered_map<LayoutKey, std::list<Entry>::iterator, LayoutKeyHash> index_;
};

// Built on a thread's first call and destroyed when that thread ends.
ThreadText& Thread() {
  thread_local ThreadText text;
  return text;
}

}  // namespace

TextFont::~TextFont() {
  if (description) pango_font_description_free(description);
  if (attributes) pango_attr_list_unref(attributes);
}

MeasuredText::~MeasuredText() {
  if (layout) g_object_unref(layout);
}

// The reference is valid until the calling thread ends.
const TextFont& ResolveFont(const LOGFONTW& logFont) { return Thread().Resolve(logFont); }

std::shared_ptr<const MeasuredText> MeasureText(const TextFont& font, std::u16string_view text) {
  return Thread().Measure(font, text);
}

std::string LoadedFamily(const TextFont& font) { return Thread().Family(font); }

// Affects the calling thread's layouts only; other threads keep theirs.
void ClearTextCache() { Thread().Clear(); }

}  // namespace ost::gdi
