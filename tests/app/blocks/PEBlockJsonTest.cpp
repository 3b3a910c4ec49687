/*
 * Takes programs and block definitions from JSON to blocks and back, and checks what damaged or
 * incomplete entries turn into. Entries are parsed, built into blocks by a character that looks
 * each call up among its definitions, and written out again by the blocks themselves. A definition
 * therefore has to be known to the character before a call to it is read, or the call becomes a
 * generic block. Results are compared as text after both sides have gone through the same parser
 * and writer, so key order and spacing in the literals don't matter.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CharacterFixture.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

namespace {

using blocktest::CharacterTest;

class PEBlockJsonTest : public CharacterTest {
 protected:
  // Written, parsed as the project reader parses, read back and written again.
  std::string roundTrip(const std::string& entry) {
    // Can be null when the entry gives no block. The text returned then equals no JSON entry, so
    // the test reports a mismatch instead of crashing.
    PEBlock* program = read(entry);
    if (program == nullptr) return "(none)";
    // The second argument picks the kind of entry: false writes a program, while the definition
    // tests below pass true.
    return written(parseJson(written(program->toEntryJson(character, false))));
  }
};

TEST_F(PEBlockJsonTest, ProgramEntriesRoundTripAsText) {
  // Written entries leave out what is empty: the last @if has an "else" but no "children" key, and
  // programs without a position have no "x" or "y". A reader or writer that added empty arrays
  // would fail the comparison.
  const std::string cases[] = {
      // A hat, a text argument and an instance variable.
      R"({"attributes":{"type":"program"},"program":[{"call":"~onStart","callArgs":[]},)"
      R"({"call":"@say","callArgs":["hello"]},{"call":"@say","callArgs":["$score"]}]})",
      // Bodies, an empty else branch, a nested reporter and a position.
      R"({"attributes":{"hideLevel":1,"inseparable":"1","type":"program","x":12.5,"y":-40},"program":[)"
      R"({"call":"@forever","callArgs":[],"children":[{"call":"@forward","callArgs":[{"call":"@add","callArgs":["1","$_n"]}]}]},)"
      R"({"call":"@if","callArgs":["1"],"children":[{"call":"@forward","callArgs":["3"]}]},)"
      R"({"call":"@if","callArgs":["0"],"else":[{"call":"@say","callArgs":["no"]}]}]})",
      // An empty loop has no "children"; a call without "@" keeps its form.
      R"({"attributes":{"type":"program"},"program":[{"call":"@forever","callArgs":[]},{"call":"forward","callArgs":["5"]}]})",
      // Calls without definition, at statement level and nested.
      R"({"attributes":{"type":"program"},"program":[{"call":"@unknown","callArgs":["a",{"call":"@what","callArgs":["b"]}]}]})",
      // Argument order both ways.
      R"({"attributes":{"type":"program"},"program":[{"call":"@goto","callArgs":["20","10"]}]})",
  };
  for (const std::string& entry : cases) {
    // The input is normalised as well, so the expected text has the key order that the writer
    // produces.
    EXPECT_EQ(roundTrip(written(parseJson(entry))), written(parseJson(entry))) << entry;
  }
}

TEST_F(PEBlockJsonTest, ReadingRebuildsBlocksFromTheirDefinitions) {
  PEBlock* program =
      read(R"({"attributes":{"type":"program"},"program":[{"call":"~onStart","callArgs":[]},)"
           R"({"call":"forward","callArgs":["5"]},{"call":"@say","callArgs":["$score"]},)"
           R"({"call":"@say","callArgs":["$literal"]},{"call":"@goto","callArgs":["20","10"]}]})");
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->is(PEBlockKind::LISTENER));
  // The entry has no "x" and "y". The block remembers this, so that saving it again doesn't invent
  // a position.
  EXPECT_FALSE(program->isPositionSet());
  PEBlock* forward = program->getNext();
  // The call "forward" is found under "@forward". The block takes the definition's name but keeps
  // the spelling it was called by, which is what lets such a call be written back unchanged.
  EXPECT_EQ(forward->getName(), "@forward");
  EXPECT_EQ(forward->getCallName(), "forward");
  EXPECT_FALSE(forward->isDeleteMode());
  EXPECT_EQ(forward->getValueArgument(0)->getValue()->getText(), "5");
  PEBlock* sayScore = forward->getNext();
  // The argument is the second part of the line. A text starting with "$" replaces the value slot
  // there with a VARIABLE block, so getValue() is not the way to reach it.
  PEBlock* variable = sayScore->getArgumentLine()->getNext();
  ASSERT_TRUE(variable->is(PEBlockKind::VARIABLE));
  EXPECT_EQ(variable->getVariable()->getLabel(), "Score");  // the definition's variable
  EXPECT_EQ(variable->getCategory(), PEBlock::OPERATOR);
  // A literal text beginning with "$" reads back as a variable.
  PEBlock* literal = sayScore->getNext()->getArgumentLine()->getNext();
  EXPECT_TRUE(literal->is(PEBlockKind::VARIABLE));
  EXPECT_EQ(literal->getName(), "$literal");
  // Written order (y, x) back into display order (x, y).
  PEBlock* go = sayScore->getNext()->getNext();
  // The entry holds "20" first and "10" second, but the definition's argument order puts the first
  // written text into the second slot. Anyone indexing slots by their place in callArgs would swap
  // the coordinates.
  EXPECT_EQ(go->getValueArgument(0)->getValue()->getText(), "10");
  EXPECT_EQ(go->getValueArgument(1)->getValue()->getText(), "20");

  PEBlock* unknown = read(
      R"({"attributes":{"type":"program"},"program":[{"call":"@jump","callArgs":["a",{"call":"@h","callArgs":[]}]}]})");
  // A call that no definition matches is kept rather than dropped. Its place decides its kind: a
  // statement becomes an ACTION under MOTION, a call used as an argument a FUNCTION under SENSING,
  // and the call name serves as the label.
  EXPECT_TRUE(unknown->is(PEBlockKind::ACTION));
  EXPECT_EQ(unknown->getCategory(), PEBlock::MOTION);
  EXPECT_EQ(unknown->getArgumentLine()->getLabelTextField(), "@jump");
  // The line holds the label, then the slot with "a", then the nested call, hence two steps.
  PEBlock* nested = unknown->getArgumentLine()->getNext()->getNext();
  EXPECT_TRUE(nested->is(PEBlockKind::FUNCTION));
  EXPECT_EQ(nested->getCategory(), PEBlock::SENSING);
  // A reporter keeps its parts among its children, while a statement keeps them in its argument
  // line.
  EXPECT_EQ(nested->getChildren()->getLabelTextField(), "@h");
}

TEST_F(PEBlockJsonTest, SlotsVariadicRunsAndSubtypes) {
  PEBlock* print = read(R"({"attributes":{},"program":[{"call":"@print","callArgs":["a","b","c"]}]})");
  std::vector<std::string> parts;
  for (PEBlock* part = print->getArgumentLine(); part != nullptr; part = part->getNext()) {
    // Parts with a value are listed by their text, with "*" added when they can be deleted; the
    // others by the number of their kind.
    parts.push_back(part->getValue() != nullptr
                        ? part->getValue()->getText() + (part->isDeleteMode() ? "*" : "")
                        : std::to_string(part->getKind()));
  }
  // The two parts without a value stay in front. Each text given in the call then gets a slot of
  // its own that can be deleted, unlike the fixed slot of @forward, which is not in delete mode.
  EXPECT_EQ(parts, (std::vector<std::string>{"10", "13", "a*", "b*", "c*"}));

  struct Case {
    const char* args;
    int subtype;
  };
  // The argument of @stopProcessor selects the block's subtype. Only "other" changes it here, to
  // 4; "this" and a missing argument both leave 0.
  for (const Case& c : {Case{R"(["other"])", 4}, Case{R"(["this"])", 0}, Case{R"([])", 0}}) {
    PEBlock* stop = read(std::string(R"({"attributes":{},"program":[{"call":"@stopProcessor","callArgs":)") +
                         c.args + "}]}");
    EXPECT_EQ(stop->getSubtype(), c.subtype) << c.args;
  }

  // Extra arguments are dropped, missing ones keep the default.
  PEBlock* forward = read(R"({"attributes":{},"program":[{"call":"@forward","callArgs":["1","2","3"]}]})");
  // In this text form each argument is followed by a comma, so "@forward(1,);" means exactly one
  // argument was kept.
  EXPECT_EQ(PEBlock::toText(forward, false), "@forward(1,);");
  PEBlock* defaults = read(R"({"attributes":{},"program":[{"call":"@forward","callArgs":[]}]})");
  EXPECT_EQ(PEBlock::toText(defaults, false), "@forward(10,);");
  // A select slot gets its options before its text.
  PEBlock* pick = read(R"({"attributes":{},"program":[{"call":"@pick","callArgs":["Red"]}]})");
  // "Red" is turned into "1" through the slot's options. Setting the text before the options were
  // there would leave nothing to match it against.
  EXPECT_EQ(pick->getValueArgument(0)->getValue()->getText(), "1");
  // The definition still has its own "2", so reading a call must fill a copy and never the
  // definition's slot.
  EXPECT_EQ(character->findDefinition("@pick")->getValueArgument(0)->getValue()->getText(), "2");
}

TEST_F(PEBlockJsonTest, ProgramAttributes) {
  struct Case {
    const char* attributes;
    int hideLevel;
    bool inseparable;
    bool positionSet;
  };
  // Attribute values may come as text, as here, or as numbers, as in the round trips above. A hide
  // level out of range falls back to 0, and a position counts only when both "x" and "y" are
  // present. The text "0" for inseparable means false, not merely present.
  const Case cases[] = {
      {R"({"hideLevel":"2"})", 2, false, false},  {R"({"hideLevel":"7"})", 0, false, false},
      {R"({"x":"5"})", 0, false, false},          {R"({"x":"5","y":"6"})", 0, false, true},
      {R"({"inseparable":"1"})", 0, true, false}, {R"({"inseparable":"0"})", 0, false, false},
  };
  for (const Case& c : cases) {
    PEBlock* program = read(std::string(R"({"attributes":)") + c.attributes +
                            R"(,"program":[{"call":"~onStart","callArgs":[]}]})");
    ASSERT_NE(program, nullptr) << c.attributes;
    EXPECT_EQ(program->getHideLevel(), c.hideLevel) << c.attributes;
    EXPECT_EQ(program->isInseparable(), c.inseparable) << c.attributes;
    EXPECT_EQ(program->isPositionSet(), c.positionSet) << c.attributes;
  }
  EXPECT_EQ(read(R"({"attributes":{},"program":[]})"), nullptr);
  // None of the three statements has a text as its call name, so all are skipped and no program
  // remains.
  EXPECT_EQ(read(R"({"attributes":{},"program":[{"callArgs":[]},{"call":[7]},{"call":{}}]})"), nullptr);
  EXPECT_EQ(read(R"({"program":[{"call":"~onStart"}]})"), nullptr);
  EXPECT_EQ(read(R"([1])"), nullptr);

  // A position that is not finite is written as 0 instead of failing the save.
  PEBlock* hat = read(R"({"attributes":{},"program":[{"call":"~onStart","callArgs":[]}]})");
  // JSON has no form for infinity or NaN, and picojson throws when a value is made from one.
  hat->setPosition(
      engine::Vec2(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(written(hat->toEntryJson(character, false)),
            R"({"attributes":{"type":"program","x":0,"y":0},"program":[{"call":"~onStart","callArgs":[]}]})");
}

TEST_F(PEBlockJsonTest, UserFunctionDefinitionsRoundTrip) {
  const std::string entry =
      R"({"attributes":{"blockType":"defineAction","definitionId":"jump","group":"Motion","x":"10","y":"20"},)"
      R"("input":[{"type":"inLabel","value":"jump"},)"
      R"({"default":"5","label":"height","picker":"number","type":"inValue","value":"$_height"}],)"
      R"("program":[{"call":"@forward","callArgs":["1"]},{"call":"@forward","callArgs":["$_height"]}]})";
  // The loader expects an array of entries, so the single one is wrapped. It yields two things: a
  // definition that calls are built from, and a DEFINE block that heads the function's body.
  character->loadProgramsFromJson(parseJson("[" + entry + "]"), false);
  PEBlock* definition = character->findDefinition("jump");
  ASSERT_NE(definition, nullptr);
  // The entry includes the body and the position, which are also found on the DEFINE block below.
  // "x" and "y" have to come back as texts, because "10" and 10 are written differently.
  EXPECT_EQ(written(parseJson(written(definition->toEntryJson(character, true)))), written(parseJson(entry)));

  PEBlock* function = character->findFunction("jump");
  ASSERT_NE(function, nullptr);
  EXPECT_TRUE(function->is(PEBlockKind::DEFINE));
  EXPECT_EQ(function->getX(), 10);
  EXPECT_EQ(function->getY(), 20);
  PEBlock* parameter = function->getArgumentLine()->getNext();
  ASSERT_TRUE(parameter->is(PEBlockKind::VARIABLE));
  EXPECT_EQ(parameter->getName(), "$_height");
  EXPECT_EQ(parameter->getVariable()->getLabel(), "height");
  // In the function's head the variable only names the parameter. It must not act as a reporter
  // there, although the same name inside the body is used as an argument.
  EXPECT_FALSE(parameter->returnsValue());
  // The nested variable writes its name and then its label with nothing between them, and ends
  // with a semicolon of its own before the outer bracket closes.
  EXPECT_EQ(PEBlock::toText(function->getNext(), true), "@forward(1,);@forward($_heightheight,;);");

  // A second definition of the same function is ignored, body and all.
  EXPECT_EQ(character->readProgram(parseJson(entry)), nullptr);
  EXPECT_EQ(character->readDefinition(parseJson(entry)), nullptr);
}

TEST_F(PEBlockJsonTest, DefinitionEntriesRoundTripWithTheirParticulars) {
  struct Case {
    const char* entry;
    const char* writtenBack;  // "" when the same
  };
  // Two type names are accepted on reading but not written: defineEvent comes back as
  // defineListener and defineCondition as defineFunction.
  const Case cases[] = {
      {R"({"attributes":{"blockType":"defineVariable","definitionId":"$lives","group":"Operator","label":"Lives"}})",
       ""},
      {R"({"attributes":{"blockType":"defineEvent","definitionId":"~onBoom","group":"Message"},"input":[]})",
       R"({"attributes":{"blockType":"defineListener","definitionId":"~onBoom","group":"Message"},"input":[]})"},
      {R"({"attributes":{"blockType":"defineCondition","definitionId":"@odd","group":"Sensing"},"input":[]})",
       R"({"attributes":{"blockType":"defineFunction","definitionId":"@odd","group":"Sensing"},"input":[]})"},
      {R"({"attributes":{"backgroundColor":"0a0b0c","blockType":"defineAction","definitionId":"@tinted","group":"Pen"},)"
       R"("input":[{"type":"inLabelImage","value":"a.png"},{"scale":"1.0","type":"addValue","value":"$_x"}]})",
       R"({"attributes":{"backgroundColor":"0a0b0c","blockType":"defineAction","definitionId":"@tinted","group":"Pen"},)"
       R"("input":[{"type":"inLabelImage","value":"a.png"},{"scale":"2.0","type":"addValue","value":"$_x"}]})"},
      {R"({"attributes":{"blockType":"defineAction","definitionId":"@choose","group":"Motion","hideLevel":1},)"
       R"("input":[{"default":"2","label":"c","options":{"A":"1","B":"2"},"picker":"select","placeholder":"pick",)"
       R"("type":"inValue","value":"c"}]})",
       ""},
      {R"({"attributes":{"blockType":"defineWhile","definitionId":"@while","group":"Flow","inseparable":"1"},"input":[]})",
       ""},
  };
  for (const Case& c : cases) {
    PEBlock* definition = character->readDefinition(parseJson(c.entry));
    ASSERT_NE(definition, nullptr) << c.entry;
    const std::string expected = written(parseJson(c.writtenBack[0] != '\0' ? c.writtenBack : c.entry));
    EXPECT_EQ(written(parseJson(written(definition->toEntryJson(character, true)))), expected);
  }
  // The same entry can be read again because readDefinition only builds the block. A repeated id
  // is refused once the character holds the definition, and these were never added.
  PEBlock* image = character->readDefinition(parseJson(cases[3].entry));
  EXPECT_EQ(image->getArgumentLine()->getImageScale(), 1.0f);
  // The six digits are three hexadecimal bytes: 0a, 0b and 0c give 10, 11 and 12. The base colour
  // checked next stays separate and does not take them over.
  EXPECT_EQ(image->getColor(), engine::Color3B(10, 11, 12));
  EXPECT_EQ(image->getBaseColor(), engine::Color3B(50, 100, 255));
  EXPECT_TRUE(character->readDefinition(parseJson(cases[1].entry))->is(PEBlockKind::LISTENER));
  PEBlock* condition = character->readDefinition(parseJson(cases[2].entry));
  EXPECT_TRUE(condition->is(PEBlockKind::FUNCTION));
}

TEST_F(PEBlockJsonTest, DamagedDefinitionsLoseOnlyTheirDamagedParts) {
  struct Case {
    const char* entry;
    const char* text;  // the block's text, or "(none)"
  };
  // A bad part is skipped and the rest kept: the first entry loses a part whose type is a number
  // and a label whose value is an array, but keeps the slot with default "3". A whole definition
  // is refused when its type is unknown or its id is missing. The ids "score" and "forward" are
  // refused too; the character already has "$score" and "@forward".
  const Case cases[] = {
      {R"({"attributes":{"blockType":"defineAction","definitionId":"@a"},"input":[{"type":7,"value":"x"},)"
       R"({"type":"inLabel","value":["x"]},{"type":"inValue","value":"v","default":"3"}]})",
       "@a(3,);"},
      {R"({"attributes":{"blockType":"defineAction","definitionId":"@b","argumentOrder":[{},"1","0"]},"input":[]})",
       "@b;"},
      {R"({"attributes":{"blockType":"defineThing","definitionId":"@c"}})", "(none)"},
      {R"({"attributes":{"blockType":"define","definitionId":"@c"}})", "(none)"},
      {R"({"attributes":{"blockType":"defineAction"}})", "(none)"},
      {R"({"attributes":{"blockType":"defineVariable","definitionId":"score"}})", "(none)"},
      {R"({"attributes":{"blockType":"defineAction","definitionId":"forward"}})", "(none)"},
      {R"({"attributes":{"blockType":"defineAction","definitionId":"@d","hideLevel":"9","group":"Nope"}})",
       "@d;"},
  };
  for (const Case& c : cases) {
    PEBlock* definition = character->readDefinition(parseJson(c.entry));
    EXPECT_EQ(definition != nullptr ? PEBlock::toText(definition, true) : "(none)", c.text) << c.entry;
  }
  PEBlock* ordered = character->readDefinition(parseJson(
      R"({"attributes":{"blockType":"defineAction","definitionId":"@e","argumentOrder":[{},"1","0"]}})"));
  // The object in the list is left out and the texts become numbers, so three entries give an
  // order of two.
  EXPECT_EQ(ordered->getArgumentOrder(), (std::vector<int32_t>{1, 0}));
  // Refers to the @d entry by index, so a case inserted before it shifts this.
  PEBlock* odd = character->readDefinition(parseJson(cases[7].entry));
  EXPECT_EQ(odd->getHideLevel(), 0);
  EXPECT_EQ(odd->getCategory(), PEBlock::INTERNAL);

  // Order entries beyond the arguments are skipped when reading and writing.
  PEBlock* wild = character->readDefinition(parseJson(
      R"({"attributes":{"blockType":"defineAction","definitionId":"@w","argumentOrder":["5","0"]},)"
      R"("input":[{"type":"inValue","value":"a","default":"1"},{"type":"inValue","value":"b","default":"2"}]})"));
  // Reading the call below depends on this step, since a definition that was only read is not
  // found by name.
  character->addDefinition(wild, true);
  PEBlock* call = read(R"({"attributes":{},"program":[{"call":"@w","callArgs":["x","y"]}]})");
  ASSERT_NE(call, nullptr);
  // The order is 5, 0. "x" belongs to argument 5, which doesn't exist, and is dropped; "y" goes to
  // argument 0. On writing, the first place has no argument to take from and becomes null, which
  // keeps "y" in second place so that it reads back into the same slot.
  EXPECT_EQ(written(picojson::value(call->callToJson(character))), R"({"call":"@w","callArgs":[null,"y"]})");
}

}  // namespace
