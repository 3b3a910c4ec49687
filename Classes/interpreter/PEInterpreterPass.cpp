#include "interpreter/PEInterpreterPass.h"

#include "interpreter/PEProcessor.h"
#include "script/PEObject.h"

int PEInterpreterPass::run(const Clock& clock) {
  const int64_t start = clock();
  int rounds = 0;
  int runnable = 0;
  do {
    runnable = PEProcessor::updateAll();
    ++rounds;
  } while (runnable > 0 && clock() - start <= kBudgetMillis);
  PEObject::drainAutoreleasePool();
  return rounds;
}
