// Creating, starting, stopping and ending processors, and the state they share.
#include "interpreter/PEProcessor.h"

#include <algorithm>
#include <unordered_map>

#include "blocks/PEBlock.h"
#include "interpreter/PELiveProcessors.h"
#include "interpreter/PEProcessorStackState.h"
#include "script/PEListenerManager.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"

namespace {

using RunningCounts = std::unordered_map<PEInstance*, std::unordered_map<PEBlock*, int>>;

// Made on first use and never destroyed, so a processor that goes while the process exits still
// finds it.
RunningCounts& runningCounts() {
  static RunningCounts* counts = new RunningCounts();
  return *counts;
}

// Never reset, so an id names one processor for the life of the process.
int lastId = 0;

}  // namespace

// Chunks of frames that ended processors gave back, by their place in a
// processor's list of chunks.
struct PEProcessor::SpareChunks {
  // Kept apart by place because the place decides a chunk's size: a chunk taken for place 3 must
  // hold 32 frames.
  std::vector<PEProcessorStackState*> byIndex[kPooledChunks];
  size_t frames = 0;
};

PEProcessor::SpareChunks& PEProcessor::spareChunks() {
  static auto* spares = new SpareChunks();
  return *spares;
}

const std::set<PEProcessor*>& PEProcessor::getLiveProcessors() { return PELiveProcessors::set(); }

// Looks up with find, so asking about a pair adds no empty entry.
int PEProcessor::getRunningCount(PEInstance* instance, PEBlock* program) {
  auto found = runningCounts().find(instance);
  if (found == runningCounts().end()) return 0;
  auto pair = found->second.find(program);
  return pair == found->second.end() ? 0 : pair->second;
}

PEProcessor* PEProcessor::create(PEInstance* instance, PEBlock* program, const std::vector<PEVariable*>& args) {
  if (program == nullptr || !PEInstance::isAlive(instance) || !isOnStage(instance)) return nullptr;
  // The count falls only in the destructor, so a program whose processor has ended cannot start
  // again on the instance until that processor is destroyed.
  if (getRunningCount(instance, program) >= 1) return nullptr;
  auto* processor = new PEProcessor(instance);
  processor->start(program);
  ++runningCounts()[instance][program];
  PEProcessorStackState* programFrame = processor->_frames.front();
  for (PEVariable* variable : args) {
    if (variable == nullptr) continue;
    // The queued variable itself: every listener started for one event shares it.
    variable->setScope(static_cast<int>(PEVariableScope::LOCAL));
    programFrame->setLocal(variable->getName(), variable);
  }
  return processor;
}

PEProcessor::PEProcessor(PEInstance* instance) : _id(++lastId), _instance(instance) {
  _instance->retain();
  _scopeStack.reserve(10);
}

PEProcessor::~PEProcessor() {
  while (_depth > 0) popFrame();
  dropPlanRecords();
  SpareChunks& spares = spareChunks();
  for (size_t index = 0; index < _frameChunks.size(); ++index) {
    const size_t size = frameChunkSize(index);
    // The six pooled places hold 8, 8, 16, 32, 64 and 128 frames, 256 together, so the limit of
    // 1024 has room for the full sets of four processors.
    if (index < kPooledChunks && spares.frames + size <= kSpareFrames) {
      spares.byIndex[index].push_back(_frameChunks[index]);
      spares.frames += size;
    } else {
      delete[] _frameChunks[index];
    }
  }
  _frames.clear();
  _frameCount = 0;
  _frameChunks.clear();
  _scopeStack.clear();
  auto found = runningCounts().find(_instance);
  if (found != runningCounts().end()) {
    auto pair = found->second.find(_programBlock);
    // Pairs at zero and instances without pairs are dropped, so no entry outlives its instance and
    // gets matched by a later one at the same address. The pair may be missing here, as destroyAll
    // empties the counts first.
    if (pair != found->second.end() && --pair->second <= 0) found->second.erase(pair);
    if (found->second.empty()) runningCounts().erase(found);
  }
  _instance->release();
  detachWaiterLinks();
  // Changes nothing when finish or destroyAll took the processor out before.
  PELiveProcessors::erase(this);
}

void PEProcessor::start(PEBlock* program) {
  PEProcessorStackState* frame = pushFrame(PEFrameKind::PROGRAM, program);
  frame->setHideLevel(program->getHideLevel());
  _programBlock = program;
  PELiveProcessors::insert(this);
  if (program->is(PEBlockKind::LISTENER)) countCall(program, program->getHideLevel());
}

void PEProcessor::countCall(PEBlock* block, int hideLevel) {
  const PECharacter* character = _instance->getCharacter();
  if (character != nullptr && character->enableCallCounts) addCallCount(block, hideLevel);
}

// Blocks with id 0 and hidden ones are not counted. Blocks that share a call name, or a plain name
// where the call name is empty, add to one count.
void PEProcessor::addCallCount(PEBlock* block, int hideLevel) {
  if (block->getId() == 0 || hideLevel != 0) return;
  const std::string& key = block->getCallName().empty() ? block->getName() : block->getCallName();
  ++_instance->callCounts[key];
}

// Sets flags and leaves the frames as they are; finish is not called from here. The processor's id
// is the tag of its actions.
void PEProcessor::stop() {
  if (_run.finished) return;
  _instance->stopActionsByTag(_id);
  _run.waiting = true;
  _run.finished = true;
}

// Writes both ends of the link, so that whichever processor goes first can clear the other's plain
// pointer.
void PEProcessor::setWaiter(PEProcessor* waiter) {
  _waiter = waiter;
  if (waiter) waiter->_awaited.insert(this);
}

// Cuts the links in both directions without waking anyone; the waking is done in finish.
void PEProcessor::detachWaiterLinks() {
  if (_waiter) {
    _waiter->_awaited.erase(this);
    _waiter = nullptr;
  }
  for (PEProcessor* awaited : _awaited) awaited->_waiter = nullptr;
  _awaited.clear();
}

void PEProcessor::finish() {
  if (_run.ended) return;
  // Set before the listeners start, so that a call of finish from within does nothing.
  _run.ended = true;
  if (!_endEventName.empty() && PEInstance::isAlive(_instance) && _instance->getCharacter()) {
    const PEListenerManager::BlockSet listeners =
        PEListenerManager::getInstance()->getCharacterListeners(_instance->getCharacter(), _endEventName);
    startListeners(listeners, _instance, {}, 0, false);
  }
  if (_waiter) {
    PEProcessor* waiter = _waiter;
    waiter->_awaited.erase(this);
    // A waiter of three processors stays waiting through the first two ends and goes on at the
    // third.
    if (waiter->_awaited.empty()) waiter->_run.waiting = false;
    _waiter = nullptr;
  }
  detachWaiterLinks();
  giveUpLock();
  PELiveProcessors::erase(this);
  // The reference goes to the pool instead of being released here, so the object outlasts the
  // method that is ending it.
  autorelease();
}

void PEProcessor::destroyAll() {
  // A copy: ending processors must not change the set being walked.
  const std::set<PEProcessor*> processors = PELiveProcessors::set();
  for (PEProcessor* processor : processors) {
    // All are marked in a walk of their own, before the first lock is given up: a lock passes to a
    // waiter that still runs, and by then there must be none.
    processor->_run.ended = true;
    processor->autorelease();
  }
  for (PEProcessor* processor : processors) {
    processor->detachWaiterLinks();
    // Every processor ends here, so no lock is handed to anyone: the locks are
    // freed and their queues emptied.
    processor->giveUpLock();
  }
  PELiveProcessors::clear();
  runningCounts().clear();
}

void PEProcessor::addFrameChunk() {
  const size_t index = _frameChunks.size();
  const size_t size = frameChunkSize(index);
  PEProcessorStackState* chunk = nullptr;
  SpareChunks& spares = spareChunks();
  if (index < kPooledChunks && !spares.byIndex[index].empty()) {
    chunk = spares.byIndex[index].back();
    spares.byIndex[index].pop_back();
    spares.frames -= size;
  } else {
    // An array, as the destructor frees it with delete[].
    chunk = new PEProcessorStackState[size];
  }
  if (index == 0) {
    // Room for the first chunks: most processors never need more.
    _frameChunks.reserve(kPooledChunks);
    // Room for 64 pointers, which the first four chunks (8, 8, 16 and 32 frames) fill exactly.
    _frames.reserve(frameChunkSize(0) * 8);
  }
  _frameChunks.push_back(chunk);
  for (size_t i = 0; i < size; ++i) {
    // Written for pooled chunks too, whose frames still name the processor that gave them back.
    chunk[i]._processor = this;
    // The place counts through all chunks: the third frame of the second chunk gets 8 + 2 = 10.
    chunk[i]._place = _frames.size();
    _frames.push_back(&chunk[i]);
  }
  _frameCount = _frames.size();
}
