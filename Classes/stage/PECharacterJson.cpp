// Reading a character's definitions and programs from the entries of its
// "programs" array and from the include files. Every scalar arrives as a text
// (parseJson); a value of another type counts as missing, so a damaged file
// loses parts but never ends the application.
#include <cstdlib>
#include <filesystem>

#include "blocks/PEBlock.h"
#include "engine/platform/FileUtils.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "utils/PEColorUtils.h"
#include "utils/PEJsonUtils.h"
#include "utils/PELog.h"
#include "utils/PENumberUtils.h"
#include "utils/PEPathUtils.h"
#include "utils/PEStringUtils.h"
#include "utils/PETextLimits.h"

namespace {

// One shared null, so that member can return a reference even when there is nothing to return.
const picojson::value kNull;

// A missing member and a value that is no object both give kNull, so callers only test for the
// type they want. The reference points into the object and must not outlive it.
const picojson::value& member(const picojson::value& object, const std::string& key) {
  if (!object.is<picojson::object>()) return kNull;
  const picojson::object& members = object.get<picojson::object>();
  auto found = members.find(key);
  return found == members.end() ? kNull : found->second;
}

// The member's text, or `fallback` when it is missing or not a text.
std::string text(const picojson::value& object, const std::string& key, const std::string& fallback = "") {
  const picojson::value& value = member(object, key);
  return value.is<std::string>() ? value.get<std::string>() : fallback;
}

// Tells a missing member from an empty text, which text() alone cannot do: "" counts as present.
bool hasText(const picojson::value& object, const std::string& key) {
  return member(object, key).is<std::string>();
}

// A positive scale of a label image or an "add" part.
void applyImageScale(PEBlock* part, const picojson::value& input) {
  // A missing or unreadable scale parses as 0 and fails the test below, so the part keeps its own
  // scale.
  const float scale = std::strtof(text(input, "scale").c_str(), nullptr);
  if (scale > 0) part->setImageScale(scale);
}

// What a blockType name decides about a new block. The category is only a starting value, since
// the entry's "group" can replace it.
struct BlockTypeInfo {
  PEBlockKind kind;
  int subtype;
  int category;
};

// Looks up a blockType; for an unknown name it returns false, leaves info unset, and
// readDefinition drops the entry.
bool blockTypeInfo(const std::string& blockType, BlockTypeInfo* info) {
  static const std::map<std::string, BlockTypeInfo> kTypes = {
      {"defineAction", {PEBlockKind::ACTION, 0, PEBlock::MOTION}},
      {"defineReturn", {PEBlockKind::ACTION, 5, PEBlock::MOTION}},
      {"defineFunction", {PEBlockKind::FUNCTION, 0, PEBlock::SENSING}},
      {"defineCondition", {PEBlockKind::FUNCTION, 0, PEBlock::SENSING}},
      {"defineVariable", {PEBlockKind::VARIABLE, 0, PEBlock::OPERATOR}},
      {"defineLoop", {PEBlockKind::LOOP, 1, PEBlock::FLOW}},
      {"defineWhile", {PEBlockKind::LOOP, 2, PEBlock::FLOW}},
      {"defineUntil", {PEBlockKind::LOOP, 3, PEBlock::FLOW}},
      {"defineFor", {PEBlockKind::LOOP, 4, PEBlock::FLOW}},
      {"defineSynchronized", {PEBlockKind::LOOP, 6, PEBlock::FLOW}},
      {"defineIf", {PEBlockKind::IF, 0, PEBlock::FLOW}},
      {"defineIfElse", {PEBlockKind::IFELSE, 0, PEBlock::FLOW}},
      {"defineListener", {PEBlockKind::LISTENER, 0, PEBlock::MESSAGE}},
      {"defineEvent", {PEBlockKind::LISTENER, 0, PEBlock::MESSAGE}},
      {"defineNew", {PEBlockKind::NEW, 0, PEBlock::NEW}},
  };
  auto found = kTypes.find(blockType);
  if (found == kTypes.end()) return false;
  *info = found->second;
  return true;
}

void applyHideLevel(PEBlock* block, const picojson::value& attributes) {
  if (!hasText(attributes, "hideLevel")) return;
  const int level = toInt(text(attributes, "hideLevel"), 10);
  // Levels outside 0 to 3 are ignored, so "4" leaves the block at the level it had.
  if (level >= 0 && level <= 3) block->setHideLevel(level);
}

void applyInseparable(PEBlock* block, const picojson::value& attributes) {
  // A text other than "1" switches the mark off, while a missing one leaves it.
  if (hasText(attributes, "inseparable")) block->setInseparable(text(attributes, "inseparable") == "1");
}

// The label, label image or "add" part of a header for an input entry; null for
// other types.
PEBlock* headerPart(const std::string& type, const std::string& value) {
  PEBlock* part = nullptr;
  if (type == "inLabel") {
    part = PEBlock::create(PEBlockKind::LABEL, 0);
    part->setLabelText(value);
  } else if (type == "inLabelImage") {
    part = PEBlock::create(PEBlockKind::LABEL_IMG, 0);
    part->setImageName(value);
  } else if (type == "addValue") {
    part = PEBlock::create(PEBlockKind::ADD_VALUE, 0);
  }
  // Null lets each caller try its own input types next: slots in readDefinition, parameters in
  // readProgram.
  return part;
}

// Include names come from project files: only plain file names are read.
bool isPlainName(const std::string& name) {
  // Refusing "/" and ".." keeps the path built from the name inside the include folder: "blocks"
  // passes, "../blocks" does not.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

// Reads the definition half of an entry: its kind, its looks and its row of labels and slots. Null
// means the entry defines nothing usable; the same entry is still given to readProgram later for
// its body.
PEBlock* PECharacter::readDefinition(const picojson::value& entry) {
  const picojson::value& attributes = member(entry, "attributes");
  if (!attributes.is<picojson::object>()) return nullptr;
  const std::string blockType = text(attributes, "blockType");
  if (blockType.size() < 6 || !startsWith(blockType, "define")) return nullptr;
  if (!hasText(attributes, "definitionId")) return nullptr;
  const std::string id = text(attributes, "definitionId");
  // The first definition of a name wins.
  if (findDefinition(id) != nullptr) return nullptr;
  BlockTypeInfo info;
  if (!blockTypeInfo(blockType, &info)) return nullptr;

  PEBlock* block = nullptr;
  if (info.kind == PEBlockKind::VARIABLE) {
    // The "$" must be part of the name, because readArgument looks variables up by the argument's
    // full text, "$" included.
    if (!startsWith(id, "$")) return nullptr;
    block = PEBlock::create(info.kind, info.category);
    PEVariable* variable = PEVariable::createFromPrefixedName(id);
    if (hasText(attributes, "label")) variable->setLabel(text(attributes, "label"));
    if (text(attributes, "persistent") == "1") variable->setPersistent(true);
    block->setVariable(variable);
  } else {
    block = PEBlock::create(info.kind, info.category);
    block->setSubtype(info.subtype);
  }
  block->setName(id);
  applyHideLevel(block, attributes);
  applyInseparable(block, attributes);
  // This replaces the category that came from the blockType table.
  if (hasText(attributes, "group"))
    block->setCategory(PEBlock::getCategoryFromName(text(attributes, "group")));
  if (hasText(attributes, "backgroundColor"))
    block->setColor(parseHexColor(text(attributes, "backgroundColor")));
  const picojson::value& order = member(attributes, "argumentOrder");
  if (order.is<picojson::array>()) {
    std::vector<int32_t> argumentOrder;
    for (const picojson::value& element : order.get<picojson::array>()) {
      // Elements that are not texts are dropped, so the order can end up shorter than the array.
      if (element.is<std::string>()) argumentOrder.push_back(toInt(element.get<std::string>(), 10));
    }
    block->setArgumentOrder(argumentOrder);
  }

  const picojson::value& inputs = member(entry, "input");
  // A definition without inputs is still valid and simply has no labels or slots.
  if (!inputs.is<picojson::array>()) return block;
  // Only "defineFunction" hangs its parts as children; the other types put them on the argument
  // line. applyArguments looks for slots on the argument line first and then among the children.
  const bool inChildren = blockType == "defineFunction";
  for (const picojson::value& input : inputs.get<picojson::array>()) {
    if (!hasText(input, "type") || !hasText(input, "value")) continue;
    const std::string type = text(input, "type");
    const std::string value = text(input, "value");
    PEBlock* part = headerPart(type, value);
    if (part != nullptr) {
      if (part->is(PEBlockKind::ADD_VALUE)) part->setInputValue(value);
      // Plain labels have no image, so only label images and "add" parts take a scale.
      if (!part->is(PEBlockKind::LABEL)) applyImageScale(part, input);
    } else if (type == "inLabelElse") {
      PEBlock* elseLabel = PEBlock::create(PEBlockKind::LABEL_ELSE, 0);
      elseLabel->setElseLabelText(value);
      // The else label has its own place in the block, so it skips the appending at the end of the
      // loop.
      block->appendElseLabel(elseLabel);
      continue;
    } else if (type == "inValue") {
      PEValue* slotValue = PEValue::create();
      // An unknown or missing picker falls back to input type 0.
      auto code = PEValue::inputTypeCodes.find(text(input, "picker"));
      slotValue->setInputType(
          static_cast<PEInputType>(code != PEValue::inputTypeCodes.end() ? code->second : 0));
      const picojson::value& options = member(input, "options");
      if (slotValue->getInputType() == PEInputType::SELECT && options.is<picojson::object>()) {
        const picojson::object& members = options.get<picojson::object>();
        slotValue->setOptions(PEValue::Options(members.begin(), members.end()));
      }
      // After the input type and options: a select maps an option label to its value.
      slotValue->setText(text(input, "default"));
      slotValue->setPlaceholder(text(input, "placeholder"));
      part = PEBlock::create(PEBlockKind::VALUE, 0);
      part->setValue(slotValue);
      part->setInputValue(value);
      // Without a "label" the input's value doubles as its label.
      part->setInputLabel(text(input, "label", value));
    } else {
      continue;
    }
    if (inChildren) {
      block->appendChild(part);
    } else {
      block->appendArgument(part);
    }
  }
  return block;
}

// Reads the body half of an entry. Actions, functions and returns get a DEFINE header with the
// chain below it, other entries give the bare chain, and an entry with neither gives null.
PEBlock* PECharacter::readProgram(const picojson::value& entry) {
  const picojson::value& attributes = member(entry, "attributes");
  if (!attributes.is<picojson::object>()) return nullptr;
  const std::string blockType = text(attributes, "blockType");
  const std::string definitionId = text(attributes, "definitionId");

  PEBlock* header = nullptr;
  if (blockType == "defineAction" || blockType == "defineFunction" || blockType == "defineReturn") {
    // A second definition of a function name is ignored, its body included.
    if (!_functionNamesRead.insert(definitionId).second) return nullptr;
    header = PEBlock::create(PEBlockKind::DEFINE, PEBlock::NEW);
    const picojson::value& inputs = member(entry, "input");
    if (inputs.is<picojson::array>()) {
      for (const picojson::value& input : inputs.get<picojson::array>()) {
        if (!hasText(input, "type") || !hasText(input, "value")) continue;
        const std::string type = text(input, "type");
        const std::string value = text(input, "value");
        PEBlock* part = headerPart(type, value);
        // The "$_" prefix alone marks a parameter, whatever the input's type says; other inputs
        // that are no label are left out of the header.
        if (part == nullptr && startsWith(value, "$_")) {
          // A parameter: the local variable the function's body reads.
          part = PEBlock::create(PEBlockKind::VARIABLE, PEBlock::NEW);
          PEVariable* parameter = PEVariable::createFromPrefixedName(value);
          parameter->setLabel(text(input, "label", value));
          part->setVariable(parameter);
          part->setReturnsValue(false);
        }
        if (part != nullptr) header->appendArgument(part);
      }
    }
    header->setName(definitionId);
  }

  const picojson::value& program = member(entry, "program");
  if (!program.is<picojson::array>()) return header;
  PEBlock* chain = readChain(program, false);
  PEBlock* result = header;
  if (chain != nullptr) {
    if (header != nullptr) {
      header->insertNext(chain);
    } else {
      result = chain;
    }
  }
  if (result == nullptr) return nullptr;
  applyHideLevel(result, attributes);
  // The position is set only when both coordinates are present; a text that is no number reads as
  // 0.
  if (hasText(attributes, "x") && hasText(attributes, "y")) {
    const float x = static_cast<float>(std::strtod(text(attributes, "x").c_str(), nullptr));
    const float y = static_cast<float>(std::strtod(text(attributes, "y").c_str(), nullptr));
    result->setPosition(engine::Vec2(x, y));
  }
  applyInseparable(result, attributes);
  // Must follow applyHideLevel, because only programs at level 0 count towards the block limits,
  // and only when limits are set.
  if (!_maxBlocks.empty() && result->getHideLevel() == 0) addBlockCountsRecursivly(result);
  return result;
}

// Joins an array of calls into one chain and returns its first block; a single object is read as a
// chain of one. Null means nothing in it could be read.
PEBlock* PECharacter::readChain(const picojson::value& value, bool nested) {
  if (value.is<picojson::object>()) return readBlock(value, nested);
  if (!value.is<picojson::array>()) return nullptr;
  PEBlock* first = nullptr;
  PEBlock* tail = nullptr;
  for (const picojson::value& element : value.get<picojson::array>()) {
    PEBlock* block = readBlock(element, nested);
    // An unreadable element is left out and its neighbours are joined directly.
    if (block == nullptr) continue;
    if (first == nullptr) {
      first = block;
    } else {
      tail->insertNext(block);
    }
    // readBlock can return several linked blocks, as it clones a definition's whole chain, so the
    // next block must go after the last of them.
    tail = block->getLastInChain();
  }
  return first;
}

// Turns one call argument into a block: an object is a nested call, a text starting with "$" a
// variable, any other text a literal. The rest give null. The template may be null when no slot is
// known.
PEBlock* PECharacter::readArgument(const picojson::value& element, const PEValue* templateValue) {
  if (element.is<picojson::object>()) return readChain(element, true);
  if (!element.is<std::string>()) return nullptr;
  const std::string& argument = element.get<std::string>();
  if (startsWith(argument, "$")) {
    // Literal texts beginning with "$" read back as variables too: stored
    // projects rely on it.
    PEBlock* definition = findDefinition(argument);
    PEBlock* block = nullptr;
    if (definition != nullptr && definition->getVariable() != nullptr) {
      block = PEBlock::create(PEBlockKind::VARIABLE, definition->getCategory());
      // Cloned, so that each use has a variable object apart from the definition's.
      block->setVariable(definition->getVariable()->clone());
    } else {
      // A variable without a definition still becomes a block under its stored name, so the
      // reference is not lost.
      block = PEBlock::create(PEBlockKind::VARIABLE, PEBlock::NEW);
      block->setVariable(PEVariable::createFromPrefixedName(argument));
    }
    return block;
  }
  PEBlock* block = PEBlock::create(PEBlockKind::VALUE, 0);
  // Long texts are cut to the character limit before the value is made.
  block->setValue(createArgumentValue(cutToCharacters(argument, kMaxValueTextCharacters), templateValue));
  return block;
}

// Builds one call with its arguments and inner chains. The nested flag matters only when the
// definition is missing: it then chooses between a FUNCTION and an ACTION block.
PEBlock* PECharacter::readBlock(const picojson::value& object, bool nested) {
  if (!hasText(object, "call")) return nullptr;
  const std::string call = text(object, "call");
  const picojson::value& args = member(object, "callArgs");
  PEBlock* block = nullptr;
  if (PEBlock* definition = findDefinition(call)) {
    // The clone brings the definition's labels and empty slots along, and applyArguments then
    // fills those slots.
    block = definition->cloneChain();
    block->setDeleteMode(false);
    // The clone also copies the definition's hide level, which for built-in ones is DEVELOPER, so
    // it is reset to keep the call visible.
    block->setHideLevel(0);
    if (args.is<picojson::array>()) applyArguments(block, call, args.get<picojson::array>());
  } else {
    // Without a definition the call keeps its name and arguments behind a label.
    block = nested ? PEBlock::create(PEBlockKind::FUNCTION, PEBlock::SENSING)
                   : PEBlock::create(PEBlockKind::ACTION, PEBlock::MOTION);
    PEBlock* label = PEBlock::create(PEBlockKind::LABEL, 0);
    label->setLabelText(call);
    if (nested) {
      block->appendChild(label);
    } else {
      block->appendArgument(label);
    }
    block->setName(call);
    if (args.is<picojson::array>()) {
      // There are no slots to fill here, so the arguments are chained behind the label in stored
      // order.
      PEBlock* tail = label;
      for (const picojson::value& element : args.get<picojson::array>()) {
        PEBlock* argument = readArgument(element, nullptr);
        if (argument == nullptr) continue;
        tail->insertNext(argument);
        tail = argument->getLastInChain();
      }
    }
  }
  const picojson::value& children = member(object, "children");
  // Inner chains are read as not nested, since they hold statements and not argument values.
  if (children.is<picojson::array>()) block->appendToChain(readChain(children, false), 2);
  const picojson::value& otherwise = member(object, "else");
  if (otherwise.is<picojson::array>()) block->appendToChain(readChain(otherwise, false), 3);
  return block;
}

// Puts the arguments into the block's slots from left to right. The array is taken by value, so
// reordering replaces this copy and leaves the project's data alone.
void PECharacter::applyArguments(PEBlock* block, const std::string& call, picojson::array args) {
  if (!block->getArgumentOrder().empty() && args.size() >= 2) args = reorderArguments(block, args);
  // Tested after any reordering, so args[0] is the first argument in the order the slots use.
  if (call == "@stopProcessor" && !args.empty() && args[0].is<std::string>() &&
      args[0].get<std::string>() == "other") {
    block->setSubtype(4);
  }
  PEBlock* slot = block->getArgumentLine() != nullptr ? block->getArgumentLine() : block->getChildren();
  PEBlock* lastAddValue = nullptr;
  // For a label, one slot and an "add" part with arguments 3, 4 and 5: 3 replaces the slot, 4 is
  // inserted at the "add" part, and 5, with no part left to find, joins the same run.
  for (const picojson::value& element : args) {
    PEBlock* found = slot;
    while (found != nullptr && !found->is(PEBlockKind::VALUE) && !found->is(PEBlockKind::ADD_VALUE)) {
      found = found->getNext();
    }
    if (found != nullptr && found->is(PEBlockKind::ADD_VALUE)) lastAddValue = found;
    // Once an "add" part has been met, this holds for all later arguments too, so they are
    // inserted and no longer replace a slot.
    bool variadic = lastAddValue != nullptr;
    bool atEnd = false;
    if (found == nullptr) {
      // Past the fixed slots only an open-ended run takes more arguments.
      if (lastAddValue == nullptr) return;
      variadic = true;
      atEnd = true;
    }
    // The slot's value is handed over as the template for a literal, and must be read before
    // replaceWith takes the slot out. Arguments past the end have no slot and so no template.
    PEBlock* argument = readArgument(element, !atEnd && found != nullptr ? found->getValue() : nullptr);
    if (argument == nullptr) continue;
    if (variadic) {
      argument->setDeleteMode(true);
      // Matches createSlotPlaceholder, which also treats a listener's open-ended arguments
      // differently from those of other blocks.
      if (block->is(PEBlockKind::LISTENER)) argument->setReturnsValue(false);
      lastAddValue->findArgumentSlot(nullptr)->insertNext(argument);
      slot = atEnd ? nullptr : argument->getNext();
    } else {
      found->replaceWith(argument);
      // The argument now stands where the slot was, so its next part is where the search goes on.
      slot = argument->getNext();
    }
  }
}

// Loads a list in two passes, all definitions first, so that a program can call a function defined
// further down the list.
void PECharacter::loadProgramsFromJson(const picojson::value& list, bool builtIn) {
  const int32_t role = AppDelegate::getInstance()->getCurrentUser()->getRole();
  if (!list.is<picojson::array>()) return;
  const picojson::array entries = list.get<picojson::array>();
  for (const picojson::value& entry : entries) {
    PEBlock* definition = readDefinition(entry);
    if (definition == nullptr) continue;
    if (builtIn) {
      definition->visit([](PEBlock* block) {
        block->setBuiltIn(true);
        block->setHideLevel(static_cast<int>(PEHideLevel::DEVELOPER));
        return false;
      });
    }
    // A student's own definitions above hide level 0 stay as they were read.
    if (definition->getHideLevel() == 0 || role != 0) definition->setDeleteMode(!builtIn);
    // Added before the next entry is read, since readDefinition finds duplicates, and readArgument
    // finds variables, through findDefinition.
    addDefinition(definition, true);
  }
  // The same entries are read again for their bodies, now that every definition the list provides
  // can be found.
  for (const picojson::value& entry : entries) {
    PEBlock* program = readProgram(entry);
    if (program == nullptr) continue;
    if (builtIn) {
      program->visit([](PEBlock* block) {
        block->setBuiltIn(true);
        // Built-in programs get HIDE, while built-in definitions above get DEVELOPER.
        block->setHideLevel(static_cast<int>(PEHideLevel::HIDE));
        return false;
      });
    }
    addProgram(program);
  }
}

// Loads one file as built-in content; a path with no file is silently passed over.
void PECharacter::loadIncludeFile(const std::string& path) {
  if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
  loadProgramsFromJson(parseJson(engine::FileUtils::getInstance()->getStringFromFile(path)), true);
}

// Builds a character from the folder's files and then the listed includes. The order matters: the
// first definition of a name wins, so the folder's files take precedence over the list. The
// character is named after the first listed include.
PECharacter* PECharacter::createFromIncludes(int32_t id, const std::vector<std::string>& includeList,
                                             const std::string& includeFolder) {
  PECharacter* character = create(id, includeList.empty() ? "" : includeList.front());
  if (!includeFolder.empty()) {
    for (const std::string& name : platform::listDirectory(includeFolder)) {
      const std::string path = includeFolder + "/" + name;
      // Only regular files of the folder itself: a link could point anywhere.
      std::error_code error;
      // symlink_status does not follow links, so a link reports its own type and is skipped, as is
      // a path whose status cannot be read.
      if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::regular)
        continue;
      character->loadIncludeFile(path);
    }
  }
  const bool japanese = AppDelegate::getInstance()->getLanguageCode() == "ja";
  for (const std::string& name : includeList) {
    if (!isPlainName(name)) {
      PELog("include name skipped: %s", name.c_str());
      continue;
    }
    std::string relative = "include/" + name;
    // "blocks" becomes "include/blocks-ja.json" in Japanese and "include/blocks.json" otherwise; a
    // name that already ends in ".json" is used as it is in both.
    if (!endsWith(name, ".json")) relative += japanese ? "-ja.json" : ".json";
    const std::string target = AppDelegate::getInstance()->getUserDataFolder("") + "/" + relative;
    // The target's folder has to exist before the resource can be copied into it.
    platform::createDirectories(getDirectoryName(target));
    // The bundle's copy always replaces the user's; without one the user's stays.
    platform::copyResourceFile(relative, target, false);
    character->loadIncludeFile(target);
  }
  return character;
}

// Adds another character's definitions and programs to this one, passing on the same block objects
// without cloning them here.
void PECharacter::addIncludedBlocks(PECharacter* includeCharacter) {
  for (PEBlock* definition : includeCharacter->_definitions) addDefinition(definition, false);
  for (PEBlock* program : includeCharacter->_programs) {
    // HIDE is set on the include character's own block, so the change shows there as well.
    program->setHideLevel(static_cast<int>(PEHideLevel::HIDE));
    addProgram(program);
  }
}
