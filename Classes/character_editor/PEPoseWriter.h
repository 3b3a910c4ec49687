// The picture files a pose save writes: the stage picture drawn from the
// canvas texture through a render target and reduced to a 256-colour palette,
// and the editable and loaded pictures encoded directly.
//
// Every file goes to a temporary file beside it first and is renamed over the
// old one only when complete, so a failed write keeps the previous picture.
#pragma once

#include <functional>
#include <string>

#include "character_editor/PEPixelTools.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

class PEPoseWriter {
 public:
  // What the stage picture is drawn from: the canvas texture of a picture of
  // width × height pixels, its opaque box, the quarter turn it is shown at,
  // and the pixels a picture pixel becomes (the zoom times the quality).
  struct StagePicture {
    engine::Texture2D* texture = nullptr;
    int width = 0;
    int height = 0;
    PEPixelTools::Box box;
    float editorRotation = 0.0f;
    double pixelsPerPixel = 1.0;
  };
  // Called on the main thread with whether the file is in place; never once
  // the frames have ended.
  using Done = std::function<void(bool written)>;
  // Starts the palette reduction's worker; empty, a detached thread does.
  // Tests hold the worker to choose when it ends.
  using WorkerStarter = std::function<void(std::function<void()>)>;
  static void setWorkerStarter(WorkerStarter starter);

  // The stage picture's size in pixels: the box turned by the rotation, at
  // pixelsPerPixel; never below one pixel, which a render target needs.
  static engine::Size stagePictureSize(const PEPixelTools::Box& box, float editorRotation,
                                       double pixelsPerPixel);
  // Draws the box of the canvas texture, turned, into a render target and
  // writes it as a palette PNG at path; done runs once the file is in place
  // or the write has failed. False, without calling done, when it could not start.
  static bool writeStagePicture(const StagePicture& picture, const std::string& path, Done done);
  // Encodes the image at path by its extension, alpha kept; false when the
  // file could not be written, the old one then staying.
  static bool writeImage(engine::Image& image, const std::string& path);
  // The file a write goes to before it is renamed over path; the extension is
  // kept because it decides the file format.
  static std::string temporaryPathFor(const std::string& path);

  // The pose's anchor from the window centre's point p in the outline's node
  // space (relative to the box centre) and the box size d: a fraction of the
  // saved stage picture, which shows the box turned by the rotation.
  static engine::Vec2 anchorFor(const engine::Vec2& p, const engine::Size& d, float editorRotation);
};
