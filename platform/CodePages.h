// Code-page conversion between the system's UTF-8 strings and the encodings files use.
#pragma once

#include <cstddef>
#include <string>

enum class TCodePage { cpUTF8, cpUTF16LE, cpUTF16BE, cpWindows1252, cp437 };

// The configured "ANSI" code page of the system; Windows-1252 unless set otherwise.
TCodePage AnsiCodePage();
void SetAnsiCodePage(TCodePage cp);

// Decodes bytes of the code page into UTF-8. Strict: false when a byte sequence is not
// valid in the code page (out then holds nothing useful). Lenient (strict false): never
// fails; an undefined single byte becomes the character of the same number, an invalid
// UTF-8 or UTF-16 sequence becomes U+FFFD.
bool DecodeText(const void* bytes, std::size_t count, TCodePage cp, std::string& out, bool strict);
std::string DecodeText(const void* bytes, std::size_t count, TCodePage cp);
inline std::string DecodeText(const std::string& bytes, TCodePage cp) {
  return DecodeText(bytes.data(), bytes.size(), cp);
}

// Encodes UTF-8 text in the code page; a character the code page lacks becomes "?".
std::string EncodeText(const std::string& utf8, TCodePage cp);
