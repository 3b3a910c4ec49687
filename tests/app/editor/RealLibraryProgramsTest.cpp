// Programs built from the shipped include library run in the programming
// scene in both languages: its library functions turn, count, round, keep the
// tempo and move as their blocks say, a variable handed to one is changed in
// place, and a Japanese block whose slots are shown in another order still
// passes its arguments in the call's order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/editor/EditorSceneFixture.h"
#include "stage/PEStage.h"

namespace editortest {
namespace {

struct Language {
  bool japanese;
};

void PrintTo(const Language& language, std::ostream* out) { *out << (language.japanese ? "Japanese" : "English"); }

std::string call(const std::string& name, const std::string& args = "") {
  return R"({"call":")" + name + R"(","callArgs":[)" + args + "]}";
}

class RealLibraryProgramsTest : public ShippedLibrarySceneTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    ShippedLibrarySceneTest::SetUp();
    AppDelegate::getInstance()->setLanguage(GetParam().japanese ? engine::LanguageType::JAPANESE
                                                                : engine::LanguageType::ENGLISH);
  }

  void TearDown() override {
    ShippedLibrarySceneTest::TearDown();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  }
};

TEST_P(RealLibraryProgramsTest, LibraryFunctionsDoWhatTheirBlocksSay) {
  const std::string blocks[] = {
      call("angleUp"),
      call("turnLeftN", R"("30")"),
      call("turnBack"),
      call("@setVariable", R"("$facing","$angle")"),
      call("@setVariable", R"("$score","10")"),
      call("subFromVariable", R"("$score","3")"),
      call("setTempo", R"("90")"),
      call("@setVariable", R"("$beat",)" + call("tempo") + ""),
      call("@setVariable", R"("$up",)" + call("roundPositive", R"("1.2")")),
      call("@setVariable", R"("$down",)" + call("roundNegative", R"("1.8")")),
      call("letVariableArray", R"("$list")"),
      call("@pushBackArray", R"("5","$list")"),
      call("@pushBackArray", R"("6","$list")"),
      call("@setVariable", R"("$count",)" + call("@countItems", R"("$list")")),
      call("@setVariable", R"("$random",)" + call("@random", R"("4","4")")),
      call("moveToCenter"),
  };
  std::string chain;
  for (const std::string& block : blocks) chain += (chain.empty() ? "" : ",") + block;
  fixture.programs[kCatId] = {program("~onStart", chain)};
  fixture.programs[kDogId] = {};
  open();
  ASSERT_NE(cat->findFunction("turnBack"), nullptr) << "the shipped library is not the one read";
  ASSERT_TRUE(editor->onButtonTappedStartProgram());
  // Each call into a library function takes its own steps of the passes.
  frames(60);

  PEInstance* instance = catInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_DOUBLE_EQ(variable(instance, "facing"), 300);
  EXPECT_DOUBLE_EQ(variable(instance, "score"), 7);
  EXPECT_DOUBLE_EQ(variable(instance, "beat"), 90);
  EXPECT_DOUBLE_EQ(variable(instance, "up"), 2);
  EXPECT_DOUBLE_EQ(variable(instance, "down"), 1);
  EXPECT_DOUBLE_EQ(variable(instance, "count"), 2);
  EXPECT_DOUBLE_EQ(variable(instance, "random"), 4);
  const engine::Size stage = PEStage::getInstance()->getContentSize();
  EXPECT_NEAR(instance->getX(), stage.width / 2, 0.5);
  EXPECT_NEAR(instance->getY(), stage.height / 2, 0.5);
  editor->onButtonTappedStopProgram();
}

INSTANTIATE_TEST_SUITE_P(Languages, RealLibraryProgramsTest, ::testing::Values(Language{false}, Language{true}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.japanese ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace editortest
