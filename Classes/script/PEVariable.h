// A named value: an instance variable ("$name"), a local of a running user
// function ("$_name"), or the variable of a variable definition block.
#pragma once

#include <cstdint>
#include <string>

#include "script/PEValue.h"
#include "script/PEVariableScope.h"

class PEInstance;

class PEVariable final : public PEValue {
 public:
  // From the variable free list, set up and autoreleased.
  static PEVariable* create(const std::string& name, int scope);
  // A local named after the translation of "Argument" and n.
  static PEVariable* createArgument(int n);
  // "$_name" gives a local, anything else an instance variable named without its
  // first character.
  static PEVariable* createFromPrefixedName(const std::string& text);
  // A copy of the value part of `value` (cleared when null) with the name, scope,
  // label and flag of `like`.
  static PEVariable* createWithValue(const PEVariable* like, const PEValue* value);
  // The same copy, whose one reference the caller holds instead of the
  // autorelease set: a parameter bound to a call's scope goes back to the
  // free list when the scope ends rather than waiting for the drain.
  // Inline, as a call of a user function whose parameter's variable was
  // handed on binds it so.
  static PEVariable* heldWithValue(const PEVariable* like, const PEValue* value) {
    PEVariable* variable = obtain();
    variable->copyValueFrom(value);
    // Without a model it is a nameless local, as a new variable: the identity
    // of its last use on the free list must not name it.
    if (!variable->copyVariable(like)) [[unlikely]] variable->set("", static_cast<int>(PEVariableScope::LOCAL));
    return variable;
  }
  // Empties a variable that nothing but its one holder references, as going
  // back to the free list would, and leaves it unreferenced with that holder:
  // a scope keeps its parameters' variables for the next call that binds
  // them. Off the free list but unreferenced, it counts as no leak.
  void keepEmptied();
  // Makes a variable `keepEmptied` left what `heldWithValue(like, value)`
  // gives, with the one reference the caller holds: the names are written
  // only where they differ, as a call binds the same parameter again.
  // Inline, as every call of a user function binds its parameters so.
  void reuseHeld(const PEVariable* like, const PEValue* value) {
    markInUse();
    copyValueFrom(value);
    copyNamesOf(like);
    _scope = like->_scope;
    _persistent = like->_persistent;
  }

  // The value as a variable, or null when it is none: what a dynamic cast
  // answers, by the flag the constructor sets, since no class derives from
  // this one.
  static PEVariable* from(PEValue* value) {
    return value && value->isVariable() ? static_cast<PEVariable*>(value) : nullptr;
  }

  const char* className() const override { return "PEVariable"; }
  bool recycle() override;
  PEVariable* clone() const override;
  // A copy as `clone` makes it, whose one reference the caller holds instead
  // of the autorelease set: a copy read into a frame goes back to the free
  // list with the frame rather than waiting for the drain.
  PEVariable* copyHeld() const;

  bool set(const std::string& name, int scope);
  // Changes the scope alone; the name, label and value stay.
  void setScope(int scope) { _scope = scope; }
  bool copyVariable(const PEVariable* other) {
    if (!other) return false;
    copyNamesOf(other);
    _scope = other->_scope;
    _persistent = other->_persistent;
    return true;
  }

  // A label is looked up where the name is not found: it moves the stamp on
  // as a name does.
  void setLabel(const std::string& label) {
    _label = label;
    _nameStamp = newNameStamp();
    _nameCopiedFrom = 0;
  }
  void setPersistent(bool persistent) { _persistent = persistent; }
  const std::string& getName() const { return _name; }
  // Moves on, to a number no variable has had, whenever the name or the
  // label is set: a lookup by name kept against the stamp holds while both
  // stay.
  uint64_t getNameStamp() const { return _nameStamp; }
  const std::string& getLabel() const { return _label; }
  int getScope() const { return _scope; }
  bool isPersistent() const { return _persistent; }

  std::string getPrefixedName() const { return prefixedName(_name, _scope); }
  // The form written into the arguments of program blocks.
  picojson::value toJson() const { return picojson::value(getPrefixedName()); }

  // An instance notes on each of its own variables whether the name has
  // special accessors (position, angle, ...), and for which filling of the
  // accessor tables it looked, so that reads and writes skip the tables. A
  // variable fresh from the free list has not been looked at (generation 0).
  uint32_t getAccessorGeneration() const { return _accessorGeneration; }
  bool hasAccessors() const { return _hasAccessors; }
  void setAccessors(uint32_t generation, bool has) {
    _accessorGeneration = generation;
    _hasAccessors = has;
  }

  // The instance that holds this variable as its own, null for any other
  // variable (a copy, a local, a definition's): an assignment given the
  // variable itself writes it without finding it again by name. Set and
  // cleared by the instance as the variable enters and leaves it.
  const PEInstance* getOwner() const { return _owner; }
  void setOwner(const PEInstance* owner) { _owner = owner; }

  // A name stamp no variable has had: a key that stands for one name, for a
  // list of names that is not made of variables.
  static uint64_t newNameStamp() { return ++s_lastNameStamp; }

  static std::string prefixedName(const std::string& name, int scope);
  static std::string stripPrefix(const std::string& text);
  static bool hasLocalPrefix(const std::string& text);
  static bool isVariableName(const std::string& text);

 protected:
  friend class PEObjectPool<PEVariable>;
  PEVariable() { _isVariable = true; }
  ~PEVariable() override = default;

 private:
  // Born cleared, and cleared again when it went back: nothing to reset here.
  static PEVariable* obtain() { return PEObjectPool<PEVariable>::obtain(); }

  void setNameAndStamp(const std::string& name);
  // The name and label of `like` with a new stamp; written only where they
  // are not the ones this variable copied from `like` as it is now. Inline
  // for a variable bound again from the same parameter, which has them.
  void copyNamesOf(const PEVariable* like) {
    // A stamp stands for one name and label: the same stamp, the same names.
    if (_nameCopiedFrom == 0 || _nameCopiedFrom != like->_nameStamp) [[unlikely]] copyNameTextsOf(like);
    // A new stamp as a fresh copy would have, whether or not the name differs.
    _nameStamp = newNameStamp();
    _nameCopiedFrom = like->_nameStamp;
  }
  void copyNameTextsOf(const PEVariable* like);
  // What going back to the free list empties besides the value.
  void forgetUse() {
    setAccessors(0, false);
    _owner = nullptr;
  }

  // The last name stamp given.
  static inline uint64_t s_lastNameStamp = 0;

  std::string _name;
  uint64_t _nameStamp = 0;
  // The stamp `like` had when `copyNamesOf` copied its names, else 0: a
  // variable bound again from the same parameter has its names already.
  uint64_t _nameCopiedFrom = 0;
  std::string _label;
  int _scope = static_cast<int>(PEVariableScope::LOCAL);
  bool _persistent = false;
  uint32_t _accessorGeneration = 0;
  bool _hasAccessors = false;
  const PEInstance* _owner = nullptr;
};
