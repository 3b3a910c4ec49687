// The readers of the backup service's replies: only fields of the right type
// are taken, the passcode stays one path segment, and an address named by a
// reply is only followed when the request layer would send to it.
#include <gtest/gtest.h>

#include "shell/PEUserBackupReply.h"
#include "utils/PEJsonUtils.h"

namespace {

// Runs tables of small replies and strings through the reply readers and compares both the verdict
// and the values read. This helper parses with picojson directly, so numbers, booleans and null
// keep their types and can be refused as non-strings; one test uses parseJson instead to show the
// same readers on scalars already turned into text. A presigned post is read in two steps, first
// finding its object in the reply and then reading that object, and the tests keep the parsed
// reply alive across both. Text that does not parse fails the test but does not stop it.
picojson::value json(const std::string& text) {
  picojson::value value;
  const std::string error = picojson::parse(value, text);
  EXPECT_EQ(error, "") << text;
  return value;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// One reply and what must be read from it; url and fields are compared for unusable replies too,
// where both are empty.
struct PostCase {
  const char* reply;
  bool usable;
  const char* url;
  Fields fields;
};

// The first row gives policy, key, Acl and expects Acl, key, policy: names are ordered by byte, so
// a capital comes before the small letters.
TEST(PEUserBackupReplyTest, PresignedPostsAreUsableOnlyWithAStringUrlAndStringFieldsInNameOrder) {
  const PostCase cases[] = {
      {R"({"presigned_post":{"url":"https://s.example/u","fields":{"policy":"p","key":"k","Acl":"a"}}})", true,
       "https://s.example/u",
       Fields{{std::string("Acl"), std::string("a")}, {std::string("key"), std::string("k")},
              {std::string("policy"), std::string("p")}}},
      {R"({"presigned_post":{"url":"https://s.example/u","fields":{}}})", true, "https://s.example/u", Fields()},
      {R"({"presigned_post":{"url":1,"fields":{}}})", false, "", Fields()},
      {R"({"presigned_post":{"fields":{}}})", false, "", Fields()},
      {R"({"presigned_post":{"url":"https://s.example/u"}})", false, "", Fields()},
      {R"({"presigned_post":{"url":"https://s.example/u","fields":[]}})", false, "", Fields()},
      {R"({"presigned_post":{"url":"https://s.example/u","fields":{"key":{"a":"b"}}}})", false, "", Fields()},
      {R"({"presigned_post":{"url":"https://s.example/u","fields":{"key":null}}})", false, "", Fields()},
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.reply);
    const picojson::value body = json(c.reply);
    const picojson::object* post = PEUserBackupReply::findPresignedPost(body);
    ASSERT_NE(post, nullptr);
    PEUserBackupReply::PresignedPost read;
    EXPECT_EQ(PEUserBackupReply::readPresignedPost(*post, read), c.usable);
    // Checked for refused rows as well: where the url is good but a field is not, nothing of the
    // post may be left in the result.
    EXPECT_EQ(read.url, c.url);
    EXPECT_EQ(read.fields, c.fields);
  }
  // These replies already fail in the first step, because the reply or its presigned_post is not
  // an object or the member is absent. The rows above do have the object and fail in the second
  // step.
  for (const char* reply : {"[]", "\"x\"", "{}", R"({"presigned_post":"x"})", R"({"presigned_post":[1]})"}) {
    EXPECT_EQ(PEUserBackupReply::findPresignedPost(json(reply)), nullptr) << reply;
  }
}

TEST(PEUserBackupReplyTest, ScalarsTurnedIntoTextCountAsStrings) {
  // The replies are read with every scalar as text, as the rest of the
  // application reads them.
  const picojson::value body = parseJson(R"({"presigned_post":{"url":"https://s.example/u","fields":{"n":5,"t":true}}})");
  const picojson::object* post = PEUserBackupReply::findPresignedPost(body);
  ASSERT_NE(post, nullptr);
  PEUserBackupReply::PresignedPost read;
  ASSERT_TRUE(PEUserBackupReply::readPresignedPost(*post, read));
  // A true becomes "1" and not "true", and the number 5 becomes "5".
  EXPECT_EQ(read.fields, (std::vector<std::pair<std::string, std::string>>{{"n", "5"}, {"t", "1"}}));
}

// One reply with its lookup result and its error text, which are read independently: the second
// row yields both a url and an error.
struct LookupCase {
  const char* reply;
  bool read;
  const char* url;
  const char* nickname;
  const char* error;
};

TEST(PEUserBackupReplyTest, LookupsNeedAStringUrlAndNickname) {
  const LookupCase cases[] = {
      {R"({"url":"/backups/1","nickname":"Rin"})", true, "/backups/1", "Rin", ""},
      {R"({"url":"https://s.example/a","nickname":"","error":"ignored"})", true, "https://s.example/a", "", "ignored"},
      {R"({"url":"/backups/1"})", false, "", "", ""},
      {R"({"nickname":"Rin"})", false, "", "", ""},
      {R"({"url":["x"],"nickname":"Rin"})", false, "", "", ""},
      {R"({"url":"/b","nickname":{"a":"b"}})", false, "", "", ""},
      {R"({"error":"unknown passcode"})", false, "", "", "unknown passcode"},
      {R"({"error":{"text":"x"}})", false, "", "", ""},
      {R"(["url","nickname"])", false, "", "", ""},
      {R"("text")", false, "", "", ""},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.reply);
    std::string url;
    std::string nickname;
    EXPECT_EQ(PEUserBackupReply::readLookup(json(c.reply), url, nickname), c.read);
    // After a failed lookup nothing is promised about url and nickname, so a caller may use them
    // only when the result is true. An empty nickname still counts as read; isUsableNickname is
    // the check that refuses it.
    if (c.read) {
      EXPECT_EQ(url, c.url);
      EXPECT_EQ(nickname, c.nickname);
    }
    EXPECT_EQ(PEUserBackupReply::readError(json(c.reply)), c.error);
  }
  // A default-constructed picojson value is null, which holds no error text.
  EXPECT_EQ(PEUserBackupReply::readError(picojson::value()), "");
}

TEST(PEUserBackupReplyTest, PasscodesAreOnePercentEncodedPathSegment) {
  // Encoding works byte by byte, so one character of three UTF-8 bytes becomes three escapes. The
  // explicit length 3 keeps the zero byte in the string; without it the text would end after the
  // a.
  const std::pair<std::string, std::string> cases[] = {
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"a/b?c", "a%2Fb%3Fc"},
      {"#%+ &=", "%23%25%2B%20%26%3D"},
      {"..", ".."},
      {"\xE3\x81\x82", "%E3%81%82"},
      {std::string("a\0b", 3), "a%00b"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(PEUserBackupReply::encodePathSegment(text), encoded) << text;
}

// An empty resolved means that the address is not followed.
struct AddressCase {
  const char* url;
  const char* resolved;
};

// A url starting with a slash is put behind the server's address, even with two slashes, so it
// cannot name another host. Of the full addresses, https passes for a storage host while plain
// http passes only for the loopback one.
TEST(PEUserBackupReplyTest, OnlyAddressesTheRequestLayerSendsToAreFollowed) {
  const AddressCase cases[] = {
      {"/backups/p1", "http://127.0.0.1:8080/backups/p1"},
      {"//other.example/x", "http://127.0.0.1:8080//other.example/x"},
      {"https://storage.example/a.halcyuser", "https://storage.example/a.halcyuser"},
      {"http://127.0.0.2:9000/backups/p1", "http://127.0.0.2:9000/backups/p1"},
      {"http://storage.example/a", ""},
      {"file:///etc/passwd", ""},
      {"ftp://storage.example/a", ""},
      {"javascript:alert(1)", ""},
      {"backups/p1", ""},
      {"", ""},
      {"https://storage.example/a b", ""},
  };
  for (const AddressCase& c : cases) {
    EXPECT_EQ(PEUserBackupReply::resolveAddress("http://127.0.0.1:8080", c.url), c.resolved) << c.url;
    // A slash at the end of the server's address makes no difference: only that one is dropped, so
    // /backups/p1 gets no double slash while //other.example/x keeps its own two.
    EXPECT_EQ(PEUserBackupReply::resolveAddress("http://127.0.0.1:8080/", c.url), c.resolved) << c.url;
  }
}

TEST(PEUserBackupReplyTest, NicknamesMustBeOneFolderName) {
  // A leading dot is fine, as in .rin; only the names consisting of one or two dots are refused
  // below.
  for (const char* good : {"Rin", "u1", ".rin", "a b", "\xE3\x81\x82"}) {
    EXPECT_TRUE(PEUserBackupReply::isUsableNickname(good)) << good;
  }
  // Held as std::string because the last name contains a zero byte, which a plain C string would
  // cut off.
  for (const std::string& bad : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                                 std::string("/"), std::string("../x"), std::string("a\0b", 3)}) {
    EXPECT_FALSE(PEUserBackupReply::isUsableNickname(bad)) << bad;
  }
}

}  // namespace
