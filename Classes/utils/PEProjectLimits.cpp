/*
 * Measures a parsed project document and names the first limit it passes. The backdrop and the
 * characters are gathered first, then the header sizes across all of them, because a call is
 * weighed by the header it names. Only then are blocks, instances and list items added up for each
 * character. The walks hold pointers into the document, so it must stay alive and unchanged while
 * it is measured.
 */
#include "utils/PEProjectLimits.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

const picojson::value& memberOf(const picojson::value& object, const char* key) {
  // One shared null stands for an absent member or a value that is no object, so lookups can be
  // chained without checks between them. Otherwise the result refers into the object passed in,
  // which must outlive it.
  static const picojson::value kNone;
  if (!object.is<picojson::object>()) return kNone;
  const picojson::object& members = object.get<picojson::object>();
  const auto found = members.find(key);
  return found != members.end() ? found->second : kNone;
}

size_t sizeOf(const picojson::value& value) {
  return value.is<picojson::array>() ? value.get<picojson::array>().size() : 0;
}

// The characters and the backdrop, which holds programs and instances too.
std::vector<const picojson::value*> charactersOf(const picojson::value& document) {
  std::vector<const picojson::value*> characters;
  const picojson::value& background = memberOf(document, "background");
  if (background.is<picojson::object>()) characters.push_back(&background);
  const picojson::value& list = memberOf(document, "characters");
  if (list.is<picojson::array>()) {
    for (const picojson::value& character : list.get<picojson::array>()) characters.push_back(&character);
  }
  return characters;
}

// The parts of each header the project defines, by the name it is called by.
std::map<std::string, int64_t> headerSizes(const std::vector<const picojson::value*>& characters) {
  std::map<std::string, int64_t> sizes;
  for (const picojson::value* character : characters) {
    const picojson::value& programs = memberOf(*character, "programs");
    if (!programs.is<picojson::array>()) continue;
    for (const picojson::value& entry : programs.get<picojson::array>()) {
      const picojson::value& id = memberOf(memberOf(entry, "attributes"), "definitionId");
      if (!id.is<std::string>()) continue;
      int64_t& size = sizes[id.get<std::string>()];
      // When several definitions share an id, the largest counts, whatever their order.
      size = std::max(size, static_cast<int64_t>(sizeOf(memberOf(entry, "input"))));
    }
  }
  return sizes;
}

// Every block of the programs, walked with a list of its own.
int64_t countBlocks(const picojson::value& programs, const std::map<std::string, int64_t>& headers) {
  int64_t blocks = 0;
  // The list replaces recursion, so a deeply nested document cannot exhaust the call stack. The
  // order of visits doesn't matter, as the result is a sum.
  std::vector<const picojson::value*> pending{&programs};
  while (!pending.empty()) {
    const picojson::value* next = pending.back();
    pending.pop_back();
    if (next->is<picojson::array>()) {
      for (const picojson::value& element : next->get<picojson::array>()) pending.push_back(&element);
      continue;
    }
    if (!next->is<picojson::object>()) continue;
    const picojson::value& call = memberOf(*next, "call");
    if (call.is<std::string>()) {
      const auto header = headers.find(call.get<std::string>());
      const int64_t parts = header != headers.end() ? header->second : 0;
      // A call with 2 arguments to a header of 5 parts adds 1 + 5 = 6; if the project defines no
      // such header, it adds 1 + 2 = 3.
      blocks += 1 + std::max(parts, static_cast<int64_t>(sizeOf(memberOf(*next, "callArgs"))));
    }
    // This applies to any object with an "input" array, whether or not it is a call; a header
    // defined with 3 parts adds 3 here.
    blocks += static_cast<int64_t>(sizeOf(memberOf(*next, "input")));
    for (const auto& member : next->get<picojson::object>()) {
      // The arguments of a call are walked as well, so a call nested in them adds its own blocks
      // on top of the place it fills. Scalars hold nothing to count and are left out.
      if (member.second.is<picojson::array>() || member.second.is<picojson::object>()) pending.push_back(&member.second);
    }
  }
  return blocks;
}

int64_t countListItems(const picojson::value& instance) {
  const picojson::value& variables = memberOf(instance, "variables");
  if (!variables.is<picojson::object>()) return 0;
  int64_t items = 0;
  std::vector<const picojson::value*> pending;
  for (const auto& member : variables.get<picojson::object>()) pending.push_back(&member.second);
  while (!pending.empty()) {
    const picojson::value* next = pending.back();
    pending.pop_back();
    if (next->is<picojson::array>()) {
      // A nested list counts as an item of its parent and again through its own items: [1, [2, 3]]
      // gives 2 + 2 = 4.
      items += static_cast<int64_t>(next->get<picojson::array>().size());
      for (const picojson::value& element : next->get<picojson::array>()) pending.push_back(&element);
    } else if (next->is<picojson::object>()) {
      for (const auto& member : next->get<picojson::object>()) pending.push_back(&member.second);
    }
  }
  return items;
}

}  // namespace

PEProjectSize measureProject(const picojson::value& document) {
  PEProjectSize size;
  const std::vector<const picojson::value*> characters = charactersOf(document);
  // Counted from the list itself, because the gathered characters may include the backdrop.
  size.characters = static_cast<int64_t>(sizeOf(memberOf(document, "characters")));
  const std::map<std::string, int64_t> headers = headerSizes(characters);
  for (const picojson::value* character : characters) {
    size.blocks += countBlocks(memberOf(*character, "programs"), headers);
    const picojson::value& instances = memberOf(*character, "instances");
    size.instances += static_cast<int64_t>(sizeOf(instances));
    if (!instances.is<picojson::array>()) continue;
    for (const picojson::value& instance : instances.get<picojson::array>()) size.listItems += countListItems(instance);
  }
  return size;
}

std::string exceededProjectLimit(const picojson::value& document) {
  const PEProjectSize size = measureProject(document);
  // A document exactly at a limit passes, so 8000 blocks are accepted and 8001 are not. With
  // several limits passed, the order of these tests decides which one is named.
  if (size.blocks > kMaxImportedBlocks) return "blocks";
  if (size.characters > kMaxImportedCharacters) return "characters";
  if (size.instances > kMaxImportedInstances) return "instances";
  if (size.listItems > kMaxImportedListItems) return "list items";
  return "";
}
