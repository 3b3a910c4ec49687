#pragma once

namespace engine {

// The engine's version text, stored in the configuration and shown by the console.
inline const char* engineVersion() { return "engine-4.0"; }

}  // namespace engine
