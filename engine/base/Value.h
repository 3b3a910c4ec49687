// The engine's tagged variant and the three containers built from it.
//
// A Value holds nothing, a number of one of five kinds, a boolean, a text, a list
// or a keyed map. Texts and containers live on the heap and are owned by the value;
// copies are deep, moves hand the pointer over.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
 public:
  enum class Type : int32_t {
    NONE = 0,
    BYTE,
    INTEGER,
    UNSIGNED,
    FLOAT,
    DOUBLE,
    BOOLEAN,
    STRING,
    VECTOR,
    MAP,
    INT_KEY_MAP,
  };

  // Stands in wherever a value is missing; never modified.
  static const Value Null;

  constexpr Value() noexcept : _field{}, _type(Type::NONE) {}
  explicit Value(unsigned char v);
  explicit Value(int v);
  explicit Value(unsigned int v);
  explicit Value(float v);
  explicit Value(double v);
  explicit Value(bool v);
  explicit Value(const char* v);
  explicit Value(const std::string& v);
  explicit Value(const ValueVector& v);
  explicit Value(ValueVector&& v);
  explicit Value(const ValueMap& v);
  explicit Value(ValueMap&& v);
  explicit Value(const ValueMapIntKey& v);
  explicit Value(ValueMapIntKey&& v);
  Value(const Value& other);
  Value(Value&& other) noexcept;
  ~Value();

  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  Value& operator=(unsigned char v);
  Value& operator=(int v);
  Value& operator=(unsigned int v);
  Value& operator=(float v);
  Value& operator=(double v);
  Value& operator=(bool v);
  Value& operator=(const char* v);
  Value& operator=(const std::string& v);
  Value& operator=(const ValueVector& v);
  Value& operator=(ValueVector&& v);
  Value& operator=(const ValueMap& v);
  Value& operator=(ValueMap&& v);
  Value& operator=(const ValueMapIntKey& v);
  Value& operator=(ValueMapIntKey&& v);

  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

  unsigned char asByte() const;
  int asInt() const;
  unsigned int asUnsignedInt() const;
  float asFloat() const;
  double asDouble() const;
  bool asBool() const;
  std::string asString() const;

  // These neither check nor convert: callers test getType() first.
  ValueVector& asValueVector() { return *_field.vectorVal; }
  const ValueVector& asValueVector() const { return *_field.vectorVal; }
  ValueMap& asValueMap() { return *_field.mapVal; }
  const ValueMap& asValueMap() const { return *_field.mapVal; }
  ValueMapIntKey& asIntKeyMap() { return *_field.intKeyMapVal; }
  const ValueMapIntKey& asIntKeyMap() const { return *_field.intKeyMapVal; }

  bool isNull() const { return _type == Type::NONE; }
  Type getType() const { return _type; }

  // A multi-line dump: nested containers open on a line of their own, one tab per level.
  std::string getDescription() const;

  void clear();
  void reset(Type type);

 private:
  union Field {
    unsigned char byteVal;
    int intVal;
    unsigned int unsignedVal;
    float floatVal;
    double doubleVal;
    bool boolVal;
    std::string* strVal;
    ValueVector* vectorVal;
    ValueMap* mapVal;
    ValueMapIntKey* intKeyMapVal;
  };

  template <typename Scalar>
  Value& assignScalar(Type type, Scalar Field::*member, Scalar v);
  template <typename Container>
  Value& moveContainerIn(Container&& container, Type type, Container* Field::*member);

  Field _field;
  Type _type;
};

// Shared empty containers for "not found" answers; never modified.
extern const ValueVector ValueVectorNull;
extern const ValueMap ValueMapNull;
extern const ValueMapIntKey ValueMapIntKeyNull;

}  // namespace engine
