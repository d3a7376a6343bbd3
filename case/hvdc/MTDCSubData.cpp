// The SUBDATA blocks of a multi-terminal DC network's auxiliary-file record: its DC buses,
// converters and DC lines, one record per line (a converter spread over two), written and
// read through the parts' own field rows.
#include <memory>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/DecimalConversion.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectSettings.h"
#include "platform/Locale.h"
#include "platform/StrUtils.h"

namespace {
constexpr std::size_t kBusValues = 8, kConverterValues = 24, kLineValues = 5;
// The writer's converter layout carries the four alpha and gamma limits after the taps.
constexpr std::size_t kWrittenConverterValues = 30;

struct TColumn {
  const char* name;
  int width, decimals;
};
// Values after the AC bus of a converter, as written: first line, then second line.
constexpr TColumn kConverterFirstLine[] = {
    {"NumBridges", 3, 0},     {"VacBase", 8, 2},    {"FiringAngle", 7, 2}, {"FiringAngleMax", 7, 2},
    {"FiringAngleMin", 7, 2}, {"RComm", 10, 4},     {"XComm", 10, 4},      {"XFRatio", 9, 6},
    {"FixedACTap", 9, 6},     {"Tap", 9, 6},        {"TapMax", 9, 6},      {"TapMin", 9, 6},
    {"TapStep", 9, 6},        {"AlphaMax", 7, 2},   {"AlphaMin", 7, 2},    {"GammaMax", 7, 2},
    {"GammaMin", 7, 2}};
constexpr TColumn kConverterSecondLine[] = {
    {"Setpoint", 10, 4}, {"PartFact", 10, 4}, {"DCMargin", 8, 4}, {"Type", 6, 0},
    {"LimitAmp", 10, 4}, {"Status", 8, 0},    {"VoltSched", 10, 3}, {"Amps", 10, 4},
    {"MW", 10, 4},       {"Mvar", 10, 4},     {"ModeSwitchVoltage", 10, 4}, {"LimitAmpEnforce", 6, 0}};

bool ByName() { return KsSettings().KeyIdentifierTypeForWriting == adktSecondary; }

std::string Quoted(const std::string& text, int width) {
  return LeftJustifyText("\"" + text + "\"", width);
}
std::string BusText(TBus* bus, std::int32_t number) {
  if (ByName()) return bus ? Quoted(bus->NameNomKVString(), 20) : Quoted("", 20);
  return IntToStrWidth(bus ? bus->fnum : number, 6);
}

// A field's text through the object's rows; empty for a name the class does not have.
std::string FieldText(const TKsObject& obj, const char* name, int width, int decimals) {
  TSGFieldType field = 0;
  std::int32_t location = 0;
  if (!ParseFieldVariableNameForObject(&obj, name, field, location, nullptr)) return {};
  return obj.SGGetFieldObj(field, location, width, decimals);
}
void PutField(TKsObject& obj, const char* name, const std::string& text) {
  TSGFieldType field = 0;
  std::int32_t location = 0;
  if (ParseFieldVariableNameForObject(&obj, name, field, location, nullptr)) obj.PutData(field, text, "", location);
}

std::string Join(const std::vector<std::string>& values, char32_t delimiter) {
  const std::string sep = delimiter == U' ' || delimiter == 0 ? std::string(" ") : std::string(1, static_cast<char>(delimiter));
  std::string line;
  for (std::size_t k = 0; k < values.size(); ++k) line += (k ? sep : std::string()) + values[k];
  return line;
}

bool IsReal(const std::string& text, double& value) {
  return detail::ScanLocaleReal(Trim(text), UserFormatSettings().DecimalSeparator, value);
}
bool IsInteger(const std::string& text, int& value) {
  const std::string t = Trim(text);
  return !t.empty() && t.find_first_of("$xX") == std::string::npos && detail::ScanInteger(t, value);
}

TBus* FindACBus(TPowerSystem* ps, const std::string& text) {
  if (!ps) return nullptr;
  int number = 0;
  if (IsInteger(text, number)) return ps->PSFindBus(number);
  return ps->FindBusByName_KV(Trim(text));
}
}  // namespace

std::vector<TKsObjectClass> TMultiTerminalDC::TClass::SubObjectClasses() const {
  return {&TMTDCBus::ClassObject, &TMTDCConverter::ClassObject, &TMTDCLine::ClassObject};
}
TSubObjectClassKind TMultiTerminalDC::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TMTDCBus::ClassObject || cls == &TMTDCConverter::ClassObject || cls == &TMTDCLine::ClassObject
             ? socRequired
             : socOptional;
}

void TMultiTerminalDC::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                       int indent) const {
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  auto open = [&](const char* name) { writer.WriteLine(pad + "<SUBDATA " + name + ">"); };
  auto close = [&] { writer.WriteLine(pad + "</SUBDATA>"); };
  if (subClass == &TMTDCBus::ClassObject) {
    open("MTDCBus");
    for (int k = 0; k < DCBusList.Count(); ++k) {
      const TMTDCBus& b = *DCBusList.Item(k);
      const std::int32_t owner = b.fDevMTDCBusOwner && b.fDevMTDCBusOwner->Count() > 0
                                     ? b.fDevMTDCBusOwner->Item(0)->fOwnNum
                                     : b.OwnerNum;
      writer.WriteLine(pad + "  " +
                       Join({IntToStrWidth(b.IDC, 6), Quoted(b.Name, 12), BusText(b.ACBus, b.ACBusNumber),
                             FloatToStrWidth(b.Rgrnd, 8, 2), FloatToStrWidth(b.DCVolt, 8, 2),
                             IntToStrWidth(b.AreaNum, 5), IntToStrWidth(b.ZoneNum, 5), IntToStrWidth(owner, 5)},
                            delimiter));
    }
    close();
  } else if (subClass == &TMTDCConverter::ClassObject) {
    open("MTDCConverter");
    for (int k = 0; k < ConverterList.Count(); ++k) {
      const TMTDCConverter& c = *ConverterList.Item(k);
      std::vector<std::string> first{BusText(c.ACBus, c.ACBusNumber)}, second;
      for (const TColumn& col : kConverterFirstLine) first.push_back(FieldText(c, col.name, col.width, col.decimals));
      for (const TColumn& col : kConverterSecondLine)
        second.push_back(FieldText(c, col.name, col.width, col.decimals));
      writer.WriteLine(pad + "  " + Join(first, delimiter));
      writer.WriteLine(pad + "        " + Join(second, delimiter));
    }
    close();
  } else if (subClass == &TMTDCLine::ClassObject) {
    open("MTDCTransmissionLine");
    for (int k = 0; k < DCLineList.Count(); ++k) {
      const TMTDCLine& l = *DCLineList.Item(k);
      writer.WriteLine(pad + "  " +
                       Join({IntToStrWidth(l.FromDC, 6), IntToStrWidth(l.ToDC, 6),
                             LeftJustifyText(std::string(1, l.DCCkt), 5), FloatToStrWidth(l.RDC(), 12, 4),
                             FloatToStrWidth(l.LDC, 12, 4)},
                            delimiter));
    }
    close();
  }
}

bool TMultiTerminalDC::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  const bool buses = subClass == &TMTDCBus::ClassObject;
  const bool converters = subClass == &TMTDCConverter::ClassObject;
  const bool lines = subClass == &TMTDCLine::ClassObject;
  if (!buses && !converters && !lines) return false;
  SubDataWarnings.clear();
  const std::string className = subClass->ClassName();
  auto warn = [&](const char* key, const std::string& line) {
    const std::string k(key);
    SubDataWarnings.push_back(GetLOGCaption("DCGlobals", k + ":1") + whoAmI(idNum, true) + " " + className +
                              GetLOGCaption("DCGlobals", k + ":2") + line + GetLOGCaption("DCGlobals", k + ":3"));
  };
  auto tooFew = [&](const std::string& line) { warn("KsT_Log_WarningInMultiterminalDCsubdatathelinedoesnothave", line); };
  auto invalid = [&](const std::string& line) { warn("KsT_Log_WarningInMultiterminalDCsubdatathelinehasaninvalid", line); };
  if (buses) DCBusList.Clear();
  if (converters) ConverterList.Clear();
  if (lines) DCLineList.Clear();

  auto isEnd = [](const std::string& line) { return UpperCase(line.substr(0, 10)) == "</SUBDATA>"; };
  std::string line;
  bool pendingEnd = false;
  for (;;) {
    if (!pendingEnd) {
      if (!reader.ReadNextNonCommentLine(line)) return false;
      line = Trim(line);
    }
    pendingEnd = false;
    if (isEnd(line)) return true;
    auto parsed = ReadFieldListString(line, delimiter);
    std::vector<std::string> v = parsed ? *parsed : std::vector<std::string>{};
    if (v.empty()) continue;
    if (buses) {
      if (v.size() < kBusValues) {
        tooFew(line);
        continue;
      }
      int number = 0, area = 0, zone = 0, owner = 0;
      double rg = 0, kv = 0;
      if (!IsInteger(v[0], number) || !IsReal(v[3], rg) || !IsReal(v[4], kv) || !IsInteger(v[5], area) ||
          !IsInteger(v[6], zone) || !IsInteger(v[7], owner)) {
        invalid(line);
        continue;
      }
      auto b = std::make_unique<TMTDCBus>();
      b->MTDCRec = this;
      b->ThePS = ThePS;
      b->IDC = static_cast<std::int16_t>(number);
      b->Name = v[1];
      b->ACBus = FindACBus(ThePS, v[2]);
      b->ACBusNumber = b->ACBus ? b->ACBus->fnum : 0;
      b->Rgrnd = static_cast<float>(rg);
      b->DCVolt = kv;
      b->DCVoltBase = 1;
      b->AreaNum = b->BalancingAuthorityNum = area;
      b->ZoneNum = zone;
      b->OwnerNum = owner;
      DCBusList.Add(std::move(b));
    } else if (lines) {
      if (v.size() < kLineValues) {
        tooFew(line);
        continue;
      }
      int from = 0, to = 0;
      double r = 0, l = 0;
      if (!IsInteger(v[0], from) || !IsInteger(v[1], to) || !IsReal(v[3], r) || !IsReal(v[4], l)) {
        invalid(line);
        continue;
      }
      auto dc = std::make_unique<TMTDCLine>();
      dc->MTDCRec = this;
      dc->ThePS = ThePS;
      dc->FromDC = static_cast<std::int16_t>(from);
      dc->ToDC = static_cast<std::int16_t>(to < 0 ? -to : to);
      const std::string ckt = Trim(v[2]);
      dc->DCCkt = ckt.empty() ? '1' : ckt[0];
      dc->SetRDC(static_cast<float>(r));
      dc->LDC = static_cast<float>(l);
      dc->SetStatus(MTDCStatus);
      DCLineList.Add(std::move(dc));
    } else {
      // A converter may continue on the following lines.
      std::string record = line;
      while (v.size() <= 23) {
        std::string more;
        if (!reader.ReadNextNonCommentLine(more)) {
          tooFew(record);
          return false;
        }
        more = Trim(more);
        if (isEnd(more)) {
          line = more;
          pendingEnd = true;
          break;
        }
        record += " " + more;
        if (auto extra = ReadFieldListString(more, delimiter)) v.insert(v.end(), extra->begin(), extra->end());
      }
      if (v.size() < kConverterValues) {
        tooFew(record);
        continue;
      }
      // The written layout holds the alpha and gamma limits after the taps; an older one does not.
      const bool written = v.size() >= kWrittenConverterValues - 2;
      const std::size_t after = written ? 18 : 14;
      static constexpr std::size_t kNumeric[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
      bool ok = true;
      double x = 0;
      for (std::size_t k : kNumeric) ok = ok && IsReal(v[k], x);
      for (std::size_t k : {after + 0, after + 4, after + 6, after + 7, after + 8, after + 9})
        ok = ok && IsReal(v[k], x);
      if (written)
        for (std::size_t k = 14; k < 18; ++k) ok = ok && IsReal(v[k], x);
      if (!ok) {
        invalid(record);
        continue;
      }
      TBus* ac = FindACBus(ThePS, v[0]);
      if (!ac) {
        SubDataWarnings.push_back("Warning: Bus not found in " + KsObjectNamePrettyOf(&TMTDCConverter::ClassObject));
        continue;
      }
      auto c = std::make_unique<TMTDCConverter>();
      c->MTDCRec = this;
      c->ACBus = ac;
      c->ACBusNumber = ac->fnum;
      c->CnvCod = 0;
      static constexpr const char* kFirst[] = {"NumBridges", "VacBase", "FiringAngle", "FiringAngleMax",
                                              "FiringAngleMin", "RComm", "XComm", "XFRatio", "FixedACTap",
                                              "Tap", "TapMax", "TapMin", "TapStep"};
      c->ConvType = UpperCase(Trim(v[after + 3])).substr(0, 1) == "I" ? 'I' : 'R';
      for (std::size_t k = 0; k < std::size(kFirst); ++k) PutField(*c, kFirst[k], v[k + 1]);
      // Without separate limits both pairs follow the maximum and minimum angle.
      c->AlphaMax = c->GammaMax = c->AngMX();
      c->AlphaMin = c->GammaMin = c->AngMN();
      if (written) {
        PutField(*c, "AlphaMax", v[14]);
        PutField(*c, "AlphaMin", v[15]);
        PutField(*c, "GammaMax", v[16]);
        PutField(*c, "GammaMin", v[17]);
      }
      PutField(*c, "Setpoint", v[after + 0]);
      double pf = 0, margin = 0;
      c->ConverterPartFact = IsReal(v[after + 1], pf) ? static_cast<float>(pf) : 0;
      c->Marg = IsReal(v[after + 2], margin) ? static_cast<float>(margin) : 0;
      PutField(*c, "LimitAmp", v[after + 4]);
      c->ConvStatus = TextToBoolean(Trim(v[after + 5])) ? 1 : 0;
      PutField(*c, "VoltSched", v[after + 6]);
      PutField(*c, "Amps", v[after + 7]);
      PutField(*c, "MW", v[after + 8]);
      PutField(*c, "Mvar", v[after + 9]);
      double modeSwitch = 0;
      c->MinDCVoltForPowerControl =
          v.size() > after + 10 && IsReal(v[after + 10], modeSwitch) ? static_cast<float>(modeSwitch) : 0;
      c->EnforceCurrentLimit = v.size() > after + 11 ? TextToBoolean(Trim(v[after + 11])) : true;
      ConverterList.Add(std::move(c));
    }
  }
}
