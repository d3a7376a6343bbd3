#include "foundation/captions/CaptionFile.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/captions/CaptionLists.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/captions/CaptionTestSupport.h"

namespace {
struct TReadResult {
  bool ok = false;
  bool singleLanguage = false;
  std::string message;
  std::int32_t version = -1;
};

TReadResult ReadBinary(const std::string& bytes, TKsCaptionList& list) {
  TScratchFolder dir;
  const std::string name = dir.File("KsLang_EN.BIN");
  WriteFileBytes(name, bytes);
  TReadResult r;
  r.ok = ReadBinaryCaptionFile(name, list, r.singleLanguage, r.message, r.version);
  return r;
}

TReadResult ReadXml(const std::string& text, TKsCaptionList& list) {
  TScratchFolder dir;
  const std::string name = dir.File("KsLang_EN.xml");
  WriteFileBytes(name, text);
  TReadResult r;
  r.ok = ReadXMLCaptionFile(name, list, r.singleLanguage, r.message, r.version);
  return r;
}

// A version 8 file of both languages with one record in each of the nine sections.
std::string FullVersion8File() {
  TCaptionFileWriter w(8);
  w.Header(1).Key("English").Key("Deutsch");
  w.Int32(1).Key("Bus").Key("BusNum").Text("Number").Text("Num").Text("The number").Text("Nummer").Text("Nr").Text("Die Nummer");
  w.Int32(1).Key("PowerFlow").Key("KsT_Log_Solved").Text("Solved").Text("Gel\xC3\xB6st");
  w.Int32(2).Key("FileIO").Key("KsT_Msg_Error").Text("Error").Text("Fehler")
      .Key("FileIO").Key("KsT_Msg_Other").Text("Other").Text("");
  w.Int32(1).Key("Grid").Key("KsT_PMI_Copy").Text("Copy").Text("Kopieren");
  w.Int32(1).Key("Main").Key("KsT_BMC_Title").Text("Vequor").Text("Vequor");
  w.Int32(1).Key("ModelExplorerGUINodes").Key("Network").Text("Network").Text("Net").Text("Netz").Text("N");
  w.Int32(1).Key("DisplayBus").Key("Size").Text("Size").Text("Sz").Text("How large").Text("").Text("").Text("");
  w.Int32(1).Key("CaseObjectNamePretty").Key("Bus").Text("Bus").Text("Buses").Text("Bus").Text("Busse");
  w.Int32(1).Key("DisplayObjectNamePretty").Key("DisplayBus").Text("Bus Symbol").Text("").Text("").Text("");
  return w.Bytes();
}
}  // namespace

TEST(CaptionFileTest, BinaryVersion8FillsEveryListAndCountsThem) {
  TKsCaptionList list;
  const TReadResult r = ReadBinary(FullVersion8File(), list);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(r.singleLanguage);
  EXPECT_EQ(r.version, 8);
  EXPECT_EQ(r.message,
            "1 Case, 1 Display, 1 COP, 1 DOP, 1 LOG, 2 MSG, 1 PMI, 1 BMC, 1 MEX, caption(s) added. ");
  EXPECT_EQ(list.LangName1(), "English");
  EXPECT_EQ(list.LangName2(), "Deutsch");
  const TKsVARCaption* v = list.GetVARCapList()->FindVARCaption("bus", "busnum");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Field1() + "|" + v->Header1() + "|" + v->Descr1() + "|" + v->Field2() + "|" + v->Header2() + "|" +
                v->Descr2(),
            "Number|Num|The number|Nummer|Nr|Die Nummer");
  EXPECT_EQ(list.GetLOGCapList()->FindLOGCaption("PowerFlow", "KsT_Log_Solved")->Field2(), "Gel\xC3\xB6st");
  const TKsMEXCaption* m = list.GetMEXCapList()->FindMEXCaption("ModelExplorerGUINodes", "Network");
  EXPECT_EQ(m->Field1() + "|" + m->Header1() + "|" + m->Field2() + "|" + m->Header2(), "Network|Net|Netz|N");
  EXPECT_EQ(list.GetCOPCapList()->FindCOPCaption("CaseObjectNamePretty", "Bus")->Header2(), "Busse");
  EXPECT_EQ(list.GetDOPCapList()->FindDOPCaption("DisplayObjectNamePretty", "DisplayBus")->Field1(), "Bus Symbol");
}

TEST(CaptionFileTest, OlderVersionsCarryFewerSectionsAndNarrowerRecords) {
  {  // Version 1: a four-byte type and only the VAR section; what follows is not read.
    TCaptionFileWriter w(1);
    w.Header(1).Key("English").Key("Deutsch");
    w.Int32(1).Key("Bus").Key("BusNum").Text("a").Text("b").Text("c").Text("d").Text("e").Text("f");
    w.Int32(1000);  // would be a LOG count in later versions
    TKsCaptionList list;
    const TReadResult r = ReadBinary(w.Bytes(), list);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.version, 1);
    EXPECT_EQ(list.GetVARCapList()->FindVARCaption("Bus", "BusNum")->Descr2(), "f");
    EXPECT_EQ(list.GetLOGCapList()->Count(), 0);
  }
  // Versions 6 and 7 of a primary-only file: COP and DOP records gain their headers in 7.
  for (const std::int32_t version : {6, 7}) {
    TCaptionFileWriter w(version);
    w.Header(2).Key("English");
    for (int section = 0; section < 7; ++section) w.Int32(0);
    w.Int32(1).Key("CaseObjectNamePretty").Key("Bus").Text("Bus");
    if (version >= 7) w.Text("Buses");
    w.Int32(1).Key("DisplayObjectNamePretty").Key("Oneline").Text("One-line");
    if (version >= 7) w.Text("One-lines");
    TKsCaptionList list;
    const TReadResult r = ReadBinary(w.Bytes(), list);
    ASSERT_TRUE(r.ok) << version << ": " << r.message;
    EXPECT_TRUE(r.singleLanguage);
    EXPECT_EQ(list.TheType(), 2);
    const TKsCOPCaption* c = list.GetCOPCapList()->FindCOPCaption("CaseObjectNamePretty", "Bus");
    const TKsDOPCaption* d = list.GetDOPCapList()->FindDOPCaption("DisplayObjectNamePretty", "Oneline");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(c->Field1() + "|" + c->Header1(), version >= 7 ? "Bus|Buses" : "Bus|");
    EXPECT_EQ(d->Field1() + "|" + d->Header1(), version >= 7 ? "One-line|One-lines" : "One-line|");
    EXPECT_EQ(c->Field2(), "");
  }
}

TEST(CaptionFileTest, KeysAreAnsiBeforeVersion8AndUtf8From8) {
  TCaptionFileWriter v7(7);
  v7.Header(3).AnsiKeyBytes("Fran\xE7" "ais");
  v7.Int32(0).Int32(0).Int32(1).AnsiKeyBytes("caf\xE9").AnsiKeyBytes("KsT_Msg_X").Text("Gr\xC3\xBC\xC3\x9F" "e");
  for (int section = 0; section < 6; ++section) v7.Int32(0);
  TKsCaptionList list7;
  ASSERT_TRUE(ReadBinary(v7.Bytes(), list7).ok);
  EXPECT_EQ(list7.LangName2(), "Fran\xC3\xA7" "ais");
  EXPECT_EQ(list7.LangName1(), "English");  // a secondary-only file names no primary language
  const TKsMSGCaption* m7 = list7.GetMSGCapList()->FindMSGCaption("caf\xC3\xA9", "KsT_Msg_X");
  ASSERT_NE(m7, nullptr);
  EXPECT_EQ(m7->Field1(), "");
  EXPECT_EQ(m7->Field2(), "Gr\xC3\xBC\xC3\x9F" "e");

  TCaptionFileWriter v8(8);
  v8.Header(2).Key("Fran\xC3\xA7" "ais");
  v8.Int32(0).Int32(0).Int32(1).Key("caf\xC3\xA9").Key("KsT_Msg_X").Text("ok");
  for (int section = 0; section < 6; ++section) v8.Int32(0);
  TKsCaptionList list8;
  ASSERT_TRUE(ReadBinary(v8.Bytes(), list8).ok);
  EXPECT_EQ(list8.LangName1(), "Fran\xC3\xA7" "ais");
  EXPECT_EQ(list8.GetMSGCapList()->FindMSGCaption("CAF\xC3\xA9", "kst_msg_x")->Field1(), "ok");
}

TEST(CaptionFileTest, UnknownTypeCarriesKeysOnlyAndRepeatedKeysKeepTheFirst) {
  TCaptionFileWriter w(2);
  w.Header(7);
  w.Int32(0).Int32(0).Int32(3).Key("U").Key("A").Key(" u ").Key("a").Key("U").Key("B");
  TKsCaptionList list;
  const TReadResult r = ReadBinary(w.Bytes(), list);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(list.TheType(), 7);
  EXPECT_EQ(list.GetMSGCapList()->Count(), 2);
  EXPECT_EQ(list.GetMSGCapList()->FindMSGCaption("U", "A")->Field1(), "");

  TCaptionFileWriter d(8);
  d.Header(2).Key("English").Int32(0).Int32(0);
  d.Int32(2).Key("FileIO").Key("KsT_Msg_A").Text("first").Key(" fileio").Key("KST_MSG_A ").Text("second");
  for (int section = 0; section < 6; ++section) d.Int32(0);
  TKsCaptionList dup;
  ASSERT_TRUE(ReadBinary(d.Bytes(), dup).ok);
  EXPECT_EQ(dup.GetMSGCapList()->FindMSGCaption("FileIO", "KsT_Msg_A")->Field1(), "first");
}

TEST(CaptionFileTest, RefusedBinaryFilesLeaveTheListsEmpty) {
  struct TCase {
    std::string bytes;
    std::string message;
    std::int32_t version;
  };
  TCaptionFileWriter newer(9);
  newer.Header(1).Key("English").Key("Deutsch").Int32(0);
  TCaptionFileWriter badMagic(8);
  badMagic.Int32(1302008).Int32(8).Byte(1);
  const TCase cases[] = {
      {newer.Bytes(), "File written with a newer version. Contact Kestrom Corp.", 9},
      {badMagic.Bytes(), "ERROR: File does not contain valid captions for Kestrom Tavrin!", 0},
  };
  for (const TCase& c : cases) {
    TKsCaptionList list;
    auto keep = std::make_unique<TKsMSGCaption>();
    keep->SetInUnit("U");
    keep->SetID("K");
    list.GetMSGCapList()->AddMSGCaption(std::move(keep));
    const TReadResult r = ReadBinary(c.bytes, list);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.version, c.version);
    EXPECT_EQ(list.GetMSGCapList()->Count(), 0);
  }
  TKsCaptionList list;
  bool single = true;
  std::string message = "x";
  std::int32_t version = 5;
  EXPECT_FALSE(ReadBinaryCaptionFile("/nonexistent/KsLang_EN.BIN", list, single, message, version));
  EXPECT_EQ(version, 0);
}

TEST(CaptionFileTest, TruncatedOrOverstatedBinaryFilesFailCleanly) {
  const std::string full = FullVersion8File();
  for (std::size_t len = 0; len < full.size(); ++len) {
    TKsCaptionList list;
    const TReadResult r = ReadBinary(full.substr(0, len), list);
    EXPECT_FALSE(r.ok) << "length " << len;
  }
  // A count far beyond the bytes that remain is refused before anything is read for it.
  TCaptionFileWriter w(8);
  w.Header(1).Key("E").Key("D").Int32(0x7FFFFFFF).Key("U").Key("K");
  TKsCaptionList list;
  const TReadResult r = ReadBinary(w.Bytes(), list);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(list.GetVARCapList()->Count(), 0);
}

TEST(CaptionFileTest, XmlFileFillsEveryList) {
  TKsCaptionList list;
  TReadResult r;
  r.ok = ReadXMLCaptionFile(std::string(KS_TEST_DATA_DIR) + "/xml/KsLang_EN.xml", list, r.singleLanguage, r.message,
                            r.version);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.version, 8);
  EXPECT_FALSE(r.singleLanguage);
  EXPECT_EQ(list.LangName2(), "Deutsch");
  const TKsVARCaption* v = list.GetVARCapList()->FindVARCaption("Bus", "BusNum");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Field1() + "|" + v->Header1() + "|" + v->Descr1(), "Number|Num|The bus number");
  EXPECT_EQ(v->Field2() + "|" + v->Header2() + "|" + v->Descr2(), "Nummer|Nr|Die Busnummer");
  const TKsMSGCaption* m = list.GetMSGCapList()->FindMSGCaption("FileIO", "KsT_Msg_Error");
  EXPECT_EQ(m->Field1(), "Error: $$$ ppp");  // the attribute wins over the text content
  EXPECT_EQ(m->Field2(), "Fehler");
  EXPECT_EQ(list.GetMSGCapList()->FindMSGCaption("FileIO", "KsT_Msg_TwoLines")->Field1(), "one\r\ntwo");
  EXPECT_EQ(list.GetBMCCapList()->FindBMCCaption("Main", "KsT_BMC_Title")->Field1(), "Vequor");
  EXPECT_EQ(list.GetMEXCapList()->FindMEXCaption("ModelExplorerGUINodes", "Network")->Header1(), "Net");
  EXPECT_EQ(list.GetDOPCapList()->FindDOPCaption("DisplayObjectNamePretty", "DisplayBus")->Header1(), "h");
  EXPECT_EQ(list.GetDISCapList()->FindDISCaption("DisplayBus", "Size")->Descr1(), "How large");
  EXPECT_EQ(list.GetLOGCapList()->Count() + list.GetPMICapList()->Count() + list.GetCOPCapList()->Count(), 5);
}

TEST(CaptionFileTest, XmlLanguageTypeOnlySetsTheTypeAndLineFeedsBecomeCrLf) {
  TKsCaptionList list;
  const TReadResult r = ReadXml(
      "<KsLangXML version=' 3 ' type='primary'><Language primary='a&#10;b'/>"
      "<LogCaptions><Caption unit='U' id='K'><Primary>p</Primary><Secondary caption='s&#10;'/></Caption>"
      "</LogCaptions></KsLangXML>",
      list);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(r.singleLanguage);
  EXPECT_EQ(r.version, 3);
  EXPECT_EQ(list.TheType(), 2);
  EXPECT_EQ(list.LangName1(), "a\r\nb");
  EXPECT_EQ(list.GetLOGCapList()->FindLOGCaption("U", "K")->Field2(), "s\r\n");
}

TEST(CaptionFileTest, MalformedXmlStopsWithItsMessageAndKeepsWhatWasRead) {
  const std::string m = "ERROR: File is malformed.  ";
  struct TCase {
    std::string body;  // children of the root, which has version 1 and type both
    std::string message;
    int kept;          // MSG entries in the list afterwards
  };
  const std::string ok = "<Caption unit='U' id='A'><Primary>a</Primary></Caption>";
  const TCase cases[] = {
      {"<MessageCaptions>" + ok + "<Bogus/></MessageCaptions>", m + "Unexpected tag \"Bogus\".", 1},
      {"<MessageCaptions>" + ok + "</MessageCaptions><Stray/>", m + "Unexpected tag \"Stray\".", 1},
      {"<MessageCaptions>" + ok + "<Caption unit='U'/></MessageCaptions>",
       m + "\"Caption\" tag requires \"unit\" and \"id\" attributes.", 1},
      {"<VariableCaptions><Field variable='V'/></VariableCaptions>",
       m + "\"Field\" tag requires \"objectType\" and \"variable\" attributes.", 0},
      {"<VariableCaptions><Field objectType='T' variable='V'><Primary field='f'/></Field></VariableCaptions>",
       m + "\"Primary\" tag requires \"field\" and \"header\" attributes.", 0},
      {"<DisplayVariableCaptions><Field objectType='T' variable='V'><Secondary header='h'/></Field>"
       "</DisplayVariableCaptions>",
       m + "\"Secondary\" tag requires \"field\" and \"header\" attributes.", 0},
      {"<ModelExplorerCaptions><Caption unit='U' id='N'><Primary>x</Primary></Caption></ModelExplorerCaptions>",
       m + "\"Primary\" tag requires a \"header\" attribute.", 0},
      {"<ModelExplorerCaptions><Caption unit='U' id='N'><Secondary>x</Secondary></Caption></ModelExplorerCaptions>",
       m + "\"Secondary\" tag requires a \"header\" attribute.", 0},
  };
  for (const TCase& c : cases) {
    TKsCaptionList list;
    const TReadResult r = ReadXml("<KsLangXML version='1' type='both'>" + c.body + "</KsLangXML>", list);
    EXPECT_FALSE(r.ok) << c.body;
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(list.GetMSGCapList()->Count(), c.kept) << c.body;
    EXPECT_EQ(list.GetVARCapList()->Count() + list.GetDISCapList()->Count() + list.GetMEXCapList()->Count(), 0);
  }
}

TEST(CaptionFileTest, XmlRootChecksComeInOrder) {
  const std::string m = "ERROR: File is malformed.  \"KsLangXML\" tag";
  const std::pair<std::string, std::string> cases[] = {
      {"<Captions version='1' type='both'/>", "ERROR: File does not contain valid captions for Kestrom Tavrin."},
      {"<KsLangXML/>", m + " contains no \"version\" attribute."},
      {"<KsLangXML version='x'/>", m + " contains no \"type\" attribute."},
      {"<KsLangXML version='1.5' type='both'/>", m + ", \"version\" attribute is non-integral."},
      {"<KsLangXML version='1' type='Both'/>", m + ", \"type\" attribute has unexpected value \"Both\"."},
  };
  for (const auto& [xml, message] : cases) {
    TKsCaptionList list;
    const TReadResult r = ReadXml(xml, list);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, message);
  }
}

TEST(CaptionFileTest, UnreadableXmlChangesNothing) {
  std::string deep = "<KsLangXML version='1' type='both'>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  const std::string cases[] = {
      "<KsLangXML version='1' type='both'><MessageCaptions><Caption unit='U' id='B'/></KsLangXML>",
      "<KsLangXML version='1' type='both'>&undefined;</KsLangXML>",
      "",
      deep,
  };
  for (const std::string& xml : cases) {
    TKsCaptionList list;
    auto keep = std::make_unique<TKsMSGCaption>();
    keep->SetInUnit("U");
    keep->SetID("K");
    list.GetMSGCapList()->AddMSGCaption(std::move(keep));
    list.SetTheType(1);
    const TReadResult r = ReadXml(xml, list);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(list.GetMSGCapList()->Count(), 1);
    EXPECT_NE(list.GetMSGCapList()->FindMSGCaption("U", "K"), nullptr);
  }
}

// ---- The process-wide list ----

class CaptionLoaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetCaptionProgramFolder("");
    FreeCaptionList();
  }
};

TEST_F(CaptionLoaderTest, BinaryFileIsPreferredToItsXmlNamesake) {
  TScratchFolder dir;
  WriteFileBytes(dir.File("KsLang_EN.BIN"), FullVersion8File());
  WriteFileBytes(dir.File("KsLang_EN.xml"),
                 "<KsLangXML version='1' type='both'><MessageCaptions><Caption unit='X' id='Y'>"
                 "<Primary>from xml</Primary></Caption></MessageCaptions></KsLangXML>");
  SetCaptionProgramFolder(dir.Path());
  FreeCaptionList();
  EXPECT_EQ(GetMSGCaption("fileio", "kst_msg_error"), "Error");
  EXPECT_EQ(GetMSGCaption("X", "Y"), "MSG::X_Y");
  EXPECT_EQ(GetCaptionDirectory(), dir.Path());
  EXPECT_EQ(GetCaptionFileName(), dir.Path() + "KsLang_EN.BIN");
  EXPECT_EQ(GetCaptionLanguage(), 1);

  FreeCaptionList();
  EXPECT_EQ(GetCaptionDirectory(), "");
  std::filesystem::remove(dir.File("KsLang_EN.BIN"));
  EXPECT_EQ(GetMSGCaption("X", "Y"), "from xml");
}

TEST_F(CaptionLoaderTest, ConcurrentFirstLookupsShareOneLoadedList) {
  SetCaptionProgramFolder(std::string(KS_TEST_DATA_DIR) + "/xml");
  FreeCaptionList();
  std::vector<TKsCaptionList*> seen(8, nullptr);
  std::vector<std::string> texts(8);
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
      threads.emplace_back([&, i] {
        seen[i] = GetCaptionList();
        texts[i] = GetPMICaption("grid", "kst_pmi_copy");
      });
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(texts[i], "Copy");
  }
}

TEST_F(CaptionLoaderTest, CaptionDirectoryMustExistAndEndsInASeparator) {
  TScratchFolder dir;
  const std::string noSlash = dir.Path().substr(0, dir.Path().size() - 1);
  SetCaptionDirectory(noSlash);
  EXPECT_EQ(GetCaptionDirectory(), dir.Path());
  SetCaptionDirectory(dir.Path() + "missing");
  EXPECT_EQ(GetCaptionDirectory(), dir.Path());
  // A folder that does not exist gives no file name, so nothing is read from the current folder.
  SetCaptionProgramFolder(dir.Path() + "missing");
  FreeCaptionList();
  EXPECT_EQ(GetCaptionList()->GetVARCapList()->Count(), 0);
  EXPECT_EQ(GetCaptionDirectory(), "");
  EXPECT_EQ(GetCaptionFileName(), "");
  // Without an override the captions come from beside the program, where the tests keep none.
  SetCaptionProgramFolder("");
  FreeCaptionList();
  GetCaptionList();
  EXPECT_FALSE(GetCaptionDirectory().empty());
  EXPECT_EQ(GetCaptionList()->GetMSGCapList()->Count(), 0);
}
