// Sprite sheets made at test time: a texture of coloured regions written as a
// PNG by the engine's own encoder, and its property list in any of the four
// formats written by the file service, so no fixture comes from elsewhere.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"

namespace scenetest {

struct Rgba8 {
  unsigned char r, g, b, a;
};

// One image of the sheet, in texture pixels. A rotated image is stored turned
// a quarter clockwise: its width runs down the texture.
struct SheetImage {
  std::string name;
  int x, y, width, height;
  bool rotated;
  // Colour of the image's own pixel (column, row), rows from its top.
  std::function<Rgba8(int column, int row)> colour;
  std::vector<std::string> aliases;
};

inline constexpr int kSheetSize = 64;

// Red, green and two-coloured images and a nine-slice panel on a clear sheet.
inline std::vector<SheetImage> standardSheet() {
  auto solid = [](Rgba8 c) { return [c](int, int) { return c; }; };
  return {
      {"red.png", 0, 0, 16, 16, false, solid({255, 0, 0, 255}), {"scarlet"}},
      {"green.png", 16, 0, 16, 16, false, solid({0, 255, 0, 255}), {}},
      // Upper half yellow, lower half blue, so a wrong turn shows.
      {"turned.png",
       32,
       0,
       24,
       12,
       true,
       [](int, int row) {
         return row < 6 ? Rgba8{255, 255, 0, 255} : Rgba8{0, 0, 255, 255};
       },
       {}},
      // An 8-pixel white border around a magenta centre.
      {"panel.png",
       0,
       16,
       24,
       24,
       false,
       [](int column, int row) {
         const bool border = column < 8 || column >= 16 || row < 8 || row >= 16;
         return border ? Rgba8{255, 255, 255, 255} : Rgba8{255, 0, 255, 255};
       },
       {}},
  };
}

// The texture pixel (x, y) that image pixel (column, row) is stored at.
inline void storedAt(const SheetImage& image, int column, int row, int* x, int* y) {
  if (image.rotated) {
    // Turned clockwise: the image's left column becomes the stored top row.
    *x = image.x + (image.height - 1 - row);
    *y = image.y + column;
  } else {
    *x = image.x + column;
    *y = image.y + row;
  }
}

// An RGB file (no alpha channel) when `rgb` is true.
inline std::string writeSheetTexture(const std::string& path, const std::vector<SheetImage>& images,
                                     bool rgb = false) {
  std::vector<unsigned char> pixels(kSheetSize * kSheetSize * 4, 0);
  for (const SheetImage& image : images) {
    for (int row = 0; row < image.height; ++row) {
      for (int column = 0; column < image.width; ++column) {
        int x = 0, y = 0;
        storedAt(image, column, row, &x, &y);
        const Rgba8 c = image.colour(column, row);
        unsigned char* p = &pixels[static_cast<size_t>((y * kSheetSize + x) * 4)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
    }
  }
  auto* png = new engine::Image();
  EXPECT_TRUE(
      png->initWithRawData(pixels.data(), static_cast<int64_t>(pixels.size()), kSheetSize, kSheetSize, 8));
  EXPECT_TRUE(png->saveToFile(path, rgb));
  png->release();
  return path;
}

inline std::string rectText(int x, int y, int w, int h) {
  return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
         std::to_string(h) + "}}";
}
inline std::string pairText(int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; }

// The frame dictionary of one image in the given format. The stored size of a
// rotated image is given unturned, as sheets list it.
inline engine::ValueMap frameEntry(const SheetImage& image, int format) {
  using engine::Value;
  engine::ValueMap entry;
  switch (format) {
    case 0:
      entry["x"] = Value(image.x);
      entry["y"] = Value(image.y);
      entry["width"] = Value(image.width);
      entry["height"] = Value(image.height);
      entry["offsetX"] = Value(0);
      entry["offsetY"] = Value(0);
      entry["originalWidth"] = Value(image.width);
      entry["originalHeight"] = Value(image.height);
      break;
    case 1:
    case 2:
      entry["frame"] = Value(rectText(image.x, image.y, image.width, image.height));
      entry["offset"] = Value(pairText(0, 0));
      entry["sourceSize"] = Value(pairText(image.width, image.height));
      if (format == 2) entry["rotated"] = Value(image.rotated);
      break;
    default: {
      entry["spriteSize"] = Value(pairText(image.width, image.height));
      entry["spriteOffset"] = Value(pairText(0, 0));
      entry["spriteSourceSize"] = Value(pairText(image.width, image.height));
      entry["textureRect"] = Value(rectText(image.x, image.y, image.width, image.height));
      entry["textureRotated"] = Value(image.rotated);
      engine::ValueVector aliases;
      for (const std::string& alias : image.aliases) aliases.emplace_back(alias);
      entry["aliases"] = Value(aliases);
      break;
    }
  }
  return entry;
}

// The sheet's property list; textureFile empty leaves "textureFileName" out.
inline engine::ValueMap sheetDictionary(const std::vector<SheetImage>& images, int format,
                                        const std::string& textureFile, const std::string& pixelFormat = "") {
  using engine::Value;
  engine::ValueMap frames;
  for (const SheetImage& image : images) frames[image.name] = Value(frameEntry(image, format));
  engine::ValueMap metadata;
  metadata["format"] = Value(format);
  metadata["size"] = Value(pairText(kSheetSize, kSheetSize));
  if (!textureFile.empty()) metadata["textureFileName"] = Value(textureFile);
  if (!pixelFormat.empty()) metadata["pixelFormat"] = Value(pixelFormat);
  engine::ValueMap root;
  root["frames"] = Value(frames);
  root["metadata"] = Value(metadata);
  return root;
}

inline std::string writeSheet(const std::string& path, engine::ValueMap dictionary) {
  EXPECT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(dictionary, path));
  return path;
}

}  // namespace scenetest
