/*
 * Ties a delegate's lifetime to the shared dispatcher's list and forwards attach and detach
 * requests to it.
 */
#include "engine/base/IMEDelegate.h"

#include "engine/base/IMEDispatcher.h"
#include "engine/base/Types.h"

namespace engine {

IMEDelegate::IMEDelegate() { IMEDispatcher::sharedDispatcher()->addDelegate(this); }

// Destroying the attached delegate leaves none attached, without callbacks.
IMEDelegate::~IMEDelegate() { IMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool IMEDelegate::attachWithIME() { return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

// The result is a reference, so the default returns a shared string that outlives the call.
const std::string& IMEDelegate::getContentText() { return EMPTY_STRING; }

}  // namespace engine
