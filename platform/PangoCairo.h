// Pango's and Cairo's functions, loaded when the first text in a system font
// is drawn: the first screens draw their texts from the bundle's font alone.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "platform/SharedLibrary.h"

// Every Pango, Cairo and GLib function system-font text calls (GLib's are
// found through Pango, which needs them).
// clang-format off
#define HALCY_PANGO_CAIRO_FUNCTIONS(X) \
  X(pango_cairo_font_map_new_for_font_type) X(pango_cairo_update_layout) X(pango_cairo_show_layout) \
  X(pango_fc_font_map_config_changed) X(pango_font_map_create_context) X(pango_layout_new) \
  X(pango_layout_set_text) X(pango_layout_set_wrap) X(pango_layout_set_alignment) X(pango_layout_set_width) \
  X(pango_layout_set_font_description) X(pango_layout_get_extents) X(pango_font_description_new) \
  X(pango_font_description_free) X(pango_font_description_set_family) \
  X(pango_font_description_set_absolute_size) \
  X(cairo_image_surface_create) X(cairo_image_surface_get_data) X(cairo_image_surface_get_stride) \
  X(cairo_surface_status) X(cairo_surface_flush) X(cairo_surface_destroy) X(cairo_create) X(cairo_destroy) \
  X(cairo_set_source_rgba) X(cairo_move_to) \
  X(g_object_unref) X(g_utf8_validate)
// clang-format on

namespace platform {

struct PangoCairoFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "Pango";
  static std::vector<std::string> libraries() {
    return {"libpangocairo-1.0.so.0", "libpangoft2-1.0.so.0", "libpango-1.0.so.0", "libcairo.so.2",
            "libgobject-2.0.so.0", "libglib-2.0.so.0"};
  }
  HALCY_LIBRARY_FUNCTIONS(HALCY_PANGO_CAIRO_FUNCTIONS)
};

// Loads the libraries at the first call, from any thread.
inline const PangoCairoFunctions& pangoCairoFunctions() { return loadOnce<PangoCairoFunctions>(); }

}  // namespace platform
