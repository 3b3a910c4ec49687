// The process-wide tables of blocks: category names and colours, palette
// titles, hide-level names, the execution tint countdowns and the size caches.
#include <array>

#include "blocks/PEBlock.h"
#include "translation/Tr.h"

namespace {

struct CategoryInfo {
  const char* name;
  const char* title;
  engine::Color3B color;
};

// Indexed by category; the first row has no palette tab.
const std::array<CategoryInfo, 12> kCategories = {{
    {"Internal", "", {255, 255, 255}},
    {"Message", N_("Events"), {255, 160, 160}},
    {"Flow", N_("Control"), {255, 160, 22}},
    {"Motion", N_("Motion"), {255, 255, 60}},
    {"Angle", N_("Angle"), {204, 255, 153}},
    {"Character", N_("Sprites"), {77, 173, 50}},
    {"Operator", N_("Operator"), {255, 96, 96}},
    {"Sensing", N_("Sensing"), {44, 220, 255}},
    {"Variable", N_("Variable"), {220, 128, 255}},
    {"New", N_("New"), {220, 128, 255}},
    {"Pen", N_("Pen"), {50, 100, 255}},
    {"Music", N_("Music"), {18, 189, 140}},
}};

// Categories an unknown number asked for join the colour table in black, so the
// table grows only through lookups.
std::map<int, engine::Color3B>& categoryColors() {
  static std::map<int, engine::Color3B>* colors = [] {
    auto* table = new std::map<int, engine::Color3B>();
    for (size_t i = 0; i < kCategories.size(); ++i) (*table)[static_cast<int>(i)] = kCategories[i].color;
    return table;
  }();
  return *colors;
}

const std::map<std::string, int>& categoriesByName() {
  static const std::map<std::string, int>* names = [] {
    auto* table = new std::map<std::string, int>();
    for (size_t i = 0; i < kCategories.size(); ++i) (*table)[kCategories[i].name] = static_cast<int>(i);
    return table;
  }();
  return *names;
}

bool isKnownCategory(int category) {
  return category >= 0 && category < static_cast<int>(kCategories.size());
}

}  // namespace

std::string PEBlock::getCategoryName(int category) {
  return isKnownCategory(category) ? kCategories[static_cast<size_t>(category)].name : "";
}

int PEBlock::getCategoryFromName(const std::string& name) {
  auto found = categoriesByName().find(name);
  return found == categoriesByName().end() ? INTERNAL : found->second;
}

engine::Color3B PEBlock::getCategoryColor(int category) {
  // operator[] adds an unknown category with black.
  return categoryColors()[category];
}

std::string PEBlock::getCategoryTitle(int category) {
  if (category < MESSAGE || category > MUSIC) return "";
  return tr(kCategories[static_cast<size_t>(category)].title);
}

std::string PEBlock::getHideLevelName(int level) {
  switch (static_cast<PEHideLevel>(level)) {
    case PEHideLevel::STUDENT:
      return tr("Student");
    case PEHideLevel::TEACHER:
      return tr("Teacher");
    case PEHideLevel::DEVELOPER:
      return tr("Developer");
    default:
      return tr("Hide");
  }
}

std::map<PEBlock*, int32_t>& PEBlock::getTintCountdowns() {
  // Never destroyed: blocks released during static destruction still erase themselves.
  static auto* countdowns = new std::map<PEBlock*, int32_t>();
  return *countdowns;
}

void PEBlock::clearTintCountdowns() { getTintCountdowns().clear(); }

std::map<std::string, engine::Size>& PEBlock::getTextSizeCache() {
  static auto* sizes = new std::map<std::string, engine::Size>();
  return *sizes;
}

std::map<std::string, engine::Size>& PEBlock::getImageSizeCache() {
  static auto* sizes = new std::map<std::string, engine::Size>();
  return *sizes;
}

void PEBlock::clearSizeCaches() {
  getTextSizeCache().clear();
  getImageSizeCache().clear();
}
