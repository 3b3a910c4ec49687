// Setting, reading and copying values, and their pool.
#include "script/PEValue.h"

#include <locale.h>

#include <array>
#include <bit>
#include <cassert>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>

#include "script/PEFixedNumber.h"
#include "script/PEJsonKeyPath.h"
#include "script/PEListStorage.h"
#include "script/PEListenerManager.h"
#include "script/PEObjectPool.h"
#include "script/PESharedText.h"
#include "utils/PEJsonUtils.h"
#include "utils/PENumberUtils.h"
#include "utils/PEStringUtils.h"

namespace {

// Texts read as numbers the same way whatever locale the process runs in.
locale_t posixLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

bool isMessage(PEInputType type) { return type == PEInputType::MESSAGE; }

// Whether the parser could convert anything from a text beginning with the
// character: space, a sign, a point, a digit, or the first letter of "inf" or
// "nan". A table by byte: a text joined onto asks it at every join.
constexpr std::array<bool, 256> kMayBeginNumber = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : std::string_view(" \t\n\v\f\r+-.iInN0123456789")) table[c] = true;
  return table;
}();

bool mayBeginNumber(char c) { return kMayBeginNumber[static_cast<unsigned char>(c)]; }

// The message name the value counts in the listener registry, or null: a
// message's text that names one ("@...").
const std::string* countedMessageName(const PEValue* value) {
  if (!isMessage(value->getInputType())) return nullptr;
  const std::string& name = value->getText();
  return !name.empty() && name[0] == '@' ? &name : nullptr;
}

// Whether one holder has the value to itself: its one reference, or two while
// the autorelease set owes it the other, so that what it holds may be taken.
bool heldByOneHolderOnly(const PEValue* value) {
  return value->getAutoreleaseCount() == 0 ? value->getRefCount() == 1
                                           : value->getAutoreleaseCount() == 1 && value->getRefCount() == 2;
}

// Whether the whole text reads as a number, and the number its longest prefix
// reads as (0 when none does). Most texts a program joins begin with a letter:
// they are answered without running the parser over them.
bool readWholeNumber(const std::string& text, double& number) {
  if (!text.empty() && !mayBeginNumber(text[0])) {
    number = 0;
    return false;
  }
  char* end = nullptr;
  number = strtod_l(text.c_str(), &end, posixLocale());
  return end == text.c_str() + text.size();
}

}  // namespace

const std::map<int, std::string> PEValue::inputTypeNames = {
    {0, "number"}, {1, "text"},     {2, "textarea"}, {3, "message"}, {4, "character"},
    {5, "pose"},   {6, "variable"}, {7, "sound"},    {8, "project"}, {9, "select"},
    {10, "color"}, {11, "angle"},   {12, "key"},     {13, "note"},   {14, "block"},
};

const std::map<std::string, int> PEValue::inputTypeCodes = [] {
  std::map<std::string, int> codes;
  for (const auto& [code, name] : inputTypeNames) codes[name] = code;
  return codes;
}();

PEValue* PEValue::clone() const {
  PEValue* value = obtain();
  value->copyFrom(this);
  value->autorelease();
  return value;
}

PEValue::~PEValue() {
  dropSharedText();
  if (_json.is<picojson::array>()) PEListStorage::keepFrom(_json.get<picojson::array>());
}

bool PEValue::recycle() { return putBack(); }

void PEValue::letGo() {
  if (_isVariable) [[unlikely]] return dispose();
  // The usual value, a number or a short text, is emptied and put back here
  // with nothing kept aside; the rest goes on elsewhere, so that this path
  // saves no register for it.
  if (!holdsNothingToLetGo()) [[unlikely]] return letGoOfHeld();
  assert(!isAutoreleasePending(this));
  emptyHoldingNothing();
  if (!PEObjectPool<PEValue>::putBack(this)) [[unlikely]] destroy();
}

void PEValue::letGoOfHeld() {
  if (!putBack()) delete this;
}

void PEValue::destroy() { delete this; }

bool PEValue::clear() {
  _kind = PEValueKind::NONE;
  _literalKind = PELiteralKind::NONE;
  dropSharedText();
  _text.clear();
  _textPending = false;
  _placeholder.clear();
  _number = 0;
  _numberValid = false;
  _json = picojson::value();
  _jsonPending = false;
  _reference = nullptr;
  _inputType = PEInputType::TEXT;
  _options.clear();
  return true;
}

void PEValue::clearDescription() {
  _kind = PEValueKind::NONE;
  _literalKind = PELiteralKind::NONE;
  _pendingPrecise = false;
  _placeholder.clear();
  _inputType = PEInputType::TEXT;
  // Asked first: nearly every value going back has no options, and clearing
  // an empty map still walks into it.
  if (!_options.empty()) _options.clear();
}

void PEValue::clearContent() {
  if (const std::string* name = countedMessageName(this)) PEListenerManager::getInstance()->releaseMessageName(*name);
  if (_reference) {
    PEObject* held = _reference;
    _reference = nullptr;
    held->release();
  }
  if (_sharedText) dropSharedText();
  _text.clear();
  _textPending = false;
  _number = 0;
  _numberValid = false;
  if (!_json.is<picojson::null>()) {
    if (_json.is<picojson::array>()) PEListStorage::keepFrom(_json.get<picojson::array>());
    _json = picojson::value();
  }
  _jsonPending = false;
}

bool PEValue::copyAnyValueFrom(const PEValue* source) {
  if (!source) return false;
  if (source->_reference == this || source == this) return true;
  _kind = source->_kind;
  _literalKind = source->_literalKind;
  if (_sharedText) dropSharedText();
  if (source->_sharedText) {
    _sharedText = source->_sharedText;
    ++_sharedText->holders;
    _sharedLength = source->_sharedLength;
  }
  // Most copies are numbers, whose texts are left unwritten and have no
  // placeholder: empty over empty is skipped.
  if (!_text.empty() || !source->_text.empty()) _text = source->_text;
  _textPending = source->_textPending;
  _pendingPrecise = source->_pendingPrecise;
  _number = source->_number;
  _numberValid = source->_numberValid;
  // A number, what most copies carry, is set in place rather than through a
  // copied payload swapped in.
  if (source->_json.is<double>()) {
    setJsonNumber(source->_json.get<double>());
  } else {
    _json = source->_json;
  }
  _jsonPending = source->_jsonPending;
  // The new reference is counted before the old one is let go of: both may
  // be the same object, or the old one may be all that keeps the source.
  PEObject* former = _reference;
  if (source->_reference) source->_reference->retain();
  _reference = source->_reference;
  if (!_placeholder.empty() || !source->_placeholder.empty()) _placeholder = source->_placeholder;
  if (former) former->release();
  return true;
}

bool PEValue::copyFrom(const PEValue* source) {
  if (!source) return false;
  // Copying a value onto itself would count its reference and message name twice.
  if (source->_reference == this || source == this) return true;
  // The message name this value counted is let go of once the copy's own is
  // counted: a name both hold is never forgotten in between.
  const std::string* counted = countedMessageName(this);
  const std::string formerName = counted != nullptr ? *counted : std::string();
  copyValueFrom(source);
  _inputType = source->_inputType;
  if (_inputType == PEInputType::SELECT) _options = source->_options;
  if (const std::string* name = countedMessageName(this)) PEListenerManager::getInstance()->retainMessageName(*name);
  if (!formerName.empty()) PEListenerManager::getInstance()->releaseMessageName(formerName);
  return true;
}

bool PEValue::takesLongerLengthFrom(const PEValue* source) const {
  if (source->isVariable()) return false;
  return heldByOneHolderOnly(source) && source->_sharedText != nullptr && source->_sharedText == _sharedText &&
         source->_kind == PEValueKind::TEXT && _kind == PEValueKind::TEXT && source->_reference == nullptr &&
         _reference == nullptr && source->_inputType == PEInputType::TEXT && _inputType == PEInputType::TEXT &&
         _jsonPending && source->_json.is<picojson::null>();
}

bool PEValue::takeTextFrom(PEValue* source) {
  // A text joined onto this one and stored back into it, round after round,
  // with no call on the way: this value takes the longer length and the
  // source's hold goes, leaving the source as clearContent leaves it.
  if (source != nullptr && source != this && takesLongerLengthFrom(source)) [[likely]] {
    --_sharedText->holders;
    _sharedLength = source->_sharedLength;
    _text.clear();
    _textPending = false;
    _literalKind = source->_literalKind;
    _number = source->_number;
    _numberValid = source->_numberValid;
    source->_sharedText = nullptr;
    source->_sharedLength = 0;
    source->_number = 0;
    source->_numberValid = false;
    source->_jsonPending = false;
    return true;
  }
  return takeAnyTextFrom(source);
}

bool PEValue::takeAnyTextFrom(PEValue* source) {
  if (source == nullptr || source == this || source->isVariable()) return false;
  if (!heldByOneHolderOnly(source)) return false;
  if (source->_kind != PEValueKind::TEXT || source->_reference != nullptr) return false;
  if (source->_sharedText) {
    // A counted message name goes the long way, releasing the name.
    if (isMessage(source->_inputType)) {
      if (!shareTextOf(source)) return false;
      source->clearContent();
      return true;
    }
    if (!acceptsSharedText()) return false;
    // The source's hold on the shared text passes over as it is: a text
    // joined onto and stored again, round after round, is neither counted up
    // nor down.
    PESharedText* shared = source->_sharedText;
    const size_t length = source->_sharedLength;
    if (_sharedText == shared && _kind == PEValueKind::TEXT && _reference == nullptr &&
        _inputType == PEInputType::TEXT && source->_inputType == PEInputType::TEXT) [[likely]] {
      // This value holds the same storage already, what a text joined onto
      // it and stored back into it leaves: it takes the longer length, and
      // the source's hold goes. The source is left as clearContent leaves it.
      --shared->holders;
      _sharedLength = length;
      _text.clear();
      _textPending = false;
      _literalKind = source->_literalKind;
      _number = source->_number;
      _numberValid = source->_numberValid;
      if (!_jsonPending) {
        // The payload written for the shorter text is made again when read.
        if (!_json.is<picojson::null>()) _json = picojson::value();
        _jsonPending = true;
      }
      source->_sharedText = nullptr;
      source->_sharedLength = 0;
      source->_number = 0;
      source->_numberValid = false;
      if (!source->_json.is<picojson::null>()) source->_json = picojson::value();
      source->_jsonPending = false;
      return true;
    }
    source->_sharedText = nullptr;
    source->_sharedLength = 0;
    holdSharedText(source, shared, length);
    source->clearContent();
    return true;
  }
  if (!source->_jsonPending && !source->_json.is<std::string>()) return false;
  std::string text =
      source->_jsonPending ? std::move(source->_text) : std::move(source->_json.get<std::string>());
  source->clearContent();
  setText(std::move(text));
  return true;
}

bool PEValue::shareTextOf(const PEValue* source) {
  if (source == nullptr || source == this || source->_sharedText == nullptr || source->_kind != PEValueKind::TEXT) {
    return false;
  }
  if (!acceptsSharedText()) return false;
  PESharedText* shared = source->_sharedText;
  ++shared->holders;
  holdSharedText(source, shared, source->_sharedLength);
  return true;
}

// A message name is counted and a select input shows its option's label:
// those go through setText.
bool PEValue::acceptsSharedText() const {
  return !isMessage(_inputType) && !(_inputType == PEInputType::SELECT && !_options.empty());
}

void PEValue::takeStampedText(const TextStamp& stamp) {
  if (!acceptsSharedText()) {
    // A message name is counted and a select input shows its option's label.
    setText(stamp.shared->text.substr(0, stamp.length));
    releaseStamp(stamp);
    return;
  }
  clearContent();
  _kind = PEValueKind::TEXT;
  _literalKind = stamp.literalKind;
  _sharedText = stamp.shared;
  _sharedLength = stamp.length;
  _jsonPending = true;
  _number = stamp.number;
  _numberValid = stamp.numberValid;
}

void PEValue::holdSharedText(const PEValue* source, PESharedText* shared, size_t length) {
  clearContent();
  _kind = PEValueKind::TEXT;
  _literalKind = source->_literalKind;
  _sharedText = shared;
  _sharedLength = length;
  _jsonPending = true;
  _number = source->_number;
  _numberValid = source->_numberValid;
}

bool PEValue::isLongPlainText() const {
  const PEValue* value = resolve();
  if (value->_kind != PEValueKind::TEXT) return false;
  if (value->_sharedText) {
    return value->_sharedLength >= kShareableTextBytes && value->_sharedText->plainLength >= value->_sharedLength;
  }
  // Only a text that is its own payload: an option's label shows another text.
  if (!value->_jsonPending || value->_text.size() < kShareableTextBytes) return false;
  if (value->_text.find('@') != std::string::npos) return false;
  auto* shared = new PESharedText(std::move(value->_text));
  value->_text.clear();
  shared->holders = 1;
  shared->plainLength = shared->text.size();
  value->_sharedText = shared;
  value->_sharedLength = shared->text.size();
  return true;
}

PEValue* PEValue::joinText(std::string_view tail) const {
  const PEValue* head = resolve();
  PEValue* joined = create();
  PESharedText* shared = head->_sharedText;
  const size_t length = head->_sharedLength;
  if (shared == nullptr) {
    std::string text = head->getText();
    text += tail;
    joined->setText(std::move(text));
    return joined;
  }
  if (length != shared->text.size()) {
    // A longer text was made from this one: the joined text gets storage of its own.
    auto* own = new PESharedText(shared->text.substr(0, length));
    own->plainLength = std::min(shared->plainLength, length);
    shared = own;
  }
  const bool plain = shared->plainLength == shared->text.size() && tail.find('@') == std::string_view::npos;
  shared->text += tail;
  if (plain) shared->plainLength = shared->text.size();
  ++shared->holders;
  joined->_kind = PEValueKind::TEXT;
  // Only a text beginning with "@" can be a literal: the long text is not
  // scanned for prefixes at every join.
  joined->_literalKind = shared->text.front() == '@' ? literalKindOf(shared->text) : PELiteralKind::NONE;
  joined->_sharedText = shared;
  joined->_sharedLength = shared->text.size();
  joined->_jsonPending = true;
  joined->_numberValid = readWholeNumber(shared->text, joined->_number);
  return joined;
}

PEValue* PEValue::joinShortTail(const PEValue* tailValue, size_t headLimit) const {
  const PEValue* head = resolve();
  PESharedText* shared = head->_sharedText;
  if (shared == nullptr || head->_kind != PEValueKind::TEXT) return nullptr;
  const size_t length = head->_sharedLength;
  // Reaching the end of the storage, plain all through: what isLongPlainText
  // answers for a shared text, and joinText then appends in place.
  if (length != shared->text.size() || shared->plainLength != length || length < kShareableTextBytes ||
      length > headLimit) {
    return nullptr;
  }
  const PEValue* tail = tailValue->resolve();
  // A text of its own: its text is `_text` as it stands (a select input's
  // label, when it shows one, as getText gives it).
  if (tail->_kind != PEValueKind::TEXT || tail->_sharedText != nullptr) return nullptr;
  const std::string& text = tail->_text;
  if (text.size() > kShortTailBytes) return nullptr;
  for (char c : text) {
    if (c == '@') return nullptr;
  }
  shared->text += text;
  shared->plainLength = shared->text.size();
  ++shared->holders;
  PEValue* joined = obtain();
  joined->_kind = PEValueKind::TEXT;
  // A plain text holds no "@", so it is no literal.
  joined->_sharedText = shared;
  joined->_sharedLength = shared->text.size();
  joined->_jsonPending = true;
  // The joined text begins as the head does: a head that cannot begin a
  // number makes a text that reads as none, without a look at the rest.
  if (mayBeginNumber(shared->text.front())) joined->_numberValid = readWholeNumber(shared->text, joined->_number);
  joined->autorelease();
  return joined;
}

const std::string& PEValue::sharedText() const {
  if (_sharedLength == _sharedText->text.size()) return _sharedText->text;
  std::string own = _sharedText->text.substr(0, _sharedLength);
  dropSharedText();
  _text = std::move(own);
  return _text;
}

void PEValue::dropSharedText() const {
  if (_sharedText == nullptr) return;
  PESharedText* shared = _sharedText;
  _sharedText = nullptr;
  _sharedLength = 0;
  if (--shared->holders == 0) delete shared;
}

void PEValue::assign(const PEValue* source) {
  clearContent();
  copyFrom(source);
}

void PEValue::setText(std::string text) {
  clearContent();
  if (isMessage(_inputType)) PEListenerManager::getInstance()->retainMessageName(text);
  _kind = PEValueKind::TEXT;
  _literalKind = literalKindOf(text);
  auto option = _options.end();
  if (_inputType == PEInputType::SELECT && !_options.empty()) option = _options.find(text);
  if (option != _options.end()) {
    // Scalar options are always strings (definitions are read with parseJson);
    // any other option value is stored as its JSON text. The payload keeps the
    // text given, which the text shown no longer is.
    _text = option->second.is<std::string>() ? option->second.get<std::string>() : serializeJson(option->second, 0);
    _json = picojson::value(std::move(text));
  } else {
    _text = std::move(text);
    _jsonPending = true;
  }
  _numberValid = readWholeNumber(_text, _number);
}

void PEValue::setNumberText(double x, bool precise) const {
  std::string printed;
  if (precise) {
    // Printed whole: a text cut to a fixed length would read back as another number.
    printed = printNumberPrecisely(x);
  } else {
    printed = printFixed(x, 6);
  }
  _text = trimTrailingZeros(printed);
}

void PEValue::replaceWithNumber(double x, bool precise) {
  if (!std::isfinite(x)) return;
  clearContent();
  _kind = PEValueKind::NUMBER;
  _literalKind = PELiteralKind::NONE;
  _number = x;
  _numberValid = true;
  // Written when read: most numbers a program computes are only computed with.
  _text.clear();
  _textPending = true;
  _pendingPrecise = precise;
  setJsonNumber(x);
}

void PEValue::setJson(const picojson::value& given) {
  // A text is set as a text at once: going through the payload would copy it
  // twice more, which a program that keeps appending to a text pays each time.
  if (given.is<std::string>()) {
    setText(given.get<std::string>());
    return;
  }
  picojson::value json = given;  // may be this value's own payload
  clearContent();
  _kind = PEValueKind::JSON;
  // A JSON text is never a literal; a stale kind would make it pass for one.
  _literalKind = PELiteralKind::NONE;
  _json = std::move(json);
  updateTextFromJson();
}

void PEValue::setJsonText(const std::string& text) { setJson(parseJson(text)); }

void PEValue::updateTextFromScalarJson() {
  if (_jsonPending) writeJsonText();
  if (_json.is<picojson::null>()) {
    setText(std::string());
  } else if (_json.is<std::string>()) {
    setText(_json.get<std::string>());
  } else if (_json.is<double>()) {
    setNumber(_json.get<double>(), false);
  } else {
    _text.clear();
    _textPending = true;
  }
}

void PEValue::serializeText() const {
  if (_kind == PEValueKind::NUMBER) {
    setNumberText(_number, _pendingPrecise);
  } else {
    _text = _json.serialize();
  }
  _textPending = false;
}

void PEValue::writeJsonText() const {
  _json = picojson::value(_sharedText ? sharedText() : _text);
  _jsonPending = false;
}

void PEValue::setReference(PEObject* target) {
  // Only values can be stood for; a value standing for itself would make every
  // reader loop forever.
  PEValue* value = dynamic_cast<PEValue*>(target);
  if (!value || value == this || value->_reference == this) return;
  value->retain();
  clearContent();
  _kind = PEValueKind::REFERENCE;
  _reference = value;
}

void PEValue::setOptions(const Options& options) {
  if (&options != &_options) _options = options;
}

void PEValue::setOptionLines(const std::string& lines) {
  std::vector<std::string> parts = split(lines, '\n', INT_MAX);
  setText(parts.front());
  Options options;
  for (const std::string& part : parts) options[part] = picojson::value(part);
  _options = std::move(options);
}

std::string PEValue::getOptionLines() const {
  std::string lines;
  bool first = true;
  for (const auto& [label, option] : _options) {
    if (!first) lines += '\n';
    first = false;
    if (option.is<std::string>()) lines += option.get<std::string>();
  }
  return lines;
}

int PEValue::getInt() const {
  double number = getNumber();
  // Outside the 32-bit range (and for NaN) the truncation saturates instead of
  // being undefined.
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int>(number);
}

bool PEValue::textToBool() const {
  if (_kind != PEValueKind::TEXT) return false;
  return !getText().empty() && (!_numberValid || std::fabs(_number) > PENumberArithmetic::kEpsilon);
}

std::string PEValue::formatNumberKey(double x) { return printNumberPrecisely(x); }
