/*
 * Lets a running script pause itself, read and clear the call counts of its instance, and query or
 * steer the program editor. registerAll enters the functions in the table under their names, and a
 * later call receives the processor, the argument list and the frame. The editor is looked up
 * again in each call that needs it and may be null: a flag then answers false, the title is empty
 * and a tutorial request does nothing.
 */
#include "interpreter/builtins/PEEditorBuiltins.h"

#include <cmath>

#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "interpreter/PEProcessorStackState.h"
#include "interpreter/builtins/PEBuiltinArguments.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "script/PEValue.h"
#include "stage/PEInstance.h"

namespace {

using Args = std::vector<PEValue*>;

PEValue* setBreakPoint(PEProcessor* processor, const std::string&, Args&, PEProcessorStackState* frame) {
  // A call without slots completes in the step that pushed its frame, so the
  // frame still stands at the call's own label.
  processor->pauseAt(frame ? frame->getCurrentBlock() : nullptr);
  return nullptr;
}

PEValue* callCounts(PEProcessor* processor, const std::string&, Args& args, PEProcessorStackState*) {
  const auto& counts = processor->getInstance()->callCounts;
  // Looked up with find, so asking for an unknown key adds no entry; such a key counts as 0.
  auto found = counts.find(PEBuiltinArguments::read(args, 1)->getText());
  return PEBuiltinArguments::number(found == counts.end() ? 0.0 : static_cast<double>(found->second));
}

PEValue* clearCallCounts(PEProcessor* processor, const std::string&, Args&, PEProcessorStackState*) {
  processor->getInstance()->callCounts.clear();
  return nullptr;
}

// Makes a built-in from a reader of one editor property. The reader is kept inside the returned
// function and outlives registration, so it must not capture references to locals. It runs only
// with an editor present, since && stops at null.
template <class Read>
PEBuiltinFunction editorFlag(Read read) {
  return [read](PEProcessor*, const std::string&, Args&, PEProcessorStackState*) {
    PEProgramEditor* editor = PEProgramEditor::getInstance();
    return PEBuiltinArguments::truth(editor != nullptr && read(*editor));
  };
}

PEValue* tutorial(PEProcessor*, const std::string&, Args& args, PEProcessorStackState*) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  // The fraction is dropped toward zero: 3.9 passes 3, -0.5 passes 0. The range is checked before
  // the cast because converting NaN or a double too large for int is undefined.
  const double number = std::trunc(PEBuiltinArguments::read(args, 1)->getNumber());
  if (editor && std::isfinite(number) && std::fabs(number) < 1e9) editor->initTutorial(static_cast<int>(number));
  return nullptr;
}

PEValue* projectTitle(PEProcessor*, const std::string&, Args&, PEProcessorStackState*) {
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  PEProjectRef* project = editor ? editor->currentProject : nullptr;
  return PEBuiltinArguments::text(project ? project->getName("") : std::string());
}

}  // namespace

void PEEditorBuiltins::registerAll(PEBuiltinTable& table) {
  PEBuiltinArguments::empty();
  table["@setBreakPoint"] = setBreakPoint;
  table["@callCounts"] = callCounts;
  table["@clearCallCounts"] = clearCallCounts;
  table["@isScrapped"] = editorFlag([](PEProgramEditor& editor) { return editor.scrapped; });
  table["@isEditing"] = editorFlag([](PEProgramEditor& editor) { return editor.getEditingState() == 1; });
  table["@isPlayingMovies"] = editorFlag([](PEProgramEditor& editor) { return editor.playingMovies; });
  table["@hasPlayedMovies"] = editorFlag([](PEProgramEditor& editor) { return editor.hasPlayedMovies; });
  table["@isSharedWork"] = editorFlag([](PEProgramEditor& editor) {
    // The null test must come first, as an editor may have no project open.
    return editor.currentProject != nullptr && PEProjectManager::isSharedProjectId(editor.currentProject->id);
  });
  table["@tutorial"] = tutorial;
  table["@projectTitle"] = projectTitle;
}
