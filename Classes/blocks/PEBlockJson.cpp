// Programs and definitions written as the JSON entries of a character's
// "programs" array. Layout, sprites and ids are not stored: readers rebuild
// every block from the character's definition of the same name.
#include <cmath>
#include <utility>

#include "blocks/PEBlock.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "utils/PEColorUtils.h"
#include "utils/PELog.h"

namespace {

// JSON numbers must be finite; a position that is not is stored as 0, as the
// character file writes such numbers, instead of failing the whole save.
picojson::value number(double x) { return picojson::value(std::isfinite(x) ? x : 0.0); }

// Calls and definitions both read their parts through here, so they agree on which chain holds
// them.
const PEBlock* callLine(const PEBlock* block) {
  return block->is(PEBlockKind::FUNCTION) ? block->getChildren() : block->getArgumentLine();
}

// Kinds that stand as statements in a written chain. chainToJson passes over the others, such as a
// DEFINE hat, and goes on with their successors.
bool isWrittenInChains(const PEBlock* block) {
  switch (static_cast<PEBlockKind>(block->getKind())) {
    case PEBlockKind::ACTION:
    case PEBlockKind::FUNCTION:
    case PEBlockKind::LOOP:
    case PEBlockKind::IF:
    case PEBlockKind::IFELSE:
    case PEBlockKind::LISTENER:
      return true;
    default:
      return false;
  }
}

// "blockType" by kind and subtype; "" for kinds that are never written as definitions.
std::string blockTypeOf(const PEBlock* block) {
  switch (static_cast<PEBlockKind>(block->getKind())) {
    case PEBlockKind::ACTION:
      // A return is an ACTION block too; the subtype alone tells it apart.
      return block->getSubtype() == static_cast<int>(PELoopType::RETURN) ? "defineReturn" : "defineAction";
    case PEBlockKind::FUNCTION:
      return "defineFunction";
    case PEBlockKind::VARIABLE:
      return "defineVariable";
    case PEBlockKind::LOOP:
      switch (static_cast<PELoopType>(block->getSubtype())) {
        case PELoopType::ENDLESS:
          return "defineLoop";
        case PELoopType::WHILE:
          return "defineWhile";
        case PELoopType::UNTIL:
          return "defineUntil";
        case PELoopType::FOR:
          return "defineFor";
        case PELoopType::SYNCHRONIZED:
          return "defineSynchronized";
        // An unknown subtype gives an empty type, and definitionEntryJson then leaves the
        // attribute out.
        default:
          return "";
      }
    case PEBlockKind::IF:
      return "defineIf";
    case PEBlockKind::IFELSE:
      return "defineIfElse";
    case PEBlockKind::LISTENER:
      return "defineListener";
    case PEBlockKind::NEW:
      return "defineNew";
    default:
      return "";
  }
}

// Turns one part of a block's header into an "input" entry. Labels and the add part return early
// with their own type; any other kind is written as "inValue".
picojson::object inputEntry(const PEBlock* part) {
  picojson::object input;
  switch (static_cast<PEBlockKind>(part->getKind())) {
    case PEBlockKind::LABEL:
      input["type"] = picojson::value("inLabel");
      input["value"] = picojson::value(part->getLabelTextField());
      return input;
    case PEBlockKind::LABEL_ELSE:
      input["type"] = picojson::value("inLabelElse");
      input["value"] = picojson::value(part->getElseLabelText());
      return input;
    case PEBlockKind::LABEL_IMG:
      input["type"] = picojson::value("inLabelImage");
      input["value"] = picojson::value(part->getImageName());
      return input;
    case PEBlockKind::ADD_VALUE:
      input["scale"] = picojson::value("2.0");
      input["type"] = picojson::value("addValue");
      input["value"] = picojson::value(part->getInputValue());
      return input;
    default:
      break;
  }
  const PEValue* value = part->getValue();
  if (part->is(PEBlockKind::VALUE) && value != nullptr) {
    auto name = PEValue::inputTypeNames.find(static_cast<int>(value->getInputType()));
    // An input type missing from the table is written as an empty picker, so the key is present
    // for each literal that has a value.
    input["picker"] = picojson::value(name != PEValue::inputTypeNames.end() ? name->second : "");
    if (value->getInputType() == PEInputType::SELECT) {
      input["options"] =
          picojson::value(picojson::object(value->getOptions().begin(), value->getOptions().end()));
    }
  }
  input["type"] = picojson::value("inValue");
  input["value"] = picojson::value(part->getInputValue());
  input["label"] = picojson::value(part->getInputLabel());
  input["default"] = picojson::value(value != nullptr ? value->getText() : "");
  // Left out when empty, so that a missing key means no placeholder.
  if (value != nullptr && !value->getPlaceholder().empty())
    input["placeholder"] = picojson::value(value->getPlaceholder());
  return input;
}

}  // namespace

// Writes this block alone as a call: the name and the arguments found on its call line. Bodies and
// successors are added by chainToJson.
picojson::object PEBlock::callToJson(PECharacter* character) const {
  picojson::object object;
  object["call"] = picojson::value(_callName.empty() ? _name : _callName);
  picojson::array args;
  for (const PEBlock* block = callLine(this); block != nullptr; block = block->_next) {
    switch (static_cast<PEBlockKind>(block->_kind)) {
      case PEBlockKind::FUNCTION:
        // A nested reporter becomes a call object inside the arguments, to any depth.
        args.push_back(picojson::value(block->callToJson(character)));
        break;
      case PEBlockKind::VALUE:
        // A missing value still takes its place as an empty string; otherwise the later arguments
        // would move up by one. The same holds for variables below.
        args.push_back(block->_value != nullptr ? block->_value->getJson() : picojson::value(""));
        break;
      case PEBlockKind::VARIABLE:
        args.push_back(block->_variable != nullptr ? block->_variable->toJson() : picojson::value(""));
        break;
      case PEBlockKind::LABEL:
      case PEBlockKind::LABEL_ELSE:
      case PEBlockKind::LABEL_IMG:
      // Header parts that are not arguments: a line of label, value, label, value gives two
      // arguments.
      case PEBlockKind::ADD_VALUE:
        break;
      default:
        PELog("unexpected block type:%d", block->_kind);
        break;
    }
  }
  // The line holds the arguments in display order, and _argumentOrder brings them into the order
  // they are written in. Fewer than two arguments have nothing to swap.
  if (!_argumentOrder.empty() && args.size() >= 2) args = reorderCallArgs(args);
  object["callArgs"] = picojson::value(std::move(args));
  return object;
}

// Entry i of the order names the display position that argument i is taken from. Order {1, 0} with
// display a, b, c gives b, a, c.
picojson::array PEBlock::reorderCallArgs(const picojson::array& displayArgs) const {
  picojson::array written(displayArgs.size());
  // The order may be shorter or longer than the argument list; m keeps both reads in range.
  const size_t m = std::min(_argumentOrder.size(), displayArgs.size());
  for (size_t i = 0; i < m; ++i) {
    // An order entry outside the arguments comes from a damaged file: skipped.
    const int32_t from = _argumentOrder[i];
    if (from >= 0 && static_cast<size_t>(from) < displayArgs.size())
      written[i] = displayArgs[static_cast<size_t>(from)];
  }
  // Arguments the order does not cover keep their display position.
  for (size_t i = m; i < displayArgs.size(); ++i) written[i] = displayArgs[i];
  return written;
}

// Writes the chain as a flat array and recurses for bodies and else branches. A null first block
// gives an empty array.
picojson::array PEBlock::chainToJson(const PEBlock* first, PECharacter* character) {
  picojson::array chain;
  for (const PEBlock* block = first; block != nullptr; block = block->_next) {
    if (!isWrittenInChains(block)) continue;
    picojson::object object = block->callToJson(character);
    // The kind is checked because a FUNCTION also uses _children, but for its call line, which is
    // already in "callArgs".
    const bool hasBody =
        block->is(PEBlockKind::LOOP) || block->is(PEBlockKind::IF) || block->is(PEBlockKind::IFELSE);
    if (hasBody && block->_children != nullptr) {
      object["children"] = picojson::value(chainToJson(block->_children, character));
    }
    // An empty branch writes no key at all, and the same goes for an empty body above.
    if (block->is(PEBlockKind::IFELSE) && block->_elseChain != nullptr) {
      object["else"] = picojson::value(chainToJson(block->_elseChain, character));
    }
    chain.push_back(picojson::value(std::move(object)));
  }
  return chain;
}

// Call this on the first block of a program: the chain is written from this block onwards, and
// blocks before it would be missing.
picojson::value PEBlock::toEntryJson(PECharacter* character, bool asDefinition) const {
  if (asDefinition) return definitionEntryJson(character);
  picojson::object attributes;
  // Attributes at their default are left out: level 0, not inseparable, no position set.
  if (_hideLevel > 0) attributes["hideLevel"] = number(_hideLevel);
  if (_inseparable) attributes["inseparable"] = picojson::value("1");
  attributes["type"] = picojson::value("program");
  if (_positionSet) {
    attributes["x"] = number(_x);
    attributes["y"] = number(_y);
  }
  picojson::object entry;
  entry["attributes"] = picojson::value(std::move(attributes));
  entry["program"] = picojson::value(chainToJson(this, character));
  return picojson::value(std::move(entry));
}

// Describes the block itself as a definition. For an ACTION or FUNCTION, the body comes from the
// character's function of the same name.
picojson::value PEBlock::definitionEntryJson(PECharacter* character) const {
  picojson::object attributes;
  if (_hideLevel > 0) attributes["hideLevel"] = number(_hideLevel);
  if (_inseparable) attributes["inseparable"] = picojson::value("1");
  const std::string blockType = blockTypeOf(this);
  if (!blockType.empty()) attributes["blockType"] = picojson::value(blockType);
  // A VARIABLE block without a variable object is written like any other block, under its _name.
  const bool isVariable = is(PEBlockKind::VARIABLE) && _variable != nullptr;
  attributes["definitionId"] = isVariable ? _variable->toJson() : picojson::value(_name);
  if (isVariable) {
    attributes["label"] = picojson::value(_variable->getLabel());
    if (_variable->isPersistent()) attributes["persistent"] = picojson::value("1");
  }
  if (_category != INTERNAL) attributes["group"] = picojson::value(getCategoryName(_category));
  // The colour is stored only where it differs from the base colour.
  if (!(_color == _baseColor)) attributes["backgroundColor"] = picojson::value(toHexColor(_color));

  picojson::object entry;
  if (!isVariable) {
    picojson::array inputs;
    // Labels are included here, unlike in callToJson, because a definition has to describe the
    // whole header.
    for (const PEBlock* part = callLine(this); part != nullptr; part = part->_next) {
      inputs.push_back(picojson::value(inputEntry(part)));
    }
    entry["input"] = picojson::value(inputs);
    const bool callable = is(PEBlockKind::ACTION) || is(PEBlockKind::FUNCTION);
    // Without a character, or without a function of that name, the entry has no "program" key.
    if (PEBlock* function = callable && character != nullptr ? character->findFunction(_name) : nullptr) {
      entry["program"] = picojson::value(chainToJson(function, character));
      // The stored position is that of the function's script, not of the block being described.
      if (function->_positionSet) {
        attributes["x"] = number(function->_x);
        attributes["y"] = number(function->_y);
      }
    }
  }
  // Added last, because the function's position above may still have gone into the attributes.
  entry["attributes"] = picojson::value(attributes);
  return picojson::value(entry);
}
