/*
 * One file-local pointer holds the claim; a new claim replaces the old one without any check.
 */
#include "ui/PETouchConsumer.h"

namespace {

engine::Node* consumer = nullptr;

}  // namespace

void setTouchConsumer(engine::Node* node) { consumer = node; }

engine::Node* getTouchConsumer() { return consumer; }

bool isTouchConsumedByOther(const engine::Node* node) { return consumer != nullptr && consumer != node; }
