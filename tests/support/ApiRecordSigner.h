// How the API test server signs the records it sends for one device: the
// parental-control record and the teacher grant. Written apart from the
// application's check (its own SHA-256, through OpenSSL) so that a test of the
// two together shows they agree rather than repeating one implementation.
#pragma once

#include <picojson.h>

#include <cstdint>
#include <string>

namespace halcytest {

// "recordMask" of the application's shipped "custom/settings.json"; -1 when
// it names none.
int bundleRecordMask();

// Lower-case hexadecimal SHA-256 of the text with every byte XORed with the mask.
std::string maskedSha256Hex(const std::string& text, unsigned char mask);

// The record with "t1", "t2" (decimal texts) and its "token" for the device.
picojson::object signParentalControl(picojson::object record, const std::string& deviceId, int64_t t1, int64_t t2,
                                     unsigned char mask);

// A teacher grant ("t1", "t2", "token") for the user's server id on the device
// and application.
picojson::object signTeacherGrant(const std::string& appId, const std::string& deviceId,
                                  const std::string& serverId, int64_t t1, int64_t t2, unsigned char mask);

}  // namespace halcytest
