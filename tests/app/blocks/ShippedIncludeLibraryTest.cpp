// The include library the application ships, read through the real include
// reader in both languages: every entry becomes a definition, every call names
// a built-in or a library function of the file, every name the content levels
// offer has its block, and the Japanese file defines exactly the English names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "engine/platform/FileUtils.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "utils/PEJsonUtils.h"
#include "support/BuildPaths.h"

namespace {

std::string readBundleFile(const std::string& relative) {
  std::ifstream in(std::string(HALCY_BUILD_RESOURCES_DIR) + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The definition names of a file, in file order, as its entries give them.
std::vector<std::string> entryNames(const std::string& relative) {
  std::vector<std::string> names;
  const picojson::value entries = parseJson(readBundleFile(relative));
  if (!entries.is<picojson::array>()) return names;
  for (const picojson::value& entry : entries.get<picojson::array>()) {
    names.push_back(entry.get("attributes").get("definitionId").to_str());
  }
  return names;
}

struct Language {
  const char* file;
  bool japanese;
};

// Names the parameter in test names, which must stay the same from build to build.
void PrintTo(const Language& language, std::ostream* out) { *out << (language.japanese ? "Japanese" : "English"); }

class ShippedIncludeLibraryTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    const char* saved = std::getenv("HALCY_RESOURCES");
    savedResources = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::destroyInstance();
    PEProcessor::initInternalFunctions();
    AppDelegate::getInstance()->setLanguage(GetParam().japanese ? engine::LanguageType::JAPANESE
                                                                : engine::LanguageType::ENGLISH);
    library = PECharacter::createFromIncludes(0, {"default"}, "");
    library->retain();
    PEObject::drainAutoreleasePool();
  }

  void TearDown() override {
    library->release();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
    engine::FileUtils::destroyInstance();
    if (savedResources) {
      ::setenv("HALCY_RESOURCES", savedResources->c_str(), 1);
    } else {
      ::unsetenv("HALCY_RESOURCES");
    }
  }

  bool isLibraryFunction(const std::string& name) {
    PEBlock* function = library->findFunction(name);
    return function != nullptr && function->getName() == name && function->getNext() != nullptr;
  }

  static bool isBuiltin(const std::string& name) { return PEProcessor::getBuiltinTable().count(name) > 0; }

  PECharacter* library = nullptr;
  std::optional<std::string> savedResources;
};

TEST_P(ShippedIncludeLibraryTest, EveryEntryIsReadAsADefinitionOfItsOwnName) {
  const std::vector<std::string> names = entryNames(GetParam().file);
  ASSERT_FALSE(names.empty()) << GetParam().file;
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name given twice";
  for (const std::string& name : names) {
    PEBlock* definition = library->findDefinition(name);
    ASSERT_NE(definition, nullptr) << name;
    EXPECT_EQ(definition->getName(), name);
    EXPECT_TRUE(definition->isBuiltIn()) << name;
  }
  EXPECT_EQ(library->getDefinitions().size(), names.size());
}

// What a definition's name says it is must be what the reader made of it.
TEST_P(ShippedIncludeLibraryTest, EveryCallNamesABuiltinOrALibraryFunctionAndEveryOtherBlockItsKind) {
  for (PEBlock* definition : library->getDefinitions()) {
    const std::string& name = definition->getName();
    switch (static_cast<PEBlockKind>(definition->getKind())) {
      case PEBlockKind::ACTION:
      case PEBlockKind::FUNCTION:
        if (name[0] == '@') {
          EXPECT_TRUE(isBuiltin(name)) << name << " is no built-in";
        } else {
          EXPECT_TRUE(isLibraryFunction(name)) << name << " has no body in the library";
        }
        break;
      case PEBlockKind::LISTENER:
        EXPECT_EQ(name.rfind("~on", 0), 0u) << name;
        break;
      case PEBlockKind::LOOP:
      case PEBlockKind::IF:
      case PEBlockKind::IFELSE:
        EXPECT_EQ(name[0], '~') << name;
        break;
      case PEBlockKind::VARIABLE:
        EXPECT_EQ(name[0], '$') << name;
        break;
      case PEBlockKind::NEW:
        EXPECT_TRUE(name == "defineVariable" || name == "defineAction" || name == "defineFunction") << name;
        break;
      default:
        ADD_FAILURE() << name << " is of kind " << definition->getKind();
    }
    // Not one definition lands in the shared tab's own category, which no
    // palette tab shows once the palette holds more than 20 blocks.
    EXPECT_NE(definition->getCategory(), PEBlock::VARIABLE) << name;
    EXPECT_NE(definition->getCategory(), PEBlock::INTERNAL) << name;
  }
}

// A library function's body calls only what exists, and its parameters are
// locals its body can read.
TEST_P(ShippedIncludeLibraryTest, LibraryFunctionBodiesCallOnlyBuiltinsAndLibraryFunctions) {
  int functions = 0;
  for (PEBlock* program : library->getPrograms()) {
    // Every action and function entry gives the reader a DEFINE header; only
    // the library's own functions bring a body.
    if (!program->is(PEBlockKind::DEFINE) || program->getNext() == nullptr) continue;
    ++functions;
    EXPECT_NE(program->getName()[0], '@') << program->getName();
    EXPECT_EQ(program->getHideLevel(), 3) << program->getName();
    std::set<PEBlock*> calls;
    program->getNext()->collectBlocks(calls, true, true, false, false);
    for (PEBlock* call : calls) {
      if (!call->is(PEBlockKind::ACTION) && !call->is(PEBlockKind::FUNCTION)) continue;
      const std::string& name = call->getName();
      EXPECT_TRUE(isBuiltin(name) || isLibraryFunction(name)) << program->getName() << " calls " << name;
    }
  }
  EXPECT_GT(functions, 20);
}

// Every name of the whole content table, for every role, finds its block the
// way the palette looks names up: itself, or with "@" in front.
TEST_P(ShippedIncludeLibraryTest, EveryNameTheContentLevelsOfferHasItsBlock) {
  const std::vector<std::string> offered = Settings::getAllowedNames(999, 1);
  ASSERT_EQ(offered.size(), 250u);
  for (const std::string& name : offered) {
    PEBlock* found = library->findDefinition(name);
    if (found == nullptr && name[0] != '@') found = library->findDefinition("@" + name);
    EXPECT_NE(found, nullptr) << name;
  }
}

// The argument order puts every shown slot back to its place in the call:
// a permutation of the slots, never an index past them.
TEST_P(ShippedIncludeLibraryTest, ArgumentOrdersArePermutationsOfTheShownSlots) {
  int reordered = 0;
  for (PEBlock* definition : library->getDefinitions()) {
    const std::vector<int32_t>& order = definition->getArgumentOrder();
    if (order.empty()) continue;
    ++reordered;
    int slots = 0;
    PEBlock* line = definition->is(PEBlockKind::FUNCTION) ? definition->getChildren() : definition->getArgumentLine();
    for (PEBlock* part = line; part != nullptr; part = part->getNext()) {
      if (part->is(PEBlockKind::VALUE)) ++slots;
    }
    std::vector<int32_t> sorted(order);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> expected(static_cast<size_t>(slots));
    for (int i = 0; i < slots; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(sorted, expected) << definition->getName();
  }
  EXPECT_GT(reordered, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedIncludeLibraryTest,
                         ::testing::Values(Language{"include/default.json", false},
                                           Language{"include/default-ja.json", true}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.japanese ? "Japanese" : "English");
                         });

TEST(ShippedIncludeLibraryFilesTest, TheJapaneseFileDefinesTheEnglishNamesInTheSameOrder) {
  const std::vector<std::string> english = entryNames("include/default.json");
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(entryNames("include/default-ja.json"), english);
}

}  // namespace
