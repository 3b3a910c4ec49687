// The console commands that reach engine services: uploads into the writable
// folder and the reports on the configuration, the file utilities, the
// textures and the version.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ConsoleFixture.h"
#include "engine/base/Configuration.h"
#include "engine/base/EngineVersion.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"

namespace enginetest {
namespace {

TEST_F(ConsoleTest, UploadWritesDecodedBytesIntoTheWritableFolder) {
  const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
  auto client = connect();
  // Two whole groups; the trailing "QQ" is an incomplete group and dropped.
  client->send("upload hello.bin aGVsbG8gd29y QQ\n");
  EXPECT_EQ(client->readUntil("> "), "> ");
  std::ifstream written(folder + "hello.bin", std::ios::binary);
  std::stringstream content;
  content << written.rdbuf();
  EXPECT_EQ(content.str(), "hello wor");

  for (const char* name : {"a/b", "..\\x", "c:d", "e|f", "g*"}) {
    SCOPED_TRACE(name);
    // The name ends at its space; nothing of the line is left over.
    client->send(std::string("upload ") + name + " ");
    EXPECT_EQ(client->readUntil("> "), "upload: invalid file name!\n> ");
  }
  std::ifstream refused(folder + "a/b");
  EXPECT_FALSE(refused.good());
}

TEST_F(ConsoleTest, ServiceReportsFollowThePromptFromTheMainThread) {
  auto client = connect();
  EXPECT_EQ(ask(*client, "version"), std::string(engine::engineVersion()) + "\n> ");

  const std::string configuration = engine::Configuration::getInstance()->getInfo();
  EXPECT_EQ(ask(*client, "config"), "> ");
  runMainThreadTasks();
  EXPECT_EQ(client->readUntil("> "), configuration + "> ");

  const std::string textures = director->getTextureCache()->getCachedTextureInfo();
  EXPECT_EQ(ask(*client, "texture"), "> ");
  runMainThreadTasks();
  EXPECT_EQ(client->readUntil("> "), textures + "> ");

  auto* files = engine::FileUtils::getInstance();
  files->fullPathForFilename("missing.png");
  EXPECT_EQ(ask(*client, "fileutils"), "> ");
  runMainThreadTasks();
  const std::string report = client->readUntil("> ");
  EXPECT_EQ(report.rfind("\nSearch Paths:\n", 0), 0u) << report;
  EXPECT_NE(report.find("\nWritable Path:\n" + files->getWritablePath() + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nFull Path Cache:\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace enginetest
