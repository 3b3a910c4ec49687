// The installed fonts as fontconfig knows them.
#include <fontconfig/fontconfig.h>

#include "platform/Platform.h"

namespace platform {

// Returns PostScript names rather than family names; a font without one is left out.
std::vector<std::string> getFontFamilies() {
  std::vector<std::string> names;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return names;
  // An empty pattern matches every font, and the object set limits what is fetched for each to its
  // PostScript name.
  FcPattern* any = FcPatternCreate();
  FcObjectSet* wanted = FcObjectSetBuild(FC_POSTSCRIPT_NAME, nullptr);
  FcFontSet* fonts = FcFontList(config, any, wanted);
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_POSTSCRIPT_NAME, 0, &name) == FcResultMatch && name != nullptr) {
      // The string belongs to the font set, so it is copied before the set is destroyed below.
      names.emplace_back(reinterpret_cast<const char*>(name));
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(any);
  FcConfigDestroy(config);
  return names;
}

}  // namespace platform
