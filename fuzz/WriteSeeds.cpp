// Writes the seed corpora of the fuzz targets with the system's own writers:
//   ks_fuzz_seeds <corpus folder>
// Each seed starts with the parameter bytes its target takes (see the targets), then the
// bytes or text a writer of ours produced.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Gen.h"
#include "case/groups/InjectionGroup.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "caseio/ksb/FileIO.h"
#include "foundation/Foundation.h"
#include "foundation/containers/KsVector.h"
#include "foundation/numtext/DateTimeText.h"
#include "foundation/math/MapProjections.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/matrix/ComplexMatrix.h"
#include "foundation/matrix/DenseMatrix.h"
#include "foundation/matrix/SingleMatrix.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsCustomMonitors.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsGeoRings.h"
#include "objects/core/KsRecordStream.h"
#include "objects/core/ObjectsCore.h"
#include "platform/CodePages.h"
#include "platform/Settings.h"
#include "platform/Streams.h"
#include "foundation/captions/CaptionTestSupport.h"

// WriteSeedsSupplemental.cpp: its header and the geographic rings' cannot share a unit.
std::string SupplementalClassificationsRecord(std::int32_t version);

namespace {

std::string root;

std::string Bytes(TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}
std::string Prefix(std::initializer_list<int> bytes) {
  std::string p;
  for (int b : bytes) p += static_cast<char>(b);
  return p;
}
std::string VersionBytes(std::int32_t version) {
  return Prefix({version & 0xFF, (version >> 8) & 0xFF});
}

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::string folder = root + "/" + target;
  mkdir(root.c_str(), 0755);
  mkdir(folder.c_str(), 0755);
  std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
  if (f == nullptr) {
    std::perror(name.c_str());
    std::exit(1);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string Written(const std::function<void(TMemoryStream&)>& write) {
  TMemoryStream s;
  write(s);
  return Bytes(s);
}
std::string Record(std::int32_t version, const std::function<void(TKsRecordWriter&)>& write) {
  return Written([&](TMemoryStream& s) {
    TKsRecordWriter w(s, version);
    write(w);
  });
}

void Vectors() {
  TKsDVector d(0);
  for (double x : {3.5, -1.0, 0.0, 3.5, 1e300}) d.Add(x);
  TKsIVector i(0);
  for (int x : {7, -2, 0, 2147483647}) i.Add(x);
  Seed("vectors", "ivector", Prefix({0, 0}) + Written([&](TMemoryStream& s) { i.Store(s, true); }));
  Seed("vectors", "dvector", Prefix({4, 0}) + Written([&](TMemoryStream& s) { d.Store(s, true); }));
  Seed("vectors", "dvector-set-size",
       Prefix({4, 0x80 | 5}) + Written([&](TMemoryStream& s) { d.Store(s, false); }));
  Seed("vectors", "sorted-descending",
       Prefix({7, 1}) + Written([&](TMemoryStream& s) { d.Store(s, true); }));
  Seed("vectors", "svector-keyed", Prefix({9, 0, 4, 3, 3, 0, 1}) + Written([&](TMemoryStream& s) {
                                     TKsSVector v(0);
                                     for (float x : {1.5f, 2.5f, 3.5f}) v.Add(x);
                                     v.StoreWithKey(s, i);
                                   }));
  Seed("vectors", "integer-list", Prefix({10, ','}) + "3,1,2,2");
  Seed("vectors", "range-list", Prefix({11, 1}) + "1-5,7, 9-3,,-");
}

void Codecs() {
  Seed("codecs", "base64", Prefix({0}) + Base64EncodeBytes({0, 1, 2, 250, 255, 'a'}));
  Seed("codecs", "values", Prefix({1}) + Written([](TMemoryStream& s) {
                             StreamWriteByte(s, 0);
                             WriteExtendedToStream(s, -2.75);
                             StreamWriteByte(s, 2);
                             WriteUTF8StringToStream(s,
                                                     "Gr\xC3\xBC\xC3\x9F"
                                                     "e");
                             StreamWriteByte(s, 4);
                             WriteStringToStream(s, "ANSI", false);
                             StreamWriteByte(s, 5);
                             WriteNullTerminatedString(s, "zero ended");
                             StreamWriteByte(s, 10);
                             StreamWriteDoubleBE(s, 0.1);
                             StreamWriteByte(s, 12);
                             StreamWriteWideStringBE(s, "wide \xE2\x82\xAC", false);
                           }));
}

void Records() {
  for (std::int32_t version : {200, 264, 300, 442}) {
    const std::string v = std::to_string(version);
    TKsDataObject obj;
    obj.SetCustomValue(1, 2.5);
    obj.SetCustomInteger(0, 12);
    obj.SetCustomString(2, "text");
    obj.TheMemo = "first\r\nsecond";
    obj.AppendLabel("Label A");
    Seed("records", "data-object-" + v,
         Prefix({0}) + VersionBytes(version) + Record(version, [&](TKsRecordWriter& w) {
           obj.Store(w);
           obj.finishStreamStore(w);
         }));
    TCustomFieldTypeDescription* kind = CustomFieldTypeDescriptions().AddDescription(
        &TKsDataObject::ClassObject, ksfield::CustomString);
    kind->MaxNumberOf = 7;
    kind->fFieldCaptions = {"Region", "", "Owner"};
    Seed("records", "custom-fields-" + v,
         Prefix({1}) + VersionBytes(version) + Record(version, [](TKsRecordWriter& w) {
           CustomFieldTypeDescriptions().WriteInfo(w);
         }));
    CustomFieldTypeDescriptions().ClearCustom();
    TDataMaintainer m;
    m.InitializeDataMaintainer("Operator", nullptr);
    m.SetStringProperty(0, "Contact");
    m.SetStringProperty(2, "mail@example.org");
    Seed("records", "maintainer-" + v,
         Prefix({5}) + VersionBytes(version) +
             Written([&](TMemoryStream& s) { m.Store(s, version); }));
    TDataMaintainerList maintainers;
    TKsOwned<TDataMaintainer> owned(new TDataMaintainer());
    owned->InitializeDataMaintainer("Planner", nullptr);
    maintainers.AddDataMaintainer(std::move(owned));
    Seed("records", "maintainers-" + v,
         Prefix({6}) + VersionBytes(version) +
             Written([&](TMemoryStream& s) { maintainers.Store(s, version); }));
    TBasicCustomMonitor monitor("Flow watch", nullptr);
    monitor.SetTheField(3);
    monitor.SetTheBusloc(2);
    monitor.SetDecValueToCheck(4.5);
    monitor.CategoryList().SetCategoriesAsCSVString("north,\"south east\"");
    Seed("records", "monitors-" + v,
         Prefix({4}) + VersionBytes(version) + Written([&](TMemoryStream& s) {
           s.WriteValue<std::int32_t>(1);
           monitor.Store(s, version);
         }));
  }
  TKsGeoRing ring(nullptr);
  for (auto [lat, lon] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {1.0, 0.0}})
    ring.AddGeoPoint(lat, lon);
  Seed("records", "geo-ring",
       Prefix({2}) + VersionBytes(20) + Written([&](TMemoryStream& s) { ring.Store(s, 20); }));
}

void Supplemental() {
  for (std::int32_t version : {300, 442}) {
    const std::string v = std::to_string(version);
    Seed("supplemental", "classifications-" + v,
         Prefix({0}) + VersionBytes(version) + SupplementalClassificationsRecord(version));
    // One supplemental item with a signal block, as the case file holds it.
    Seed("supplemental", "data-" + v,
         Prefix({1}) + VersionBytes(version) + Record(version, [](TKsRecordWriter& w) {
           w.WriteInteger(1);
           TKsDataObject().Store(w);
           w.WriteString("Sites");
           w.WriteString("S3");
           w.WriteByte(8);
           w.WriteInteger(1);
           w.WriteByte(1);
           w.WriteInteger(10);
           w.WriteUTF8String("ch1");
           w.WriteInteger(0);
           TKsDataObject().finishStreamStore(w);
         }));
  }
}

void Captions() {
  TCaptionFileWriter w(8);
  w.Header(1).Key("English").Key("Deutsch");
  w.Int32(1)
      .Key("Bus")
      .Key("BusNum")
      .Text("Number")
      .Text("Num")
      .Text("The number")
      .Text("Nummer")
      .Text("Nr")
      .Text("Die Nummer");
  w.Int32(1).Key("PowerFlow").Key("KsT_Log_Solved").Text("Solved").Text("Gel\xC3\xB6st");
  w.Int32(1).Key("FileIO").Key("KsT_Msg_Error").Text("Error").Text("Fehler");
  for (int section = 0; section < 5; ++section) w.Int32(0);
  Seed("captions", "binary-v8", Prefix({0}) + w.Bytes());
  TCaptionFileWriter v1(1);
  v1.Header(2).Key("English");
  v1.Int32(1).Key("Bus").Key("BusNum").Text("a").Text("b").Text("c");
  Seed("captions", "binary-v1", Prefix({0}) + v1.Bytes());
  // The XML form: the caption tests' own file.
  std::FILE* f = std::fopen(KS_SOURCE_DIR "/foundation/captions/testdata/xml/KsLang_EN.xml", "rb");
  std::string xml;
  for (int c; f != nullptr && (c = std::fgetc(f)) != EOF;) xml += static_cast<char>(c);
  if (f != nullptr) std::fclose(f);
  Seed("captions", "xml", Prefix({1}) + xml);
}

void NumberText() {
  std::string lat, lon;
  LatitudeToText(-33.5, true, lat, 14, 1);
  LongitudeToText(151.25, false, lon, 12, 5);
  const std::vector<std::pair<int, std::string>> texts = {
      {0, FloatToStrWidth(-1234.5678, 12, 3)},
      {0, FloatToStrWidthUS(6.02e23, 12, 4)},
      {0, "1,234,567.5"},
      {1, IntToStrWidth(-42, 6)},
      {2, ComplexToText(1.5, -2.25, 10, 3)},
      {3, TimeOfDayToText(45296.25, 2, true, true, false)},
      {4, FormatDateTime("m/d/yyyy h:nn:ss AMPM", 45000.75)},
      {5, "20240229"},
      {6, "dddd, mmmm d, yyyy hh:nn:ss.zzz"},
      {7, lat},
      {7, lon}};
  int k = 0;
  for (const auto& [which, text] : texts)
    Seed("number_text", "text-" + std::to_string(k++), Prefix({which, 14, 6}) + text);
}

void Expressions() {
  const char* texts[] = {"1 + 2 * 3",
                         "IF(2 > 1, \"yes\", \"no\")",
                         "ABS(-2.5) + SQRT(16)",
                         "\"ab\" + 'cd'",
                         "(1 + 2) * (3 - 4) / 5 ^ 2",
                         "ROUND(3.14159, 2)",
                         "NOT (1 = 2) AND (3 <> 4)"};
  int k = 0;
  for (const char* t : texts) Seed("expressions", "expr-" + std::to_string(k++), t);
}

void Matrix() {
  auto m = TKsFullMatrix::CreateKnownSize("lu", false, 3, 3);
  const double values[3][3] = {{0, 1, 2}, {1, 0, 3}, {4, 5, 0}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) m->SetValue(r, c, values[r - 1][c - 1]);
  m->Factor(false, 0);
  Seed("matrix", "real-factored",
       Prefix({0}) + VersionBytes(300) + Written([&](TMemoryStream& s) { m->Store(s, 300); }));
  auto one = TKsFullMatrix::CreateKnownSize("", true, 1, 1);
  one->SetValue(1, 1, 2.5);
  Seed("matrix", "real-scalar",
       Prefix({0}) + VersionBytes(200) + Written([&](TMemoryStream& s) { one->Store(s, 200); }));
  auto single = TKsFullSingleMatrix::CreateKnownSize("single", false, 2, 2);
  single->SetValue(2, 2, 1.5f);
  Seed("matrix", "single",
       Prefix({1}) + VersionBytes(300) + Written([&](TMemoryStream& s) { single->Store(s, 300); }));
  auto complex = TKsComplexFullMatrix::CreateKnownSize("complex", false, 2, 1);
  Seed("matrix", "complex", Prefix({2}) + VersionBytes(300) + Written([&](TMemoryStream& s) {
                              complex->Store(s, 300);
                            }));
  Seed("matrix", "text", Prefix({7}) + VersionBytes(3) + "A,B,C\r\n1,2,3\r\n4.5,-6e2,7\r\n");
}

void FieldList() {
  TKsObjectClass cls = &TKsDataObject::ClassObject;
  std::unique_ptr<TSGFieldList> list;
  ReadFieldListVariables(cls, "CustomFloat:1, CustomString:2:10:3, Memo, ALL", ",", list, nullptr,
                         true, nullptr);
  const std::vector<std::string> header =
      list ? WriteFieldListVariables(cls, *list, ",", -1, 0, nullptr, false, nullptr, false)
           : std::vector<std::string>{};
  Seed("field_list", "header", Prefix({2}) + (header.empty() ? std::string() : header.front()));
  Seed("field_list", "line", Prefix({0}) + "1, \"two, quoted\", \"\"\"three\"\"\" // comment");
  Seed("field_list", "name",
       Prefix({1 | 8}) +
           GetFieldVariableNameOfClassWithLocation(cls, ksfield::CustomFloat, 3, true));
  Seed("field_list", "object",
       Prefix({3}) + "CustomFloat:1, CustomInteger, Memo\n2.5, 7, \"a<>b\"");
  CustomFieldTypeDescriptions().ClearCustom();
}

void TextFiles() {
  const std::string text =
      "// comment\r\n  12  -3.5e2 'quoted text' \"double\"\r\nNAME, 7, /slash\r\n\r\nlast line";
  Seed("text_files", "plain", Prefix({0, 0}) + text);
  Seed("text_files", "tolerant-nul", Prefix({1, 3}) + text + std::string("\0\0bad", 5));
  Seed("text_files", "tokens", Prefix({2, 1}) + text);
  Seed("text_files", "utf16",
       Prefix({0, 5}) + "\xFF\xFE" + EncodeText("caf\xC3\xA9\r\n1 2 3\r\n", TCodePage::cpUTF16LE));
  Seed("text_files", "cp437",
       Prefix({3, 4}) + EncodeText("\xE2\x94\x80 box \xC3\xA9", TCodePage::cp437));
}

void Strings() {
  // Lines as the tokenizers meet them: delimiter, quote character and comment marker first.
  Seed("strings", "csv",
       Prefix({0, ',', '"', '/'}) + "1, \"two, quoted\", 'three' ,, 4.5e3 // note");
  Seed("strings", "blanks", Prefix({0x10, ' ', '\'', '#'}) + "  BUS  'NAME ONE'   1.05  # comment");
  Seed("strings", "columns", Prefix({1, ',', 12, 7}) + "    1 BUS ONE     138.00  1");
  Seed("strings", "parse", Prefix({0x42, ';', '"', '!'}) + "a;\"b;c\";;d ! rest");
  Seed("strings", "extract", Prefix({3, ',', '"', 0}) + "x, 'y z', \"w\"");
  Seed("strings", "numbers", Prefix({5, '.', 0, 0}) + FloatToStrWidth(-12.5, 10, 4));
}

void Settings() {
  const std::string path = root + "/settings-seed.ini";
  {
    TSettingsStore store(path);
    store.WriteInteger("\\Software\\Kestrom\\Vequor 20\\ShortCuts", "ONELINEROTATIONTIMERDELAY",
                       -45);
    store.WriteString("\\Software\\Kestrom\\Vequor 20\\ShortCuts\\Ctrl+]", "a=b;[c]",
                      "line one\nline two");
    store.CreateKey("\\Software\\Kestrom\\Vequor 20\\Empty");
    store.Flush();
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  for (int c; f != nullptr && (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
  if (f != nullptr) std::fclose(f);
  std::remove(path.c_str());
  Seed("settings", "store", bytes);
}

}  // namespace

// Case files of our writer at a few versions: before protection, the old description lines,
// the 8-bit and UTF-8 string forms, the legacy block, the current version.
void CaseFiles() {
  TPowerSystem ps;
  ps.ValidationErrors = 1;
  ps.AddArea(1, "North", acNoControl, nullptr, 0, 0);
  ps.AddArea(7, "South", acNoControl, nullptr, 25, 1);
  ps.Addzone(3, "Hills");
  TKsCaseFileData data;
  data.CaseUserNameAndPW.UserNameList = {"alice", "bob"};
  data.CaseUserNameAndPW.LimitDate = 46000;
  data.KsCaseComments = std::make_unique<TKsCaseCommentList>();
  data.KsCaseComments->InsertNewCommentAtIndex(0, 45000.5, "alice", "a note");
  data.CaseDescription = {"A seed case", "second line"};
  data.CaseTimestamp = 45123.5;
  for (std::int32_t v : {11, 134, 165, 264, 305, 425, 483}) {
    TMemoryStream s;
    WriteBinaryCaseFile(0, "", ps, data, 0, &s, v);
    Seed("case_file", "case-" + std::to_string(v), Bytes(s));
  }
  // A small network with one record of each element section.
  TPowerSystem net("seed");
  TCaseBuilder b(net);
  b.Area(1, "North").Zone(1, "Hills");
  for (std::int32_t n = 1; n <= 6; ++n) b.Bus(n, "B" + std::to_string(n), 138);
  b.Load(2, "1", 20, 5).Gen(1, "1", 30, 100).Shunt(3, "1", 10);
  b.Line(1, 2, "1", 0.01, 0.1, 0.02).Transformer(2, 3, "1", 0, 0.05, 1.02);
  b.Line(1, 4, "2", 0.01, 0.1, 0).Line(4, 3, "2", 0.01, 0.1, 0);
  auto* ms = new TMSLine(&net, "Long", "2", nullptr);
  ms->pfbs = net.PSFindBus(1);
  ms->ptbs = net.PSFindBus(3);
  ms->nsections = 1;
  ms->vCKT = {"2", "2"};
  ms->vDumBus = {net.PSFindBus(4)};
  net.MSLines = ms;
  ms->SetLinePointers();
  TTRLine* w[3];
  for (int k = 0; k < 3; ++k) {
    b.Transformer(k + 1, 6, "1", 0.001, 0.05, 1.01);
    w[k] = b.LastLine();
  }
  auto xf = TKsOwned<T3WXFormer>(
      new T3WXFormer(0.01, 0.1, 0.02, 0.2, 0.03, 0.3, 1, 1, 1, 1, 1, 1, 138, 138, 138, w[0], w[1], w[2], "1", 0, 0, false));
  for (TTRLine* winding : w) winding->xf3w = xf.get();
  net.ThreeWindingXF.push_back(std::move(xf));
  auto* dc = new TDCLine(net.PSFindBus(1), net.PSFindBus(5), '1');
  dc->SetRDC(2);
  net.InsertDCLine(dc);
  TInjectionGroup* group = net.AddInjectionGroup(new TInjectionGroup("Gens", &net));
  group->AddPartPoint(net.Gen(1), 1.0, ppntGen, pfSpecified, false, "");
  auto* iface = new TInterface(&net, 1, "Tie", BranchLimitArray{});
  iface->AddElement(iekBranch, net.FindLineFast(1, 2, "1"), nullptr, false, true, 1.0f);
  net.InsertInterface(iface);
  TKsCaseFileData netData;
  for (std::int32_t v : {103, 165, 483}) {
    TMemoryStream s;
    WriteBinaryCaseFile(0, "", net, netData, 0, &s, v);
    Seed("case_file", "network-" + std::to_string(v), Bytes(s));
  }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  root = argv[1];
  RegisterFoundation();
  RegisterObjectsCore();
  RegisterCase();
  CaseFiles();
  Vectors();
  Codecs();
  Records();
  Supplemental();
  Captions();
  NumberText();
  Expressions();
  Matrix();
  FieldList();
  TextFiles();
  Strings();
  Settings();
  return 0;
}
