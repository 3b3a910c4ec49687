#include <gtest/gtest.h>

#include "BlockFixture.h"

namespace {

using blocktest::BlockTest;

class PEBlockTextTest : public BlockTest {};

TEST_F(PEBlockTextTest, EveryShapeOfTheText) {
  // A command with a value argument and header labels, which add nothing.
  PEBlock* say = make(PEBlockKind::ACTION, "@say");
  say->appendArgument(chain({label("say"), value("hello"), make(PEBlockKind::ADD_VALUE)}));

  // A loop with its argument line, a body of two and successors.
  PEBlock* loop = make(PEBlockKind::LOOP, "@repeat");
  loop->appendArgument(value("3"));
  PEBlock* turn = make(PEBlockKind::ACTION, "@turn");
  turn->appendArgument(value("15"));
  loop->appendChild(chain({make(PEBlockKind::ACTION, "@move"), turn}));
  chain({loop, make(PEBlockKind::ACTION, "@stop"), make(PEBlockKind::ACTION, "@hide")});

  // An IFELSE with an empty then-part.
  PEBlock* ifElse = make(PEBlockKind::IFELSE, "@if");
  PEBlock* test = make(PEBlockKind::FUNCTION, "@less");
  test->appendChild(chain({variable("x"), value("0")}));
  ifElse->appendArgument(test);
  ifElse->appendElse(make(PEBlockKind::ACTION, "@show"));

  PEBlock* var = variable("score");
  var->getVariable()->setLabel("Score");

  struct Case {
    const char* what;
    const PEBlock* block;
    bool withChains;
    const char* text;
  };
  const Case cases[] = {
      {"command with a value", say, false, "@say(hello,);"},
      {"loop with chains", loop, true, "@repeat(3,){@move;@turn(15,);};@stop;@hide;"},
      {"loop alone", loop, false, "@repeat(3,);"},
      // Argument lines are always written whole, nested call lines included.
      {"empty then-part", ifElse, true, "@if(@less{$xx,;0,};){}else{@show;};"},
      {"empty then-part alone", ifElse, false, "@if(@less{$xx,;0,};);"},
      // A reporter keeps its call line in children: on its own it shows only with chains.
      {"reporter", test, true, "@less{$xx,;0,};"},
      {"reporter alone", test, false, "@less;"},
      {"variable", var, false, "$scoreScore,;"},
      {"value", say->getArgumentLine()->getNext(), false, "hello,"},
      {"null", nullptr, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PEBlock::toText(c.block, c.withChains), c.text) << c.what;

  std::string out = "pBlock=";
  PEBlock::appendText(out, say, true);
  EXPECT_EQ(out, "pBlock=@say(hello,);");
}

}  // namespace
