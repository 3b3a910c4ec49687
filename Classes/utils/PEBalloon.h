// The speech balloon shown next to a node: what a character says on the stage,
// and the notes of the program and pose editors.
#pragma once

#include <string>

namespace engine {
class Node;
}

// The tag of the balloon among its node's children.
constexpr int kBalloonTag = 999;

// Builds a balloon for `text` at font size `fontSize` and scale `scale`, placed
// above the node where its parent leaves room, else below it, else beside it,
// with the tail toward the node. Removes the node's previous balloon; the caller
// adds the new one to the node. Null for a null node.
//
// A QR code or barcode literal shows its code, a barcode with its digits under
// it. A text that names a file (it holds a '/') shows that image when the name is a
// relative one found inside `projectFolder` or the application's resources;
// no other file on the machine is read.
engine::Node* showBalloon(engine::Node* node, const std::string& text, int fontSize, float scale,
                          const std::string& projectFolder = "");

// Starts a fade-out over `duration` on every descendant of the node (not the
// node itself), without waiting for them: a balloon fades as a whole.
void fadeOutDescendants(engine::Node* node, float duration);

// The file a program's text names as a picture: a relative name without ".."
// found inside `projectFolder` or the application's resources; "" otherwise.
std::string localPicturePath(const std::string& text, const std::string& projectFolder);
