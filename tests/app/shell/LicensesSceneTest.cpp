/*
 * Checks the licences page from its data up to its screen. The plain tests hold the generated
 * table against the libraries the built executable needs, the system licences its texts refer to,
 * and the rule by which texts are cut into pieces. The scene tests open the page over a plain
 * screen and compare its layout, header, keys, resizing and closing with what the same table and
 * makeHeader() give. The executable must therefore be built and readable at HALCY_EXECUTABLE, and
 * the tests that force a role rely on the fixture to set it back.
 */
#include <elf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "DocumentPageFixture.h"
#include "engine/2d/Label.h"
#include "online/PEUser.h"
#include "platform/Platform.h"
#include "shell/LicenseTexts.h"
#include "shell/LicensesScene.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PEStringUtils.h"
#include "support/BuildPaths.h"

namespace uitest {
namespace {

using engine::EventKeyboard;

// The libraries an executable names as needed, read from its dynamic section.
std::vector<std::string> neededLibraries(const std::string& path) {
  // The whole file is read into memory and the ELF structs are copied out with memcpy, because an
  // offset in a byte string need not be aligned for them. A file that cannot be read gives an
  // empty image, which the size check below turns into an empty list.
  std::ifstream file(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  Elf64_Ehdr header;
  if (image.size() < sizeof(header)) return names;
  std::memcpy(&header, image.data(), sizeof(header));
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return names;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  // The section table has to lie inside the image before it is copied. With 30 sections of 64
  // bytes, for example, 1920 bytes must follow e_shoff.
  if (header.e_shoff + sections.size() * sizeof(Elf64_Shdr) > image.size()) return names;
  std::memcpy(sections.data(), image.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  for (const Elf64_Shdr& section : sections) {
    // The sh_link of a dynamic section is the index of the string table its names are in, so it is
    // checked against the section count before it is used as an index.
    if (section.sh_type != SHT_DYNAMIC || section.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[section.sh_link];
    for (std::size_t at = section.sh_offset; at + sizeof(Elf64_Dyn) <= section.sh_offset + section.sh_size;
         at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry;
      std::memcpy(&entry, image.data() + at, sizeof(entry));
      // DT_NULL ends the dynamic array even when the section has room for more entries after it.
      if (entry.d_tag == DT_NULL) break;
      // For DT_NEEDED the value is an offset into the string table, not a pointer: a table at
      // 0x500 and a value of 0x21 put the name at 0x521, from where it runs to its zero byte.
      if (entry.d_tag == DT_NEEDED && strings.sh_offset + entry.d_un.d_val < image.size()) {
        names.emplace_back(image.c_str() + strings.sh_offset + entry.d_un.d_val);
      }
    }
  }
  return names;
}

// Searching backwards from position 0 can only match at the start, so this is a prefix test:
// "libasan.so.8" counts whatever its version, "notlibasan.so" does not.
bool isSanitizerRuntime(const std::string& soname) {
  for (const char* runtime : {"libasan.so", "libubsan.so", "liblsan.so", "libtsan.so"}) {
    if (soname.rfind(runtime, 0) == 0) return true;
  }
  return false;
}

// Without a line end, find gives npos and substr returns the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Splits at each line end and keeps empty lines, so the result has one line more than the text has
// line ends: "a\nb" gives two, "a\n" gives "a" and an empty one, and an empty text gives one empty
// line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> found;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    found.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return found;
}

TEST(LicenseTableTest, EveryLibraryTheExecutableLinksHasAnEntry) {
  const std::vector<std::string> needed = neededLibraries(HALCY_EXECUTABLE);
  // An unreadable executable gives an empty list, and the loop below would then pass without
  // checking anything.
  ASSERT_GT(needed.size(), 10u) << "cannot read the needed libraries of " << HALCY_EXECUTABLE;
  const LicensesScene::Table table = LicensesScene::makeTable();
  for (const std::string& soname : needed) {
    // A sanitized build links the sanitizers' run-time libraries, which no
    // shipped executable carries.
    if (isSanitizerRuntime(soname)) continue;
    SCOPED_TRACE(soname);
    const auto* known = std::find_if(
        licensetexts::kLinkedLibraries, licensetexts::kLinkedLibraries + licensetexts::kLinkedLibraryCount,
        [&](const licensetexts::LinkedLibrary& l) { return soname == l.soname; });
    ASSERT_NE(known, licensetexts::kLinkedLibraries + licensetexts::kLinkedLibraryCount)
        << "the executable links a library the licences page does not list; run tools/make-license-table.py";
    // The soname leads to an entry name, and that name must be a key of the table the page shows;
    // a listed library whose text is absent fails here.
    EXPECT_EQ(table.count(known->entry), 1u) << known->entry;
  }
}

TEST(LicenseTableTest, TheShippedAssetsAndTheTextsTheyReferToHaveEntries) {
  const LicensesScene::Table table = LicensesScene::makeTable();
  for (const char* name : {"fonts-mplus", "fonts-material-design-icons-iconfont", "stk", "Apache-2.0",
                           "ffmpeg", "glslang", "picojson", "cgal"}) {
    EXPECT_EQ(table.count(name), 1u) << name;
  }
  // A text that leaves a licence to the system's common licences finds it here.
  for (const auto& [name, pieces] : table) {
    for (const std::string& piece : pieces) {
      const std::string prefix = "/usr/share/common-licenses/";
      // Goes on one character after each match, so a piece that names several licences has each of
      // them checked.
      for (size_t at = piece.find(prefix); at != std::string::npos; at = piece.find(prefix, at + 1)) {
        size_t end = at + prefix.size();
        // The cast matters because isalnum is undefined for negative values, and bytes of
        // non-ASCII characters are negative where char is signed.
        while (end < piece.size() && (std::isalnum(static_cast<unsigned char>(piece[end])) ||
                                      piece[end] == '-' || piece[end] == '.' || piece[end] == '+')) {
          ++end;
        }
        // The scan above accepts full stops because versions contain them, so one that ends a
        // sentence is taken along: "GPL-2." is cut back to "GPL-2" below.
        std::string licence = piece.substr(at + prefix.size(), end - at - prefix.size());
        while (!licence.empty() && licence.back() == '.') licence.pop_back();
        // The file it names on this system: "GPL" stands for the latest
        // version, and some texts write "GPL-2.0" for "GPL-2".
        std::filesystem::path file = prefix + licence;
        // Only a name that does not exist as written is shortened: "GPL-2.0" loses its last two
        // characters and becomes "GPL-2".
        if (!std::filesystem::exists(file) && licence.size() > 2 && licence.ends_with(".0")) {
          file = prefix + licence.substr(0, licence.size() - 2);
        }
        // A bare folder path leaves an empty name, and a licence this system does not have cannot
        // be resolved. Both are passed over, so how much is checked depends on the machine the
        // test runs on.
        if (licence.empty() || !std::filesystem::exists(file)) continue;
        // Follows symbolic links, so a name that is only a link is looked up in the table under
        // the name of the file it leads to.
        licence = std::filesystem::canonical(file).filename().string();
        EXPECT_EQ(table.count(licence), 1u) << name << " refers to " << licence;
      }
    }
  }
}

TEST(LicenseTableTest, PiecesAreCutAtTheLastLineEndThatFitsAndNamesAreInByteOrder) {
  std::vector<std::string> names;
  std::string previous;
  // Pieces of one entry lie next to each other in the array, so a name that differs from the one
  // before opens a new entry.
  for (std::size_t i = 0; i < licensetexts::kPieceCount; ++i) {
    const std::string name = licensetexts::kPieces[i].name;
    const std::string text = licensetexts::kPieces[i].text;
    SCOPED_TRACE(name);
    EXPECT_LE(text.size(), licensetexts::kPieceLimit);
    EXPECT_FALSE(text.empty());
    // The line end at a cut belongs to neither piece, which is why the sum below adds 1 for it.
    EXPECT_NE(text.back(), '\n');
    if (name == previous) {
      // The piece before could not have taken this one's first line too;
      // blank lines at a cut open the next piece.
      const std::string before = licensetexts::kPieces[i - 1].text;
      // If the limit were 100 and the piece before had 80 characters, a first line of 19 would
      // have fitted (80 + 1 + 19 = 100) and fail here, while one of 20 makes 101 and had to move
      // on.
      EXPECT_TRUE(text.front() == '\n' ||
                  before.size() + 1 + firstLine(text).size() > licensetexts::kPieceLimit);
    } else {
      names.push_back(name);
    }
    previous = name;
  }
  // The generated order is the page's: byte order, capitals first.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // An entry whose pieces lie apart, as in A, B, A, is pushed twice, and the set then holds fewer
  // names than the list.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "an entry is split";
  std::vector<std::string> keys;
  for (const auto& [name, pieces] : LicensesScene::makeTable()) keys.push_back(name);
  // The page walks the table in key order, so the keys must come out in the same order as the
  // generated array.
  EXPECT_EQ(keys, names);
  ASSERT_TRUE(std::isupper(static_cast<unsigned char>(keys.front()[0]))) << keys.front();
  EXPECT_TRUE(std::islower(static_cast<unsigned char>(keys.back()[0]))) << keys.back();
  const auto firstLower = std::find_if(keys.begin(), keys.end(), [](const std::string& k) {
    return std::islower(static_cast<unsigned char>(k[0]));
  });
  // In byte order "Z" (90) comes before "a" (97), so no capital may follow the first small
  // initial; an order that ignores case would mix them.
  EXPECT_TRUE(std::all_of(firstLower, keys.end(), [](const std::string& k) {
    return !std::isupper(static_cast<unsigned char>(k[0]));
  }));
}

class LicensesSceneTest : public DocumentPageTest {
 protected:
  // The role is forced on the application's current user, so it goes back to student here, also
  // when a test stopped early, and before the base class takes things down.
  void TearDown() override {
    if (PEUser* user = AppDelegate::getInstance()->getCurrentUser()) user->forceRole(PEUser::RoleStudent);
    DocumentPageTest::TearDown();
  }

  LicensesScene* openPage() { return push<LicensesScene>(&LicensesScene::createScene); }
  // The content size is given before scaling, so it is multiplied by the scale to get the height
  // the node takes up in its parent.
  static float scaledHeight(const engine::Node* node) {
    return node->getContentSize().height * node->getScaleY();
  }
  // Gives an empty text for a node that is not a label, so that a wrong child shows up as a failed
  // comparison instead of a null pointer.
  static std::string textOf(const engine::Node* node) {
    const auto* label = dynamic_cast<const engine::Label*>(node);
    return label != nullptr ? label->getString() : "";
  }
};

TEST_F(LicensesSceneTest, TheColumnStacksLogoHeaderAndEveryEntryWithItsPiecesWithoutGaps) {
  LicensesScene* page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getClassName(), "LicensesScene");
  EXPECT_EQ(page->getRootColor(), engine::Color4B(237, 232, 219, 255));
  ASSERT_NE(page->dialogBox, nullptr);
  EXPECT_EQ(page->dialogBox->titleLabel->getString(), "LICENSE");
  const Size root = page->getRootLayer()->getContentSize();
  // The size on opening; after a resize the page uses another margin, which the resize test below
  // checks.
  EXPECT_EQ(page->dialogBox->frameLayer->getContentSize(), Size(root.width - 60, root.height - 15));
  ASSERT_NE(page->dialogBox->closeButton, nullptr);
  PEScrollingLayer* column = page->getScrollingLayer();
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->getContentSize(), page->dialogBox->contentLayer->getContentSize());
  const float w = column->getContentSize().width;

  const auto& children = column->innerNode->getChildren();
  ASSERT_GT(children.size(), 2u);
  // The logo, 320 wide, centred at the top.
  const engine::Node* logo = children.at(0);
  EXPECT_NEAR(logo->getContentSize().width * logo->getScaleX(), 320, 0.01f);
  EXPECT_EQ(logo->getColor(), engine::Color3B(2, 182, 135));
  const float lh = scaledHeight(logo);
  EXPECT_NEAR(logo->getPositionX(), w / 2, 0.01f);
  // Positions are in the inner node's coordinates, where 0 is the top of the column and y falls
  // below zero on the way down. The logo is placed by its centre, so half its height down puts its
  // top edge at 0.
  EXPECT_NEAR(logo->getPositionY(), -lh / 2, 0.01f);
  // The header, 24 below it, one unwrapped label at 12 points.
  auto* header = dynamic_cast<engine::Label*>(children.at(1));
  ASSERT_EQ(header, page->getHeaderLabel());
  EXPECT_EQ(PELabel::getFontSize(header, true), 12);
  const float hh = scaledHeight(header);
  EXPECT_NEAR(header->getPositionX(), w / 2, 0.01f);
  EXPECT_NEAR(header->getPositionY() + hh / 2, -lh - 24, 0.01f);
  EXPECT_EQ(header->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // From here on y is the running lower edge of what has been placed. With a logo 60 high and a
  // header 15 high it starts at -60 - 24 - 15 - 24 = -123.
  float y = -lh - 24 - hh - 24;

  // Then per entry its name and its pieces, each piece with a place of its
  // own directly below the one before.
  size_t at = 2;
  size_t piece = 0;
  const std::vector<LicensesScene::Piece>& placed = page->getPieces();
  const LicensesScene::Table table = LicensesScene::makeTable();
  for (const auto& [name, pieces] : table) {
    SCOPED_TRACE(name);
    ASSERT_LT(at, children.size());
    // The titles must follow the header directly and in table order. Piece labels hang on the same
    // inner node, so a label added before the last title would shift this index.
    engine::Node* title = children.at(at++);
    // A title has 20 points above and 20 below it. From -123 a title 24 high has its top at -143,
    // and the first piece starts at -143 - 24 - 20 = -187.
    y -= 20;
    EXPECT_EQ(textOf(title), name);
    EXPECT_EQ(PELabel::getFontSize(dynamic_cast<engine::Label*>(title), true), 20);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0, 1));
    EXPECT_NEAR(title->getPositionX(), 0, 0.01f);
    EXPECT_NEAR(title->getPositionY(), y, 0.01f);
    y -= scaledHeight(title) + 20;
    for (const std::string& text : pieces) {
      ASSERT_LT(piece, placed.size());
      EXPECT_EQ(placed[piece].text, text);
      // Each piece has its place and height whether or not it has a label at the moment, so the
      // whole column can be checked without scrolling.
      EXPECT_NEAR(placed[piece].top, y, 0.01f);
      EXPECT_GT(placed[piece].height, 0);
      y -= placed[piece].height;
      ++piece;
    }
  }
  EXPECT_EQ(piece, placed.size());
  // What y has come down to is the height of the whole column, so any gap or missing piece would
  // also show in the scroll range.
  EXPECT_TRUE(column->getScrollRect().equals(engine::Rect(0, 0, 0, -y)))
      << column->getScrollRect().size.height;

  // A piece near the view is a label at its place, as tall as its place;
  // the pieces far below have none. Down at the end of the column, it is the
  // other way round.
  const auto expectLabelledNearTheView = [&](const char* where) {
    SCOPED_TRACE(where);
    const float h = column->getContentSize().height;
    // At the top the inner node stands at h, which gives a view top of 0; scrolled one page down
    // it stands at 2h, which gives -h.
    const float viewTop = h - column->innerNode->getPositionY();
    size_t labelled = 0;
    for (const LicensesScene::Piece& p : page->getPieces()) {
      // A piece reaches from top down to top - height and the view from viewTop down to viewTop -
      // h; this is true when the two overlap or touch.
      const bool inView = p.top - p.height <= viewTop && p.top >= viewTop - h;
      // Far means more than four view heights away. With h = 500 and the view at the top, that is
      // a piece starting below -2500. Between near and far the page may keep a label or not.
      const bool far = p.top - p.height > viewTop + 4 * h || p.top < viewTop - 5 * h;
      if (inView) {
        EXPECT_NE(p.label, nullptr) << "a piece in view has no label at " << p.top;
      }
      if (far) {
        EXPECT_EQ(p.label, nullptr) << "a piece far from the view keeps its label at " << p.top;
      }
      if (p.label == nullptr) continue;
      ++labelled;
      EXPECT_EQ(p.label->getParent(), column->innerNode);
      EXPECT_EQ(p.label->getString(), p.text);
      EXPECT_EQ(PELabel::getFontSize(p.label, true), 11);
      EXPECT_EQ(p.label->getColor(), engine::Color3B(30, 40, 34));
      EXPECT_EQ(p.label->getAnchorPoint(), Vec2(0, 1));
      EXPECT_NEAR(p.label->getPositionX(), 12, 0.01f);
      EXPECT_NEAR(p.label->getPositionY(), p.top, 0.01f);
      EXPECT_NEAR(PELabel::measure(p.label).height, p.height, 0.01f);
      // The text starts 12 points in and leaves 12 at the right, with half a point allowed for
      // rounding.
      EXPECT_LE(p.label->getContentSize().width * p.label->getScaleX(), w - 24 + 0.5f);
    }
    EXPECT_GT(labelled, 0u);
    // Fewer than a quarter of the pieces may have labels at once, so a page that labels everything
    // fails even if the places are right.
    EXPECT_LT(labelled * 4, page->getPieces().size()) << "most pieces are labelled at once";
  };
  expectLabelledNearTheView("at the top");
  // Far more than the column's height, so the move ends at its lower end; the frame after it lets
  // the page change its labels before they are checked.
  column->scrollBy(Vec2(0, 1e7f), 0);
  frame();
  expectLabelledNearTheView("at the end");
  EXPECT_NE(page->getPieces().back().label, nullptr);
  EXPECT_EQ(page->getPieces().front().label, nullptr);
}

// The header's build names the commit the application is built from: in a
// checkout (the build folder lies in it), its current commit.
TEST_F(LicensesSceneTest, TheBuildVersionIsTheCommitOfTheCheckout) {
  // The executable lies directly in the build folder and that in the checkout, so two steps up
  // lead from the file to the checkout.
  const std::filesystem::path checkout = std::filesystem::path(HALCY_EXECUTABLE).parent_path().parent_path();
  // Error output is dropped, so that outside a checkout the command prints nothing and the commit
  // stays empty, which skips the test below.
  const std::string command = "git -C '" + checkout.string() + "' rev-parse --short=12 HEAD 2>/dev/null";
  std::string commit;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[128] = {};
    if (std::fgets(line, sizeof line, pipe) != nullptr) commit = line;
    ::pclose(pipe);
  }
  // fgets keeps the line end that git prints, and the comparison needs the bare hash.
  trimRight(commit);
  if (commit.empty()) GTEST_SKIP() << "not built in a checkout";
  EXPECT_EQ(platform::getBuildVersion(), commit);
  EXPECT_NE(LicensesScene::makeHeader().find(", " + commit + ")"), std::string::npos);
}

TEST_F(LicensesSceneTest, TheHeaderShowsTrimmedValuesAndTheDeviceLineOnlyToDevelopers) {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  ASSERT_NE(user, nullptr);
  // The spaces around the name include the ideographic space U+3000, so the trimming has to know
  // more than ASCII blanks.
  user->setAppId(" \t\u3000bench-app\u3000 ");
  // The version is trimmed before its full stop.
  std::string version = platform::getAppVersion();
  std::string build = platform::getBuildVersion();
  trimLeft(trimRight(version));
  trimLeft(trimRight(build));
  // With version 1.2 and build abc the line would end in "(bench-app, 1.2., abc)".
  const std::string first = "Halcy \u00A9 Tolva Works      (bench-app, " + version + "., " + build + ")";

  struct Case {
    int role;
    size_t lines;
  };
  for (const Case& c :
       {Case{PEUser::RoleStudent, 3}, Case{PEUser::RoleTeacher, 3}, Case{PEUser::RoleDeveloper, 4}}) {
    SCOPED_TRACE(c.role);
    user->forceRole(c.role);
    // makeHeader() is called anew for each role, since the number of lines depends on the user's
    // role at the time of the call.
    const std::vector<std::string> header = lines(LicensesScene::makeHeader());
    ASSERT_EQ(header.size(), c.lines);
    EXPECT_EQ(header[0], first);
    EXPECT_EQ(header[1], "Icons: Material Icons by Google, under the Apache License 2.0.");
    EXPECT_EQ(header[2], "Lettering: M+ FONTS by the M+ FONTS Project, under the SIL Open Font License 1.1.");
    if (c.lines == 4) {
      EXPECT_EQ(header[3], platform::getDeviceName() + ", " + app->getDeviceId());
    }
  }
  // The role is still developer from the last case, so the page's label is compared with the
  // header that has the device line.
  LicensesScene* page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getHeaderLabel()->getString(), LicensesScene::makeHeader());
}

TEST_F(LicensesSceneTest, PageAndArrowKeysMoveTheColumnAtOnceNeverPastItsEnds) {
  LicensesScene* page = openPage();
  ASSERT_NE(page, nullptr);
  PEScrollingLayer* layer = page->getScrollingLayer();
  const float h = page->dialogBox->contentLayer->getContentSize().height;
  const float top = layer->innerNode->getPositionY();
  // The column hangs down from the inner node, so the node stands at the view's full height when
  // the top is shown.
  EXPECT_EQ(top, h);
  struct Press {
    int code;
    float move;
  };
  // A positive move lifts the inner node and so shows what is further down. The moves add up to h,
  // which leaves the column one page below the top after the loop.
  const Press presses[] = {
      {25, h},     // Page Down
      {25, h},     // Page Down
      {29, 20},    // down arrow
      {162, 20},   // the directional pad's down
      {28, -20},   // up arrow
      {161, -20},  // the directional pad's up
      {22, -h},    // Page Up
      {124, 0},    // another key
  };
  float expected = top;
  for (const Press& press : presses) {
    SCOPED_TRACE(press.code);
    key(static_cast<EventKeyboard::KeyCode>(press.code));
    frame();  // at once: no move is still running a frame later
    expected += press.move;
    EXPECT_NEAR(layer->innerNode->getPositionY(), expected, 0.01f);
  }
  // Up from the top and down from the end stay where they are.
  key(EventKeyboard::KeyCode::KEY_PAGE_UP);
  // The first Page Up returns to the top from one page below it, and this second one has nowhere
  // left to go.
  key(EventKeyboard::KeyCode::KEY_PAGE_UP);
  frame();
  EXPECT_NEAR(layer->innerNode->getPositionY(), top, 0.01f);
  layer->scrollBy(Vec2(0, 1e7f), 0);
  frame();
  const float end = layer->innerNode->getPositionY();
  EXPECT_NEAR(end, layer->getMaxScrollY(), 0.01f);
  // Also makes sure that the end is not the top, without which the presses below would prove
  // nothing.
  EXPECT_GT(end, top + 20 * h) << "the whole table is many pages long";
  for (int code : {25, 29, 162}) {
    key(static_cast<EventKeyboard::KeyCode>(code));
    frame();
    EXPECT_NEAR(layer->innerNode->getPositionY(), end, 0.01f) << code;
  }
  // No scroll arrows on this page.
  for (engine::Node* child : page->getChildren()) EXPECT_EQ(dynamic_cast<PEButton*>(child), nullptr);
}

TEST_F(LicensesSceneTest, AResizeGivesTheBoxThirtyPointsEachWayAndShowsTheTopWithTheFirstWrapping) {
  LicensesScene* page = openPage();
  ASSERT_NE(page, nullptr);
  PEScrollingLayer* column = page->getScrollingLayer();
  // This label is read again after the resize, so the test relies on the page keeping the same
  // object through two Page Downs and the resize.
  const engine::Node* firstText = page->getPieces().front().label;
  ASSERT_NE(firstText, nullptr);
  const Size wrapped = firstText->getContentSize();
  // Moves away from the top, so that the position checked below can only come from the resize.
  key(EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  key(EventKeyboard::KeyCode::KEY_PAGE_DOWN);
  frame();
  resizeWindow(1600, 800);
  frames(2);
  const Size root = page->getRootLayer()->getContentSize();
  EXPECT_EQ(page->dialogBox->frameLayer->getContentSize(), Size(root.width - 30, root.height - 30));
  const Size area = page->dialogBox->contentLayer->getContentSize();
  EXPECT_EQ(column->getContentSize(), area);
  EXPECT_EQ(column->innerNode->getPosition(), Vec2(0, area.height));
  // The box is wider now, but the text keeps the line breaks it was given when the page opened.
  EXPECT_EQ(firstText->getContentSize(), wrapped);
}

TEST_F(LicensesSceneTest, TheCloseButtonEscapeAndATapOutsidePopThePage) {
  // The box leaves 30 points at each side.
  expectEachWayOfClosingPops([this] { return openPage(); }, Vec2(5, 250));
}

TEST_F(LicensesSceneTest, ScreenshotsAtTheTopAndAfterPageDownInBothLanguages) {
  // One frame after Page Down is enough, because the keys move the column at once.
  topAndPageDownScreenshots(
      "licenses", [this] { ASSERT_NE(openPage(), nullptr); }, 1,
      [this](engine::LanguageType) {
        // The page is looked up on each call, since a new one is opened for each language and
        // picture.
        auto* page = dynamic_cast<LicensesScene*>(PEBaseScene::getRunningBaseScene());
        ASSERT_NE(page, nullptr);
        // The header fits the box's width on its one line.
        const engine::Rect box = worldBox(page->dialogBox->contentLayer);
        const engine::Rect header = worldBox(page->getHeaderLabel());
        EXPECT_GE(header.getMinX(), box.getMinX());
        EXPECT_LE(header.getMaxX(), box.getMaxX());
      });
}

}  // namespace
}  // namespace uitest
