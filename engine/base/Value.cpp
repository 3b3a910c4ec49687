// Value: construction, assignment, conversions, equality and the description dump.
#include "engine/base/Value.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <locale>
#include <new>
#include <sstream>

#include "engine/base/Utils.h"

namespace engine {

// Constant-initialised by the constexpr default constructor, so static initialisers in other
// source files can already read it. The maps below carry no such promise.
const Value Value::Null;
const ValueVector ValueVectorNull;
const ValueMap ValueMapNull;
const ValueMapIntKey ValueMapIntKeyNull;

namespace {

// Truncation toward zero into 64 bits; out-of-range inputs saturate and NaN gives 0,
// so no conversion is ever undefined.
int64_t truncateToInt64(double v) {
  if (std::isnan(v)) return 0;
  // The literal is not representable as a double and rounds up to 2^63, the first value that no
  // longer fits, hence >= rather than >. The next lower double casts without overflow.
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// Numbers are written as a classic-locale stream writes them, whatever the process locale.
template <typename T>
std::string streamText(T v, int fixedDecimals) {
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  // Zero means the stream's default form, used for integers. With 7 decimals, 1.5 is written as
  // 1.5000000.
  if (fixedDecimals > 0) stream << std::fixed << std::setprecision(fixedDecimals);
  stream << v;
  return stream.str();
}

void appendTabs(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

// Declared ahead because describeContainer and describe call each other, one level deeper each
// time.
void describe(const Value& v, int depth, std::string& out);

// The frame shared by lists and maps: a nested container opens on a line of its own
// below its key, and each entry sits one tab deeper than its brackets.
template <typename Entries, typename KeyText>
void describeContainer(const Entries& entries, int depth, const char* open, const char* close,
                       KeyText keyText, std::string& out) {
  // At depth 0 the break is left out, since getDescription has already written one.
  if (depth > 0) {
    out += "\n";
    appendTabs(out, depth);
  }
  out += open;
  for (const auto& [key, element] : entries) {
    appendTabs(out, depth + 1);
    out += keyText(key);
    out += ": ";
    describe(element, depth + 1, out);
  }
  appendTabs(out, depth);
  out += close;
}

// Lists are described through their indices, like a map from position to element.
std::vector<std::pair<size_t, const Value&>> indexed(const ValueVector& items) {
  std::vector<std::pair<size_t, const Value&>> result;
  result.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) result.emplace_back(i, items[i]);
  return result;
}

void describe(const Value& v, int depth, std::string& out) {
  auto decimal = [](auto key) { return std::to_string(key); };
  switch (v.getType()) {
    case Value::Type::VECTOR:
      describeContainer(indexed(v.asValueVector()), depth, "[\n", "]\n", decimal, out);
      break;
    case Value::Type::MAP:
      describeContainer(
          v.asValueMap(), depth, "{\n", "}\n", [](const std::string& k) { return k; }, out);
      break;
    // Entries of both map kinds come in hash table order, so equal maps may give different dumps.
    case Value::Type::INT_KEY_MAP:
      describeContainer(v.asIntKeyMap(), depth, "{\n", "}\n", decimal, out);
      break;
    // A value of type NONE has an empty text, so only the line end follows its key.
    default:
      out += v.asString();
      out += "\n";
      break;
  }
}

template <typename Map>
bool mapsEqual(const Map& left, const Map& right) {
  for (const auto& [key, value] : left) {
    auto found = right.find(key);
    if (found == right.end() || found->second != value) return false;
  }
  return true;
}

}  // namespace

// Each of these constructors delegates to Value() first: the assignment operators read _type to
// decide what to release, so the object must already be a valid NONE value.
Value::Value(unsigned char v) : Value() { *this = v; }
Value::Value(int v) : Value() { *this = v; }
Value::Value(unsigned int v) : Value() { *this = v; }
Value::Value(float v) : Value() { *this = v; }
Value::Value(double v) : Value() { *this = v; }
Value::Value(bool v) : Value() { *this = v; }
Value::Value(const char* v) : Value() { *this = v; }
Value::Value(const std::string& v) : Value() { *this = v; }
Value::Value(const ValueVector& v) : Value() { *this = v; }
Value::Value(ValueVector&& v) : Value() { *this = std::move(v); }
Value::Value(const ValueMap& v) : Value() { *this = v; }
Value::Value(ValueMap&& v) : Value() { *this = std::move(v); }
Value::Value(const ValueMapIntKey& v) : Value() { *this = v; }
Value::Value(ValueMapIntKey&& v) : Value() { *this = std::move(v); }
Value::Value(const Value& other) : Value() { *this = other; }
Value::Value(Value&& other) noexcept : Value() { *this = std::move(other); }

Value::~Value() { clear(); }

Value& Value::operator=(const Value& other) {
  if (this == &other) return *this;
  // Texts and containers go to the typed overloads, which make the deep copy and cope with a
  // source that sits inside this value.
  switch (other._type) {
    case Type::STRING:
      return *this = *other._field.strVal;
    case Type::VECTOR:
      return *this = *other._field.vectorVal;
    case Type::MAP:
      return *this = *other._field.mapVal;
    case Type::INT_KEY_MAP:
      return *this = *other._field.intKeyMapVal;
    default: {
      // Read the scalar before reset(): the source may live inside our own container.
      Field scalar = other._field;
      Type type = other._type;
      reset(type);
      _field = scalar;
      return *this;
    }
  }
}

Value& Value::operator=(Value&& other) noexcept {
  if (this == &other) return *this;
  // Take the payload before clearing: the source may live inside our own container.
  Field taken = other._field;
  Type type = other._type;
  // The source must be emptied before clear(): if it is an element of our own container, clear()
  // destroys it, and its destructor would free the payload just taken.
  other._field = Field{};
  other._type = Type::NONE;
  clear();
  _field = taken;
  _type = type;
  return *this;
}

// The tag and the member pointer must name the same union field, because the getters pick the
// field by _type. v is passed by value and so survives the reset.
template <typename Scalar>
Value& Value::assignScalar(Type type, Scalar Field::*member, Scalar v) {
  reset(type);
  _field.*member = v;
  return *this;
}

Value& Value::operator=(unsigned char v) { return assignScalar(Type::BYTE, &Field::byteVal, v); }
Value& Value::operator=(int v) { return assignScalar(Type::INTEGER, &Field::intVal, v); }
Value& Value::operator=(unsigned int v) { return assignScalar(Type::UNSIGNED, &Field::unsignedVal, v); }
Value& Value::operator=(float v) { return assignScalar(Type::FLOAT, &Field::floatVal, v); }
Value& Value::operator=(double v) { return assignScalar(Type::DOUBLE, &Field::doubleVal, v); }
Value& Value::operator=(bool v) { return assignScalar(Type::BOOLEAN, &Field::boolVal, v); }

// Null gives an empty STRING, not a NONE value.
Value& Value::operator=(const char* v) { return *this = std::string(v ? v : ""); }

Value& Value::operator=(const std::string& v) {
  // The existing string is reused here; nothing is released, so v may even be this very string.
  if (_type == Type::STRING) {
    *_field.strVal = v;
    return *this;
  }
  std::string copy(v);  // v may live inside the container about to be released
  reset(Type::STRING);
  *_field.strVal = std::move(copy);
  return *this;
}

template <typename Container>
Value& Value::moveContainerIn(Container&& container, Type type, Container* Field::*member) {
  // Take the content first: the source may be nested inside what reset() releases.
  Container taken(std::move(container));
  // A moved-from container has unspecified content, so this guarantees the caller an empty one. It
  // has to precede reset(), which may destroy the container when it is nested in this value.
  container.clear();
  reset(type);
  *(_field.*member) = std::move(taken);
  return *this;
}

// Copies in full, then moves the copy in. If a value holding [[1], 2] is assigned its own first
// element, the inner list is duplicated before the outer one is replaced, leaving [1]. The map
// overloads work the same way.
Value& Value::operator=(const ValueVector& v) { return *this = ValueVector(v); }
Value& Value::operator=(ValueVector&& v) {
  return moveContainerIn(std::move(v), Type::VECTOR, &Field::vectorVal);
}
Value& Value::operator=(const ValueMap& v) { return *this = ValueMap(v); }
Value& Value::operator=(ValueMap&& v) { return moveContainerIn(std::move(v), Type::MAP, &Field::mapVal); }
Value& Value::operator=(const ValueMapIntKey& v) { return *this = ValueMapIntKey(v); }
Value& Value::operator=(ValueMapIntKey&& v) {
  return moveContainerIn(std::move(v), Type::INT_KEY_MAP, &Field::intKeyMapVal);
}

bool Value::operator==(const Value& other) const {
  if (this == &other) return true;
  // Types are not converted for the comparison: INTEGER 1 and UNSIGNED 1 differ.
  if (_type != other._type) return false;
  switch (_type) {
    case Type::NONE:
      return true;
    case Type::BYTE:
      return _field.byteVal == other._field.byteVal;
    case Type::BOOLEAN:
      return _field.boolVal == other._field.boolVal;
    case Type::INTEGER:
      return _field.intVal == other._field.intVal;
    case Type::UNSIGNED:
      return _field.unsignedVal == other._field.unsignedVal;
    case Type::FLOAT:
      // The tolerance is absolute, about 1.2e-7. Near 1,000,000 neighbouring floats lie 0.0625
      // apart, so there only identical numbers match. NaN equals nothing, except when a value is
      // compared with itself and the address test above answers.
      return std::fabs(_field.floatVal - other._field.floatVal) <= FLT_EPSILON;
    case Type::DOUBLE:
      return std::fabs(_field.doubleVal - other._field.doubleVal) <= DBL_EPSILON;
    case Type::STRING:
      return *_field.strVal == *other._field.strVal;
    case Type::VECTOR: {
      const ValueVector& a = *_field.vectorVal;
      const ValueVector& b = *other._field.vectorVal;
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
      }
      return true;
    }
    case Type::MAP:
      return mapsEqual(*_field.mapVal, *other._field.mapVal);
    case Type::INT_KEY_MAP:
      return mapsEqual(*_field.intKeyMapVal, *other._field.intKeyMapVal);
  }
  return false;
}

unsigned char Value::asByte() const {
  switch (_type) {
    case Type::BYTE:
      return _field.byteVal;
    case Type::INTEGER:
    case Type::UNSIGNED:
    case Type::FLOAT:
    case Type::DOUBLE:
    case Type::BOOLEAN:
      // Only the low 8 bits remain: 300 gives 44 and -1 gives 255.
      return static_cast<unsigned char>(asUnsignedInt());
    case Type::STRING:
      return static_cast<unsigned char>(std::atoi(_field.strVal->c_str()));
    default:
      return 0;
  }
}

int Value::asInt() const {
  // Texts follow atoi; every other type is the same 32 bits as asUnsignedInt.
  if (_type == Type::STRING) return std::atoi(_field.strVal->c_str());
  // Values above the int range turn negative: UNSIGNED 4294967295 gives -1, and DOUBLE 3e9 gives
  // -1294967296.
  return static_cast<int>(asUnsignedInt());
}

unsigned int Value::asUnsignedInt() const {
  switch (_type) {
    case Type::BYTE:
      return _field.byteVal;
    case Type::INTEGER:
      return static_cast<unsigned int>(_field.intVal);
    case Type::UNSIGNED:
      return _field.unsignedVal;
    case Type::FLOAT:
      // Casting a negative or too large float straight to unsigned is undefined; by way of 64 bits
      // it wraps: -1.5 becomes -1 and then 4294967295. A saturated input keeps just the low 32
      // bits of the limit, so 1e30 also gives 4294967295.
      return static_cast<unsigned int>(truncateToInt64(_field.floatVal));
    case Type::DOUBLE:
      return static_cast<unsigned int>(truncateToInt64(_field.doubleVal));
    case Type::BOOLEAN:
      return _field.boolVal ? 1u : 0u;
    case Type::STRING:
      // Reads leading decimal digits and ignores the rest: "12abc" gives 12 and "abc" gives 0. A
      // minus sign wraps, so "-1" gives 4294967295.
      return static_cast<unsigned int>(std::strtoul(_field.strVal->c_str(), nullptr, 10));
    default:
      return 0;
  }
}

// Passing through double loses nothing for a FLOAT, but large integers are rounded: 16777217
// becomes 16777216.
float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
  switch (_type) {
    case Type::BYTE:
      return _field.byteVal;
    case Type::INTEGER:
      return _field.intVal;
    case Type::UNSIGNED:
      return _field.unsignedVal;
    case Type::FLOAT:
      return _field.floatVal;
    case Type::DOUBLE:
      return _field.doubleVal;
    case Type::BOOLEAN:
      return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING:
      return utils::atof(_field.strVal->c_str());
    default:
      return 0.0;
  }
}

bool Value::asBool() const {
  switch (_type) {
    case Type::BYTE:
      return _field.byteVal != 0;
    case Type::INTEGER:
      return _field.intVal != 0;
    case Type::UNSIGNED:
      return _field.unsignedVal != 0;
    case Type::FLOAT:
      return _field.floatVal != 0.0f;
    case Type::DOUBLE:
      return _field.doubleVal != 0.0;
    case Type::BOOLEAN:
      return _field.boolVal;
    case Type::STRING:
      // The match is exact, so every other text counts as true, among them "False", "0.0" and the
      // empty text.
      return *_field.strVal != "0" && *_field.strVal != "false";
    default:
      return false;
  }
}

std::string Value::asString() const {
  switch (_type) {
    case Type::BYTE:
      // A byte becomes the character with that code, not its digits: 65 gives "A", which asByte
      // would read back as 0.
      return std::string(1, static_cast<char>(_field.byteVal));
    case Type::INTEGER:
      return streamText(_field.intVal, 0);
    case Type::UNSIGNED:
      return streamText(_field.unsignedVal, 0);
    case Type::FLOAT:
      // The decimals are fixed, so whole numbers keep theirs (2 gives 2.0000000) and tiny ones
      // vanish (1e-9 gives 0.0000000).
      return streamText(_field.floatVal, 7);
    case Type::DOUBLE:
      return streamText(_field.doubleVal, 16);
    case Type::BOOLEAN:
      return _field.boolVal ? "true" : "false";
    case Type::STRING:
      return *_field.strVal;
    // Containers have no text here either; getDescription is the way to print them.
    default:
      return std::string();
  }
}

std::string Value::getDescription() const {
  // A map holding the list [1] under "k" prints, after this empty line, "{", then "k: " one tab
  // in, "[" one tab in, "0: 1" two tabs in, "]" one tab in and "}".
  std::string out = "\n";
  describe(*this, 0, out);
  return out;
}

// Deleting a container runs the destructors of its elements, which come back here, so a whole tree
// is released from its root.
void Value::clear() {
  switch (_type) {
    case Type::STRING:
      delete _field.strVal;
      break;
    case Type::VECTOR:
      delete _field.vectorVal;
      break;
    case Type::MAP:
      delete _field.mapVal;
      break;
    case Type::INT_KEY_MAP:
      delete _field.intKeyMapVal;
      break;
    default:
      break;
  }
  // Dropping the freed pointer and the tag together makes a repeated clear(), such as the
  // destructor's, do nothing.
  _field = Field{};
  _type = Type::NONE;
}

// Same type means no change at all: the old content stays, and the assignment operators overwrite
// it afterwards. On a change of type, texts and containers start empty, and scalars start from the
// zeroed field that clear() leaves.
void Value::reset(Type type) {
  if (_type == type) return;
  clear();
  switch (type) {
    case Type::STRING:
      _field.strVal = new (std::nothrow) std::string();
      break;
    case Type::VECTOR:
      _field.vectorVal = new (std::nothrow) ValueVector();
      break;
    case Type::MAP:
      _field.mapVal = new (std::nothrow) ValueMap();
      break;
    case Type::INT_KEY_MAP:
      _field.intKeyMapVal = new (std::nothrow) ValueMapIntKey();
      break;
    default:
      break;
  }
  _type = type;
}

}  // namespace engine
