// Small element classes for tests of the element base: one that keeps up to three owners
// with a default-owner bus, and one without owners. Each writes only the common record.
#pragma once

#include <memory>

#include "case/base/DeviceOwners.h"
#include "case/base/PSElement.h"

class TOwnedTestElement : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    int SupportsMultipleOwners() const override { return 3; }
  };
  KS_CLASS(TOwnedTestElement, TPSElement)

 public:
  TOwnedTestElement() = default;
  explicit TOwnedTestElement(TKsRecordReader& r) : TPSElement(r) { owners_ = TakeLoadedOwnerList(); }
  ~TOwnedTestElement() override { WithdrawFromOwners(); }

  TBus* bus = nullptr;
  TDeviceOwnerList* Owners() const { return owners_.get(); }

  bool GetDeviceOwnerListAndDefaultBus(TBus*& defaultBus, TDeviceOwnerList*& list) const override {
    defaultBus = bus;
    list = owners_.get();
    return true;
  }
  void SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) override { owners_ = std::move(list); }
  std::unique_ptr<TDeviceOwnerList> ReleaseDeviceOwnerList() override { return std::move(owners_); }

 private:
  std::unique_ptr<TDeviceOwnerList> owners_;
};

class TPlainTestElement : public TPSElement {
  KS_CLASS(TPlainTestElement, TPSElement)

 public:
  TPlainTestElement() = default;
  explicit TPlainTestElement(TKsRecordReader& r) : TPSElement(r) {}
};
