// The one-line text of a block for log lines: its name, its argument line in
// parentheses, literal values and variable labels each followed by ",", and on
// request its bodies in braces and the blocks that follow it. Only people read
// it; nothing parses it back.
#include "blocks/PEBlock.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"

std::string PEBlock::toText(const PEBlock* block, bool withChains) {
  std::string text;
  appendText(text, block, withChains);
  return text;
}

void PEBlock::appendText(std::string& out, const PEBlock* block, bool withChains) {
  // Successors are written in a loop; only nested chains recurse.
  for (; block != nullptr; block = block->_next) {
    out += block->_name;
    if (block->_argumentLine != nullptr) {
      out += "(";
      appendText(out, block->_argumentLine, true);
      out += ")";
    }
    if (block->_value != nullptr) out += block->_value->getText() + ",";
    if (block->_variable != nullptr) out += block->_variable->getLabel() + ",";
    if (withChains && block->_children != nullptr) {
      out += "{";
      appendText(out, block->_children, true);
      out += "}";
    }
    if (withChains && block->_elseChain != nullptr) {
      if (block->_children == nullptr) out += "{}";
      out += "else{";
      appendText(out, block->_elseChain, true);
      out += "}";
    }
    if (!block->_name.empty()) out += ";";
    if (!withChains) return;
  }
}
