/*
 * Finds the font files for two weights and turns them into cairo faces that last as long as the
 * process. findFontFile asks fontconfig first and falls back on known paths; loadFace opens a file
 * with FreeType and ties the FT_Face to the life of its cairo face. loadPrinterFonts does this
 * once under a mutex, and later calls get the same faces or the same error.
 */
#include "pcside/printer/printer_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <mutex>

namespace pcside::printer {
namespace {

const char* const kFamily = "DejaVu Sans Mono";
const char* const kFontFolder = "/usr/share/fonts/truetype/dejavu/";

std::string askFontconfig(const std::string& family, bool bold) {
  if (!FcInit()) return "";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // The configuration's rules and then the defaults must be filled in before FcFontMatch, which
  // expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* matchedFamily = nullptr;
  FcChar8* matchedFile = nullptr;
  // The weight found must fall on the side asked for: a semibold face is below FC_WEIGHT_BOLD, so
  // it passes as regular and fails as bold.
  int weight = 0;
  // fontconfig always offers some font; only the family asked for will do.
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      family == reinterpret_cast<const char*>(matchedFamily) &&
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
      (weight >= FC_WEIGHT_BOLD) == bold &&
      FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch)
    file = reinterpret_cast<const char*>(matchedFile);
  // The matched strings belong to match, so file had to copy the path before this.
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

// cairo tells user data apart by the address of the key, so its content does not matter.
const cairo_user_data_key_t kFaceKey{};

void releaseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_face_t* loadFace(FT_Library library, const std::string& file, std::string& error) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
    error = file + ": not a font FreeType can read";
    return nullptr;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // cairo does not take over the FT_Face; this has it released when the last reference to the
  // cairo face goes.
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, releaseFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairoFace);
    // releaseFace was not attached, so the face is freed by hand, after the cairo face that uses
    // it.
    FT_Done_Face(face);
    error = file + ": cannot be used";
    return nullptr;
  }
  return cairoFace;
}

}  // namespace

std::string findFontFile(const std::string& family, bool bold, const std::vector<std::string>& knownPaths) {
  std::string file = askFontconfig(family, bold);
  if (!file.empty() && access(file.c_str(), R_OK) == 0) return file;
  for (const std::string& path : knownPaths)
    if (access(path.c_str(), R_OK) == 0) return path;
  return "";
}

std::string loadPrinterFonts(PrinterFonts& fonts) {
  static std::mutex lock;
  static PrinterFonts loaded;
  static std::string error;
  static bool tried = false;
  std::lock_guard<std::mutex> guard(lock);
  if (!tried) {
    // Set before the work, so a failure is remembered too: a font installed later is seen after a
    // restart.
    tried = true;
    const std::string regularFile = findFontFile(kFamily, false, {std::string(kFontFolder) + "DejaVuSansMono.ttf"});
    const std::string boldFile = findFontFile(kFamily, true, {std::string(kFontFolder) + "DejaVuSansMono-Bold.ttf"});
    FT_Library library = nullptr;
    if (regularFile.empty() || boldFile.empty())
      error = "the printer font DejaVu Sans Mono (upright and bold) is not installed; "
              "install the Debian package fonts-dejavu-core";
    else if (FT_Init_FreeType(&library) != 0)
      error = "FreeType cannot be started";
    else {
      loaded.regular = loadFace(library, regularFile, error);
      if (loaded.regular) loaded.bold = loadFace(library, boldFile, error);
    }
  }
  if (!error.empty()) return error;
  // The caller gets plain pointers without a reference of its own and must not destroy them.
  fonts = loaded;
  return "";
}

}  // namespace pcside::printer
