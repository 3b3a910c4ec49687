// The consent flag in the defaults store.
#include "engine/base/UserDefault.h"
#include "shell/AppDelegate.h"

namespace {

constexpr const char* kAgreementKey = "agreement";

}  // namespace

// Any non-empty text counts as consent, even "0"; a stored "true" becomes "1" and still returns
// true.
bool AppDelegate::isAgreed() {
  engine::UserDefault* defaults = engine::UserDefault::getInstance();
  const std::string value = defaults->getStringForKey(kAgreementKey);
  if (value == "true") defaults->setStringForKey(kAgreementKey, "1");
  return !value.empty();
}

// Consent stored here as "2" stays distinct from the converted "1", though isAgreed() accepts
// both.
void AppDelegate::setAgreed(bool agreed) {
  engine::UserDefault::getInstance()->setStringForKey(kAgreementKey, agreed ? "2" : "");
}
