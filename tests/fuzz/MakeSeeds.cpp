// Writes one small valid file of each format into <folder>/<target>/, so the
// fuzzers start from inputs that reach past the format checks.
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/renderer/Etc1Header.h"
#include "tests/app/utils/translation/CatalogueImage.h"
#include "platform/HandOverReader.h"
#include "platform/gpu/ShaderReflection.h"
#include "platform/gpu/TranslationCacheEntry.h"
#include "tests/engine/renderer/FixtureBytes.h"
#include "tests/engine/renderer/FixtureDeflate.h"
#include "tests/support/ZipArchiveWriter.h"
#include "tests/engine/text/FntFixtures.h"

using halcytest::FixtureBytes;

namespace {

namespace fs = std::filesystem;

// The capability byte the container targets read first: NPOT and BGRA only,
// so compressed data is decoded in software.
constexpr uint32_t kSoftwareDecoding = 1 | 32;

void write(const fs::path& folder, const std::string& name, const std::vector<unsigned char>& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> pattern(size_t size) {
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + (i >> 3));
  return bytes;
}

void pvrSeeds(const fs::path& folder) {
  FixtureBytes v2;
  v2.u8(kSoftwareDecoding).le32(52).le32(4).le32(4).le32(0).le32(0x12).le32(84).le32(32).fill(16);
  v2.text("PVR!").le32(1).append(pattern(84));
  write(folder, "v2-rgba8888", v2.bytes);
  FixtureBytes pvrtc;
  pvrtc.u8(kSoftwareDecoding).le32(52).le32(8).le32(8).le32(0).le32(0x19).le32(128).le32(4).fill(16);
  pvrtc.text("PVR!").le32(1).append(pattern(128));
  write(folder, "v2-pvrtc4", pvrtc.bytes);
  FixtureBytes v3;
  v3.u8(kSoftwareDecoding).le32(0x03525650).le32(2).le64(6).le32(0).le32(0).le32(8).le32(8);
  v3.le32(1).le32(1).le32(1).le32(2).le32(4).le32(0).append(pattern(64));
  write(folder, "v3-etc1", v3.bytes);
}

void etcSeeds(const fs::path& folder) {
  FixtureBytes file;
  file.u8(kSoftwareDecoding);
  file.fill(engine::ETC_PKM_HEADER_SIZE);
  engine::etc1_format_header(file.bytes.data() + 1, 7, 5);
  file.append(pattern(32));
  write(folder, "pkm", file.bytes);
}

void ddsSeeds(const fs::path& folder) {
  for (const char* fourCC : {"DXT1", "DXT5"}) {
    FixtureBytes file;
    file.u8(kSoftwareDecoding).text("DDS ").le32(124).le32(0).le32(8).le32(8).le32(0).le32(0).le32(3);
    file.padTo(85).text(fourCC).padTo(129).append(pattern(16 * 4 + 16 + 16));
    write(folder, fourCC, file.bytes);
  }
}

void ktxSeeds(const fs::path& folder) {
  for (uint32_t format : {0x8C92u, 0x87EEu}) {
    const uint32_t blockBytes = format == 0x8C92u ? 8 : 16;
    FixtureBytes file;
    file.u8(kSoftwareDecoding).u8(0xAB).text("KTX 11").u8(0xBB).text("\r\n").u8(0x1A).text("\n");
    file.le32(0x04030201).le32(0).le32(1).le32(0).le32(format).le32(0);
    file.le32(8).le32(8).le32(0).le32(0).le32(1).le32(2).le32(4).fill(4);
    file.le32(blockBytes * 4).append(pattern(blockBytes * 4)).le32(blockBytes).append(pattern(blockBytes));
    write(folder, std::to_string(format), file.bytes);
  }
}

void tgaSeeds(const fs::path& folder) {
  FixtureBytes raw;
  raw.u8(0).u8(0).u8(2).fill(9).le16(2).le16(2).u8(24).u8(0).append(pattern(12));
  write(folder, "raw", raw.bytes);
  FixtureBytes rle;
  rle.u8(3).u8(1).u8(10).le16(0).le16(2).u8(24).fill(4).le16(4).le16(2).u8(32).u8(0x20).text("id!");
  rle.fill(6, 0x77).u8(0x83).append(pattern(4)).u8(0x03).append(pattern(16));
  write(folder, "rle", rle.bytes);
  FixtureBytes grey;
  grey.u8(0).u8(0).u8(3).fill(9).le16(3).le16(3).u8(8).u8(0).append(pattern(9));
  write(folder, "grey", grey.bytes);
}

void ezcSeeds(const fs::path& folder) {
  const auto content = pattern(300);
  FixtureBytes ezc;
  ezc.text("EZC!").be16(0).be16(2).le32(0).be32(300).append(halcytest::deflateBytes(content, 15));
  write(folder, "ezc", ezc.bytes);
  write(folder, "gzip", halcytest::deflateBytes(content, 15 + 16));
}

void zipSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string path = (folder / "archive.zip").string();
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return;
  const auto content = pattern(200);
  const struct {
    const char* name;
    int method;
  } entries[] = {{"dir/", 0}, {"dir/stored.bin", 0}, {"dir/sub/deflated.bin", Z_DEFLATED}};
  for (const auto& entry : entries) {
    zipOpenNewFileInZip(zip, entry.name, nullptr, nullptr, 0, nullptr, 0, nullptr, entry.method,
                        Z_DEFAULT_COMPRESSION);
    if (entry.name[std::string(entry.name).size() - 1] != '/') {
      zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
    }
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
}

// Archives a careless or hostile archiver makes: names that climb out or are
// absolute, links (also one that a later entry writes through) and bombs.
void unzipSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  halcytest::ZipArchiveWriter((folder / "names.zip").string())
      .file("p/a.png", "pixels")
      .file("../escape", "x")
      .file("/tmp/absolute", "x")
      .file("p/../../climb", "x")
      .file("__MACOSX/._a.png", "x")
      .file("a//b", "x")
      .folder("p/empty/");
  halcytest::ZipArchiveWriter((folder / "links.zip").string())
      .link("l", "/tmp")
      .file("l/through", "x")
      .link("p/up", "../..")
      .file("p/b.txt", "text");
  halcytest::ZipArchiveWriter((folder / "bomb.zip").string()).zeros("big.bin", 3 << 20);
  halcytest::ZipArchiveWriter((folder / "many.zip").string())
      .zeros("a.bin", 600 << 10)
      .zeros("b.bin", 600 << 10);
  // Past the fuzzer's lowered caps one at a time: one entry too large, a
  // ratio of a bomb, too many entries.
  halcytest::ZipArchiveWriter((folder / "entry.zip").string()).noise("big.bin", 600 << 10);
  halcytest::ZipArchiveWriter((folder / "ratio.zip").string()).zeros("small.bin", 256 << 10).file("a", "a");
  {
    halcytest::ZipArchiveWriter entries((folder / "entries.zip").string());
    for (int i = 0; i < 80; ++i) entries.file("e" + std::to_string(i), "x");
  }
  // Special files, and a bad entry after good ones, which must leave the good
  // ones unwritten too.
  halcytest::ZipArchiveWriter((folder / "special.zip").string())
      .file("ok", "fine")
      .file("dev", "", S_IFCHR | 0644)
      .file("fifo", "", S_IFIFO | 0644);
  halcytest::ZipArchiveWriter((folder / "late.zip").string())
      .file("a/one", "1")
      .file("a/two", "2")
      .file("a/../../late", "x");
}

void fntSeeds(const fs::path& folder) {
  const std::string text = halcytest::textFnt("page.png");
  write(folder, "text", std::vector<unsigned char>(text.begin(), text.end()));
  write(folder, "binary", halcytest::sampleBinaryFnt("page.png"));
}

// Short 16-bit WAVs; tools/fuzz.sh adds the same sound in compressed formats.
void audioSeeds(const fs::path& folder) {
  for (uint32_t channels : {1u, 2u}) {
    const uint32_t frames = 64;
    const uint32_t rate = 8000;
    FixtureBytes wav;
    wav.text("RIFF").le32(36 + frames * channels * 2).text("WAVEfmt ").le32(16);
    wav.le16(1).le16(channels).le32(rate).le32(rate * channels * 2).le16(channels * 2).le16(16);
    wav.text("data").le32(frames * channels * 2);
    for (uint32_t i = 0; i < frames * channels; ++i) wav.le16((i * 1237) & 0xffff);
    write(folder, channels == 1 ? "mono.wav" : "stereo.wav", wav.bytes);
  }
}

// Animation lists of both layouts, with sheets and a notification.
void animationsSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "format2.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>animations</key><dict><key>walk</key><dict>"
         "<key>frames</key><array><dict><key>spriteframe</key><string>a.png</string>"
         "<key>delayUnits</key><real>1.5</real><key>notification</key><dict><key>step</key><integer>1</integer>"
         "</dict></dict><dict><key>spriteframe</key><string>b.png</string></dict></array>"
         "<key>delayPerUnit</key><real>0.1</real><key>loops</key><integer>2</integer>"
         "<key>restoreOriginalFrame</key><true/></dict></dict>"
         "<key>properties</key><dict><key>format</key><integer>2</integer>"
         "<key>spritesheets</key><array><string>sheet.plist</string></array></dict></dict></plist>\n";
  std::ofstream(folder / "format1.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>animations</key><dict><key>run</key><dict><key>frames</key><array><string>a.png</string>"
         "<string>b.png</string></array><key>delay</key><string>0.2</string></dict></dict></dict></plist>\n";
}

void writeText(const fs::path& folder, const std::string& name, const std::string& text) {
  write(folder, name, std::vector<unsigned char>(text.begin(), text.end()));
}

// A binary list of one-byte offsets and references from its objects, the last one on top.
std::vector<unsigned char> binaryPlist(const std::vector<std::vector<unsigned char>>& objects) {
  std::vector<unsigned char> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<unsigned char> offsets;
  for (const auto& object : objects) {
    offsets.push_back(static_cast<unsigned char>(out.size()));
    out.insert(out.end(), object.begin(), object.end());
  }
  const size_t table = out.size();
  out.insert(out.end(), offsets.begin(), offsets.end());
  std::vector<unsigned char> trailer(32, 0);
  trailer[6] = 1;
  trailer[7] = 1;
  trailer[15] = static_cast<unsigned char>(objects.size());
  trailer[23] = static_cast<unsigned char>(objects.size() - 1);
  trailer[31] = static_cast<unsigned char>(table);
  out.insert(out.end(), trailer.begin(), trailer.end());
  return out;
}

void plistSeeds(const fs::path& xmlFolder, const fs::path& binaryFolder) {
  writeText(xmlFolder, "sheet",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>frames</key><dict><key>x.9.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
            "<key>rotated</key><true/></dict></dict><key>metadata</key><dict><key>format</key>"
            "<integer>2</integer><key>size</key><real>1.5</real><key>d</key><data>AA==</data></dict>"
            "<key>list</key><array><integer>-3</integer><date>2020-01-01T00:00:00Z</date></array>"
            "</dict></plist>\n");
  // A dictionary of a text, a number, a real and an array.
  const std::vector<std::vector<unsigned char>> objects = {{0x51, 'k'},
                                                           {0x51, 'n'},
                                                           {0x51, 'r'},
                                                           {0x51, 'a'},
                                                           {0x62, 0x00, 0xE9, 0x20, 0xAC},
                                                           {0x10, 5},
                                                           {0x23, 0x40, 0, 0, 0, 0, 0, 0, 0},
                                                           {0xA2, 5, 6},
                                                           {0xD4, 0, 1, 2, 3, 4, 5, 6, 7}};
  const auto dictionary = binaryPlist(objects);
  // Forty-one arrays, each holding the next one twice: 2^41 values once expanded.
  std::vector<std::vector<unsigned char>> doubling = {{0x09}};
  for (unsigned char i = 0; i < 41; ++i) doubling.push_back({0xA2, i, i});
  const auto exploding = binaryPlist(doubling);
  for (const fs::path& folder : {xmlFolder, binaryFolder}) {
    write(folder, "dictionary", dictionary);
    write(folder, "doubling", exploding);
  }
}

// A PNG of the given colour type (0 grey, 2 RGB, 6 RGBA) whose opaque pixels
// mark a nine-patch's stretchable run on the top row and left column.
std::vector<unsigned char> ninePatchPng(int colourType, int side) {
  const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
  std::vector<unsigned char> rows;
  for (int y = 0; y < side; ++y) {
    rows.push_back(0);  // no filter
    for (int x = 0; x < side; ++x) {
      const bool marker = (y == 0 && x > 3 && x < side - 4) || (x == 0 && y > 3 && y < side - 4);
      for (int c = 0; c < channels; ++c) rows.push_back(marker ? 0 : static_cast<unsigned char>(200 + c));
      if (channels == 4) rows.back() = marker ? 255 : 0;
    }
  }
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto chunk = [&png](const char* type, const std::vector<unsigned char>& body) {
    const uint32_t length = static_cast<uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<unsigned char>(length >> shift));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    const uLong crc = crc32(0, typed.data(), static_cast<uInt>(typed.size()));
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<unsigned char>(crc >> shift));
  };
  const auto big = [](uint32_t value) {
    return std::vector<unsigned char>{static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                      static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  };
  std::vector<unsigned char> header = big(static_cast<uint32_t>(side));
  const std::vector<unsigned char> height = big(static_cast<uint32_t>(side));
  header.insert(header.end(), height.begin(), height.end());
  header.insert(header.end(), {8, static_cast<unsigned char>(colourType), 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", halcytest::deflateBytes(rows, 15));
  chunk("IEND", {});
  return png;
}

// A sheet for the nine-patch target: the sheet's length, its property list
// (one frame per rectangle, each named *.9.png) and its texture.
void ninePatchSeed(const fs::path& folder, const std::string& name, const std::vector<std::string>& frames,
                   const std::vector<unsigned char>& texture) {
  std::string sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (size_t i = 0; i < frames.size(); ++i) {
    sheet += "<key>x" + std::to_string(i) + ".9.png</key><dict><key>frame</key><string>" + frames[i] +
             "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" + (i % 2 ? "<true/>" : "<false/>") +
             "<key>sourceSize</key><string>{8,8}</string></dict>";
  }
  sheet +=
      "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
      "<string>sheet.png</string></dict></dict></plist>\n";
  const uint32_t length = static_cast<uint32_t>(sheet.size());
  std::vector<unsigned char> bytes = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                      static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
  bytes.insert(bytes.end(), sheet.begin(), sheet.end());
  bytes.insert(bytes.end(), texture.begin(), texture.end());
  write(folder, name, bytes);
}

void ninePatchSeeds(const fs::path& folder) {
  ninePatchSeed(folder, "rgb", {"{{0,0},{16,16}}", "{{2,2},{8,8}}"}, ninePatchPng(2, 16));
  ninePatchSeed(folder, "far-frame", {"{{3e9,0},{8,8}}", "{{0,3e9},{8,8}}"}, ninePatchPng(2, 16));
  ninePatchSeed(folder, "rgba", {"{{0,0},{16,16}}", "{{0,0},{12,16}}", "{{nan,inf},{8,-8}}"}, ninePatchPng(6, 16));
  ninePatchSeed(folder, "grey", {"{{0,0},{16,16}}", "{{8,8},{9,9}}"}, ninePatchPng(0, 16));
}

void textSeeds(const fs::path& root) {
  using namespace std::string_literals;
  write(root / "mo", "catalogue",
        halcytest::buildCatalogue({{"", "Language: fr\n"s},
                                   {"Hello %s1", "Bonjour %s2"},
                                   {"Name %s1", "Nom %ls1"},
                                   {"menu\x04Open", "Ouvrir"},
                                   {"%d1 file\0%d1 files"s, "un fichier\0%d1 fichiers"s}}));
  write(root / "mo", "big-endian",
        halcytest::buildCatalogue({{"Save", "Enregistrer"}}, halcytest::ByteOrder::kBig));
  // Ten bytes of argument values, then the template.
  const std::string values = "\x07\0\0\0\x03hello";
  const char* const templates[] = {"%s1 %d2 %f3 %lld4 %ls5 %c6", "%s2", "%ls1",
                                   "%-08.3f3 %%d2 %2 %x2 %s100000000000"};
  for (size_t i = 0; i < std::size(templates); ++i) {
    writeText(root / "i18n_format", "template" + std::to_string(i), values + templates[i]);
  }
  writeText(root / "url", "http", "https://user@example.com:8080/a/b%20c/?x=1&y=%E6%97%A5#frag");
  writeText(root / "url", "file", "file:///home/user/My Projects/a b.json");
  writeText(root / "url", "nul", "a\0b c+d%00"s);
  writeText(root / "url", "ipv6", "http://[::1]:80/?q");
  writeText(root / "url_route", "selector", "halcy:///projects1");
  writeText(root / "url_route", "local", "HALCY://host/sample1/10000123");
  writeText(root / "url_route", "work", "halcy-debug:///works/30000123/more");
  writeText(root / "url_route", "token", "halcy:///works/abcDEF");
  writeText(root / "url_route", "trailing", "halcy:///works/");
  writeText(root / "url_route", "register", "halcy:///device_registration_code/1234-5678");
  writeText(root / "url_route", "space", "halcy-inhouse:///space_app/app2");
  writeText(root / "url_route", "file", "file:////home/user/My Projects/a b.halcyproj");
  writeText(root / "scanned_code", "space", "halcy:///space_app/space-42");
  writeText(root / "scanned_code", "device", "halcy:///device_registration_code/ABCD-1234/x?y=1");
  writeText(root / "scanned_code", "loopback", "http://127.0.0.1:8080/api");
  writeText(root / "scanned_code", "plain", "https://api.example.test/");
  writeText(root / "http_headers", "redirects",
            "HTTP/1.1 301 Moved Permanently\r\nLocation: https://a.test/b\r\nX-API-TOKEN: one\r\n\r\n"
            "HTTP/1.1 302 Found\r\nLocation: /c\r\n\r\nHTTP/1.1 200 OK\r\nx-api-token: two\r\n"
            "Content-Length: 0\r\n\r\n");
  writeText(root / "http_headers", "colons", "HTTP/1.1 200 OK\r\nLast-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\n"
            "Set-Cookie: a=b:c; Path=/\r\n::\r\n\r\n");
  writeText(root / "http_headers", "cr_only", "HTTP/1.1 200 OK\rA: 1\rB: 2\r\r");
  writeText(root / "http_headers", "ideographic",
            "\xe3\x80\x80X-APP-TOKEN\xe3\x80\x80:\xe3\x80\x80 t \xe3\x80\x80\r\n\xe3\x80:\x80\n");
  writeText(root / "http_headers", "address", "http://127.0.0.1:8080/api/v1/apps/t/works/deliver/w?x=1#f");
  writeText(root / "backup_reply", "presigned",
            R"({"presigned_post":{"url":"https://storage.example/u","fields":{"key":"backups/p1","acl":"private"}}})");
  writeText(root / "notice_body", "links",
            "Read this.\r\nhttps://halcy.test/news?a=1&b=(2)\nThanks. See http://halcy.test/x now\n\nhttps://y.test");
  writeText(root / "notice_body", "plain", "No address, only\nlines\r\n");
  writeText(root / "backup_reply", "lookup", R"({"url":"/backups/a%2Fb","nickname":"Rin"})");
  writeText(root / "backup_reply", "absolute", R"({"url":"http://127.0.0.2:9000/backups/p1","nickname":".."})");
  writeText(root / "backup_reply", "error", R"({"error":"unknown passcode"})");
  writeText(root / "contest_reply", "entry",
            R"({"description":"Summer\ncontest","can_entry":1,"email":"a.b+c@x-y.example","full_name":"Rin",)"
            R"("grade":"9","division":5})");
  writeText(root / "contest_reply", "closed", R"({"description":"Closed","can_entry":"0"})");
  writeText(root / "contest_reply", "error", R"({"error":"Not found","description":"x"})");
  writeText(root / "json", "object",
            "{\"name\": {\"ja\": \"x\", \"en\": \"y\"}, \"n\": 1.5e300, \"t\": true, \"z\": null, "
            "\"a\": [1, [2, {\"b\": \"\\u00e9\"}]]}");
  writeText(root / "json", "array", "[\"1\", 2, false]");
  // Console lines: a swipe far off the window, taps, help, resolutions and
  // malformed numbers.
  const char* const consoleLines[] = {"touch swipe 0 0 1e30 0",
                                      "touch swipe 10 10 200 40 | touch tap 5 5",
                                      "touch tap 1.5 -2e-3",
                                      "help",
                                      "touch help | director pause | fps on|exit",
                                      "touch tap nan inf",
                                      "touch swipe 0x1p3 1e 0 +",
                                      "touch   tap  3  4",
                                      "resolution 1280 800 2 | unknown thing",
                                      "resolution nan 1e39 4 | resolution 0x10 -0 3"};
  for (size_t i = 0; i < std::size(consoleLines); ++i) {
    writeText(root / "console", "line" + std::to_string(i), consoleLines[i]);
  }
  // Key paths: the path on the first line, the document after it.
  const char* const keyPaths[] = {
      "[\"a\", 1, \"b\"]\n{\"a\": [0, {\"b\": \"x\"}]}",
      "[\"list\", 1048575]\n{\"list\": []}",
      "[2.7, null, \"-1\"]\n[[1, 2], {\"\": [3]}]",
      "1e300\n{\"1e300\": 1}",
      "[[\"nested\"], true]\n{\"[\\\"nested\\\"]\": {\"true\": 0}}",
      "\"name\"\n\"not an object\""};
  for (size_t i = 0; i < std::size(keyPaths); ++i) {
    writeText(root / "key_paths", "path" + std::to_string(i), keyPaths[i]);
  }
  // Pose metadata: a stored name, one that climbs out, other members, no object.
  writeText(root / "pose_metadata", "stored", "{\"resource\":\"sea.png\"}");
  writeText(root / "pose_metadata", "climbing", "{\"resource\":\"set/../../x.png\",\"zoom\":2}");
  writeText(root / "pose_metadata", "other", "{\"resource\":[\"a\"],\"author\":{\"n\":null}}");
  writeText(root / "pose_metadata", "array", "[\"resource\"]");
  // Backup programs and "Max blocks" texts: a backup of two characters, a cut
  // one, limits as texts and as numbers, and a list.
  writeText(root / "character_list", "backup",
            "{\"characters\":[{\"attributes\":{\"id\":\"10000001\"},\"programs\":[{\"a\":1}]},"
            "{\"attributes\":{\"id\":\"1\"}}]}");
  writeText(root / "character_list", "cut", "{\"characters\":[{\"attributes\":{\"id\":\"2\"},\"programs\":[");
  writeText(root / "character_list", "limits", "{\"move\":\"3\",\"turn\":\"10\"}");
  writeText(root / "character_list", "numbers", "{\"move\":3,\"say\":[1],\"x\":{}}");
  writeText(root / "character_list", "list", "[\"move\"]");
  writeText(root / "sound_side_file", "written", "{\"samples\":[0.1,0.5,1],\"decoded\":1,\"resource\":\"a/b.m4a\"}");
  writeText(root / "sound_side_file", "texts", "{\"samples\":[\"0.2\",null,[1]],\"decoded\":\"0\",\"x\":{}}");
  writeText(root / "sound_side_file", "climbing", "{\"resource\":\"../../etc/passwd\"}");
  writeText(root / "legacy_defaults", "defaults",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot><key>1</key><volume>0.5</volume>"
            "<a/><UserDefault>text</UserDefault><key><b>c</b></key></userDefaultRoot>\n");
}

// Hand-over messages of a second launch: URLs, a file, and none at all.
void handOverSeeds(const fs::path& folder) {
  const std::vector<std::vector<std::string>> messages = {
      {"halcy://project/42?from=web", "/home/kid/maze.halcyproj"}, {"halcy-debug://x"}, {}};
  for (size_t i = 0; i < messages.size(); ++i) {
    const std::string bytes = platform::HandOverReader::encode(messages[i]);
    write(folder, "message" + std::to_string(i), std::vector<unsigned char>(bytes.begin(), bytes.end()));
  }
}

// Project list files: the object form with list state, a bare array, and
// entries of every shape the readers must pass over.
void projectListSeeds(const fs::path& folder) {
  writeText(folder, "object",
            R"({"projects":[{"id":"20000001","name":{"en":"A","ja":"B"},"star":"2","lock":"1"},)"
            R"({"id":30000001,"name":"w","review_reason":"6","start_at":"99999999999"}],"current_page":"2","review_status":"0"})");
  writeText(folder, "array", R"([{"id":"1","name":"c","recommended":"0","lesson":3},{"id":"20000002","name":""},)"
                             R"({"id":"x"},"entry",{"id":{"n":"1"},"name":["a"]},{"id":"20000001","name":{"en":[]}}])");
}

// The configuration files behind the byte that picks their reader: "0" the
// installation's settings, "1" the user's, "2" the catalogue, "3" a text document.
void settingsFilesSeeds(const fs::path& folder) {
  writeText(folder, "settings", R"(0{"apiBaseUrl":"https://a.test/","useCloud":1,"PELog":"0","presignedPost":true,)"
                                R"("volumeBGM":"0.5","connectTimeout":5000,"webUrl":null})");
  writeText(folder, "my-settings", R"(1{"proxy":"http://user:secret@proxy.test:3128","fontName":"Serif","cacheDays":[1]})");
  writeText(folder, "contents", R"(2[{"name":"a","type":"COURSE","title":{"en":"A","ja":"A"},"color":"green",)"
                                R"("unzip":[{"id":"1","zip":"a.zip","collaboration":"yes","start_at":"5000000000"}],)"
                                R"("dependencies":[{"name":"b","stars":"3"}]},{"name":"b","type":"quest","title":{"en":""}}])");
  writeText(folder, "document", R"(3[{"fontSize":"18","text":"Hello\n"},{"text":"site","link":"https://a.test"},7,)"
                                R"({"link":"https://b.test","fontSize":10.7}])");
  writeText(folder, "languages", R"(4[["English",0,"x"],["日本語","9"],["Solo"],[["a"],1],["b",{}],"c",["Bad","abc"]])");
}

// A user's "settings.json": the full form, numbers as texts, members of the
// wrong kinds, a report token to move, and a file cut short.
void userSettingsSeeds(const fs::path& folder) {
  writeText(folder, "full",
            R"({"allowSharing":"1","allowTieUp":-1,"autoPopupRecommend":"1","homeAccessCount":0,"lessonNo":1,)"
            R"("makeLocalVariable":"0","nickname":"kai","serverValues":{},"showVAList":"0","timeOverInSec":0})");
  writeText(folder, "texts",
            R"({"lessonNo":"12","timeOverInSec":"1800","perPageQuest":"20","useCustomizedCamera":"1","appId":"jp.x"})");
  writeText(folder, "kinds",
            R"({"lessonNo":[1],"serverValues":"x","ids":["a"],"nickname":{"a":"b"},"allowSharing":true})");
  writeText(folder, "tokens",
            R"({"ids":{"https://a":"u1"},"serverValues":{"https://a":{"id":"u1","reportToken":"rt"},"https://b":7}})");
  writeText(folder, "cut", R"({"lessonNo":"5","serverValues":{"https://a":{"id":)");
}

// Sign-in replies: a full one, numbers and kinds the reader does not expect,
// a maintenance page and a cut-short body. The first byte picks the status.
// The first byte: 0 attachment list, 1 product, 2 board build; 0x80 a failure.
void bridgeReplySeeds(const fs::path& folder) {
  writeText(folder, "list", std::string("\x00") + R"([{"name":"a"},{"url":"/attachments/1/a.png"},{"url":7}])");
  writeText(folder, "product", std::string("\x01") + R"({"name":"Tea","price":120,"description":"[\"a\"]"})");
  writeText(folder, "build", std::string("\x02") + R"({"hex":":00000001FF\n","stderr":"warning","code":"void setup(){}"})");
  writeText(folder, "build-kinds", std::string("\x02") + R"({"hex":[1],"stderr":{"a":1},"code":null,"hex_path":"/x"})");
  writeText(folder, "failed", std::string("\x81") + "<html>busy</html>");
}

void signInReplySeeds(const fs::path& folder) {
  writeText(folder, "full",
            std::string("\x00") +
                R"({"username":"user1","report_token":"rt","nickname_info":"n","app_url":"https://a.test/x",)"
                R"("notices":[{"id":"5","updated_at":"1700000000","title_en":"News"},{"id":""},7],"backup_token":"b",)"
                R"("teacher":{"t1":"1","t2":"99999999999","token":"00"},"contest":false,"error":"e",)"
                R"("parental_control":{"level":"3","t1":"1","t2":"2","token":"x"},)"
                R"("projects":[{"id":"20000005"},{"id":7},"x"],"max_upload_mbytes":"50","presigned_post":"1",)"
                R"("remix_share_threshold":"0.25","app_id":"jp.x","app_name":"X","classroom_id":"c1",)"
                R"("classroom_name":"A","classroom_description":"B","classroom_updated_at":"1700000500"})");
  writeText(folder, "kinds",
            std::string("\x01") + R"({"username":7,"report_token":[1],"notices":{"a":1},"teacher":"t","projects":"p",)"
                                   R"("classroom_id":{"x":1},"classroom_updated_at":"99999999999999999999999"})");
  writeText(folder, "page", std::string("\x02") + "<html><body>Under maintenance</body></html>");
  writeText(folder, "cut", std::string("\x00") + R"({"username":"u","notices":[{"id":"5","upd)");
}

// Replies to the project service's POST requests: the tag byte, the status
// byte, header lines, an empty line and the body.
void postReplySeeds(const fs::path& folder) {
  writeText(folder, "share", std::string("\x00\x01") + "Content-Type: application/json\n\n" +
                                 R"({"id":"30001234","project_token":"pt","error":"e"})");
  writeText(folder, "presigned",
            std::string("\x80\x00") + "\n\n" +
                R"({"id":"30001234","presigned_post":{"url":"https://up.test/u","fields":{"key":"k","a\nb":"c"}}})");
  writeText(folder, "like", std::string("\x03\x00") + R"({"like":"12","liked":"0"})");
  writeText(folder, "view", std::string("\x02\x06") + R"({"view":"99999999999999999999","error":7})");
  writeText(folder, "upload", std::string("\x87\x17") + "X-Amz: 1\n\n<Error>denied</Error>");
  writeText(folder, "turn_in", std::string("\x08\x01") + "{}");
}

// Works-list replies: the first byte picks the tag (2001, 2005, 2006; the
// high bit signs the user in), the second the status.
void worksReplySeeds(const fs::path& folder) {
  writeText(folder, "page", std::string("\x00\x00", 2) +
                                R"({"projects":[{"id":"30000101","name":"a","thumbnail":"/pictures/a.png","time":"100"},)"
                                R"({"id":"30000102","name":"b","thumbnail":"http://192.0.2.1/b.png"}],)"
                                R"("review_status":"3","current_page":"2","total_pages":"5","sort_by":"1"})");
  writeText(folder, "download", std::string("\x81\x01", 2) +
                                    R"({"projects":[{"id":"30000201","name":"w","url":"/archives/a.zip","time":"x"},)"
                                    R"({"id":"30000202","project_token":"a/b?c","time":"99999999999"},{"id":7}]})");
  writeText(folder, "refresh", std::string("\x82\x00", 2) + R"([{"id":"30000301","name":"w","project_token":"t",)"
                                                           R"("disable_share":"1","hidden":"1"},"x",null])");
  writeText(folder, "cut", std::string("\x80\x00", 2) + R"({"projects":[{"id":"30000401","url":"https://a.test/)");
  writeText(folder, "failed", std::string("\x00\x05", 2) + R"({"error":"busy"})");
}

// Course-work replies: a work of the server, a course project, a work with
// no project, entries lacking a member or holding one of another kind, and
// bodies that are no list.
void assignmentsReplySeeds(const fs::path& folder) {
  writeText(folder, "works",
            std::string("\x80", 1) +
                R"([{"id":"cw1","submission_id":"s1","submission_state":"CREATED","selector":"works",)"
                R"("project_id":"30000001","title":"Fly","description":"A rocket"},)"
                R"({"id":"cw2","submission_id":"s2","submission_state":"RETURNED","selector":"course1","project_id":"1001"},)"
                R"({"id":"cw3","submission_id":"s3","submission_state":"CREATED","selector":"works","project_id":"30000002"}])");
  writeText(folder, "damaged",
            std::string("\x05", 1) +
                R"([{"id":"cw/1","submission_id":7,"submission_state":"x","selector":"works","project_id":"30000001"},)"
                R"({"id":"","submission_id":"","submission_state":"","selector":"","project_id":"-5"},null,[1],"cw"])");
  writeText(folder, "object", std::string("\x00", 1) + R"({"id":"cw1","error":"no"})");
  writeText(folder, "cut", std::string("\x01", 1) + R"([{"id":"cw1","submission_id":"s1","selec)");
}

// Own works status replies: a full reply, members of other kinds, an error
// page and a body cut short.
void ownWorksStatusSeeds(const fs::path& folder) {
  writeText(folder, "full",
            R"({"last_updated":"2026-12-01 10:00:00","projects":[{"id":"20000001","view":"12","like":"3",)"
            R"("liked":"1","remix":"2","review_status":"5","project_token":"t"},{"id":"20000002","review_reason":"6",)"
            R"("sharedProjectId":"30000555"},{"id":"29999999"},{"view":"1"},null,7]})");
  writeText(folder, "kinds", R"({"last_updated":5,"projects":[{"id":20000003,"view":[1],"liked":{"a":"b"}}]})");
  writeText(folder, "error", R"({"error":"busy"})");
  writeText(folder, "html", "<html><body>502</body></html>");
  writeText(folder, "cut", R"({"projects":[{"id":"20000001","view":"1)");
}

// Program and definition entries of every shape the readers know, and a few
// of the damaged ones they must pass over.
void programJsonSeeds(const fs::path& folder) {
  writeText(folder, "programs",
            R"([{"attributes":{"type":"program","x":12.5,"y":-40},"program":[{"call":"~onStart","callArgs":[]},)"
            R"({"call":"@forever","callArgs":[],"children":[{"call":"@forward","callArgs":[{"call":"@add","callArgs":["1","$_n"]}]}]},)"
            R"({"call":"@if","callArgs":["0"],"else":[{"call":"@goto","callArgs":["20","10"]}]},{"call":"@print","callArgs":["a","b","c"]}]}])");
  writeText(folder, "definitions",
            R"([{"attributes":{"blockType":"defineEvent","definitionId":"~onJump","group":"Message"},"input":[{"type":"inLabel","value":"j"}]},)"
            R"({"attributes":{"blockType":"defineAction","definitionId":"@hop","argumentOrder":["1","0","7"],"scale":"2.0"},)"
            R"("input":[{"type":"inValue","value":"a"},{"type":"inValue","value":"b","picker":"select","options":{"X":"1"},"default":"X"}]},)"
            R"({"attributes":{"blockType":"defineAction","definitionId":"@hop"},"program":[{"call":"@forward","callArgs":["1"]}]}])");
  writeText(folder, "damaged",
            R"([{"attributes":{"type":"program"},"program":[{"call":{"x":1},"callArgs":"no"},{"call":"@forward","callArgs":[[],null]}]},)"
            R"({"attributes":{"blockType":"defineAction","argumentOrder":[1,{}]},"input":[{"type":3,"value":[]}]},7,"text"])");
}

// Character objects: a sprite with every kind of entry, and a damaged one.
void characterJsonSeeds(const fs::path& folder) {
  writeText(folder, "sprite",
            R"({"attributes":{"editorOriginX":1,"editorOriginY":2,"editorWidth":3,"editorHeight":4,"editorScale":0.5,)"
            R"("enableCallCounts":1,"id":10000002,"manualScale":"0","name":"Cat","pickableCharacters":["1","x"],)"
            R"("tag":"t","updatedAt":"1700000000"},"images":[{"anchorX":0.5,"anchorY":0.5,"hitShape":"3","id":10000003,)"
            R"("name":"","resource":"sprites/logo.png","canFlipX":"1","duration":2},{"id":10000003,"quality":0.5}],)"
            R"("instances":[{"label":"Hi","labelColor":"@color:ff0000","poseIndex":1,"scale":2,"scaleX":2,"scaleY":0.5,)"
            R"("tag":"x","variables":{"$score":7,"$alpha":"128","$_n":[1]},"x":12.5,"y":-40,"z":3}],"maxblocks":{"@say":"2"},)"
            R"("programs":[{"attributes":{"type":"program"},"program":[{"call":"~onStart","callArgs":[]},)"
            R"({"call":"@forward","callArgs":["10"]}]}],"showblocks":["@forward"],)"
            R"("sounds":[{"bgm":"1","endTime":-1,"id":10000005,"name":"","resource":"../x.m4a","startTime":0}]})");
  writeText(folder, "damaged",
            R"({"attributes":{"id":"7","noManualMove":{},"pickableCharacters":"1"},"id":"3","images":[7,{"id":[]}],)"
            R"("sounds":{},"instances":[1,{"x":1,"y":2},{"x":"a","y":"b","z":"c","poseIndex":"1e300"}],"programs":"x"})");
}

// Whole project files: every option in its written form, movies, a backdrop
// and a character; then one whose members all have the wrong types.
void projectJsonSeeds(const fs::path& folder) {
  writeText(
      folder, "options",
      R"({"attributes":{"cameraEnabled":0,"canScrap":"1","compatMode":"1","description":"d","disableShare":"1",)"
      R"("gridSize":20,"hasTeacherEdited":"1","hiddenMessagePrefix":"","include":["default","x/../y"],)"
      R"("lesson":"3","lock":"0","maxInstances":"99","name":{"en":"A","ja":"B"},"noThumbnailUpdate":"1",)"
      R"("resetInstancesOnStop":"1","showblocks":["@playSound","@setPose",1],"star":"2","tapBlockToPlay":2,)"
      R"("watermark":"w","showVAList":true},"movies":["a.mp4","https://example.test/b.mp4"],)"
      R"("background":{"id":"10000009","instances":[{"x":0,"y":0,"z":0},{"x":1,"y":1,"z":0}]},)"
      R"("characters":[{"attributes":{"id":"10000002","name":"Cat"},"programs":[{"attributes":{"type":"program"},)"
      R"("program":[{"call":"~onStart","callArgs":[]},{"call":"@forward","callArgs":["@project:20000002:3"]}]}],)"
      R"("instances":[{"x":1,"y":2,"z":2100000000},{"x":1,"y":2,"z":5}]}]})");
  writeText(folder, "damaged",
            R"({"attributes":[1],"movies":{"a":1},"background":[],"characters":[7,{"attributes":"x"},)"
            R"({"attributes":{"id":{}}},{"attributes":{"id":"x"},"images":{},"instances":"1"}]})");
}

// A cache entry for the fuzz target's GLSL text, holding a vertex stage's
// reflection lines and a body, and the lines alone.
void shaderCacheSeeds(const fs::path& folder) {
  mtl::ShaderReflection reflection;
  mtl::ShaderVariable position;
  position.name = position.bindingName = "a_position";
  position.vectorSize = 4;
  position.location = 0;
  reflection.inputs.push_back(position);
  mtl::ShaderVariable matrix;
  matrix.name = "u_MVPMatrix";
  matrix.bindingName = "xlatVu.u_MVPMatrix";
  matrix.vectorSize = matrix.matrixSize = 4;
  matrix.location = 0;
  reflection.uniforms.push_back(matrix);
  reflection.uniformBlockSize = 64;
  const std::string text = reflection.toHeader() + "#version 330\nvoid main() {}\n";
  const std::string entry = mtl::encodeTranslationCacheEntry({0, 1, "void main() {}"}, text);
  write(folder, "entry", std::vector<unsigned char>(entry.begin(), entry.end()));
  write(folder, "header", std::vector<unsigned char>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  pvrSeeds(root / "pvr");
  etcSeeds(root / "etc");
  ddsSeeds(root / "dds");
  ktxSeeds(root / "ktx");
  tgaSeeds(root / "tga");
  ezcSeeds(root / "ezc");
  zipSeeds(root / "zip");
  unzipSeeds(root / "unzip");
  fntSeeds(root / "fnt");
  audioSeeds(root / "audio");
  animationsSeeds(root / "animations");
  plistSeeds(root / "plist", root / "bplist");
  textSeeds(root);
  handOverSeeds(root / "hand_over");
  ninePatchSeeds(root / "nine_patch");
  projectListSeeds(root / "project_list");
  settingsFilesSeeds(root / "settings_files");
  userSettingsSeeds(root / "user_settings");
  signInReplySeeds(root / "sign_in_reply");
  postReplySeeds(root / "post_reply");
  worksReplySeeds(root / "works_reply");
  assignmentsReplySeeds(root / "assignments_reply");
  ownWorksStatusSeeds(root / "own_works_status");
  bridgeReplySeeds(root / "bridge_reply");
  programJsonSeeds(root / "program_json");
  characterJsonSeeds(root / "character_json");
  projectJsonSeeds(root / "project_json");
  shaderCacheSeeds(root / "shader_cache");
  return 0;
}
