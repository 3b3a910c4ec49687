/*
 * Turns file names and sprite frames into sprites and hands them to the sprite item, which does
 * the rest. The create forms taking file names all end in the one with four arguments and so in
 * initWithNormalImage; the plain create goes through init. Both paths meet in
 * initWithNormalSprite.
 */
#include "engine/2d/MenuItemImage.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Sprite.h"

namespace engine {

namespace {

// An empty name is caught here and never reaches Sprite::create, so a form without a disabled
// image does not try to load one.
Node* spriteFromFile(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }

}  // namespace

MenuItemImage* MenuItemImage::create() {
  return autoreleasedAfter(new (std::nothrow) MenuItemImage(),
                           [](MenuItemImage* item) { return item->init(); });
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage) {
  // The empty string stands for no disabled image, since spriteFromFile turns it into null.
  return create(normalImage, selectedImage, std::string(), Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
  return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
  return create(normalImage, selectedImage, disabledImage, Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
  return autoreleasedAfter(new (std::nothrow) MenuItemImage(), [&](MenuItemImage* item) {
    return item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback);
  });
}

// Gives the three images as null, so a plain item starts bare and can get its images later through
// the sprite frame setters.
bool MenuItemImage::init() { return initWithNormalSprite(nullptr, nullptr, nullptr, Callback()); }

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback) {
  return initWithNormalSprite(spriteFromFile(normalImage), spriteFromFile(selectedImage),
                              spriteFromFile(disabledImage), callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
  // Wraps the frame in a new sprite on each call, so items given the same frame do not share a
  // sprite node.
  setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
  setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
  setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace engine
