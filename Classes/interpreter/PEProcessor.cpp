#include "interpreter/PEProcessor.h"

PEProcessor* PEProcessor::create() {
  PEProcessor* processor = new PEProcessor();
  processor->autorelease();
  return processor;
}
