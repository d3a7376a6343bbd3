#include "case/branches/CaseInformation.h"

TKsCaseInformation::TKsCaseInformation() : KsCaseHeader(new TKsCaseHeader()) {}
TKsCaseInformation::TKsCaseInformation(TPowerSystem* ps) : thePS(ps), KsCaseHeader(new TKsCaseHeader()) {}
TKsCaseInformation::~TKsCaseInformation() = default;

void TKsCaseInformation::SetPVMonBit(int bit, bool value) {
  if (bit < 1 || bit > 8) return;
  const auto mask = static_cast<std::uint8_t>(1u << (bit - 1));
  fBooBytePVMon = value ? static_cast<std::uint8_t>(fBooBytePVMon | mask) : static_cast<std::uint8_t>(fBooBytePVMon & ~mask);
}

const std::vector<std::string>* TKsCaseInformation::CaseHeader() const {
  return KsCaseHeader ? &KsCaseHeader->CaseHeader : nullptr;
}

std::string TKsCaseInformation::getCaseHeaderAsString(const std::string& delimiter) const {
  std::string out;
  if (!KsCaseHeader) return out;
  for (std::size_t i = 0; i < KsCaseHeader->CaseHeader.size(); ++i) {
    if (i > 0) out += delimiter;
    out += KsCaseHeader->CaseHeader[i];
  }
  return out;
}

// The owning case answers as data model once the container is built.
IKsDataModel* TKsCaseInformation::getDataModel() const { return nullptr; }
