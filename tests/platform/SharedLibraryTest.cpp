/*
 * Checks how the program's tables of library functions behave when their libraries are present,
 * absent or wrong. The tests that run over tables() go through load(), which fills one kind of
 * table by platform::loadFunctions and boils it down to an Outcome, so that tables of different
 * types can be checked in one loop. Others call through unloaded tables, to pin down the answers
 * callers get, or look at the tables the process shares. The last test renders a real note from a
 * sine that writeSine() makes, and calls halcy_notes_set_up before it opens a sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Crypto.h"
#include "platform/Curl.h"
#include "platform/Ffmpeg.h"
#include "platform/Icu.h"
#include "platform/ImageQuant.h"
#include "platform/Journal.h"
#include "platform/Jpeg.h"
#include "platform/Minizip.h"
#include "platform/NoteRendering.h"
#include "platform/OpenAl.h"
#include "platform/PangoCairo.h"
#include "platform/QrCode.h"
#include "platform/SecretService.h"
#include "platform/SharedLibrary.h"
#include "platform/SpirvCross.h"
#include "platform/Sqlite.h"
#include "platform/UriParser.h"
#include "platform/Webp.h"
#include "platform/Zbar.h"

namespace {

// Loads a table from the named libraries and tells what came of it; calls
// reach every pointer, so a missing library must leave none null.
struct Outcome {
  bool loaded = false;
  std::string error;
  int nullPointers = 0;
  int pointers = 0;
};

// Each table type gives its own instance of this template, all with one signature, which lets
// Table hold them alike. The table itself ends with the call; only the counts and the text go
// back.
template <typename Functions>
Outcome load(const std::vector<std::string>& libraries) {
  Functions functions = platform::loadFunctions<Functions>(libraries);
  Outcome outcome{functions.loaded, functions.error};
  functions.each([&](const char*, auto& function) {
    ++outcome.pointers;
    if (function == nullptr) ++outcome.nullPointers;
  });
  return outcome;
}

struct Table {
  const char* name;
  // Hides the table's type: the caller passes just the library names, which can be the installed
  // ones or wrong ones.
  std::function<Outcome(const std::vector<std::string>&)> load;
  std::vector<std::string> installed;
  // The function that the error must name when a library has none of the table's functions. It
  // follows the order of lookup, so a change of that order in a table needs a change here.
  const char* firstFunction;
};

std::vector<Table> tables() {
  return {
      {"FFmpeg", load<platform::FfmpegFunctions>, platform::FfmpegFunctions::libraries(),
       "av_channel_layout_compare"},
      {"libcurl", load<platform::CurlFunctions>, platform::CurlFunctions::libraries(), "curl_global_init"},
      {"ZBar", load<platform::ZbarFunctions>, platform::ZbarFunctions::libraries(),
       "zbar_image_scanner_create"},
      {"libsecret", load<platform::SecretFunctions>, platform::SecretFunctions::libraries(),
       "secret_password_store_sync"},
      {"journal", load<platform::JournalFunctions>, platform::JournalFunctions::libraries(),
       "sd_journal_send_with_location"},
      {"Pango", load<platform::PangoCairoFunctions>, platform::PangoCairoFunctions::libraries(),
       "pango_cairo_font_map_new_for_font_type"},
      {"note rendering", load<platform::NoteRenderingFunctions>,
       platform::NoteRenderingFunctions::libraries(), "halcy_notes_set_up"},
      {"libcrypto", load<platform::CryptoFunctions>, platform::CryptoFunctions::libraries(), "EVP_Digest"},
      {"SQLite", load<platform::SqliteFunctions>, platform::SqliteFunctions::libraries(), "sqlite3_open_v2"},
      {"OpenAL", load<platform::OpenAlFunctions>, platform::OpenAlFunctions::libraries(), "alBufferData"},
      {"libjpeg", load<platform::JpegFunctions>, platform::JpegFunctions::libraries(), "jpeg_std_error"},
      {"libwebp", load<platform::WebpFunctions>, platform::WebpFunctions::libraries(),
       "WebPInitDecoderConfigInternal"},
      {"libimagequant", load<platform::ImageQuantFunctions>, platform::ImageQuantFunctions::libraries(),
       "liq_attr_create"},
      {"qrcodegen", load<platform::QrCodeFunctions>, platform::QrCodeFunctions::libraries(),
       "qrcodegen_encodeText"},
      {"uriparser", load<platform::UriParserFunctions>, platform::UriParserFunctions::libraries(),
       "uriParseSingleUriExA"},
      {"minizip", load<platform::MinizipFunctions>, platform::MinizipFunctions::libraries(), "unzOpen"},
      {"ICU", load<platform::IcuFunctions>, platform::IcuFunctions::libraries(),
       HALCY_ICU_NAME(unorm2_getNFCInstance)},
      {"SPIRV-Cross", load<platform::SpirvCrossFunctions>, platform::SpirvCrossFunctions::libraries(),
       "spvc_context_create"},
  };
}

TEST(SharedLibraryTest, EveryTableLoadsFromTheInstalledLibraries) {
  // The checks are EXPECTs, so the loop goes on and one run shows every table that fails, by name.
  for (const Table& table : tables()) {
    const Outcome outcome = table.load(table.installed);
    EXPECT_TRUE(outcome.loaded) << table.name << ": " << outcome.error;
    EXPECT_EQ(outcome.error, "") << table.name;
    // Without this a table that walks over no pointers would pass the null check below with
    // nothing checked.
    EXPECT_GT(outcome.pointers, 0) << table.name;
    EXPECT_EQ(outcome.nullPointers, 0) << table.name;
  }
}

// A library that is not installed, or one of another name that lacks the
// functions, gives an unloaded table whose error names what is missing, and
// whose functions are all still callable.
TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsAnErrorNotANullPointer) {
  const std::string missing = "libhalcy-not-installed.so.9";
  // This library has to open for the test to hold: the error expected below is about a function,
  // not about the library.
  const std::string unrelated = "libz.so.1";
  for (const Table& table : tables()) {
    const Outcome absent = table.load({missing});
    EXPECT_FALSE(absent.loaded) << table.name;
    EXPECT_NE(absent.error.find(missing), std::string::npos) << table.name << ": " << absent.error;
    EXPECT_EQ(absent.nullPointers, 0) << table.name;

    const Outcome wrong = table.load({unrelated});
    EXPECT_FALSE(wrong.loaded) << table.name;
    // For the libcurl row the text is "libz.so.1 has no function curl_global_init"; the first miss
    // alone is reported.
    EXPECT_EQ(wrong.error, unrelated + " has no function " + table.firstFunction) << table.name;
    EXPECT_EQ(wrong.nullPointers, 0) << table.name;

    // The first library that fails is the one reported, even when others open.
    const Outcome partly = table.load({unrelated, missing});
    // The first library opens but lacks the functions, and still the error is about the second: a
    // failure to open comes before any missing function.
    EXPECT_FALSE(partly.loaded) << table.name;
    EXPECT_NE(partly.error.find(missing), std::string::npos) << table.name << ": " << partly.error;
  }
}

// What callers meet when a library is missing: null handles, zero results,
// and releases of nothing that do nothing, including the C variadic ones.
TEST(SharedLibraryTest, FunctionsOfAnUnloadedTableAnswerNothing) {
  const auto curl = platform::loadFunctions<platform::CurlFunctions>({"libhalcy-not-installed.so.9"});
  EXPECT_EQ(curl.curl_easy_init(), nullptr);
  EXPECT_EQ(curl.curl_url(), nullptr);
  // CURLE_OK is zero, so here a missing function looks like success. Callers have to stop at the
  // null handle above, or at loaded.
  EXPECT_EQ(curl.curl_easy_setopt(nullptr, CURLOPT_URL, "http://127.0.0.1/"), CURLE_OK);
  EXPECT_EQ(curl.curl_easy_strerror(CURLE_OK), nullptr);
  curl.curl_slist_free_all(nullptr);
  curl.curl_easy_cleanup(nullptr);

  const auto zbar = platform::loadFunctions<platform::ZbarFunctions>({"libhalcy-not-installed.so.9"});
  EXPECT_EQ(zbar.zbar_image_scanner_create(), nullptr);
  EXPECT_EQ(zbar.zbar_scan_image(nullptr, nullptr), 0);

  const auto secret = platform::loadFunctions<platform::SecretFunctions>({"libhalcy-not-installed.so.9"});
  GError* error = nullptr;
  EXPECT_EQ(secret.secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error), nullptr);
  EXPECT_EQ(secret.secret_password_lookup_sync(nullptr, nullptr, &error, "account", "a", nullptr), nullptr);
  // A null result comes without a GError, so code that reads error->message must check error
  // first.
  EXPECT_EQ(error, nullptr);

  const auto text = platform::loadFunctions<platform::PangoCairoFunctions>({"libhalcy-not-installed.so.9"});
  EXPECT_EQ(text.pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT), nullptr);
  EXPECT_EQ(text.g_utf8_validate("a", -1, nullptr), FALSE);
  text.g_object_unref(nullptr);

  const auto journal = platform::loadFunctions<platform::JournalFunctions>({"libhalcy-not-installed.so.9"});
  // Zero is also this function's success value, so the result doesn't tell that nothing was
  // logged; loaded does.
  EXPECT_EQ(
      journal.sd_journal_send_with_location("CODE_FILE=x", "CODE_LINE=1", "f", "MESSAGE=%s", "m", nullptr),
      0);

  // The callers' first calls: a digest that fails, and openings that answer
  // no device, connection, archive or code, so nothing further is reached.
  const auto crypto = platform::loadFunctions<platform::CryptoFunctions>({"libhalcy-not-installed.so.9"});
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Zero means failure for EVP_Digest, so the caller sees the error by its usual check.
  // EVP_sha256() is itself a missing function here and passes on null.
  EXPECT_EQ(crypto.EVP_Digest("a", 1, digest, &length, crypto.EVP_sha256(), nullptr), 0);
  EXPECT_EQ(crypto.HMAC(crypto.EVP_sha256(), "k", 1, digest, 1, digest, &length), nullptr);
  // Neither call writes to its outputs, so the length keeps the value it had before.
  EXPECT_EQ(length, 0u);

  const auto audio = platform::loadFunctions<platform::OpenAlFunctions>({"libhalcy-not-installed.so.9"});
  EXPECT_EQ(audio.alcOpenDevice(nullptr), nullptr);
  EXPECT_EQ(audio.alcCaptureOpenDevice(nullptr, 22050, AL_FORMAT_MONO16, 1024), nullptr);
  audio.alcCloseDevice(nullptr);

  const auto zip = platform::loadFunctions<platform::MinizipFunctions>({"libhalcy-not-installed.so.9"});
  EXPECT_EQ(zip.unzOpen64("/tmp/x.zip"), nullptr);
  EXPECT_EQ(zip.zipOpen64("/tmp/x.zip", APPEND_STATUS_CREATE), nullptr);

  const auto jpeg = platform::loadFunctions<platform::JpegFunctions>({"libhalcy-not-installed.so.9"});
  jpeg_error_mgr errors{};
  // A loaded jpeg_std_error gives back the pointer it was passed; null is therefore enough to tell
  // that the error manager has not been filled in.
  EXPECT_EQ(jpeg.jpeg_std_error(&errors), nullptr);

  const auto qr = platform::loadFunctions<platform::QrCodeFunctions>({"libhalcy-not-installed.so.9"});
  uint8_t buffer[qrcodegen_BUFFER_LEN_MAX];
  uint8_t code[qrcodegen_BUFFER_LEN_MAX];
  // False is also the library's own answer for text that doesn't fit, so callers need no special
  // case for a missing library.
  EXPECT_FALSE(qr.qrcodegen_encodeText("a", buffer, code, qrcodegen_Ecc_LOW, qrcodegen_VERSION_MIN,
                                       qrcodegen_VERSION_MAX, qrcodegen_Mask_AUTO, true));

  const auto quant = platform::loadFunctions<platform::ImageQuantFunctions>({"libhalcy-not-installed.so.9"});
  EXPECT_EQ(quant.liq_attr_create(), nullptr);

  const auto store = platform::loadFunctions<platform::SqliteFunctions>({"libhalcy-not-installed.so.9"});
  sqlite3* db = nullptr;
  store.sqlite3_open_v2("/tmp/x.db", &db, SQLITE_OPEN_READWRITE, nullptr);
  // The check is on the handle, not on the result: a missing function answers zero, which is
  // SQLITE_OK.
  EXPECT_EQ(db, nullptr);
  EXPECT_EQ(store.sqlite3_errstr(SQLITE_ERROR), nullptr);
}

// The process's own tables are loaded once and shared.
TEST(SharedLibraryTest, TheProcessTablesAreLoadedOnce) {
  // The address checks, made for two of the tables, show that each call gives the same object and
  // not a copy.
  EXPECT_TRUE(platform::curl().loaded) << platform::curl().error;
  EXPECT_EQ(&platform::curl(), &platform::curl());
  EXPECT_TRUE(platform::zbarFunctions().loaded) << platform::zbarFunctions().error;
  EXPECT_EQ(&platform::zbarFunctions(), &platform::zbarFunctions());
  EXPECT_TRUE(platform::secretFunctions().loaded) << platform::secretFunctions().error;
  EXPECT_TRUE(platform::journalFunctions().loaded) << platform::journalFunctions().error;
  EXPECT_TRUE(platform::ffmpeg().loaded) << platform::ffmpeg().error;
  EXPECT_TRUE(platform::noteRendering().loaded) << platform::noteRendering().error;
  EXPECT_TRUE(platform::pangoCairoFunctions().loaded) << platform::pangoCairoFunctions().error;
  EXPECT_TRUE(platform::cryptoFunctions().loaded) << platform::cryptoFunctions().error;
  EXPECT_TRUE(platform::sqlite().loaded) << platform::sqlite().error;
  EXPECT_TRUE(platform::openAl().loaded) << platform::openAl().error;
  EXPECT_TRUE(platform::jpegFunctions().loaded) << platform::jpegFunctions().error;
  EXPECT_TRUE(platform::webpFunctions().loaded) << platform::webpFunctions().error;
  EXPECT_TRUE(platform::imageQuant().loaded) << platform::imageQuant().error;
  EXPECT_TRUE(platform::qrCode().loaded) << platform::qrCode().error;
  EXPECT_TRUE(platform::uriParser().loaded) << platform::uriParser().error;
  EXPECT_TRUE(platform::minizip().loaded) << platform::minizip().error;
  EXPECT_TRUE(platform::icuFunctions().loaded) << platform::icuFunctions().error;
  EXPECT_TRUE(platform::spirvCross().loaded) << platform::spirvCross().error;
}

// ICU's functions are exported under names that carry its major version, and
// the table looks up those.
TEST(SharedLibraryTest, IcuFunctionsAreLookedUpByTheirVersionedNames) {
  const std::string suffix = "_" + std::to_string(U_ICU_VERSION_MAJOR_NUM);
  // The names are there without loading: a table just constructed can be walked for them.
  platform::IcuFunctions functions;
  functions.each([&](const char* name, auto&) {
    const std::string text = name;
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;
  });
}

// The module is looked for by path, beside the program first: a bare name
// would let the loader's search path choose another file.
TEST(SharedLibraryTest, TheNoteRendererIsNamedByItsPath) {
  const std::vector<std::string> libraries = platform::NoteRenderingFunctions::libraries();
  // front() below has no meaning on an empty vector, so this check must end the test.
  ASSERT_EQ(libraries.size(), 1u);
  EXPECT_EQ(libraries.front().front(), '/');
  EXPECT_NE(libraries.front().find("/libhalcy-notes.so"), std::string::npos);
}

// Without the module a note is not rendered, and nothing breaks.
TEST(SharedLibraryTest, AnUnloadedNoteRendererRendersNothing) {
  const auto renderer =
      platform::loadFunctions<platform::NoteRenderingFunctions>({"/nonexistent/libhalcy-notes.so"});
  EXPECT_FALSE(renderer.loaded);
  EXPECT_NE(renderer.error.find("/nonexistent/libhalcy-notes.so"), std::string::npos);
  char message[64] = {};
  EXPECT_EQ(renderer.halcy_notes_open_sample("/tmp/x.wav", 16, message, sizeof message), nullptr);
  // The result is a count of frames, so zero tells the caller that no note was written; the null
  // sample is what the failed opening above gives.
  EXPECT_EQ(renderer.halcy_notes_write("/tmp/y.wav", nullptr, 1.0, 10, 0, 0.1, message, sizeof message), 0);
  renderer.halcy_notes_close_sample(nullptr);
}

}  // namespace

namespace {

// A mono 16-bit WAV file of a sine, for the renderer to read.
void writeSine(const std::string& path, uint32_t frames) {
  const uint32_t rate = 22050;
  const uint32_t dataBytes = frames * 2;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  auto put32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, file); };
  auto put16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, file); };
  std::fwrite("RIFF", 1, 4, file);
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36 of header, plus the data.
  put32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, file);
  // The format chunk: 16 bytes long, PCM, one channel, the rate, bytes a second, bytes a frame and
  // bits a sample.
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  std::fwrite("data", 1, 4, file);
  put32(dataBytes);
  // A peak of 8000 stays well inside 16 bits, and a step of 0.1 radian gives a cycle of about 63
  // frames. Negative values pass through int16_t first, as a direct conversion from double to an
  // unsigned type is undefined for them.
  for (uint32_t i = 0; i < frames; ++i)
    put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
  std::fclose(file);
}

// The module renders through STK: the frames the note has (the sustain less
// the dropped start's last frame, and the release), and errors as text.
TEST(SharedLibraryTest, TheNoteRendererWritesANoteAndReportsUnreadableSamples) {
  const platform::NoteRenderingFunctions& renderer = platform::noteRendering();
  ASSERT_TRUE(renderer.loaded) << renderer.error;
  renderer.halcy_notes_set_up(22050.0);
  const std::string folder = ::testing::TempDir();
  char message[256] = {};
  EXPECT_EQ(renderer.halcy_notes_open_sample((folder + "/missing.wav").c_str(), 16, message, sizeof message),
            nullptr);
  EXPECT_NE(std::string(message), "");

  const std::string samplePath = folder + "/sine.wav";
  writeSine(samplePath, 4096);
  HalcyNoteSample* sample =
      renderer.halcy_notes_open_sample(samplePath.c_str(), 44 + 2 * 4096 + 1, message, sizeof message);
  ASSERT_NE(sample, nullptr) << message;
  const std::string notePath = folder + "/note.wav";
  const long frames =
      renderer.halcy_notes_write(notePath.c_str(), sample, 1.5, 1000, 10, 0.01, message, sizeof message);
  // The 1000 frames of sustain lose one, and the release of 0.01 s at 22050 frames a second is
  // 220.5, cut to 220: 1219 in all.
  EXPECT_EQ(frames, 999 + 220) << message;
  std::FILE* note = std::fopen(notePath.c_str(), "rb");
  ASSERT_NE(note, nullptr);
  std::fseek(note, 0, SEEK_END);
  // The file is a 44-byte header and two bytes a frame, so 44 + 2 * 1219 = 2482 bytes.
  EXPECT_EQ(std::ftell(note), 44 + 2 * frames);
  std::fclose(note);
  renderer.halcy_notes_rewind_sample(sample);
  renderer.halcy_notes_close_sample(sample);
}

}  // namespace
