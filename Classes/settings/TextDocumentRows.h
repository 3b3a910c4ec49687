// The rows of the application's text documents ("text/<name>-<language>.json"):
// reading a document into rows, and laying text and link rows into a scrolling
// layer. Shared by the text document page, the notice page and the consent page.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Layer;
class Size;
}  // namespace engine
class PEBaseScene;
class PEDialogBox;
class PEScrollingLayer;

// One element of a document: a paragraph, a link, or a link with its label.
struct TextDocumentRow {
  int fontSize = 14;
  std::string text;
  std::string link;
};

// The object elements of a document's top-level array, in order; anything that
// does not read gives no rows. Keys hold texts, numbers, booleans or null.
std::vector<TextDocumentRow> parseTextDocument(const std::string& text);

// The resource path of a document in the current language.
std::string textDocumentPath(const std::string& document);

// Whether link rows can be offered now: the web endpoint is enabled and the
// machine is online.
bool areLinksAvailable();

// A paragraph wrapped at the scrolling layer's width, at the running y position,
// which moves down by the paragraph's height.
void addTextRow(const std::string& text, int fontSize, PEScrollingLayer* scrollingLayer, float& y);

// An underlined one-line link at the running y position, its left edge
// indented by `indent` font sizes; y moves down by `advance` lines. The text
// pages leave half a line around each link; the consent page sets its links
// closer. A tap asks on the parent layer whether to open the address in the
// browser.
void addLink(const std::string& label, const std::string& address, int fontSize, PEScrollingLayer* scrollingLayer,
             float& y, engine::Layer* dialogParent, float indent = 1.0f, float advance = 1.5f);

// The box of a document page on its root layer: the window less `margins`,
// with the title, popping the page when dismissed (by its close button,
// Escape or a tap outside) and made the page's dialog; the column is made to
// fill its content area, null when it cannot be. Null when no box can be made.
PEDialogBox* openDocumentBox(PEBaseScene* page, const engine::Size& margins, const std::string& title,
                             PEScrollingLayer*& column);

// The application logo at the top of the column, 320 points wide, tinted
// green and centred; returns its height, 0 when there is no logo.
float addDocumentLogo(PEScrollingLayer* column);

// Lays a document page out again for the window: the box fills the root
// layer less `margin` in both directions, the column takes the box's content
// area and shows its top. Either may be null.
void fitDocumentBox(engine::Layer* root, PEDialogBox* box, PEScrollingLayer* column, float margin);

// Adds a row by its kind: a link while links are available, else its text (a
// link-only row adds nothing then).
void addTextDocumentRow(const TextDocumentRow& row, PEScrollingLayer* scrollingLayer, float& y,
                        engine::Layer* dialogParent);
