// What a request carries: multipart bodies, body text, the method; and what a
// reply leaves in the download file.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "RequestLayerFixture.h"
#include "support/TestEnvironment.h"

namespace onlinetest {
namespace {

// A missing file gives "" here, the same as an empty one, so a test that cares about the
// difference asks fileExists as well.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// caller's next line. Binary mode keeps \r\n as it is.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// 28 dashes and a 23-letter word. This is the bare boundary: in a body each delimiter line puts
// two more dashes in front of it.
const std::string kBoundary = std::string(28, '-') + "PEHttpMultipartBoundary";

TEST_F(RequestLayerTest, MultipartBodiesReachTheServerByteForByte) {
  const std::string folder = halcytest::makeTemporaryFolder("multipart");
  // Bytes that look like the body's own structure must pass untouched (the
  // boundary is fixed, so only its whole line would end the part).
  const std::string fileBytes =
      std::string("PK\0\x01\r\n--", 8) + kBoundary.substr(0, 40) + "\r\n--\r\n\xff\xfe\0 tail\r\n";
  writeFile(folder + "userdata.zip", fileBytes);
  PEHttpRequest* request = make(PEHttpRequest::POST, "/api/v1/works/share/20000001");
  request->body = "ignored when there are parts";
  EXPECT_TRUE(request->addPart({PEHttpMultipart::DATA_PART, "title", "Hello, \xe4\xb8\x96\xe7\x95\x8c\r\nline 2"}));
  EXPECT_FALSE(request->addPart({PEHttpMultipart::FILE_PART, "missing", folder + "no-such.zip"}));
  EXPECT_TRUE(request->addPart({PEHttpMultipart::FILE_PART, "file", folder + "userdata.zip"}));
  EXPECT_TRUE(request->addPart({PEHttpMultipart::DATA_PART, "empty", ""}));
  // The copy takes an explicit length because the zip bytes hold a NUL right after "PK", where a C
  // string would end.
  const std::string built(request->getBody(), request->getBodyLength());

  Answer answer = sendAndWait(request);
  EXPECT_EQ(answer.status, 200);
  ASSERT_EQ(server.journalSize(), 1u);
  const ApiRequest seen = server.journal()[0];
  EXPECT_EQ(seen.header("Content-Type"), "multipart/form-data; boundary=" + kBoundary);
  EXPECT_EQ(seen.body, built);
  ASSERT_EQ(seen.parts.size(), 3u) << "the missing file's part is skipped";

  EXPECT_EQ(seen.parts[0].name, "title");
  EXPECT_EQ(seen.parts[0].fileName, "");
  EXPECT_EQ(seen.parts[0].bytes, "Hello, \xe4\xb8\x96\xe7\x95\x8c\r\nline 2");
  EXPECT_EQ(seen.parts[0].headers, (halcytest::HeaderPairs{{"Content-Disposition", "form-data; name=\"title\""},
                                                           {"Content-Transfer-Encoding", "8bit"},
                                                           {"Content-Type", "text/plain;charset=UTF-8"}}));
  EXPECT_EQ(seen.parts[1].name, "file");
  // Just the last piece of the path is sent; the folder the file came from does not reach the
  // server.
  EXPECT_EQ(seen.parts[1].fileName, "userdata.zip");
  // The file holds a line with the first 40 of the boundary's 51 characters. Code that took such a
  // prefix for the real delimiter would cut the part short here.
  EXPECT_EQ(seen.parts[1].bytes, fileBytes);
  EXPECT_EQ(seen.parts[1].headers,
            (halcytest::HeaderPairs{{"Content-Disposition", "form-data; name=\"file\"; filename=\"userdata.zip\""},
                                    {"Content-Transfer-Encoding", "binary"},
                                    {"Content-Type", "application/octet-stream"}}));
  EXPECT_EQ(seen.parts[2].name, "empty");
  EXPECT_EQ(seen.parts[2].bytes, "");
}

TEST_F(RequestLayerTest, TheMultipartBodyIsExactlyTheExpectedBytes) {
  PEHttpMultipart multipart;
  ASSERT_TRUE(multipart.addPart({PEHttpMultipart::DATA_PART, "a", "1"}));
  // The blank line after the headers starts the value, and the \r\n before the last delimiter
  // belongs to the delimiter, so the value is the single byte "1". Two dashes after the boundary
  // close the body.
  const std::string expected = "--" + kBoundary + "\r\n" +
                               "Content-Disposition: form-data; name=\"a\"\r\n"
                               "Content-Transfer-Encoding: 8bit\r\n"
                               "Content-Type: text/plain;charset=UTF-8\r\n\r\n1\r\n--" +
                               kBoundary + "--\r\n";
  EXPECT_EQ(std::string(multipart.build(true), multipart.getLength(true)), expected);
  // Built once: a later part is not in the cached body, only in a rebuilt one.
  ASSERT_TRUE(multipart.addPart({PEHttpMultipart::DATA_PART, "b", "2"}));
  // true accepts the body already built and false builds it anew. The cached length has to be
  // asked first, because the next line's rebuild takes in part b.
  EXPECT_EQ(multipart.getLength(true), expected.size());
  EXPECT_GT(multipart.getLength(false), expected.size());
  EXPECT_EQ(kBoundary.size(), 51u);
}

// addPart checks that a file exists, but the contents are read at build time. A file deleted
// between the two leaves a part that keeps its headers and has no content.
TEST_F(RequestLayerTest, AFileGoneBeforeTheBuildContributesNoBytes) {
  const std::string folder = halcytest::makeTemporaryFolder("gone");
  writeFile(folder + "a.zip", "first");
  writeFile(folder + "b.zip", "second");
  PEHttpMultipart multipart;
  ASSERT_TRUE(multipart.addPart({PEHttpMultipart::FILE_PART, "a", folder + "a.zip"}));
  ASSERT_TRUE(multipart.addPart({PEHttpMultipart::FILE_PART, "b", folder + "b.zip"}));
  // This must come after addPart, which would refuse a missing file, and before the first build,
  // which caches the body.
  std::remove((folder + "a.zip").c_str());
  const std::string body(multipart.build(true), multipart.getLength(true));
  const std::string partHeaders = "Content-Transfer-Encoding: binary\r\nContent-Type: application/octet-stream\r\n\r\n";
  EXPECT_NE(body.find("filename=\"a.zip\"\r\n" + partHeaders + "\r\n--" + kBoundary + "\r\n"), std::string::npos);
  EXPECT_NE(body.find("filename=\"b.zip\"\r\n" + partHeaders + "second\r\n--" + kBoundary + "--\r\n"),
            std::string::npos);
  // The 6 is the two dashes before the boundary plus the four characters "--\r\n" after it, so the
  // last 57 characters are compared.
  EXPECT_EQ(body.substr(body.size() - kBoundary.size() - 6), "--" + kBoundary + "--\r\n");
}

TEST_F(RequestLayerTest, PartNamesThatWouldBreakThePartHeaderAreRefused) {
  const std::string folder = halcytest::makeTemporaryFolder("names");
  writeFile(folder + "quote\".zip", "x");
  writeFile(folder + "plain.zip", "x");
  struct Case {
    PEHttpMultipart::Part part;
    bool added;
  };
  // Names go inside quotes on a header line. A quote would end the name early, and a \r or \n
  // would end the line, so the rest of "line\r\nContent-Type: evil" would read as a header of its
  // own.
  const std::vector<Case> cases = {
      {{PEHttpMultipart::DATA_PART, "plain", "v\"al\r\nue"}, true},  // values are bytes
      {{PEHttpMultipart::DATA_PART, "qu\"ote", "v"}, false},
      {{PEHttpMultipart::DATA_PART, "line\r\nContent-Type: evil", "v"}, false},
      {{PEHttpMultipart::DATA_PART, "cr\r", "v"}, false},
      {{PEHttpMultipart::DATA_PART, "lf\n", "v"}, false},
      {{PEHttpMultipart::FILE_PART, "file", folder + "plain.zip"}, true},
      {{PEHttpMultipart::FILE_PART, "file", folder + "quote\".zip"}, false},
      {{PEHttpMultipart::FILE_PART, "fi\"le", folder + "plain.zip"}, false},
      {{7, "other kind", "v"}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.part.name + " / " + test.part.value);
    PEHttpMultipart multipart;
    EXPECT_EQ(multipart.addPart(test.part), test.added);
    EXPECT_EQ(multipart.parts.size(), test.added ? 1u : 0u);
  }
}

// The content type is set by the attempt to add a part, not by its success. With no part stored,
// the request falls back to its body text, which goes out under the multipart type.
TEST_F(RequestLayerTest, AFirstRefusedPartStillSetsTheMultipartTypeAndTheBodyTextIsSent) {
  PEHttpRequest* request = make(PEHttpRequest::POST, "/api/v1/logs/create");
  request->body = "plain body";
  EXPECT_FALSE(request->addPart({PEHttpMultipart::FILE_PART, "file", "/no/such/file.zip"}));
  EXPECT_EQ(request->headers["Content-Type"], request->multipart.contentType);
  sendAndWait(request);
  ASSERT_EQ(server.journalSize(), 1u);
  EXPECT_EQ(server.journal()[0].body, "plain body");
  EXPECT_EQ(server.journal()[0].header("Content-Type"), request->multipart.contentType);
}

TEST_F(RequestLayerTest, EveryMethodButPostIsSentAsGetWithoutData) {
  struct Case {
    int method;
    std::string expected;
  };
  // Values such as 2 and -1 are not refused: whatever is not POST goes out as GET, and its body
  // text is dropped.
  for (const Case& test : {Case{PEHttpRequest::GET, "GET"}, Case{PEHttpRequest::POST, "POST"}, Case{2, "GET"},
                           Case{-1, "GET"}}) {
    SCOPED_TRACE(test.method);
    server.clearJournal();
    PEHttpRequest* request = make(test.method, "/api/v1/works/mine");
    request->body = "body text";
    sendAndWait(request);
    ASSERT_EQ(server.journalSize(), 1u);
    EXPECT_EQ(server.journal()[0].method, test.expected);
    EXPECT_EQ(server.journal()[0].body, test.expected == "POST" ? "body text" : "");
  }
}

TEST_F(RequestLayerTest, TheDownloadFileHoldsEveryNonEmptyBodyWhateverTheStatus) {
  const std::string folder = halcytest::makeTemporaryFolder("downloads");
  struct Case {
    const char* what;
    ApiReply reply;
    bool existedBefore;
    std::string expectedFile;  // "" for untouched
  };
  // An error body is saved like any other and replaces the earlier contents, while an empty body
  // neither creates a file nor empties one.
  const std::vector<Case> cases = {
      {"200 with a body", ApiReply::bytes("archive bytes", "application/zip"), false, "archive bytes"},
      {"404 with a body", ApiReply::json(R"({"error":"gone"})", 404), true, R"({"error":"gone"})"},
      {"empty body, no file before", ApiReply::bytes("", "application/zip"), false, ""},
      {"empty body, a file before", ApiReply::bytes("", "application/zip", 500), true, ""},
  };
  int index = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const std::string path = folder + "download" + std::to_string(index++) + ".tmp";
    if (test.existedBefore) writeFile(path, "earlier");
    server.script("GET", "/api/v1/works/deliver/wt1", test.reply, 1);
    PEHttpRequest* request = make(PEHttpRequest::GET, "/api/v1/works/deliver/wt1");
    request->downloadPath = path;
    Answer answer = sendAndWait(request);
    EXPECT_EQ(answer.status, test.reply.status);
    if (!test.expectedFile.empty()) {
      EXPECT_EQ(readFile(path), test.expectedFile);
    } else if (test.existedBefore) {
      EXPECT_EQ(readFile(path), "earlier");
    } else {
      EXPECT_FALSE(fileExists(path));
    }
  }
}

TEST_F(RequestLayerTest, ResponseBodiesAreReadBack) {
  server.script("GET", "/api/v1/works/mine", ApiReply::json(R"({"count":3,"name":"x"})"), 1);
  PEHttpRequest* request = make(PEHttpRequest::GET, "/api/v1/works/mine");
  picojson::value json;
  std::string middle;
  std::string past;
  size_t length = 0;
  char after = 'x';
  // The values are copied inside the callback and checked after it. length doubles as the sign
  // that the reply came, which works because the scripted body is not empty.
  request->request(
      [&](PEHttpResponse* response) {
        json = response->getJson();
        // In {"count":3,"name":"x"} offset 2 is the c after the brace and the quote, and 5 is a
        // length, not an end position, so the result is "count".
        middle = response->getBodyString(2, 5);
        past = response->getBodyString(response->bodyLength);
        length = response->bodyLength;
        // This reads one place past the counted bytes, where a closing '\0' is expected. after
        // starts as 'x', so the check below cannot pass by default.
        after = response->body[response->bodyLength];
      },
      10);
  ASSERT_TRUE(runFramesUntil([&] { return length > 0; }));
  ASSERT_TRUE(json.is<picojson::object>());
  // Every scalar becomes a string.
  EXPECT_EQ(json.get("count").to_str(), "3");
  // to_str() would print a number 3 as "3" as well, so this check is the one that proves the
  // conversion.
  EXPECT_TRUE(json.get("count").is<std::string>());
  EXPECT_EQ(middle, "count");
  EXPECT_EQ(past, "");
  EXPECT_EQ(after, '\0');
}

}  // namespace
}  // namespace onlinetest
