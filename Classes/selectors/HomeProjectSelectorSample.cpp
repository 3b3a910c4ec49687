/*
 * Builds project tiles for lists whose projects may carry stars and an author line. create sets up
 * the list and hands it over autoreleased, while createProjectNode assembles one tile from the
 * ProjectTileParts helpers. Whether the project names an author decides the tile's height and how
 * far its lower parts move up. When the project's selector info counts stars, createStarBand
 * supplies a row that is laid over the upper part of the picture. A tap on the tile's settings
 * button goes back to the list through onButtonTappedSettings.
 */
#include "selectors/HomeProjectSelectorSample.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "projects/PEProjectRef.h"
#include "selectors/ProjectTileParts.h"
#include "settings/Settings.h"
#include "ui/PEButton.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr float kBandHeight = 40.0f;
constexpr int kSlots = 3;
const engine::Color3B kEmptySlot(128, 128, 128);

}  // namespace

HomeProjectSelectorSample* HomeProjectSelectorSample::create(engine::Layer* rootLayer, engine::Layer* parentLayer,
                                                             const engine::Size& size,
                                                             const std::vector<std::string>& selectorNames) {
  auto* list = new HomeProjectSelectorSample(rootLayer, parentLayer);
  if (!list->init(size, selectorNames)) {
    // A plain delete is right here because autorelease has not been called yet; doing both would
    // release the list twice.
    delete list;
    return nullptr;
  }
  list->autorelease();
  return list;
}

engine::Node* HomeProjectSelectorSample::createStarBand(PEProjectRef* project, float width) {
  auto* band = engine::Node::create();
  band->setAnchorPoint(engine::Vec2(0, 0));
  band->setContentSize(engine::Size(width, kBandHeight));
  ProjectTileParts::addImageOfHeight(band, "home_frame_star.png", kBandHeight,
                                     engine::Vec2(width / 2, kBandHeight / 2));
  const std::string starIcon = Settings::getCourseSmallIconFile(project->getSelectorInfo().color);
  for (int i = 0; i < kSlots; ++i) {
    // The slot centres cut the width into four equal parts: a band 170 wide puts them at 42.5, 85
    // and 127.5.
    const engine::Vec2 position(width * (i + 1) / (kSlots + 1), 25);
    // A count above three fills all three slots, and zero leaves them all grey.
    if (i < project->star) {
      engine::Sprite* star = createSprite(starIcon);
      if (star == nullptr) continue;
      const engine::Size own = star->getContentSize();
      // The smaller ratio fits the icon into 20 × 20 without distorting it: a 40 × 50 icon gets
      // 0.4 and shows as 16 × 20. The size check avoids dividing by zero.
      if (own.width > 0 && own.height > 0) star->setScale(std::min(20 / own.width, 20 / own.height));
      star->setPosition(position);
      star->setName("star");
      band->addChild(star);
      addTwinkles(star, 0.4f, 0.5f);
    } else if (engine::Sprite* slot =
                   ProjectTileParts::addImageOfWidth(band, "program_icon_record.png", 6, position)) {
      slot->setColor(kEmptySlot);
      slot->setName("slot");
    }
  }
  return band;
}

engine::Node* HomeProjectSelectorSample::createProjectNode(PEProjectRef* project) {
  if (project == nullptr) return nullptr;
  const bool hasAuthor = !project->author.empty();
  const float w = kTileWidth;
  const float h = hasAuthor ? kTileHeightWithAuthor : kTileHeight;
  auto* tile = engine::Node::create();
  tile->setContentSize(engine::Size(w, h));
  tile->setCascadeOpacityEnabled(true);
  ProjectTileParts::addFrame(tile, engine::Size(w + 4, h + 4), engine::Vec2(w / 2, h / 2 - 2));
  ProjectTileParts::addThumbnail(tile, project, engine::Vec2(w / 2, h), w, 0);
  if (project->getSelectorInfo().stars > 0) {
    engine::Node* band = createStarBand(project, w);
    // The band's anchor is its lower left corner, so on a tile 150 high it covers 105 to 145.
    band->setPosition(0, h - 45);
    band->setName("stars");
    tile->addChild(band);
  }
  if (hasAuthor) {
    ProjectTileParts::addLine(tile, project->author, 11, w - 20, ProjectTileParts::kGreyText,
                              engine::Vec2(0, 0.5f), engine::Vec2(10, 13.5f));
  }
  // The author line lifts both the name and the settings button by 21: the name sits at 35 instead
  // of 14, the button at 67 instead of 46.
  const float base = hasAuthor ? 31 : 10;
  ProjectTileParts::addLine(tile, nameOf(project), 14, w - 20, ProjectTileParts::kDarkText, engine::Vec2(0, 0.5f),
                            engine::Vec2(10, base + 4));
  ProjectTileParts::addIconButton(tile, "project_icon_settings.png", project, engine::Vec2(w - 16, base + 36),
                                  [this](PEButton* button) { onButtonTappedSettings(button); });
  return tile;
}
