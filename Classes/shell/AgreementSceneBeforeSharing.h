// The terms a child sees before sharing a work: the "before-sharing" document
// titled "Terms", ending with two buttons side by side that open the full terms
// of service (the consent page, read only) and the rules of sharing. It is a
// text document page in every other respect: its name, colour, layout and the
// ways it closes (the box's close button, Escape, a tap outside the box), all
// of which pop it back to the share dialog. Main thread only.
#pragma once

#include "settings/SettingSceneAbout.h"

namespace engine {
class Scene;
}  // namespace engine
class PEButton;

class AgreementSceneBeforeSharing : public SettingSceneAbout {
 public:
  // Null only when no engine scene can be made; a page that cannot be built
  // leaves the scene empty. The caller pushes it.
  static engine::Scene* createScene();

  // False only when the text document page cannot be built.
  bool init() override;

  // The two buttons below the document, for tests; null before init.
  PEButton* getTermsButton() const { return termsButton_; }
  PEButton* getRulesButton() const { return rulesButton_; }

 private:
  PEButton* termsButton_ = nullptr;
  PEButton* rulesButton_ = nullptr;
};
