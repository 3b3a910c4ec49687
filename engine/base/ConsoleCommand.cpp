// One entry of the debug console's command table, with its sub-commands.
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/base/Console.h"

namespace engine {

namespace {
// The table's hash maps keep at most one entry per bucket on average.
constexpr float kMaxLoadFactor = 1.0f;
}  // namespace

Console::Command::Command() { _subCommands.max_load_factor(kMaxLoadFactor); }

Console::Command::Command(std::string name, std::string help)
    : Command(std::move(name), std::move(help), {}) {}

Console::Command::Command(std::string name, std::string help, Callback callback)
    : _name(std::move(name)), _help(std::move(help)), _callback(std::move(callback)) {
  _subCommands.max_load_factor(kMaxLoadFactor);
}

Console::Command::Command(const Command& other)
    : _name(other._name), _help(other._help), _callback(other._callback) {
  _subCommands.max_load_factor(kMaxLoadFactor);
  copySubCommands(other);
}

Console::Command::Command(Command&& other) noexcept
    : _name(std::move(other._name)),
      _help(std::move(other._help)),
      _callback(std::move(other._callback)),
      _subCommands(std::move(other._subCommands)) {
  other._subCommands.clear();
}

Console::Command& Console::Command::operator=(const Command& other) {
  if (this == &other) return *this;
  _name = other._name;
  _help = other._help;
  _callback = other._callback;
  deleteSubCommands();
  copySubCommands(other);
  return *this;
}

Console::Command& Console::Command::operator=(Command&& other) noexcept {
  if (this == &other) return *this;
  _name = std::move(other._name);
  _help = std::move(other._help);
  _callback = std::move(other._callback);
  deleteSubCommands();
  _subCommands = std::move(other._subCommands);
  other._subCommands.clear();
  return *this;
}

Console::Command::~Command() { deleteSubCommands(); }

void Console::Command::copySubCommands(const Command& other) {
  for (const auto& [name, sub] : other._subCommands) _subCommands[name] = new Command(*sub);
}

void Console::Command::deleteSubCommands() {
  for (auto& entry : _subCommands) delete entry.second;
  _subCommands.clear();
}

void Console::Command::addSubCommand(const Command& subCommand) {
  auto* copy = new Command(subCommand);
  Command*& slot = _subCommands[subCommand._name];
  delete slot;
  slot = copy;
}

const Console::Command* Console::Command::getSubCommand(const std::string& name) const {
  const auto found = _subCommands.find(name);
  return found == _subCommands.end() ? nullptr : found->second;
}

void Console::Command::delSubCommand(const std::string& name) {
  const auto found = _subCommands.find(name);
  if (found == _subCommands.end()) return;
  delete found->second;
  _subCommands.erase(found);
}

void Console::Command::commandHelp(int fd, const std::string& /*args*/) const {
  if (!_help.empty()) Utility::sendFormatted(fd, "%s\n", _help.c_str());
  if (!_subCommands.empty()) Utility::sendHelp(fd, _subCommands, "");
}

void Console::Command::commandGeneric(int fd, const std::string& args) const {
  // A text that begins with a space is taken whole, so "fps  on" is the report.
  const size_t space = args.find(' ');
  const std::string key = space == std::string::npos || space == 0 ? args : args.substr(0, space);
  if (key == "help" || key == "-h") {
    commandHelp(fd, args);
    return;
  }
  if (const Command* sub = getSubCommand(key)) {
    if (sub->_callback) sub->_callback(fd, args);
    return;
  }
  if (_callback) _callback(fd, args);
}

void Console::Command::perform(const Map& commands, int fd, const std::string& line) {
  std::vector<std::string> words = Utility::split(line, ' ');
  if (words.empty()) throw std::runtime_error("Unknown command. Type 'help' for options\n");

  const auto found = commands.find(Utility::trim(words[0]));
  if (found == commands.end()) {
    throw std::runtime_error("Unknown command " + line + ". Type 'help' for options\n");
  }
  std::string args;
  if (words.size() > 1) args = Utility::trim(words[1]);
  for (size_t i = 2; i < words.size(); ++i) args += " " + Utility::trim(words[i]);
  found->second->commandGeneric(fd, args);
}

}  // namespace engine
