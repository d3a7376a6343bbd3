// Text files: the whole-file line list (strict and tolerant loads, code pages and byte-order
// marks) read as the case-file importers read it, the token readers of old fixed-format
// files, and text decoding from every code page.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/files/FileStringList.h"
#include "foundation/math/TextFileTokens.h"
#include "fuzz/FuzzSupport.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace {

void ReadLines(TFileStringList& list, std::uint8_t how) {
  for (int step = 0; step < 4096 && !list.Eof(); ++step) {
    switch ((how + step) % 8) {
      case 0:
        list.ReadLn();
        break;
      case 1:
        list.ReadString();
        break;
      case 2:
        list.ReadInt(-1);
        break;
      case 3:
        list.ReadReal(-1);
        break;
      case 4: {
        std::uint8_t quote = 0;
        bool atEOL = false;
        list.ReadQuote(atEOL, quote);
        break;
      }
      case 5:
        list.ReadLnSkipComments("//", "#");
        break;
      case 6:
        list.ReadString2("-", (how & 1) != 0);
        break;
      default:
        list.ReadStringAllowSpaces(true, (how & 2) != 0);
        break;
    }
  }
}

void ReadTokens(const std::string& path, std::uint8_t how) {
  TTextFile f;
  f.Assign(path);
  if (!f.Reset()) return;
  bool end = false;
  int skipped = 0;
  for (int step = 0; step < 4096 && !f.Eof(); ++step) {
    switch ((how + step) % 6) {
      case 0:
        ReadTextToken(f, end, (how & 1) != 0, (how & 2) != 0);
        break;
      case 1:
        ReadTextInteger(f, -1);
        break;
      case 2:
        ReadTextReal(f, -1);
        break;
      case 3:
        ReadTextQuoted(f, end, skipped);
        break;
      case 4:
        ReadKeyword(f, end);
        break;
      default:
        ReadTextTokenUpper(f, end);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ksfuzz::TScratchFile file("text.txt");
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  const std::uint8_t how = in.Byte();
  try {
    switch (which % 4) {
      case 0: {
        file.Write(in.Rest());
        auto list = TFileStringList::CreateAndLoad(file.Path());
        if (list) ReadLines(*list, how);
        break;
      }
      case 1: {
        file.Write(in.Rest());
        auto list = TFileStringList::CreateAndLoadAvoidNulls(file.Path());
        if (list) ReadLines(*list, how);
        break;
      }
      case 2:
        file.Write(in.Rest());
        ReadTokens(file.Path(), how);
        break;
      default: {
        const auto cp = static_cast<TCodePage>(how % 5);
        const std::string text = DecodeText(in.RestText(), cp);
        std::string strict;
        DecodeText(in.Rest().data(), in.Rest().size(), cp, strict, true);
        EncodeText(text, cp);
        break;
      }
    }
  } catch (const Exception&) {
    // A file the strict load cannot read is refused with the platform's file error.
  }
  return 0;
}
