/*
 * Keeps a map from class name to creation function, filled by the named TInfo constructors and
 * read by createObject, which calls the plain function pointer if there is one and the
 * std::function otherwise.
 */
#include "engine/base/ObjectFactory.h"

#include <new>

namespace engine {
namespace {
// Constant-initialised to null before dynamic initialisers run, so a static record can register
// whatever the order of initialisation.
ObjectFactory* sharedFactory = nullptr;
}  // namespace

ObjectFactory::TInfo::TInfo(const std::string& type, Instance ins) : _class(type), _fun(ins) {
  ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory::TInfo::TInfo(const std::string& type, InstanceFunc ins) : _class(type), _func(std::move(ins)) {
  ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory::TInfo::~TInfo() {
  _class.clear();
  _fun = nullptr;
  _func = nullptr;
}

ObjectFactory* ObjectFactory::getInstance() {
  if (!sharedFactory) sharedFactory = new (std::nothrow) ObjectFactory();
  return sharedFactory;
}

void ObjectFactory::destroyInstance() {
  delete sharedFactory;
  sharedFactory = nullptr;
}

void ObjectFactory::registerType(const TInfo& t) { _typeMap.emplace(t._class, t); }

Ref* ObjectFactory::createObject(const std::string& name) {
  // Looking up with insertion leaves an empty record under an unknown name.
  TInfo record = _typeMap[name];
  if (record._fun) return record._fun();
  if (record._func) return record._func();
  return nullptr;
}

}  // namespace engine
