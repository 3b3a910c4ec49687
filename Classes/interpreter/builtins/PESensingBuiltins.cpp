/*
 * Tells a script where the stage's and the instance's edges are, what the instance hits and where
 * the stage was touched, and offers a few moves and state checks. The hit built-ins return an
 * instance literal, or an empty text for no match, and pass what they found through
 * setHitVariables into the script variables "hitInstances" and "hitInstance". hitWith and
 * hitWithSomething ask the instance for its present hits, while hitOnPositionWith compares
 * rectangles for a place given by the script. Stage and editor are looked up again on each call
 * and may be missing. The built-ins that use the processor's instance need it to be non-null.
 */
#include "interpreter/builtins/PESensingBuiltins.h"

#include "editor/PEProgramEditor.h"
#include "engine/2d/Sprite.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "interpreter/builtins/PECloneBuiltins.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "utils/PEJsonUtils.h"

namespace {

// Where the stage was last touched while running; (0, 0) before any touch.
engine::Vec2 latestTouch() {
  PEStage* stage = PEStage::getInstance();
  return stage ? stage->lastTouchLocation : engine::Vec2();
}

// Without a stage an empty size is returned, so "@screenRight", "@screenTop" and outsideMask still
// have something to work with.
engine::Size stageSize() {
  PEStage* stage = PEStage::getInstance();
  return stage ? stage->getContentSize() : engine::Size();
}

// Writes the hit variables: the literals of every hit instance and the chosen one.
void setHitVariables(PEProcessor* processor, const std::vector<PEInstance*>& hits, const std::string& chosen) {
  // Each variable is written only if the processor finds it, so a script may do without either.
  // The list is replaced as a whole: empty hits clear earlier entries, just as an empty chosen
  // text clears "hitInstance".
  if (PEValue* list = processor->getVariable("hitInstances")) {
    picojson::array literals;
    for (PEInstance* hit : hits) literals.emplace_back(PEValue::makeInstanceLiteral(hit));
    list->setJson(picojson::value(literals));
  }
  if (PEValue* one = processor->getVariable("hitInstance")) one->setText(chosen);
}

std::string firstLiteral(const std::vector<PEInstance*>& instances) {
  // The first element decides, so the order in which the hits were collected determines the
  // instance a script gets.
  return instances.empty() ? std::string() : PEValue::makeInstanceLiteral(instances.front());
}

// The matches among the hits decide the result; with none, the first hit of
// any character is still named in "hitInstance".
PEValue* answerHits(PEProcessor* processor, const std::vector<PEInstance*>& matches) {
  // Collected for any character, whatever the script asked for. If the instance hits A and then B
  // and only B matches, the result and "hitInstance" name B while "hitInstances" lists both. If
  // neither matches, the result is empty but "hitInstance" names A.
  const std::vector<PEInstance*> all = processor->getInstance()->hitInstances(nullptr);
  const std::string match = firstLiteral(matches);
  setHitVariables(processor, all, matches.empty() ? firstLiteral(all) : match);
  return PEBuiltinArguments::text(match);
}

PEValue* hitWith(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args, PEProcessorStackState*) {
  PEInstance* self = processor->getInstance();
  const std::string& target = PEBuiltinArguments::read(args, 1)->getText();
  if (PEValue::isCharacterLiteral(target)) {
    PECharacter* character = PECloneBuiltins::targetCharacter(target);
    // An unknown character returns before the hit variables are written, so they keep the values
    // of an earlier test. A target of no known kind does the same at the end.
    if (character == nullptr) return PEBuiltinArguments::text("");
    return answerHits(processor, self->hitInstances(character));
  }
  if (PEValue::isInstanceLiteral(target)) {
    PEInstance* other = PEValue::parseInstance(target);
    // The null test comes first because the instance the literal names may not be found. A miss
    // leaves the hit variables alone, whereas the character and tag branches rewrite them even
    // without a match.
    if (other == nullptr || self->contactSet.count(other) == 0) return PEBuiltinArguments::text("");
    // The list holds just this one instance, even if the caller is touching others as well.
    setHitVariables(processor, {other}, target);
    return PEBuiltinArguments::text(target);
  }
  if (PEValue::isTagLiteral(target)) return answerHits(processor, self->hitInstancesNamed(PEValue::parseTag(target)));
  return PEBuiltinArguments::text("");
}

PEValue* hitWithSomething(PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                          PEProcessorStackState*) {
  const std::vector<PEInstance*> all = processor->getInstance()->hitInstances(nullptr);
  const std::string first = firstLiteral(all);
  // With no target to match, the result and "hitInstance" are the same literal, and both are empty
  // when nothing is hit.
  setHitVariables(processor, all, first);
  return PEBuiltinArguments::text(first);
}

// Stored bounds of the instance as if it stood at (x, y).
PEInstance::Bounds boundsAt(const PEInstance* instance, float x, float y) {
  PEInstance::Bounds bounds = instance->getBounds();
  // The box is shifted by the distance between the asked place and the present one, keeping its
  // size. An instance at x 10 whose left edge is 5, asked about x 30, gets a left edge of 25.
  const float dx = x - instance->getX();
  const float dy = y - instance->getY();
  return {bounds.left + dx, bounds.bottom + dy, bounds.right + dx, bounds.top + dy};
}

bool overlapOrTouch(const PEInstance::Bounds& a, const PEInstance::Bounds& b) {
  // The comparisons include equality, so boxes that only share an edge count: a right edge of 50
  // meets a left edge of 50. The boxes must meet on both axes.
  return a.right >= b.left && b.right >= a.left && a.top >= b.bottom && b.top >= a.bottom;
}

// Only stored bounds are compared: the instance is not moved and no physics
// is asked, so the answer holds for a place the instance has not reached.
PEValue* hitOnPositionWith(PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                           PEProcessorStackState*) {
  const std::string& target = PEBuiltinArguments::read(args, 3)->getText();
  // Only a character literal is accepted here; instance and tag literals give an empty text and
  // leave the hit variables as they were.
  PECharacter* character = PEValue::isCharacterLiteral(target) ? PECloneBuiltins::targetCharacter(target) : nullptr;
  if (character == nullptr) return PEBuiltinArguments::text("");
  PEInstance* self = processor->getInstance();
  std::vector<PEInstance*> hits;
  const bool selfIsBackdrop = self->getCharacter() && self->getCharacter()->isBackdrop();
  // A backdrop on either side gives no hits, but the variables are still written below and so are
  // emptied.
  if (!selfIsBackdrop && !character->isBackdrop()) {
    const PEInstance::Bounds mine = boundsAt(self, static_cast<float>(PEBuiltinArguments::read(args, 1)->getNumber()),
                                             static_cast<float>(PEBuiltinArguments::read(args, 2)->getNumber()));
    for (PEInstance* other : character->getInstances()) {
      // The caller is skipped because its own character may be the target, and its present box
      // would then often meet the shifted one. isAlive is asked before the bounds of the other
      // instance are read.
      if (other != self && PEInstance::isAlive(other) && overlapOrTouch(mine, other->getBounds())) hits.push_back(other);
    }
  }
  const std::string first = firstLiteral(hits);
  // Here "hitInstances" lists only instances of the target character, whereas answerHits lists
  // hits of any character.
  setHitVariables(processor, hits, first);
  return PEBuiltinArguments::text(first);
}

// Adds up one bit for each side: 1 left, 2 right, 4 bottom, 8 top, so leaving over the top left
// corner gives 9. Normally it is enough that the nearer edge has crossed the border; with fully
// set, the opposite edge must have crossed too. A box from -10 to 30 gives 1 partly and 0 fully.
// An edge exactly on the border is still inside, since the comparisons are strict.
PEValue* outsideMask(PEProcessor* processor, bool fully) {
  const PEInstance::Bounds b = processor->getInstance()->getBounds();
  const engine::Size size = stageSize();
  int mask = 0;
  if ((fully ? b.right : b.left) < 0) mask |= 1;
  if ((fully ? b.left : b.right) > size.width) mask |= 2;
  if ((fully ? b.top : b.bottom) < 0) mask |= 4;
  if ((fully ? b.bottom : b.top) > size.height) mask |= 8;
  return PEBuiltinArguments::number(mask);
}

// The instance's extent as drawn, rotation included; before its sprite exists,
// its stored lower-left corner with the unscaled pose size.
engine::Rect drawnBox(const PEInstance* instance) {
  if (const engine::Sprite* sprite = instance->getSprite()) return sprite->getBoundingBox();
  const PEInstance::Bounds& b = instance->getBounds();
  // The size comes from the first pose image, whichever pose is selected. Without a character or
  // without poses it is an empty size.
  const std::vector<PEPoseImage*>* poses = instance->getCharacter() ? &instance->getCharacter()->getPoseImages() : nullptr;
  const engine::Size size = poses && !poses->empty() ? poses->front()->size : engine::Size();
  return engine::Rect(b.left, b.bottom, size.width, size.height);
}

PEValue* bringToFront(PEProcessor* processor, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // The raised top is handed to the editor in the same step, so that a later call starts from it.
  // The instance takes the value setTopZOrder returns, and without an editor its z order stays as
  // it is.
  if (editor) processor->getInstance()->setZ(editor->setTopZOrder(editor->getTopZOrder() + 1));
  return nullptr;
}

PEValue* isInactive(PEProcessor* processor, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
  for (PEProcessor* other : PEProcessor::getLiveProcessors()) {
    // The calling processor is left out because it is running this very call; counting it would
    // make the answer false each time.
    if (other != processor && other->getInstance() == processor->getInstance()) return PEBuiltinArguments::truth(false);
  }
  return PEBuiltinArguments::truth(true);
}

}  // namespace

void PESensingBuiltins::registerAll(PEBuiltinTable& table) {
  table["@screenLeft"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
    return PEBuiltinArguments::number(0);
  };
  // Copies the function stored one step earlier, so "@screenLeft" must be registered first;
  // otherwise an empty function would be copied.
  table["@screenBottom"] = table["@screenLeft"];
  table["@screenRight"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
    return PEBuiltinArguments::number(stageSize().width);
  };
  table["@screenTop"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
    return PEBuiltinArguments::number(stageSize().height);
  };
  // The four character edges come from drawnBox, while the outside checks and hitOnPositionWith
  // use the stored bounds.
  table["@characterLeft"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                               PEProcessorStackState*) {
    return PEBuiltinArguments::number(drawnBox(processor->getInstance()).getMinX());
  };
  table["@characterRight"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                                PEProcessorStackState*) {
    return PEBuiltinArguments::number(drawnBox(processor->getInstance()).getMaxX());
  };
  table["@characterBottom"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                                 PEProcessorStackState*) {
    return PEBuiltinArguments::number(drawnBox(processor->getInstance()).getMinY());
  };
  table["@characterTop"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                              PEProcessorStackState*) {
    return PEBuiltinArguments::number(drawnBox(processor->getInstance()).getMaxY());
  };
  table["@hitWith"] = hitWith;
  table["@hitWithSomething"] = hitWithSomething;
  table["@hitOnPositionWith"] = hitOnPositionWith;
  table["@isOutSideOfStage"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                                  PEProcessorStackState*) { return outsideMask(processor, false); };
  table["@isFullyOutSideOfStage"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                                       PEProcessorStackState*) { return outsideMask(processor, true); };
  table["@bringToFront"] = bringToFront;
  table["@isInactive"] = isInactive;
  // The literal lets a script hand its own instance to built-ins that take an instance as target.
  table["@selfInstance"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                              PEProcessorStackState*) {
    return PEBuiltinArguments::text(PEValue::makeInstanceLiteral(processor->getInstance()));
  };
  table["@touchX"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
    return PEBuiltinArguments::number(latestTouch().x);
  };
  table["@touchY"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
    return PEBuiltinArguments::number(latestTouch().y);
  };
  table["@gotToTouchPoint"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                                 PEProcessorStackState*) {
    const engine::Vec2 touch = latestTouch();
    PEInstance* instance = processor->getInstance();
    const float dx = instance->getX() - touch.x;
    const float dy = instance->getY() - touch.y;
    const auto distance = static_cast<float>(PEBuiltinArguments::read(args, 1)->getNumber());
    // Squares are compared, which spares the square root and makes a negative distance act like a
    // positive one. An instance 3 and 4 units away gives 25, so a distance of 5 answers 0 and a
    // distance of 6 answers 1. Before any touch the measure is taken to (0, 0).
    return PEBuiltinArguments::number(dx * dx + dy * dy < distance * distance ? 1 : 0);
  };
  table["@isStarted"] = [](PEProcessor*, const std::string&, std::vector<PEValue*>&, PEProcessorStackState*) {
    const PEProgramEditor* editor = PEProgramEditor::getInstance();
    // Only RUN_PLAY counts as started; any other run mode, or no editor, gives 0.
    return PEBuiltinArguments::number(editor && editor->runMode == PEProgramEditor::RUN_PLAY ? 1 : 0);
  };
  table["@moveTo"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>& args,
                        PEProcessorStackState*) -> PEValue* {
    processor->getInstance()->moveTo(engine::Vec2(static_cast<float>(PEBuiltinArguments::read(args, 1)->getNumber()),
                                                  static_cast<float>(PEBuiltinArguments::read(args, 2)->getNumber())));
    return nullptr;
  };
  table["@moveToInsideStage"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                                   PEProcessorStackState*) -> PEValue* {
    processor->getInstance()->moveToInsideStage(true);
    return nullptr;
  };
  table["@warpStage"] = [](PEProcessor* processor, const std::string&, std::vector<PEValue*>&,
                           PEProcessorStackState*) -> PEValue* {
    processor->getInstance()->warpStage();
    return nullptr;
  };
}
