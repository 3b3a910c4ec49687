/*
 * Takes variables from a free list, gives them a name, scope and label, and returns them to it
 * emptied. The factories obtain an object, fill it and then either autorelease it or leave its one
 * reference to the caller. Setting a name also takes a new stamp, by which lookups and repeated
 * copies tell whether the texts changed. The static helpers turn names into their "$" and "$_"
 * forms and back.
 */
#include "script/PEVariable.h"

#include <cassert>

#include "script/PEObjectPool.h"
#include "translation/Tr.h"

namespace {

constexpr int kInstanceScope = static_cast<int>(PEVariableScope::INSTANCE);
constexpr int kLocalScope = static_cast<int>(PEVariableScope::LOCAL);

}  // namespace

bool PEVariable::recycle() {
  // Back on the free list with a release still owed by the autorelease set, the
  // object would be released again while someone else uses it.
  assert(!isAutoreleasePending(this));
  emptyForFreeList();
  // The name, label, scope and flag stay: every factory sets them anew.
  forgetUse();
  return PEObjectPool<PEVariable>::putBack(this);
}

PEVariable* PEVariable::create(const std::string& name, int scope) {
  PEVariable* variable = obtain();
  variable->set(name, scope);
  variable->autorelease();
  return variable;
}

PEVariable* PEVariable::createArgument(int n) {
  return create(tr("Argument") + std::to_string(n), kLocalScope);
}

PEVariable* PEVariable::createFromPrefixedName(const std::string& text) {
  if (hasLocalPrefix(text)) return create(text.substr(2), kLocalScope);
  // The empty text is caught because substr(1) would throw on it.
  return create(text.empty() ? std::string() : text.substr(1), kInstanceScope);
}

PEVariable* PEVariable::createWithValue(const PEVariable* like, const PEValue* value) {
  PEVariable* variable = heldWithValue(like, value);
  variable->autorelease();
  return variable;
}

void PEVariable::keepEmptied() {
  assert(getRefCount() == 1 && getAutoreleaseCount() == 0);
  emptyForFreeList();
  forgetUse();
  // Sets the counts directly, so the object stays with its holder instead of going to the free
  // list; reuseHeld later marks it in use again.
  setCounts(0, 0);
}

PEVariable* PEVariable::clone() const {
  PEVariable* variable = copyHeld();
  variable->autorelease();
  return variable;
}

PEVariable* PEVariable::copyHeld() const {
  PEVariable* variable = obtain();
  variable->copyValueFrom(this);
  variable->copyVariable(this);
  return variable;
}

void PEVariable::setNameAndStamp(const std::string& name) {
  _name = name;
  _nameStamp = newNameStamp();
  // Forgets the copy source: otherwise copyNamesOf could take the old texts for still present and
  // leave this name in place.
  _nameCopiedFrom = 0;
}

void PEVariable::copyNameTextsOf(const PEVariable* like) {
  _name = like->_name;
  _label = like->_label;
}

bool PEVariable::set(const std::string& name, int scope) {
  setNameAndStamp(name);
  _scope = scope;
  _label = name;
  _persistent = false;
  return true;
}

std::string PEVariable::prefixedName(const std::string& name, int scope) {
  if (scope == kLocalScope) return "$_" + name;
  if (scope == kInstanceScope) return "$" + name;
  // A scope that is neither local nor instance has no written form.
  return std::string();
}

std::string PEVariable::stripPrefix(const std::string& text) {
  // The longer prefix is tested first, as "$_x" also starts with "$" and would otherwise become
  // "_x".
  if (hasLocalPrefix(text)) return text.substr(2);
  if (isVariableName(text)) return text.substr(1);
  return text;
}

bool PEVariable::hasLocalPrefix(const std::string& text) { return text.starts_with("$_"); }

bool PEVariable::isVariableName(const std::string& text) { return text.starts_with("$"); }
