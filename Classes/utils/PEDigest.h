// Hexadecimal texts and the digest that checks values the server sends.
#pragma once

#include <cstddef>
#include <string>

// Two lower-case hexadecimal digits per byte.
std::string toHexString(const unsigned char* bytes, size_t length);

// SHA-256, as 64 lower-case hexadecimal digits, of the text with every byte
// XORed with `mask`. The mask is each caller's constant and must agree with the
// server that issues the tokens compared with the result.
std::string xorSha256Hex(const std::string& text, unsigned char mask);

// Whether two digests are equal, comparing every byte whatever the first
// difference, so the time taken tells nothing about how much of a guess was right.
bool sameDigest(const std::string& expected, const std::string& given);
