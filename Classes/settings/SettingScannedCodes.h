// What the settings pages take from a scanned code or a typed address: both
// come from outside (any QR code can be held up to the camera), so each is
// read here, apart from the pages, where it can be checked alone.
#pragma once

#include <string>

// The application id a scanned code names: the code of a
// "halcy:///device_registration_code/<code>" or "halcy:///space_app/<id>"
// address, else the whole code.
std::string appIdOfScannedCode(const std::string& code);

// The API address as the developer page keeps it: an address the request
// layer may send the user's tokens to (https, or http to a loopback
// address), or the empty text that returns to the configured servers;
// anything else becomes the empty text.
std::string permittedApiAddress(const std::string& text);
