// Creates engine objects from their class names. Classes register through static
// TInfo records; building such a record registers it.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class Ref;

class ObjectFactory {
 public:
  using Instance = Ref* (*)();
  using InstanceFunc = std::function<Ref*()>;

  // A class name with one of its two creation functions.
  struct TInfo {
    TInfo() = default;
    TInfo(const std::string& type, Instance ins);
    TInfo(const std::string& type, InstanceFunc ins);
    TInfo(const TInfo& other) = default;
    TInfo& operator=(const TInfo& other) = default;
    ~TInfo();

    std::string _class;
    Instance _fun = nullptr;
    InstanceFunc _func;
  };

  static ObjectFactory* getInstance();
  static void destroyInstance();

  virtual ~ObjectFactory() = default;

  // The first registration of a name stays.
  void registerType(const TInfo& t);

  // A new object, neither retained nor autoreleased, or null for unknown names.
  Ref* createObject(const std::string& name);

 private:
  ObjectFactory() = default;

  std::unordered_map<std::string, TInfo> _typeMap;
};

}  // namespace engine
