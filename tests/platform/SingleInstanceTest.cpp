/*
 * Checks how a second launch of the program hands its URLs and paths over a Unix socket to the
 * instance already running, and when it must run by itself instead. SingleInstance is both sides:
 * listen() fills an OpenedUrlQueue, and handOver() sends items and tells whether they were taken.
 * The tests put real processes, raw sockets or a separate listener at the far end, and then read
 * the queue or what was heard. HandOverReader, which encodes and reads the messages, is tested by
 * itself at the end.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/HandOverReader.h"
#include "platform/SingleInstance.h"
#include "support/ForeignListener.h"
#include "support/TestEnvironment.h"

namespace platform {
namespace {

// A second launch in a process of its own: it waits for the go, hands its items
// over and reports through its exit status whether the running instance took them.
class SecondLaunch {
 public:
  explicit SecondLaunch(std::vector<std::string> items) {
    if (::pipe(_go) != 0) std::abort();
    _child = ::fork();
    // The child leaves by _exit alone, so it runs none of the exit handlers and flushes none of
    // the buffers it got as copies from the test process.
    if (_child == 0) {
      ::close(_go[1]);
      char go = 0;
      // read gives 0 once every write end is closed without a byte, which is why the child closes
      // its own copy. Status 3 keeps that case apart from a refused hand-over.
      if (::read(_go[0], &go, 1) != 1) ::_exit(3);
      SingleInstance launch(SingleInstance::defaultSocketPath());
      ::_exit(launch.handOver(items) ? 0 : 1);
    }
    ::close(_go[0]);
  }
  // Lets the launch run and waits for it; its exit status.
  int run() {
    // Works once, since it closes the write end. -1 stands for a failed write or wait, or a child
    // ended by a signal.
    char go = 1;
    if (::write(_go[1], &go, 1) != 1) return -1;
    ::close(_go[1]);
    int status = 0;
    if (::waitpid(_child, &status, 0) != _child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

 private:
  int _go[2] = {-1, -1};
  pid_t _child = -1;
};

// A forked child has just the thread that called fork, so a lock held by a listener's thread at
// that moment would stay locked in it.
TEST(SingleInstanceTest, ASecondLaunchDeliversItsUrlsOnceAndInOrder) {
  // The launches are forked before the listener's thread starts.
  SecondLaunch first({"halcy://project/42?from=web", "/home/kid/Games/maze.halcyproj"});
  SecondLaunch second({"halcy-inhouse://debug"});
  SecondLaunch empty({});

  // Declared before the instance and so destroyed after it: the listener fills this queue for as
  // long as it runs.
  OpenedUrlQueue queue;
  SingleInstance running(SingleInstance::defaultSocketPath());
  ASSERT_TRUE(running.listen(queue));
  ASSERT_EQ(first.run(), 0);
  ASSERT_EQ(second.run(), 0);
  ASSERT_EQ(empty.run(), 0) << "a launch without arguments also ends in favour of the running one";
  // run() waits for each child, so the order of the runs is the order expected here; the empty
  // launch adds nothing.
  EXPECT_EQ(queue.takeAll(),
            (std::vector<std::string>{"halcy://project/42?from=web", "/home/kid/Games/maze.halcyproj",
                                      "halcy-inhouse://debug"}));
  EXPECT_TRUE(queue.takeAll().empty());
}

TEST(SingleInstanceTest, WithoutARunningInstanceTheLaunchRunsItself) {
  std::string path = SingleInstance::defaultSocketPath();
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(SingleInstance(path).handOver({"halcy://x"}));

  // A socket file left by a crashed instance is taken over.
  {
    // bind makes the socket file and close leaves it behind, with nobody listening on it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
  }
  OpenedUrlQueue queue;
  {
    SingleInstance running(path);
    ASSERT_TRUE(running.listen(queue));
    OpenedUrlQueue other;
    // The refused instance ends at once and must not take the running one's socket with it, as the
    // next hand-over shows.
    EXPECT_FALSE(SingleInstance(path).listen(other)) << "only one instance listens";
    EXPECT_TRUE(SingleInstance(path).handOver({"halcy://y"}));
  }
  EXPECT_EQ(queue.takeAll(), std::vector<std::string>{"halcy://y"});
  EXPECT_FALSE(SingleInstance(path).handOver({"halcy://z"})) << "the socket goes with the instance";

  // Copied before unsetenv, which may end the life of the string getenv points to.
  std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(path.rfind(runtime, 0), 0u);
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SingleInstance::defaultSocketPath(), "");
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  EXPECT_FALSE(SingleInstance("").listen(queue));
}

TEST(SingleInstanceTest, AMalformedOrCutMessageDeliversNothing) {
  std::string path = SingleInstance::defaultSocketPath();
  OpenedUrlQueue queue;
  SingleInstance running(path);
  ASSERT_TRUE(running.listen(queue));
  auto sendRaw = [&](const std::string& bytes) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    ::shutdown(fd, SHUT_WR);
    // Shutting down the sending side marks the end of the message while an answer can still come.
    // A count of 0 means the other end closed without one, and 1 that it answered.
    char answer = 0;
    ssize_t count = ::recv(fd, &answer, 1, 0);
    ::close(fd);
    return count;
  };
  std::string whole = HandOverReader::encode({"halcy://cut"});
  EXPECT_EQ(sendRaw(whole.substr(0, whole.size() - 2)), 0) << "closed without an answer";
  EXPECT_EQ(sendRaw(std::string("\xFF\xFF\xFF\xFF", 4)), 0);
  // The listener serves the next launch after those.
  EXPECT_TRUE(SingleInstance(path).handOver({"halcy://after"}));
  EXPECT_EQ(queue.takeAll(), std::vector<std::string>{"halcy://after"});
}

// Someone untrusted listens at the socket path: a launch hands its URLs and
// paths only to an instance of its own user in a folder nobody else can
// write to; here it sends nothing and runs as the first launch, and no
// instance makes its socket in such a folder.
struct Untrusted {
  const char* what;
  mode_t folderMode;
  bool folderOfAnother;
  bool listenerOfAnother;
};

constexpr uid_t kNobody = 65534;

void expectNothingHandedOver(const std::vector<Untrusted>& cases) {
  int index = 0;
  for (const Untrusted& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = halcytest::makeTemporaryFolder("runtime" + std::to_string(index++));
    const std::string path = folder + "com.tolvaworks.halcy.socket";
    // The listener binds in the folder first; the folder is then set as the
    // case says.
    halcytest::ForeignListener listener(path, c.listenerOfAnother ? kNobody : static_cast<uid_t>(-1), 1000);
    ASSERT_TRUE(listener.listening());
    // chmod isn't subject to the umask, so the folder gets just the bits of the case.
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    if (c.folderOfAnother) {
      ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    }
    EXPECT_FALSE(SingleInstance(path).handOver({"halcy://project/42", "/home/kid/secret.halcyproj"}));
    EXPECT_EQ(listener.heard(), "") << "the launch's items went to the listener";
    // With a listener of another user the folder is still ours alone, so it gives no reason to
    // expect that listen() refuses.
    if (!c.listenerOfAnother) {
      OpenedUrlQueue queue;
      EXPECT_FALSE(SingleInstance(path).listen(queue)) << "a socket was made where no launch trusts it";
    }
  }
}

TEST(SingleInstanceTest, NothingIsHandedOverInAFolderOthersMayWriteTo) {
  expectNothingHandedOver({{"a shared folder, as /tmp", 01777, false, false},
                           {"a folder others may write to", 0757, false, false},
                           {"a folder its group may write to", 0770, false, false}});
  // The same listener in a folder of ours alone stands for our instance.
  const std::string path = halcytest::makeTemporaryFolder("runtime-own") + "com.tolvaworks.halcy.socket";
  halcytest::ForeignListener ours(path);
  ASSERT_TRUE(ours.listening());
  EXPECT_TRUE(SingleInstance(path).handOver({"halcy://mine"}));
  EXPECT_EQ(ours.heard(), HandOverReader::encode({"halcy://mine"}));
}

TEST(SingleInstanceTest, NothingIsHandedOverToAnotherUserOrInAnotherUsersFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's listener and folder takes root";
  expectNothingHandedOver(
      {{"a listener of another user", 0700, false, true}, {"a folder of another user", 0700, true, false}});
}

TEST(HandOverReaderTest, ReadsMessagesInAnyPiecesAndRefusesMalformedOnes) {
  const std::vector<std::string> items = {"halcy://a", std::string("b\0c", 3), std::string(1000, 'x')};
  std::string bytes = HandOverReader::encode(items);
  HandOverReader byteByByte;
  // Complete must come with the last byte and not before. The second item holds a zero byte, which
  // its length keeps as part of it.
  for (size_t i = 0; i < bytes.size(); ++i) {
    EXPECT_EQ(byteByByte.feed(&bytes[i], 1) == HandOverReader::State::Complete, i + 1 == bytes.size());
  }
  EXPECT_EQ(byteByByte.items(), items);

  HandOverReader skipsEmpty;
  std::string withEmpty = HandOverReader::encode({"", "one", ""});
  EXPECT_EQ(skipsEmpty.feed(withEmpty.data(), withEmpty.size()), HandOverReader::State::Complete);
  EXPECT_EQ(skipsEmpty.items(), std::vector<std::string>{"one"});

  struct Case {
    const char* what;
    std::string bytes;
  };
  // The length comes first, high byte first: 0x00010001 is 65537, refused before a byte of the
  // item has come.
  std::string tooLong = std::string("\x00\x01\x00\x01", 4);
  std::string tooMany;
  // The <= makes one item more than the limit, each of one byte.
  for (size_t i = 0; i <= HandOverReader::kMostItems; ++i) tooMany += std::string("\x00\x00\x00\x01y", 5);
  const Case refused[] = {
      {"an item longer than the limit", tooLong},
      {"bytes after the end", bytes + "z"},
      {"more items than the limit", tooMany},
  };
  for (const Case& c : refused) {
    HandOverReader reader;
    EXPECT_EQ(reader.feed(c.bytes.data(), c.bytes.size()), HandOverReader::State::Failed) << c.what;
  }
  HandOverReader afterEnd;
  afterEnd.feed(bytes.data(), bytes.size());
  EXPECT_EQ(afterEnd.feed("z", 1), HandOverReader::State::Failed);
}

}  // namespace
}  // namespace platform
