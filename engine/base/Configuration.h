// The engine's record of what the graphics device can do and of a few engine
// settings: one map of named facts and settings ("engine.…" keys, the device's
// limits and features) with typed copies of the device facts the renderer asks for.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

class EventCustom;

namespace backend {
class DeviceInfo;
}

class Configuration : public Ref {
 public:
  static Configuration* getInstance();
  static void destroyInstance();

  ~Configuration() override;

  // Stores the engine's own keys: version, profiler, state cache and build type.
  bool init();

  // Reads the installed device's facts into the flags and the map. Called when a
  // window view is attached.
  void gatherGPUInfo();
  // The same from a given device description.
  void gatherGPUInfo(const backend::DeviceInfo& info);

  // The description of the whole map: "\n{\n" and one tab-indented key a line.
  std::string getInfo() const;

  // The stored value, or the caller's own default object when the key is absent.
  const Value& getValue(const std::string& key, const Value& defaultValue = Value::Null) const;
  void setValue(const std::string& key, const Value& value);

  // Merges a property-list configuration file: "metadata" with "format" 1 and a
  // "data" map whose keys are added when not present yet. Sends "config_file_loaded".
  void loadConfigFile(const std::string& filename);

  // A substring search in the device's extension text; the empty name is always found.
  bool checkForGLExtension(const std::string& searchName) const;

  // Asked of the device on every call; 0 without a device.
  int getMaxTextureSize() const;
  int getMaxTextureUnits() const;
  int getMaxVertexAttributes() const;

  bool supportsNPOT() const { return _supportsNPOT; }
  bool supportsPVRTC() const { return _supportsPVRTC; }
  bool supportsETC() const { return _supportsETC1; }
  bool supportsS3TC() const { return _supportsS3TC; }
  bool supportsATITC() const { return _supportsATITC; }
  bool supportsBGRA8888() const { return _supportsBGRA8888; }
  bool supportsDiscardFramebuffer() const { return _supportsDiscardFramebuffer; }
  bool supportsShareableVAO() const { return _supportsShareableVAO; }
  bool supportsOESDepth24() const { return _supportsOESDepth24; }
  bool supportsOESPackedDepthStencil() const { return _supportsOESPackedDepthStencil; }
  // Mapped buffers are always usable on our backend; the stored flag only fills its key.
  bool supportsMapBuffer() const { return true; }

  int getMaxSupportDirLightInShader() const { return _maxDirLightInShader; }
  int getMaxSupportPointLightInShader() const { return _maxPointLightInShader; }
  int getMaxSupportSpotLightInShader() const { return _maxSpotLightInShader; }
  int getAnimate3DQuality() const { return _animate3DQuality; }

 private:
  Configuration();

  bool _supportsPVRTC = false;
  bool _supportsETC1 = false;
  bool _supportsS3TC = false;
  bool _supportsATITC = false;
  bool _supportsNPOT = false;
  bool _supportsBGRA8888 = false;
  bool _supportsDiscardFramebuffer = false;
  bool _supportsShareableVAO = false;
  bool _supportsOESMapBuffer = false;
  bool _supportsOESDepth24 = false;
  bool _supportsOESPackedDepthStencil = false;
  std::string _glExtensions;
  int _maxDirLightInShader = 1;
  int _maxPointLightInShader = 1;
  int _maxSpotLightInShader = 1;
  int _animate3DQuality = 1;
  ValueMap _valueDict;
  EventCustom* _loadedEvent;
};

}  // namespace engine
