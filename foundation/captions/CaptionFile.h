// The caption file beside the program and the process-wide caption list loaded from it on the
// first caption lookup. The file comes in a binary form (KsLang_EN.BIN) and an XML form
// (KsLang_EN.xml); the binary one is read when both are present. The system only reads them.
#pragma once

#include <cstdint>
#include <string>

class TKsCaptionList;

// Magic number and newest version of the binary caption file.
constexpr std::int32_t CaptionFileMagic = 1302007;
constexpr std::int32_t CaptionFileVersion = 8;

// The process-wide caption list. The first call (from any thread; concurrent first calls wait
// for it) creates it, works out the file names and loads the caption file; later calls return
// the same list. Never null.
TKsCaptionList* GetCaptionList();
// Frees the process-wide list and clears the caption directory and file name, as at program
// end. Only when no lookup is running; the next GetCaptionList loads afresh.
void FreeCaptionList();

// The folder whose caption file InitCaptionFileNames takes instead of the program's own
// (empty: the program's folder). For tools and tests that bring their own captions.
void SetCaptionProgramFolder(const std::string& folder);

// Caption directory = the program's folder, file name = that folder + "KsLang_EN.BIN",
// caption language = 1. When the folder is unknown there is no file name and nothing loads.
void InitCaptionFileNames();
// Stores an existing folder as the caption directory, with a separator appended when it does
// not end in one; a folder that does not exist changes nothing.
void SetCaptionDirectory(const std::string& directory);
std::string GetCaptionDirectory();
std::string GetCaptionFileName();

// The active language: 1 the primary texts, anything else the secondary texts with the primary
// ones where those are empty.
std::int32_t GetCaptionLanguage();
void SetCaptionLanguage(std::int32_t language);

// Reads the binary caption file when it exists, else its XML namesake, else nothing, into the
// process-wide list. The readers' results are not used; failures show as missing captions.
void LoadCaptionFile();

// Readers. Each answers true when the file was read completely; singleLanguage is false for a
// file with both languages; message tells what went wrong (the binary reader also gives the
// counts on success); version is the file's version (0 when not reached).
// The binary reader empties the lists first and refuses a wrong magic or a newer version
// (lists left empty); a file that ends early keeps the entries read before the end.
bool ReadBinaryCaptionFile(const std::string& fileName, TKsCaptionList& list, bool& singleLanguage,
                           std::string& message, std::int32_t& version);
// The XML reader adds to what the lists hold. A file that cannot be read or is not well-formed
// XML changes nothing; a malformed entry stops the reading, keeping the entries read before it.
bool ReadXMLCaptionFile(const std::string& fileName, TKsCaptionList& list, bool& singleLanguage,
                        std::string& message, std::int32_t& version);
