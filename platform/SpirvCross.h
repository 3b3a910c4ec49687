// SPIRV-Cross's C interface, loaded at the first shader translation: a start
// whose shaders all come from the translation cache never needs it.
#pragma once

#include <spirv_cross/spirv_cross_c.h>

#include "platform/SharedLibrary.h"

// Every SPIRV-Cross function the shader translator calls.
#define HALCY_SPIRV_CROSS_FUNCTIONS(X)                                                                        \
  X(spvc_context_create)                                                                                      \
  X(spvc_context_destroy) X(spvc_context_set_error_callback) X(spvc_context_parse_spirv)                      \
  X(spvc_context_create_compiler) X(spvc_compiler_create_shader_resources)                                    \
  X(spvc_resources_get_resource_list_for_type) X(spvc_compiler_get_decoration)                                \
  X(spvc_compiler_set_decoration) X(spvc_compiler_has_decoration) X(spvc_compiler_has_member_decoration)      \
  X(spvc_compiler_get_type_handle) X(spvc_compiler_get_member_name) X(spvc_compiler_set_name)                 \
  X(spvc_type_get_basetype) X(spvc_type_get_vector_size) X(spvc_type_get_columns)                             \
  X(spvc_type_get_num_array_dimensions) X(spvc_type_get_array_dimension) X(spvc_type_get_num_member_types)    \
  X(spvc_type_get_member_type) X(spvc_type_get_image_dimension) X(spvc_compiler_create_compiler_options)      \
  X(spvc_compiler_options_set_uint) X(spvc_compiler_options_set_bool) X(spvc_compiler_install_compiler_options) \
  X(spvc_compiler_compile)

namespace platform {

struct SpirvCrossFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "SPIRV-Cross";
  static std::vector<std::string> libraries() { return {"libspirv-cross-c-shared.so.0"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_SPIRV_CROSS_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const SpirvCrossFunctions& spirvCross() { return loadOnce<SpirvCrossFunctions>(); }

}  // namespace platform
