// Merging an optional configuration property list into the configuration.
#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The light counts and animation quality: the configuration file may set them,
// otherwise the current values are written under their keys.
struct IntegerSetting {
  const char* key;
  int Configuration::*field;
};

}  // namespace

void Configuration::loadConfigFile(const std::string& filename) {
  ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(filename);

  auto metadata = dict.find("metadata");
  if (metadata == dict.end() || metadata->second.getType() != Value::Type::MAP) return;
  const ValueMap& meta = metadata->second.asValueMap();
  auto format = meta.find("format");
  if (format == meta.end() || format->second.asInt() != 1) return;
  auto data = dict.find("data");
  if (data == dict.end() || data->second.getType() != Value::Type::MAP) return;

  // Keys already present keep their values.
  for (const auto& [key, value] : data->second.asValueMap()) _valueDict.emplace(key, value);

  static constexpr IntegerSetting kSettings[] = {
      {"engine.3d.max_dir_light_in_shader", &Configuration::_maxDirLightInShader},
      {"engine.3d.max_point_light_in_shader", &Configuration::_maxPointLightInShader},
      {"engine.3d.max_spot_light_in_shader", &Configuration::_maxSpotLightInShader},
      {"engine.3d.animate_quality", &Configuration::_animate3DQuality},
  };
  for (const IntegerSetting& setting : kSettings) {
    auto found = _valueDict.find(setting.key);
    if (found != _valueDict.end()) {
      this->*setting.field = found->second.asInt();
    } else {
      _valueDict[setting.key] = Value(this->*setting.field);
    }
  }

  Director::getInstance()->getEventDispatcher()->dispatchEvent(_loadedEvent);
}

}  // namespace engine
