// Our stand-in for the application's API servers, for tests only: an HTTP
// server on 127.0.0.1 (an ephemeral port) that answers every API path of the
// application with well-formed defaults from a small in-memory state, and a
// second origin on 127.0.0.2 for the addresses the API names absolutely
// (presigned uploads, pictures, archives).
//
// A test may script any route: status, header lines, body, a 304 for a
// matching "If-Modified-Since", and faults (a late status, a body dripped
// slowly, a connection closed mid-body, no answer at all). Every request
// lands in a journal the test reads back. All waits are bounded, and stopping
// the server releases every request still held.
#pragma once

#include <picojson.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace halcytest {

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data body as the server read it.
struct ApiPart {
  std::string name;
  std::string fileName;
  HeaderPairs headers;
  std::string bytes;
};

// One request as the server received it.
struct ApiRequest {
  std::string origin;  // the serving origin, "http://127.0.0.x:port"
  std::string method;
  std::string path;   // as sent, still percent-encoded
  std::string query;  // as sent, without "?"
  // As the server library hands them over: values percent-decoded. Tests of
  // the exact header bytes look at the request the layer builds instead.
  HeaderPairs headers;
  bool hasCookiez = false;
  // The pairs of "X-Cookiez", decoded ("+" as a space).
  std::map<std::string, std::string> cookiez;
  std::string body;
  // The body of a JSON request; null otherwise or when it does not parse.
  picojson::value json;
  std::vector<ApiPart> parts;

  // The first value of that header (any case); empty when absent.
  std::string header(const std::string& name) const;
  size_t headerCount(const std::string& name) const;
  bool hasHeader(const std::string& name) const { return headerCount(name) > 0; }
};

// What a route answers.
struct ApiReply {
  int status = 200;
  HeaderPairs headers;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
  // When not empty it goes out as "Last-Modified", and a request whose
  // "If-Modified-Since" is this text gets 304 without a body.
  std::string lastModified;
  // Faults.
  std::chrono::milliseconds statusDelay{0};  // the status line comes this late
  int pieces = 1;                            // the body in this many pieces,
  std::chrono::milliseconds pieceGap{0};     // this far apart
  bool closeMidBody = false;                 // the full length announced, half sent, closed
  bool noAnswer = false;                     // held unanswered until the server stops

  static ApiReply json(const std::string& text, int status = 200);
  static ApiReply html(const std::string& text, int status = 200);
  static ApiReply bytes(const std::string& data, const std::string& contentType, int status = 200);
};

// The in-memory state the default answers come from. Later tests add to it.
struct ApiState {
  // An account: sign-up gives it the next id and its tokens.
  struct User {
    std::string username;
    std::string nickname;
    std::string reportToken;
    std::string backupToken;
    // Whether its sign-in replies carry a teacher grant, signed for the
    // requesting device and application and the id the request sent.
    bool teacher = false;
    // The user's works on the server: the sign-in reply's "projects".
    picojson::array projects;
    // Members such as "classroom_id", "classroom_name", "classroom_description"
    // and "classroom_updated_at" that its sign-in replies carry.
    picojson::object classroom;
    // What its sign-in replies say of its nickname ("nickname_info"); sign-up
    // gives it the account's number, "No.1" and on. Left out when empty.
    std::string nicknameInfo;
  };
  // A shared work as the works lists show it.
  struct Work {
    int id = 0;
    std::string title;
    // The author's nickname: the lists' "author", what a nickname search finds.
    std::string nickname;
    std::string projectToken;
    // The id the sharing device gave its project (the share's "project_id",
    // or its address's last segment): the withdrawal names the work by it
    // and by the token.
    int projectId = 0;
    int views = 0;
    int likes = 0;
    // The accounts that like it: a list's "liked" for the account asking,
    // and what its "favorites" hold.
    std::vector<std::string> likedBy;
    int remixes = 0;
    bool withdrawn = false;
    // 3 reviewed, 0 not yet reviewed.
    int reviewStatus = 3;
    std::string reportToken;
    // Listed when not empty: the picture's address (a path of the API
    // origin, or absolute), the content's time, and the archive's own
    // address, which the list then gives in place of the token.
    std::string thumbnail;
    std::string time;
    std::string url;
    bool hidden = false;
    bool disableShare = false;
    // What "/works/deliver/<token>" answers: the archive (an empty one when
    // not set) and its "Last-Modified".
    std::string archive;
    std::string archiveLastModified;

    static Work of(int id, std::string title, std::string nickname, std::string projectToken) {
      Work work;
      work.id = id;
      work.title = std::move(title);
      work.nickname = std::move(nickname);
      work.projectToken = std::move(projectToken);
      return work;
    }
  };
  // A picture or archive served at a path, with its "Last-Modified".
  struct File {
    std::string bytes;
    std::string contentType = "application/octet-stream";
    std::string lastModified;
  };
  struct Contest {
    std::string barcode;
    std::string title;
    // The entries, by the project's "original_project_id": what the entry
    // sent, its parts by name; a cancel removes the entry.
    std::map<std::string, std::map<std::string, std::string>> entries;
  };
  // A course work of the signed-in user's classroom and its submission: a
  // turn-in moves the state to "TURNED_IN" (a submission turned in already
  // is refused with 422), a reclaim to "RECLAIMED_BY_STUDENT".
  struct CourseWork {
    std::string id;
    std::string submissionId;
    std::string submissionState;
    std::string selector;
    std::string projectId;
    std::string title;
    std::string description;
    std::string submissionUrl;
  };
  std::vector<User> users;
  // Listed in this order, 15 to a page unless "per_page" says otherwise.
  std::vector<Work> works;
  // Files by path: "/pictures/..." and "/archives/..." of the API origin, and
  // any path of the second origin.
  std::map<std::string, File> apiFiles;
  std::map<std::string, File> otherFiles;
  // Entries and cancels address a contest by its barcode; an entry for a
  // barcode the server does not know is refused with 404.
  std::vector<Contest> contests;
  std::vector<CourseWork> courseWorks;
  // What the link asks for: the short-lived token and whether the account
  // has its Google authorisation ("1"), has none ("0"), or is not told
  // (empty: the member is left out).
  std::string perishableToken = "perishable-1";
  std::string hasGoogleAuthToken = "1";
  // The inquiry token, and the "username" of each request for it ("" when
  // the request named none).
  std::string inquiryToken = "inquiry-1";
  std::vector<std::string> inquiryUsernames;
  // What sign-up and sign-in hand out in "X-API-TOKEN" and "X-APP-TOKEN".
  std::string apiToken = "api-token-1";
  std::string appToken = "app-token-1";
  // The account of the latest sign-up or sign-in: the one every token stands
  // for, who shares, likes and sees its likes.
  std::string signedIn;
  // The time the next shared package is stamped with ("time" in the lists),
  // counted up by every share.
  int64_t nextWorkTime = 1700000000;
  int nextWorkId = 30000101;
  // Where a share that asks for it ("presign" "1") is told to upload the
  // package: a path of the second origin, and the form's fields. An
  // attachment upload asking the same is sent to "/presigned" with them.
  std::string presignedPath = "/uploads";
  picojson::object presignedFields = {{"key", picojson::value("works/userdata.zip")},
                                      {"acl", picojson::value("private")},
                                      {"policy", picojson::value("cG9saWN5")}};
  // The limits a parent set; when not empty, the replies of device
  // registration, the parental-control fetch and the log upload carry them as
  // a record signed for the requesting device (its "device" cookie) with the
  // application's shipped mask, valid over [parentalFrom, parentalUntil]
  // (0: from a minute ago to an hour ahead).
  picojson::object parentalValues;
  int64_t parentalFrom = 0;
  int64_t parentalUntil = 0;
  // The mask records and grants are signed with; -1: the application's shipped one.
  int signingMask = -1;
  // Notices, each with its "id" and "updated_at": a sign-in reply carries
  // those updated after the request's "last_noticed".
  std::vector<picojson::object> notices;
  // Members of the server configuration ("max_upload_mbytes", "app_id", ...):
  // at the top of sign-in replies, as "app" in the replies of device
  // registration, the parental-control fetch and the log upload.
  picojson::object serverConfig;
  // The accounts withdrawn, by id.
  std::vector<std::string> withdrawn;
  // The registration codes and names devices registered with.
  std::vector<std::pair<std::string, std::string>> devices;
  // Every entry the log upload received, in order.
  std::vector<picojson::value> receivedLogs;

  // Products by barcode: registration stores the request's JSON body, and a
  // lookup answers it (404 for an unknown barcode).
  std::map<std::string, picojson::object> products;
  // Attachments of works, newest last; their files are served from
  // "/attachments/<index>/<file name>" of the API origin.
  struct Attachment {
    std::string nickname;
    std::string name;
    std::string fileName;
    std::string bytes;
    std::string currentProjectId;
  };
  std::vector<Attachment> attachments;
  // Users carried between installations, by passcode: an upload with a
  // "token" keeps its parts (the archive of a presigned one comes later, to
  // the storage form), and a lookup answers the nickname and the archive's
  // address, "/backups/<passcode>" of the second origin or, with
  // backupUrlRelative, that path alone (of the API origin).
  struct Backup {
    std::string nickname = "player";
    std::string archive;
    // The upload's parts by name; "file" is the archive sent with it.
    std::map<std::string, std::string> parts;
  };
  std::map<std::string, Backup> backups;
  bool backupUrlRelative = false;
  // Where a backup upload asking for it ("presign" "1") sends its full
  // archive: a path of the second origin, with the fields below and "key"
  // naming the passcode ("backups/<passcode>").
  std::string backupPresignedPath = "/backup-uploads";
  picojson::object backupPresignedFields = {{"acl", picojson::value("private")},
                                            {"policy", picojson::value("cG9saWN5")},
                                            {"x-amz-signature", picojson::value("c2lnbmF0dXJl")}};
  // What a board build answers: by default a program, no messages, its source.
  std::string boardBuildReply = R"({"hex":":00000001FF\n","stderr":"","code":"void setup() {}"})";
};

class ApiTestServer {
 public:
  // One API route of the defaults: its method, its path as a regular
  // expression, and a path that matches it.
  struct Route {
    std::string method;
    std::string pattern;
    std::string example;
  };

  // Starts both origins and returns once they listen.
  ApiTestServer();
  ~ApiTestServer();
  ApiTestServer(const ApiTestServer&) = delete;
  ApiTestServer& operator=(const ApiTestServer&) = delete;

  // "http://127.0.0.1:<port>": what "apiBaseUrl" and "classroomUrl" point at.
  const std::string& baseUrl() const { return baseUrl_; }
  // "http://127.0.0.2:<port>".
  const std::string& otherOrigin() const { return otherOrigin_; }

  // Answers the method ("*" for any) and path (exact, or a prefix ending in
  // "*") of the API origin with the reply instead of the default; `times`
  // answers only (0 for every one), newest script first.
  void script(const std::string& method, const std::string& path, const ApiReply& reply, int times = 0);
  // The same for the second origin.
  void scriptOther(const std::string& method, const std::string& path, const ApiReply& reply, int times = 0);

  std::vector<ApiRequest> journal() const;
  size_t journalSize() const;
  void clearJournal();
  // Waits (bounded) until the journal holds `count` requests.
  bool waitForJournal(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  // Locked while `change` runs, so handlers never see it half changed.
  void changeState(const std::function<void(ApiState&)>& change);

  // Every API path of the application that the defaults answer.
  static const std::vector<Route>& apiRoutes();

  // Stops both origins; held requests are let go. Also done by the destructor.
  void stop();

 private:
  struct Script {
    bool other = false;
    std::string method;
    std::string path;
    ApiReply reply;
    int remaining = 0;  // 0: every time
  };
  struct Listener;

  void handle(bool other, const httplib::Request& request, httplib::Response& response, std::string body);
  ApiReply answer(bool other, const ApiRequest& request);
  ApiReply defaultApiAnswer(const ApiRequest& request);
  ApiReply defaultOtherAnswer(const ApiRequest& request);
  void send(const ApiRequest& request, const ApiReply& reply, httplib::Response& response);
  // Sleeps up to `duration`; false when the server stopped meanwhile.
  bool pause(std::chrono::milliseconds duration);

  std::unique_ptr<Listener> api_;
  std::unique_ptr<Listener> other_;
  std::string baseUrl_;
  std::string otherOrigin_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<Script> scripts_;
  std::vector<ApiRequest> journal_;
  ApiState state_;
};

// Reads a multipart/form-data body with the boundary of its content type.
std::vector<ApiPart> parseMultipartBody(const std::string& contentType, const std::string& body);

}  // namespace halcytest
