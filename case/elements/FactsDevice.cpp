#include "case/elements/FactsDevice.h"

#include <algorithm>

#include "case/base/RecordText.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/SwitchedShunt.h"
#include "objects/core/KsRecordStream.h"
#include "platform/SysUtils.h"

KS_CLASS_IMPL(TFactsDevice, .Name = "FACTSDevice")
KS_CLASS_IMPL(TConnStatus, .Name = "ConnStatus")

TFactsDevice::TFactsDevice(std::int32_t number) : Num(number), Name("FACTS" + std::to_string(number)) {}

TConnStatus* TConnStatusList::FindbyNum(std::int32_t n) const {
  auto it = std::lower_bound(Items.begin(), Items.end(), n,
                             [](const TKsOwned<TConnStatus>& c, std::int32_t key) { return c->Num < key; });
  return (it != Items.end() && (*it)->Num == n) ? it->get() : nullptr;
}

namespace {
// Versions at which items of the FACTS record appear.
constexpr std::int32_t kReservedNameAbove = 204, kRemoteAbove = 117, kGEAbove = 122;

}  // namespace

TFactsDevice::TFactsDevice(TKsRecordReader& r) {
  const std::int32_t v = r.Version();
  Num = r.ReadInteger();
  if (v > kReservedNameAbove) r.ReadInteger();
  fbusnum = r.ReadInteger();
  tbusnum = r.ReadInteger();
  circuit = ReadString2(r);
  Section = r.ReadInteger();
  Mode = r.ReadByte();
  for (float* x : {&pdes, &qdes, &vset, &shmx, &vtmn, &vtmx, &vsmx, &imx, &linx}) *x = r.ReadSingle();
  owner = r.ReadInteger();
  set1 = r.ReadSingle();
  set2 = r.ReadSingle();
  trmx = r.ReadSingle();
  VSREF = r.ReadByte();
  if (v > kRemoteAbove) fremotePercent = r.ReadSingle();
  // The foreign-format device record has no length of its own and no reader here.
  if (v > kGEAbove && (r.ReadByte() & 1u) != 0) throw EReadError("File Format is Incorrect");
}

void TFactsDevice::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  w.WriteInteger(Num);
  if (v > kReservedNameAbove) w.WriteInteger(0);
  w.WriteInteger(fbusnum);
  w.WriteInteger(tbusnum);
  WriteString2(w, circuit);
  w.WriteInteger(Section);
  w.WriteByte(Mode);
  for (float x : {pdes, qdes, vset, shmx, vtmn, vtmx, vsmx, imx, linx}) w.WriteSingle(x);
  w.WriteInteger(owner);
  w.WriteSingle(set1);
  w.WriteSingle(set2);
  w.WriteSingle(trmx);
  w.WriteByte(VSREF);
  if (v > kRemoteAbove) w.WriteSingle(fremotePercent);
  if (v > kGEAbove) w.WriteByte(0);  // foreign-format device data has no writer here
  finishStreamStore(w);
}

TFactsDevice* TFactsDeviceList::LoadDevice(TKsRecordReader& r, TPowerSystem* ps) {
  TKsOwned<TFactsDevice> device(new TFactsDevice(r));
  if (ps) {
    device->pfbs = ps->PSFindBus(device->fbusnum);
    device->ptbs = ps->PSFindBus(device->tbusnum);
    device->ShuntDevicePointer = ps->findSwitchedShunt(device->fbusnum, "", false);
  }
  device->finishStreamLoad(r, nullptr);
  Items.push_back(std::move(device));
  return Items.back().get();
}

TConnStatus::TConnStatus(TKsRecordReader& r) {
  Num = r.ReadInteger();
  fbusnum = r.ReadInteger();
  tbusnum = r.ReadInteger();
  circuit = ReadString2(r);
}

void TConnStatus::Store(TKsRecordWriter& w) const {
  w.WriteInteger(Num);
  w.WriteInteger(fbusnum);
  w.WriteInteger(tbusnum);
  WriteString2(w, circuit);
}

void TConnStatus::Resolve(TPowerSystem* ps) {
  pfbs = ps ? ps->PSFindBus(fbusnum) : nullptr;
  ptbs = ps ? ps->PSFindBus(tbusnum) : nullptr;
  associate = (pfbs && ptbs) ? ps->FindLineFast(fbusnum, tbusnum, circuit) : nullptr;
}

TConnStatus* TConnStatusList::Insert(TKsOwned<TConnStatus> record) {
  if (!record) return nullptr;
  auto it = std::upper_bound(Items.begin(), Items.end(), record->Num,
                             [](std::int32_t key, const TKsOwned<TConnStatus>& c) { return key < c->Num; });
  return Items.insert(it, std::move(record))->get();
}

TConnStatus* TConnStatusList::LoadRecord(TKsRecordReader& r, TPowerSystem* ps) {
  TKsOwned<TConnStatus> record(new TConnStatus(r));
  record->Resolve(ps);
  return Insert(std::move(record));
}
