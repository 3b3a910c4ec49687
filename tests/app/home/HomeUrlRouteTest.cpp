// The reading of opened URLs into what the home menu does with them, before
// anything is acted on.
#include "home/HomeUrlRoute.h"

#include <gtest/gtest.h>

#include <string>

#include "utils/PEUrl.h"

namespace {

using Kind = HomeUrlRoute::Kind;

// The selector word alone doesn't settle the kind: sample1 with 10000123 opens a local project,
// while sample1 with 0 goes to the server. Without a second segment, projects1 just opens the
// selector.
TEST(HomeUrlRoute, ReadsEachFormOfTheApplicationsUrls) {
  struct Case {
    std::string url;
    Kind kind;
    std::string selector;
    std::string argument;
    // Zero stands both for the number 0 and for text that isn't a number, so the argument is what
    // tells the two apart.
    int projectId;
  };
  // A number counts only when the whole segment is one: 12abc gives id 0, not 12, and stays whole
  // in the argument. The device and space rows leave the selector empty and carry their second
  // segment in the argument alone.
  const Case cases[] = {
      {"halcy:///projects1", HomeUrlRoute::OPEN_SELECTOR, "projects1", "", 0},
      // The host plays no part, and neither do the query and the fragment.
      {"halcy://anything/sample1/10000123?x=1#top", HomeUrlRoute::OPEN_LOCAL_PROJECT, "sample1", "10000123",
       10000123},
      {"halcy:///projects/20000005", HomeUrlRoute::OPEN_LOCAL_PROJECT, "projects", "20000005", 20000005},
      {"halcy:///works/30000123", HomeUrlRoute::OPEN_SERVER_WORK, "works", "30000123", 30000123},
      // Segments after the second are ignored.
      {"halcy:///works/30000123/extra/more", HomeUrlRoute::OPEN_SERVER_WORK, "works", "30000123", 30000123},
      // Not a number: a token, fetched with id 0.
      {"halcy:///works/Ab12cd", HomeUrlRoute::OPEN_SERVER_WORK, "works", "Ab12cd", 0},
      {"halcy:///works/12abc", HomeUrlRoute::OPEN_SERVER_WORK, "works", "12abc", 0},
      // A trailing "/": an empty token, which is the number 0.
      {"halcy:///works/", HomeUrlRoute::OPEN_SERVER_WORK, "works", "", 0},
      {"halcy:///sample1/0", HomeUrlRoute::OPEN_SERVER_WORK, "sample1", "0", 0},
      {"halcy:///device_registration_code/1234-5678", HomeUrlRoute::REGISTER_DEVICE, "", "1234-5678", 0},
      {"halcy:///device_registration_code/", HomeUrlRoute::REGISTER_DEVICE, "", "", 0},
      {"halcy:///space_app/app-2", HomeUrlRoute::CHANGE_SPACE, "", "app-2", 0},
      // The scheme in any case, and the in-house and debug schemes.
      {"HALCY:///projects1", HomeUrlRoute::OPEN_SELECTOR, "projects1", "", 0},
      {"Halcy-Inhouse:///space_app/x", HomeUrlRoute::CHANGE_SPACE, "", "x", 0},
      {"halcy-debug:///sample1/10000300", HomeUrlRoute::OPEN_LOCAL_PROJECT, "sample1", "10000300", 10000300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const HomeUrlRoute route = HomeUrlRoute::decide(c.url);
    EXPECT_EQ(route.kind, c.kind);
    EXPECT_EQ(route.selector, c.selector);
    EXPECT_EQ(route.argument, c.argument);
    EXPECT_EQ(route.projectId, c.projectId);
  }
}

TEST(HomeUrlRoute, RefusesWhatItCannotHandle) {
  for (const std::string url : {"", "not a url", "halcy:", "halcy://", "halcy://host", "halcy:///",
                                "http://example.com/projects", "https:///works/30000123", "mailto:a@b.c",
                                "ftp:///projects1", "halcyx:///projects1", "//host/projects"}) {
    SCOPED_TRACE(url);
    const HomeUrlRoute route = HomeUrlRoute::decide(url);
    EXPECT_EQ(route.kind, HomeUrlRoute::REFUSED);
    // A refused route must not carry along any part of the URL as an argument.
    EXPECT_TRUE(route.argument.empty());
  }
}

TEST(HomeUrlRoute, FilesAreImportedByTheirPathAsWritten) {
  struct Case {
    std::string url;
    std::string path;
  };
  const Case cases[] = {
      {"file:///tmp/a.halcyproj", "/tmp/a.halcyproj"},
      // What a dropped file became once: four slashes before an absolute path.
      {"file:////home/kid/a.halcyproj", "//home/kid/a.halcyproj"},
      {"file:///tmp/My%20Works/a.halcyproj", "/tmp/My%20Works/a.halcyproj"},
      // Spaces and other letters the parser refuses still make a file URL.
      {"file:///tmp/My Works/さくひん.halcyproj", "/tmp/My Works/さくひん.halcyproj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const HomeUrlRoute route = HomeUrlRoute::decide(c.url);
    EXPECT_EQ(route.kind, HomeUrlRoute::IMPORT_FILE);
    EXPECT_EQ(route.filePath, c.path);
  }
  // With nothing after the prefix there is no path to import, so the URL is refused.
  EXPECT_EQ(HomeUrlRoute::decide("file://").kind, HomeUrlRoute::REFUSED);
}

// Follows a path all the way round: it is escaped into a URL, read by decide and unescaped again.
// Each of the two folders is joined with each of the names.
TEST(HomeUrlRoute, TheFileUrlOfAnyFileNameLeadsBackToThatFile) {
  const std::string folders[] = {"/tmp", "/home/kid/My #Works?/100%"};
  // The names hold characters that mean something in a URL. Were the percent sign in a%41b not
  // escaped itself, it would come back as aAb; a bare # or ? could cut the path short, and the
  // plus in a+b must not turn into a space.
  const std::string names[] = {
      "plain.halcyproj",  "My Works.halcyproj", "#1.halcyproj",        "what?.halcyproj",
      "100%.halcyproj",   "a%41b.halcyproj",    "a%20b.halcyproj",     "a+b.halcyproj",
      "café.halcyproj",   "さくひん 第1号.halcyproj", "&=;,'@!$()*[].halcyproj",
  };
  for (const std::string& folder : folders) {
    for (const std::string& name : names) {
      const std::string path = folder + "/" + name;
      SCOPED_TRACE(path);
      const HomeUrlRoute route = HomeUrlRoute::decide(PEUrl::fileUrlFromPath(path));
      EXPECT_EQ(route.kind, HomeUrlRoute::IMPORT_FILE);
      // Unescaped exactly once, as decide leaves the path escaped; a second pass would damage
      // names such as a%20b.
      EXPECT_EQ(PEUrl::unescape(route.filePath), path);
    }
  }
}

TEST(HomeUrlRoute, TheLogLineHoldsOnlyTheSchemeAndTheFirstSegment) {
  struct Case {
    std::string url;
    std::string logged;
    // A piece of the second segment, searched for in the logged text.
    std::string secret;
  };
  const Case cases[] = {
      {"halcy:///device_registration_code/9876-5432", "halcy/device_registration_code", "9876"},
      {"HALCY://host/space_app/secret-app", "halcy/space_app", "secret-app"},
      {"halcy:///works/tok-SECRET", "halcy/works", "SECRET"},
      {"halcy:///sample1/10000123", "halcy/sample1", "10000123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string logged = HomeUrlRoute::decide(c.url).logText();
    EXPECT_EQ(logged, c.logged);
    // Checked apart from the exact text, so that a failure tells a leaked argument from a mere
    // change of format.
    EXPECT_EQ(logged.find(c.secret), std::string::npos);
  }
}

}  // namespace
