// Turning what the renderer draws into images: the next complete frame saved
// to a PNG or JPEG file, or one node's subtree rendered off screen.
//
// Both wait for a frame event of the director; the screen's pixels are read
// back once the GPU has finished the frame and are encoded and written on the
// task pool's IO worker, so the frame loop never waits for the disk.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Image;
class Node;

namespace utils {

// afterCaptured (main thread) gets whether the file was written and its full
// path: filename itself when absolute, else inside the writable folder. A
// request made while an earlier one still waits for its frame is dropped.
void captureScreen(const std::function<void(bool succeeded, const std::string& outputFile)>& afterCaptured,
                   const std::string& filename);

// The continuation the capture command calls with the frame's RGBA pixels
// (null when the read-back failed); the pixels are valid during the call only.
void onCaptureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                     const std::string& filename, const unsigned char* pixels, int width, int height);

// Renders startNode with its subtree off screen at the start of the next
// frame, scaled by scale, and hands the image to imageCallback once read back;
// the image is then the callback's to release.
// The node is kept alive until then; a second request for a node that still
// waits is dropped without a callback.
void captureNode(Node* startNode, const std::function<void(Image*)>& imageCallback, float scale = 1.0f);

}  // namespace utils
}  // namespace engine
