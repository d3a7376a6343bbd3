// The load record of the binary case file, item by item and version by version, and the
// linking of a load read from a stream into its bus. The foreign-format load record has no
// length of its own and no reader here, so a record that announces one fails as a bad file.
#include <algorithm>

#include "case/container/PowerSystem.h"
#include "case/base/RecordText.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/ElementHelpers.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

namespace {
[[noreturn]] void BadFormat() { throw EReadError("File Format is Incorrect"); }

// Versions at which items of the load record appear.
constexpr std::int32_t kElementPartVersion = 23, kOldestFormLast = 2, kGroupFlagVersion = 8,
                       kWideAreaVersion = 173, kNoOwnAreaLast = 52, kBAVersion = 406, kIgnoredPairVersion = 10,
                       kIgnoredListVersion = 9, kOwnerVersion = 12, kAGCFlagsVersion = 49,
                       kOPFControlVersion = 111, kOptionsVersion = 87, kOldBenefitFirst = 56,
                       kBidChainVersion = 72, kBenefitModelVersion = 85, kGEVersion = 123, kNamesVersion = 315,
                       kDistGenVersion = 382, kExtensionVersion = 334;

// A load ID: at most two one-byte characters; empty is "1", one character gets a blank.
std::string LoadID(std::string id) {
  if (id.size() > 2) id.resize(2);
  if (id.empty()) id = "1";
  if (id.size() == 1) id += ' ';
  return id;
}

std::int64_t UTF8StringSize(const std::string& text) { return 4 + static_cast<std::int64_t>(text.size()); }

std::uint8_t Bits(std::initializer_list<std::pair<int, bool>> bits) {
  unsigned v = 0;
  for (const auto& [bit, on] : bits)
    if (on) v |= 1u << (bit - 1);
  return static_cast<std::uint8_t>(v);
}

bool KeepsBusGroups(const TBusLoad& l) {
  const TBus* bus = l.TheBus;
  return bus && l.PRIVATE_ShuntObjectAreanum == bus->fareanum && l.PRIVATE_ShuntObjectZonenum == bus->fzonenum &&
         l.PRIVATE_ShuntObjectBalancingAuthoritynum == bus->fBalancingAuthorityNum && l.fstatus == 1 &&
         l.fmwscale == 1.0f && l.fmvrscale == 1.0f;
}
}  // namespace

TBusLoad::TBusLoad(TKsRecordReader& r, std::int32_t& busNum)
    : TPSShuntObjectWithOPFReserve(r, r.Version() >= kElementPartVersion) {
  // A throwing constructor runs no destructor: the bid chain read so far is freed here.
  try {
    LoadItems(r, busNum);
  } catch (...) {
    TGenBid::BidsClear(bids);
    throw;
  }
}

void TBusLoad::LoadItems(TKsRecordReader& r, std::int32_t& busNum) {
  const std::int32_t v = r.Version();
  fIBAGCLoadType = ibagcNone;
  TSLoadCharacteristicModelList = std::make_unique<TTSLoadCharacteristicModelList>();
  TSLoadRelayModelList = std::make_unique<TTSLoadRelayModelList>();
  TSLoadDistGenModelList = std::make_unique<TTSLoadDistGenModelList>();
  CreatedByCTG_CanBeDeletedDuringSystemRestore = false;
  busNum = r.ReadInteger();
  if (v <= kOldestFormLast) {
    fID = LoadID(std::string(1, static_cast<char>(r.ReadByte())));
    PRIVATE_ShuntObjectAreanum = static_cast<std::int16_t>(r.ReadWord());
    PRIVATE_ShuntObjectBalancingAuthoritynum = PRIVATE_ShuntObjectAreanum;
    PRIVATE_ShuntObjectZonenum = 0;
    fsmw = r.ReadSingle();
    fsmvr = r.ReadSingle();
    fstatus = r.ReadByte();
    fmwscale = fmvrscale = 1.0f;
  } else {
    fID = LoadID(ReadString2(r));
    const bool group = v >= kGroupFlagVersion && r.ReadByte() != 0;
    if (group) {
      PRIVATE_ShuntObjectAreanum = PRIVATE_ShuntObjectZonenum = PRIVATE_ShuntObjectBalancingAuthoritynum = 0;
      fstatus = 1;
      fmwscale = fmvrscale = 1.0f;
    } else {
      if (v >= kWideAreaVersion) {
        PRIVATE_ShuntObjectAreanum = r.ReadInteger();
        PRIVATE_ShuntObjectZonenum = r.ReadInteger();
      } else {
        PRIVATE_ShuntObjectAreanum = static_cast<std::int16_t>(r.ReadWord());
        PRIVATE_ShuntObjectZonenum = static_cast<std::int16_t>(r.ReadWord());
      }
      if (v <= kNoOwnAreaLast) PRIVATE_ShuntObjectAreanum = PRIVATE_ShuntObjectZonenum = 0;
      PRIVATE_ShuntObjectBalancingAuthoritynum = v >= kBAVersion ? r.ReadInteger() : PRIVATE_ShuntObjectAreanum;
      fstatus = r.ReadByte();
      fmwscale = r.ReadSingle();
      fmvrscale = r.ReadSingle();
    }
    fsmw = r.ReadSingle();
    fsmvr = r.ReadSingle();
    if (r.ReadByte() != 0) {
      fimw = r.ReadSingle();
      fimvr = r.ReadSingle();
      fzmw = r.ReadSingle();
      fzmvr = r.ReadSingle();
    }
  }
  if (v >= kIgnoredPairVersion) r.Skip(2);
  if (v >= kIgnoredListVersion) r.Skip(r.ReadCount8(1));
  fDevOwner = v >= kOwnerVersion ? r.ReadWord() : 0;
  fOPFByte = KsBitMask(1);
  if (v >= kAGCFlagsVersion) {
    const std::uint8_t flags = r.ReadByte();
    fOPFByte = Bits({{1, KsBit(flags, 1)}, {2, v >= kOPFControlVersion && KsBit(flags, 2)}});
  }
  fCostMultiplier = 1.0f;
  ScaleMvarWithInjectionGroup = true;
  bool geData = false;
  if (v >= kOptionsVersion) {
    const std::uint8_t o = r.ReadByte();
    if (KsBit(o, 1)) fMinFixedBenefit = r.ReadSingle();
    if (KsBit(o, 2)) fMaxLoadMW = r.ReadSingle();
    if (KsBit(o, 3)) fMinLoadMW = r.ReadSingle();
    if (KsBit(o, 4)) fCostShift = r.ReadSingle();
    if (KsBit(o, 5)) fCostMultiplier = r.ReadSingle();
    geData = KsBit(o, 6);
    interruptible = KsBit(o, 7);
    ScaleMvarWithInjectionGroup = !KsBit(o, 8);
  } else if (v >= kOldBenefitFirst) {
    fMinFixedBenefit = r.ReadSingle();
    fMaxLoadMW = r.ReadSingle();
    fMinLoadMW = r.ReadSingle();
  }
  if (v >= kBidChainVersion) {
    bids = TGenBid::LoadList(r, this);
  } else if (v >= kOldBenefitFirst) {
    const std::int32_t count = static_cast<std::int16_t>(r.ReadInteger() & 0xFFFF);
    if (count < 0) BadFormat();
    r.Require(static_cast<std::int64_t>(count) * 12);
    TGenBid* last = nullptr;
    for (std::int32_t k = 0; k < count; ++k) {
      const float mw = r.ReadSingle();
      const float cost = r.ReadSingle();
      r.Skip(4);
      auto* point = new TGenBid(this, mw, cost);
      (last ? last->Next : bids) = point;
      last = point;
    }
  }
  if (v >= kBenefitModelVersion) {
    const std::uint8_t model = r.ReadByte();
    BenefitModel = model <= lbmtNone ? static_cast<TLoadBenefitModelType>(model) : lbmtNone;
  } else {
    BenefitModel = bids ? lbmtLinear : lbmtNone;
  }
  if (v >= kGEVersion && geData) BadFormat();
  if (v >= kNamesVersion) {
    // Feeder types and climate groups are looked up once their lists exist; the names stay.
    PRIVATE_TSFeederTypeName = r.ReadUTF8String();
    PRIVATE_ClimateGroupName = r.ReadUTF8String();
  }
  if (v >= kDistGenVersion) {
    fDistMWInput = r.ReadSingle();
    fDistMvarInput = r.ReadSingle();
    fDistStatus = r.ReadByte();
  } else {
    fDistMWInput = fDistMvarInput = 0;
    fDistStatus = 1;
  }
  if (v >= kExtensionVersion) {
    BreakerDelay = 0;
    TSFeederMVABase = 0;
    const std::int32_t n = r.ReadInteger();
    if (n < 0) BadFormat();
    r.Require(n);
    const std::int64_t end = r.Remaining() - n;
    auto left = [&] { return r.Remaining() - end; };
    if (left() > 0) fShuntEMSID = r.ReadUTF8String();
    if (left() > 0) fShuntEMSType = r.ReadUTF8String();
    if (left() > 0) BreakerDelay = r.ReadSingle();
    if (left() > 0) TSFeederMVABase = r.ReadSingle();
    if (left() < 0) BadFormat();  // an item ran past the block's own length
    r.Skip(left());
  }
}

// Items are written under the reader's own version gates, so a record written for an old
// version reads back at that version.
void TBusLoad::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kElementPartVersion) TPSShuntObjectWithOPFReserve::Store(w);
  w.WriteInteger(TheBus ? TheBus->fnum : 0);
  // Versions without distributed generation hold the net constant-power load.
  const bool netLoad = v < kDistGenVersion && fDistStatus != 0;
  const float smw = netLoad ? fsmw - fDistMWInput : fsmw;
  const float smvr = netLoad ? fsmvr - fDistMvarInput : fsmvr;
  if (v <= kOldestFormLast) {
    w.WriteByte(fID.empty() ? '1' : static_cast<std::uint8_t>(fID[0]));
    w.WriteWord(static_cast<std::uint16_t>(PRIVATE_ShuntObjectAreanum));
    w.WriteSingle(smw);
    w.WriteSingle(smvr);
    w.WriteByte(fstatus);
  } else {
    const std::string id = fID.substr(0, 2);
    w.WriteByte(static_cast<std::uint8_t>(id.size()));
    w.WriteByte(id.size() > 0 ? static_cast<std::uint8_t>(id[0]) : 0);
    w.WriteByte(id.size() > 1 ? static_cast<std::uint8_t>(id[1]) : 0);
    const bool group = v >= kGroupFlagVersion && KeepsBusGroups(*this);
    if (v >= kGroupFlagVersion) w.WriteByte(group ? 1 : 0);
    if (!group) {
      if (v >= kWideAreaVersion) {
        w.WriteInteger(PRIVATE_ShuntObjectAreanum);
        w.WriteInteger(PRIVATE_ShuntObjectZonenum);
      } else {
        w.WriteWord(static_cast<std::uint16_t>(PRIVATE_ShuntObjectAreanum));
        w.WriteWord(static_cast<std::uint16_t>(PRIVATE_ShuntObjectZonenum));
      }
      if (v >= kBAVersion) w.WriteInteger(PRIVATE_ShuntObjectBalancingAuthoritynum);
      w.WriteByte(fstatus);
      w.WriteSingle(fmwscale);
      w.WriteSingle(fmvrscale);
    }
    w.WriteSingle(smw);
    w.WriteSingle(smvr);
    const bool zi = fimw != 0 || fimvr != 0 || fzmw != 0 || fzmvr != 0;
    w.WriteByte(zi ? 1 : 0);
    if (zi)
      for (float x : {fimw, fimvr, fzmw, fzmvr}) w.WriteSingle(x);
  }
  if (v >= kIgnoredPairVersion) w.WriteWord(0);
  if (v >= kIgnoredListVersion) w.WriteByte(0);
  if (v >= kOwnerVersion) w.WriteWord(fDevOwner);
  if (v >= kAGCFlagsVersion) w.WriteByte(fOPFByte & 3u);
  if (v >= kOptionsVersion) {
    const std::uint8_t o = Bits({{1, fMinFixedBenefit != 0},
                                 {2, fMaxLoadMW != 0},
                                 {3, fMinLoadMW != 0},
                                 {4, fCostShift != 0},
                                 {5, fCostMultiplier != 1},
                                 {6, false},  // foreign-format load data has no writer here
                                 {7, interruptible},
                                 {8, !ScaleMvarWithInjectionGroup}});
    w.WriteByte(o);
    if (KsBit(o, 1)) w.WriteSingle(fMinFixedBenefit);
    if (KsBit(o, 2)) w.WriteSingle(fMaxLoadMW);
    if (KsBit(o, 3)) w.WriteSingle(fMinLoadMW);
    if (KsBit(o, 4)) w.WriteSingle(fCostShift);
    if (KsBit(o, 5)) w.WriteSingle(fCostMultiplier);
  } else if (v >= kOldBenefitFirst) {
    w.WriteSingle(fMinFixedBenefit);
    w.WriteSingle(fMaxLoadMW);
    w.WriteSingle(fMinLoadMW);
  }
  if (v >= kBidChainVersion) {
    TGenBid::StoreList(w, bids);
  } else if (v >= kOldBenefitFirst) {
    // The old count keeps 15 bits of sign-free room; longer curves are cut there.
    const std::int32_t count = std::min(TGenBid::BidsCount(bids), 0x7FFF);
    w.WriteInteger(count);
    std::int32_t k = 0;
    for (const TGenBid* p = bids; p && k < count; p = p->Next, ++k) {
      w.WriteSingle(p->MW);
      w.WriteSingle(p->fCostMWh);
      w.WriteInteger(0);
    }
  }
  if (v >= kBenefitModelVersion) w.WriteByte(BenefitModel);
  if (v >= kNamesVersion) {
    w.WriteUTF8String(PRIVATE_TSFeederType ? PRIVATE_TSFeederType->objectName() : PRIVATE_TSFeederTypeName);
    w.WriteUTF8String(PRIVATE_ClimateGroupName);
  }
  if (v >= kDistGenVersion) {
    w.WriteSingle(fDistMWInput);
    w.WriteSingle(fDistMvarInput);
    w.WriteByte(fDistStatus);
  }
  if (v >= kExtensionVersion) {
    w.WriteInteger(static_cast<std::int32_t>(UTF8StringSize(fShuntEMSID) + UTF8StringSize(fShuntEMSType) + 8));
    w.WriteUTF8String(fShuntEMSID);
    w.WriteUTF8String(fShuntEMSType);
    w.WriteSingle(BreakerDelay);
    w.WriteSingle(TSFeederMVABase);
  }
  finishStreamStore(w);
}

TBusLoad* TBusLoad::InsertLoadFromStream(TKsRecordReader& r, TPowerSystem* ps, bool append, bool freeForNilBus) {
  std::int32_t busNum = 0;
  TKsOwned<TBusLoad> load(new TBusLoad(r, busNum));
  TBus* bus = ps ? ps->PSFindBus(busNum) : nullptr;
  load->TheBus = bus;
  load->finishStreamLoad(r, nullptr);
  if (!bus) return freeForNilBus ? nullptr : load.release();
  if (load->PRIVATE_ShuntObjectAreanum == 0) load->PRIVATE_ShuntObjectAreanum = bus->fareanum;
  if (load->PRIVATE_ShuntObjectZonenum == 0) load->PRIVATE_ShuntObjectZonenum = bus->fzonenum;
  if (load->PRIVATE_ShuntObjectBalancingAuthoritynum == 0)
    load->PRIVATE_ShuntObjectBalancingAuthoritynum = bus->fBalancingAuthorityNum;
  TBusLoad* existing = nullptr;
  for (TBusLoad* l = bus->BusLoad; l && !existing; l = l->next)
    if (UpperCase(Trim(l->fID)) == UpperCase(Trim(load->fID))) existing = l;
  if (append && existing) {
    existing->fstatus = load->fstatus;
    existing->fsmw = load->fsmw;
    existing->fsmvr = load->fsmvr;
    existing->fimw = load->fimw;
    existing->fimvr = load->fimvr;
    existing->fzmw = load->fzmw;
    existing->fzmvr = load->fzmvr;
    existing->fmwscale = existing->fmvrscale = 1.0f;
    return existing;
  }
  // A second load of one ID at a bus cannot be told apart; the one read is dropped.
  if (!bus->BLAdd(load.get(), append)) return nullptr;
  return load.release();
}

TBusLoad* TBusLoad::CreateAndAssignToUsingStream(TPowerSystem* other) const {
  TMemoryStream s;
  TKsRecordWriter w(s, kCaseFileVersion);
  Store(w);
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, kCaseFileVersion);
  return InsertLoadFromStream(r, other, false, false);
}
