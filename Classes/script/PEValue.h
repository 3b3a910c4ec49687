// The value of the block language: none, text, number, JSON or a reference to
// another value, always with a ready text form. Values are pooled; the
// interpreter makes one for nearly every block it evaluates.
#pragma once

#include <picojson.h>

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "script/PEInputType.h"
#include "script/PELiteralKind.h"
#include "script/PENumberArithmetic.h"
#include "script/PEObjectPool.h"
#include "script/PEReusableObject.h"
#include "script/PESharedText.h"
#include "script/PEValueKind.h"

class PEImage;
class PEInstance;
class PEProjectRef;
class PESelectBoxItem;
namespace engine {
struct Color3B;
struct Color4B;
}  // namespace engine

class PEValue : public PEReusableObject {
 public:
  using Options = std::map<std::string, picojson::value>;

  // ---- Creation and copying -------------------------------------------------
  // A none value from the free list, autoreleased.
  static PEValue* create() {
    PEValue* value = obtain();
    value->autorelease();
    return value;
  }
  // A number value from the free list, autoreleased: what create and setNumber
  // make together, set straight into the fresh value, which holds nothing to
  // let go of. Arithmetic makes one for nearly every result, so it is inline
  // and sets only what a number changes in a value fresh from the list. A
  // none value for NaN and infinities, as setNumber leaves it.
  static PEValue* createNumber(double x, bool precise = false) {
    PEValue* value = obtain();
    if (std::isfinite(x)) [[likely]] value->becomeFreshNumber(x, precise);
    value->autorelease();
    return value;
  }
  // The same for a number the caller knows to be finite (a truth value, a
  // count, a remainder): nothing is asked of it.
  static PEValue* createFinite(double x, bool precise = false) {
    assert(std::isfinite(x));
    PEValue* value = obtain();
    value->becomeFreshNumber(x, precise);
    value->autorelease();
    return value;
  }
  // The same, held once by the caller and not autoreleased: for an operator
  // handing its result straight to the interpreter, which lets go of it
  // itself, so the value never waits in the autorelease set.
  static PEValue* createHeldFinite(double x, bool precise = false) {
    assert(std::isfinite(x));
    PEValue* value = obtain();
    value->becomeFreshNumber(x, precise);
    return value;
  }
  // What an arithmetic operation gives: the number value of x, or null (no
  // value) for NaN and infinities.
  static PEValue* createFiniteNumber(double x, bool precise = false) {
    return std::isfinite(x) ? createFinite(x, precise) : nullptr;
  }
  // Whether the operand is there and a number (a number value, or a text that
  // reads as one), and its number: null operands and other texts have none.
  // Follows the references once for both answers.
  static bool readNumber(const PEValue* value, double& number) {
    if (value == nullptr) return false;
    const PEValue* source = value->resolve();
    number = source->_number;
    return source->_numberValid;
  }
  virtual PEValue* clone() const;
  // True for a reference (not followed) or a value holding a JSON array or
  // object. Inline: a read of a variable asks it at nearly every step.
  bool isContainer() const {
    return _kind == PEValueKind::REFERENCE || _json.is<picojson::array>() || _json.is<picojson::object>();
  }
  // Resets every field; releases nothing (used on values whose content is gone).
  virtual bool clear();
  virtual bool copyFrom(const PEValue* source);
  // The value part of copyFrom alone: no input type, options or message count.
  // A reference this value held is let go of. Inline for a number whose text
  // is not written yet copied over a value holding no text, reference and no
  // storage, what a parameter bound by value is given at nearly every call:
  // every field the general copy would set is set straight over, and there is
  // nothing to let go of.
  bool copyValueFrom(const PEValue* source) {
    if (source == nullptr || source == this || !copiesAsPlainNumber(source)) return copyAnyValueFrom(source);
    _kind = source->_kind;
    _literalKind = source->_literalKind;
    _textPending = source->_textPending;
    _pendingPrecise = source->_pendingPrecise;
    _numberValid = source->_numberValid;
    _jsonPending = source->_jsonPending;
    _number = source->_number;
    makeNumberPayload(source->_json.get<double>());
    return true;
  }
  void assign(const PEValue* source);
  // What setJson(source->getJson()) does, when the source is a text that no
  // one but the autorelease set and the one caller holds, or the caller alone
  // once the set gave it its reference (an operator's fresh result in an
  // argument list): its text moves over instead of being copied, and the
  // source is left empty. False, doing nothing, for any other source.
  // A program that keeps appending to a text would otherwise hold every
  // intermediate text until the next drain.
  bool takeTextFrom(PEValue* source);
  // Holds the same text as `source` without copying it, when the source's text
  // is kept in shared storage (see `joinText`). False, doing nothing, for any
  // other source.
  bool shareTextOf(const PEValue* source);
  // A text this long or longer is moved into shared storage when it is first
  // joined to, rather than copied at every join: the length from which a text
  // no longer fits inside its string and every copy of it asks the allocator.
  static constexpr size_t kShareableTextBytes = 16;
  // Whether the value is a text of at least kShareableTextBytes with no "@" in
  // it, whose joining needs no expansion of literals; such a text is then kept
  // in shared storage. The text stays the same.
  bool isLongPlainText() const;
  // A new value, autoreleased, holding this value's text (a long plain text)
  // followed by `tail`. The two share storage; `tail` is appended to it in
  // place unless a longer text was made from this one before.
  PEValue* joinText(std::string_view tail) const;
  // What joinText of the tail's text gives, when it can be had at once: the
  // head (this value, references followed) is a long plain text reaching
  // the end of its shared storage and no longer than `headLimit`, and the
  // tail a short text of its own with no "@" in it, what a program that
  // keeps appending a letter or a word joins at every pass. Null, changing
  // nothing, for anything else.
  PEValue* joinShortTail(const PEValue* tail, size_t headLimit) const;
  // The longest tail joinShortTail takes; a longer one is looked at once
  // more by the general join.
  static constexpr size_t kShortTailBytes = 64;
  // Releases what the value holds and empties text, number and JSON.
  void clearContent();
  // Resets what clearContent leaves: kind, input type, placeholder and options.
  // A value going back to its free list is emptied by both, once, so that the
  // next taker finds it as new.
  void clearDescription();

  const char* className() const override { return "PEValue"; }
  bool recycle() override;
  // Hides the object's release, which reaches the free list through the
  // virtual recycle: a value that is no variable, what the interpreter lets go
  // of at nearly every step, is emptied and put back by one direct call. As
  // small inline as the object's release, which the interpreter's step
  // inlines in many places.
  void release() {
    if (dropReference()) letGo();
  }

  // ---- Setting -----------------------------------------------------------------
  // Takes the text by value: a text this value holds itself (or one of its
  // options' labels) is copied before the value lets go of it, and a text
  // made for the value moves in without a copy.
  void setText(std::string text);
  // Ignores NaN and infinities. `precise` shows up to 16 decimals instead of 6.
  // Inline for a number replacing a number, as a counting loop does at every
  // pass: there is nothing to let go of, and the payload takes the number in
  // place.
  void setNumber(double x, bool precise = false) {
    if (!setNumberInPlace(x, precise)) replaceWithNumber(x, precise);
  }
  // What setNumber does when a finite number replaces a number that holds
  // nothing else (no reference, no message name): the number set in place.
  // False, changing nothing, for anything else. Lets a built-in that changes
  // a number keep a path with no call in it.
  bool setNumberInPlace(double x, bool precise = false) {
    if (_kind != PEValueKind::NUMBER || _reference != nullptr || _jsonPending || !_json.is<double>() ||
        _inputType == PEInputType::MESSAGE || !std::isfinite(x)) {
      return false;
    }
    // The payload first: after a store into the text's bytes the payload's
    // kind would be asked again.
    _json.get<double>() = x;
    _number = x;
    _pendingPrecise = precise;
    _textPending = true;
    _text.clear();
    return true;
  }
  void setInt(int n) { setNumber(n, false); }
  void setJson(const picojson::value& json);
  void setJsonText(const std::string& text);
  void setReference(PEObject* target);
  void setOptions(const Options& options);
  void setOptionLines(const std::string& lines);
  // After the payload changed in place: the text is written again when read.
  // Inline for a list or a dictionary, what the list built-ins change at
  // nearly every call.
  void updateTextFromJson() {
    if (!_jsonPending && (_json.is<picojson::array>() || _json.is<picojson::object>())) [[likely]] {
      _text.clear();
      _textPending = true;
      return;
    }
    updateTextFromScalarJson();
  }

  void setInputType(PEInputType type) { _inputType = type; }
  void setPlaceholder(const std::string& placeholder) { _placeholder = placeholder; }

  // ---- Reading (every reader follows references) --------------------------------
  // Inline: every read goes through it, and nearly every value is no reference.
  const PEValue* resolve() const {
    const PEValue* value = this;
    while (value->_kind == PEValueKind::REFERENCE) value = static_cast<const PEValue*>(value->_reference);
    return value;
  }
  PEValue* resolve() { return const_cast<PEValue*>(static_cast<const PEValue*>(this)->resolve()); }
  const std::string& getText() const {
    const PEValue* value = resolve();
    if (value->_sharedText) return value->sharedText();
    if (value->_textPending) value->serializeText();
    return value->_text;
  }
  double getNumber() const { return resolve()->_number; }
  bool isNumber() const { return resolve()->_numberValid; }
  const picojson::value& getJson() const {
    const PEValue* value = resolve();
    if (value->_jsonPending) value->writeJsonText();
    return value->_json;
  }
  picojson::value& getJson() {
    PEValue* value = resolve();
    if (value->_jsonPending) value->writeJsonText();
    return value->_json;
  }
  int getInt() const;
  // Inline for a number and a JSON payload (a truth value, a list), what
  // conditions test at nearly every pass; a text is asked out of line.
  bool toBool() const {
    const PEValue* value = resolve();
    if (value->_kind == PEValueKind::NUMBER) return std::fabs(value->_number) >= PENumberArithmetic::kEpsilon;
    if (value->_kind == PEValueKind::JSON) return !value->_json.is<picojson::null>();
    return value->textToBool();
  }
  std::string getOptionLines() const;

  // What a copy of a number value holds, taken when a reader borrows the value
  // itself instead of copying it: the value still gives what the copy would
  // have given while `holdsNumber` answers true.
  struct NumberStamp {
    double number = 0;
    bool precise = false;
  };
  // False, leaving the stamp alone, unless the value itself holds a number.
  bool stampNumber(NumberStamp& stamp) const {
    if (_kind != PEValueKind::NUMBER) return false;
    stamp.number = _number;
    stamp.precise = _pendingPrecise;
    return true;
  }
  // Compared bit for bit: 0 and -0 are written differently. Inline, as a
  // call asks it of every variable it borrowed.
  bool holdsNumber(const NumberStamp& stamp) const {
    return _kind == PEValueKind::NUMBER &&
           std::bit_cast<uint64_t>(_number) == std::bit_cast<uint64_t>(stamp.number) &&
           _pendingPrecise == stamp.precise;
  }
  // The same for a text kept in shared storage, whose copy would share the
  // storage: the stamp holds the storage once (its first `length` bytes stay
  // as they are while anyone holds it) until it is let go of or handed to a
  // copy.
  struct TextStamp {
    PESharedText* shared = nullptr;
    size_t length = 0;
    double number = 0;
    bool numberValid = false;
    PELiteralKind literalKind = PELiteralKind::NONE;
  };
  // False, leaving the stamp alone, unless the value itself is a text kept in
  // shared storage. Inline, as a program reads such a text at every pass.
  bool stampText(TextStamp& stamp) const {
    if (!holdsSharedText()) return false;
    stamp = TextStamp{_sharedText, _sharedLength, _number, _numberValid, _literalKind};
    ++_sharedText->holders;
    return true;
  }
  // Whether the value itself is a text kept in shared storage, what
  // `stampText` stamps.
  bool holdsSharedText() const {
    return _kind == PEValueKind::TEXT && _sharedText != nullptr && _reference == nullptr;
  }
  // Whether the value still holds the text stamped: the same bytes of the same
  // storage.
  bool holdsText(const TextStamp& stamp) const {
    return _kind == PEValueKind::TEXT && _sharedText == stamp.shared && _sharedLength == stamp.length &&
           _reference == nullptr;
  }
  // Lets go of the stamp's hold on the storage.
  static void releaseStamp(const TextStamp& stamp) {
    if (--stamp.shared->holders == 0) delete stamp.shared;
  }
  // Makes this value hold the text stamped, as a copy taken at the stamp
  // would, taking the stamp's hold over.
  void takeStampedText(const TextStamp& stamp);

  // The value's own fields, references not followed.
  PEValueKind getKind() const { return _kind; }
  // Whether the object is a variable: set once by the variable's constructor,
  // so that telling the two apart reads a field rather than the type.
  bool isVariable() const { return _isVariable; }
  PELiteralKind getLiteralKind() const { return _literalKind; }
  PEInputType getInputType() const { return _inputType; }
  const std::string& getPlaceholder() const { return _placeholder; }
  const Options& getOptions() const { return _options; }
  PEObject* getReference() const { return _reference; }

  static std::string formatNumberKey(double x);
  static std::string serializeJson(const picojson::value& json, int indent);

  static const std::map<int, std::string> inputTypeNames;
  static const std::map<std::string, int> inputTypeCodes;

  // ---- Literal texts beginning with "@" -------------------------------------------
  static bool isLiteral(const std::string& text);
  static bool isInstanceLiteral(const std::string& text);
  static bool isCharacterLiteral(const std::string& text);
  static bool isPoseLiteral(const std::string& text);
  static bool isSoundLiteral(const std::string& text);
  static bool isProjectLiteral(const std::string& text);
  static bool isColorLiteral(const std::string& text);
  static bool isQRCodeLiteral(const std::string& text);
  static bool isBarcodeLiteral(const std::string& text);
  static bool isKeycodeLiteral(const std::string& text);
  static bool isTagLiteral(const std::string& text);
  // The kind of the first literal prefix the text begins with.
  static PELiteralKind literalKindOf(const std::string& text);

  static std::string makeInstanceLiteral(const PEInstance* instance);
  static PEInstance* parseInstance(const std::string& text);
  static std::string makeCharacterLiteral(int id);
  static std::string makePoseLiteral(int id);
  static std::string makeSoundLiteral(int id);
  static int parseCharacterId(const std::string& text);
  static int parsePoseId(const std::string& text);
  static int parseSoundId(const std::string& text);

  static std::string makeProjectLiteral(const PEProjectRef* project);
  static int parseProjectId(const std::string& text);
  static PEProjectRef* createProjectRef(const std::string& text);
  static std::string projectDisplayName(int id, const std::string& name);
  static std::string projectLiteralDisplayName(const std::string& literal,
                                               const std::map<int, PEProjectRef*>& projects);

  static std::string makeColorLiteral(const engine::Color3B& color);
  void setColor(const engine::Color3B& color);
  static engine::Color3B parseColor(const std::string& text);
  engine::Color3B getColor() const;

  static std::string makeQRCodeLiteral(const std::string& text);
  static std::string makeBarcodeLiteral(const std::string& text);
  static PEImage* createQRCodeImage(const std::string& literal, int size, const engine::Color4B& foreground,
                                    const engine::Color4B& background);
  static PEImage* createBarcodeImage(const std::string& literal, int size, const engine::Color4B& foreground,
                                     const engine::Color4B& background);

  static const std::map<int, std::string> keyNames;
  static const std::map<std::string, int> keyCodes;
  static bool isKnownKeyCode(int code);
  static std::string makeKeycodeLiteral(int code);
  static int keyNameToCode(const std::string& name);
  static std::string translateKeyName(const std::string& name);
  static std::string keyCodeDisplayName(int code);
  static std::string keycodeLiteralDisplayName(const std::string& literal);
  static std::vector<PESelectBoxItem*> createKeyPickerItems(float width, float height);

  static std::string makeTagLiteral(const std::string& text);
  static std::string parseTag(const std::string& text);

  // Literal texts inside joined texts: prefixes dropped, instances named by
  // their character, QR and barcode prefixes kept.
  static std::string expandLiterals(const std::string& text);

  // ---- Operations (operands resolved; null means no value) -------------------------
  // Two numbers, or a number and a text, what nearly every comparison a
  // program makes is given, are compared inline; the rest out of line.
  static bool equals(const PEValue* a, const PEValue* b) {
    if (!a || !b) return false;
    a = a->resolve();
    b = b->resolve();
    if (a->_kind == PEValueKind::NUMBER) {
      if (b->_kind == PEValueKind::NUMBER) return PENumberArithmetic::equal(a->_number, b->_number);
      if (b->_kind == PEValueKind::TEXT) return std::fabs(a->_number - b->_number) < PENumberArithmetic::kMixedTolerance;
    } else if (a->_kind == PEValueKind::TEXT && b->_kind == PEValueKind::NUMBER) {
      return std::fabs(a->_number - b->_number) < PENumberArithmetic::kMixedTolerance;
    }
    return equalsResolved(a, b);
  }
  static PEValue* add(const PEValue* a, const PEValue* b);
  static PEValue* subtract(const PEValue* a, const PEValue* b);
  static PEValue* multiply(const PEValue* a, const PEValue* b);
  static PEValue* divide(const PEValue* a, const PEValue* b);
  static PEValue* modulo(const PEValue* a, const PEValue* b);
  static PEValue* sqrt(const PEValue* x);
  static PEValue* abs(const PEValue* x);
  static PEValue* log(const PEValue* x);
  static PEValue* log10(const PEValue* x);
  static PEValue* pow(const PEValue* base, const PEValue* exponent);
  static PEValue* sinDegrees(const PEValue* angle);
  static PEValue* cosDegrees(const PEValue* angle);
  static PEValue* tanDegrees(const PEValue* angle);
  static PEValue* atan2Degrees(const PEValue* y, const PEValue* x);
  // Ordering of JSON elements when arrays are subtracted.
  static bool jsonLess(const picojson::value& a, const picojson::value& b);

  PEValue* roundToPlaces(int places);
  PEValue* floorToPlaces(int places);
  PEValue* ceilToPlaces(int places);

  PEValue* getAtPath(const PEValue* path) const;
  PEValue* setAtPath(const PEValue* path, const PEValue* newValue);

 protected:
  friend class PEObjectPool<PEValue>;
  PEValue() { clear(); }
  ~PEValue() override;

  // A value from the free list, in use and reset, not yet autoreleased. Born
  // cleared, and cleared again when it went back: nothing to reset here.
  static PEValue* obtain() { return PEObjectPool<PEValue>::obtain(); }
  // What clearContent and clearDescription do together for a value going back
  // to its free list; one holding nothing to let go of, what most values going
  // back hold, is emptied field by field, inline.
  void emptyForFreeList() {
    if (!holdsNothingToLetGo()) [[unlikely]] {
      clearContent();
      clearDescription();
      return;
    }
    emptyHoldingNothing();
  }

 private:
  // emptyForFreeList of a value that holds nothing to let go of.
  void emptyHoldingNothing() {
    // Nothing to let go of. The flags first, side by side, so that they go
    // in a store or two; the text keeps its storage, as clearContent leaves
    // it.
    _kind = PEValueKind::NONE;
    _literalKind = PELiteralKind::NONE;
    _textPending = false;
    _pendingPrecise = false;
    _numberValid = false;
    _jsonPending = false;
    _number = 0;
    // The payload holds no storage: it is made empty in place, without
    // asking first what it holds.
    new (&_json) picojson::value();
    _text.clear();
  }
  // letGo of a value that holds something to let go of.
  [[gnu::noinline]] void letGoOfHeld();
  // letGo of a value the full free list leaves over.
  [[gnu::noinline]] void destroy();
  // No message name (the input type of a text), reference, shared text,
  // placeholder or option, and a payload that holds no storage (none, a
  // number, a truth value): what most values going back hold, numbers, short
  // texts read only as texts, and texts whose storage another value took.
  // The four that must be absent are asked together, with one branch.
  bool holdsNothingToLetGo() const {
    const uintptr_t held = reinterpret_cast<uintptr_t>(_reference) | reinterpret_cast<uintptr_t>(_sharedText) |
                           _placeholder.size() | _options.size();
    return held == 0 && _inputType == PEInputType::TEXT &&
           (_json.is<double>() || _json.is<picojson::null>() || _json.is<bool>());
  }
  // Whether copyValueFrom of the source may set the fields straight over: the
  // source holds a number payload and no text, reference or placeholder, and
  // this value holds no text, reference, placeholder or payload with storage.
  bool copiesAsPlainNumber(const PEValue* source) const {
    const uintptr_t held = reinterpret_cast<uintptr_t>(source->_reference) |
                           reinterpret_cast<uintptr_t>(source->_sharedText) | source->_text.size() |
                           source->_placeholder.size() | reinterpret_cast<uintptr_t>(_reference) |
                           reinterpret_cast<uintptr_t>(_sharedText) | _text.size() | _placeholder.size();
    return held == 0 && source->_json.is<double>() &&
           (_json.is<double>() || _json.is<picojson::null>() || _json.is<bool>());
  }
  // copyValueFrom of any source.
  bool copyAnyValueFrom(const PEValue* source);
  // Whether takeTextFrom of the source only takes its longer length of the
  // storage this value holds already, with nothing to let go of on either
  // side: the source is a text no one else holds, the two plain texts of
  // the same storage, and neither payload made.
  bool takesLongerLengthFrom(const PEValue* source) const;
  // takeTextFrom of any source.
  bool takeAnyTextFrom(PEValue* source);
  // Whether this value may hold a shared text in place of its own.
  bool acceptsSharedText() const;
  // Clears this value and makes it hold `length` bytes of the shared text,
  // with a hold already counted, as the text value `source` does.
  void holdSharedText(const PEValue* source, PESharedText* shared, size_t length);
  // The end of release: recycle without the virtual call for a value that is
  // no variable.
  void letGo();
  // What recycle does, inline.
  bool putBack() {
    // Back on the free list with a release still owed by the autorelease set,
    // the object would be released again while someone else uses it.
    assert(!isAutoreleasePending(this));
    emptyForFreeList();
    return PEObjectPool<PEValue>::putBack(this);
  }
  // What createNumber sets in a value fresh from the free list, which holds
  // nothing to let go of: every field not set here is as emptyForFreeList
  // left it when the value went back, or as the constructor made it, and
  // the payload is empty and holds no storage.
  void becomeFreshNumber(double x, bool precise) {
    _kind = PEValueKind::NUMBER;
    _number = x;
    _numberValid = true;
    _textPending = true;
    _pendingPrecise = precise;
    makeNumberPayload(x);
  }
  // Makes the payload the finite number x in place, over a payload that
  // holds no storage. Made as a number of 0 and then set: the payload's own
  // constructor would ask again whether the number is finite.
  void makeNumberPayload(double x) {
    new (&_json) picojson::value(picojson::number_type, false);
    _json.get<double>() = x;
  }
  // updateTextFromJson of any other payload.
  void updateTextFromScalarJson();
  // toBool of a value that is no number and no JSON payload.
  bool textToBool() const;
  // equals of resolved values that are not two numbers or a number and a text.
  static bool equalsResolved(const PEValue* a, const PEValue* b);
  // setNumber of a value that holds no number to replace in place.
  void replaceWithNumber(double x, bool precise);
  using Rounder = double (*)(double, int);
  PEValue* roundInPlace(Rounder rounder, int places);
  void setNumberText(double x, bool precise) const;
  // Writes the text of a number, or the compact JSON text of an array, object or
  // boolean payload, which is left unwritten until it is read: a program that
  // appends to a list again and again would otherwise serialise the whole list
  // at every step, and one that counts would print every number it counts.
  void serializeText() const;
  // Makes the JSON payload of a text, left unmade until it is asked for: a
  // program that keeps appending to a text reads only its text, and a second
  // copy in the payload would double what every append copies.
  void writeJsonText() const;
  // The text held in shared storage: the storage's own text while this value
  // holds all of it, else a copy of its part made the value's own.
  const std::string& sharedText() const;
  // Lets go of the shared storage, if any; the text is then empty.
  void dropSharedText() const;
  // Sets the payload to the number. One that holds no storage (none, a number,
  // a truth value), as nearly every payload a number replaces, is written over
  // in place rather than emptied first.
  void setJsonNumber(double x) {
    if (_json.is<picojson::null>() || _json.is<double>() || _json.is<bool>()) {
      new (&_json) picojson::value(x);
    } else {
      _json = picojson::value(x);
    }
  }

  // What a number value's life reads and writes (made, read, let go of,
  // emptied for its free list) comes first and lies together, most of it in
  // the object's first cache line; the flags lie side by side, so that
  // emptying them is a store or two.
  PEValueKind _kind;
  PELiteralKind _literalKind;
  PEInputType _inputType;
  // The payload changed and its text is written at the next read.
  mutable bool _textPending = false;
  // How a number whose text is pending is written: up to 16 decimals or 6.
  bool _pendingPrecise = false;
  bool _numberValid;
  // The value is a text whose payload is the text itself, made when read.
  mutable bool _jsonPending = false;

 protected:
  bool _isVariable = false;

 private:
  double _number;
  mutable picojson::value _json;
  PEObject* _reference = nullptr;
  // A text kept in shared storage instead of `_text`: the first
  // `_sharedLength` bytes of it. Its payload is made when read.
  mutable PESharedText* _sharedText = nullptr;
  mutable std::string _text;
  mutable size_t _sharedLength = 0;
  std::string _placeholder;

 protected:
  Options _options;
};
