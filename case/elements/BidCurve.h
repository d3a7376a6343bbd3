// Bid and cost curves: chains of points (MW, price) whose head is a field of the owner
// (generator, load, study transaction, reserve requirement), and the wrapper classes that make
// each kind of curve addressable as objects.
#pragma once

#include <string>

#include "case/base/CaseTypes.h"
#include "objects/core/KsObject.h"

class TKsRecordReader;
class TKsRecordWriter;
class IKsAuxLineReader;
class IKsAuxLineWriter;

class TGenBid : public TKsObject {
  KS_CLASS(TGenBid, TKsObject)

 public:
  TGenBid() = default;
  TGenBid(TKsObject* owner, float mw, float costMWh) : MW(mw), fCostMWh(costMWh), Owner(owner) {}
  ~TGenBid() override;

  float MW = 0;         // per unit of the system MVA base
  float fCostMWh = 0;   // unscaled price, per MWh
  TKsObject* Owner = nullptr;  // not owned
  TGenBid* Next = nullptr;     // the chain owns its points
  TGenBid* Prev = nullptr;     // set only by SetupPrevPointers and the two-list conversions

  float GetMW() const { return MW; }
  // Fields without a row of the point are its owner's.
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const override;
  // The price, scaled by the owner's shift and multiplier when asked.
  float GetCostMWh(bool scaled) const;
  void setCostMWHr(float cost) { fCostMWh = cost; }

  // ---- Chains (head is the owner's field)
  static int BidsCount(const TGenBid* head);
  // Frees every point and leaves the chain empty.
  static void BidsClear(TGenBid*& head);
  // The n-th point (from 1) with its MW and price, or none.
  static TGenBid* BidValue(TGenBid* head, int pointN, float& mw, float& cost);
  static void SetBidPointCost(TGenBid* head, int pointN, float cost);
  static void SetBidPointMW(TKsObject* owner, TGenBid*& head, int pointN, float mw);
  // A new point at the end of the chain.
  static TGenBid* BidsAppend(TKsObject* owner, TGenBid*& head, float mw, float costMWh);
  static void ChangePUValuesForNewSBase(TGenBid* head, double oldBase, double newBase);
  // The integral of the step price curve from 0 to mw, per hour (the first price also holds
  // below the first point, the last above the last).
  static double BidByMWIntegrate(bool scaled, const TGenBid* head, double mw);
  // The price at mw; just below a breakpoint the direction (or the area and bus prices)
  // decides between the two blocks.
  static double BidIncrementalCost(bool scaled, const TGenBid* head, double mw, bool goingUp, bool useAreaIC,
                                   double areaLambda, double busMarginalCost);
  static double BidIncrementalBenefit(bool scaled, const TGenBid* head, double mw, bool goingUp);
  // The MW range the curve offers at a price, held within the owner's limits.
  static void BidMWAtLambda(bool scaled, const TGenBid* head, bool online, double minMW, double maxMW, double lambda,
                            double& lowMW, double& highMW, bool& atMin, bool& atMax, bool ignoreStatus);
  static void SetupPrevPointers(TGenBid* head);
  // Keeps the first count points; a shorter chain stays as it is.
  static void BidTrimListToXBids(TGenBid*& head, int count);
  // Tests of a curve's prices: all non-positive (and not empty), some non-positive, some not
  // above the previous one; convex when none of these holds.
  static bool BidsAllCostsNonPositive(const TGenBid* head);
  static bool BidsHaveNonPositiveCost(const TGenBid* head);
  static bool BidsHaveNonIncreasingCost(const TGenBid* head);
  static bool BidCurveIsConvex(const TGenBid* head);

  // ---- Operations other parts of the case model call
  // arguments Scaled, a bid curve, minimum MW, maximum MW, present MW, out NextBP, PrevBP, LowerCost, ...
  static bool BidAtBreakPoint(bool scaled, const TGenBid* head, double minMW, double maxMW, double mw, double& nextBP, double& prevBP);
  // The curve as a SUBDATA block of an auxiliary file (nothing for an empty curve), and read
  // back after the block's opening line: bad lines are skipped; reverse tells that a "REVERSE"
  // line ended the first curve; false when the file ended inside the block.
  static void BidsWriteSubData(TKsObjectClass cls, const TGenBid* head, IKsAuxLineWriter& writer, char32_t delimiter,
                               int indent, bool writeOpen, bool writeClose, bool writeReverse);
  static bool BidsReadSubData(TKsObject* owner, TGenBid*& head, IKsAuxLineReader& reader, char32_t delimiter,
                              bool& reverse);
  // Puts the points in MW order (stable: points of equal MW keep theirs).
  static void BidOrder(TGenBid*& head, bool ascending);
  // answers a list that holds copies (MW and price) of BidHead's points, appended behind the points of ...
  static TGenBid* CopyCreate(TKsObject* owner, const TGenBid* head);
  // read and write a chain of bid points in the binary case file
  static TGenBid* LoadList(TKsRecordReader& r, TKsObject* owner);
  // read and write a chain of bid points in the binary case file
  static void StoreList(TKsRecordWriter& w, const TGenBid* head);
  // The two-list form of old case files: the part at and below zero MW as magnitudes in pos
  // and neg (each point carrying the price of the block beyond it), and back.
  static void CopyCreateTo2(TKsObject* owner, const TGenBid* source, TGenBid*& pos, TGenBid*& neg);
  static TGenBid* CopyCreateFrom2(TKsObject* owner, const TGenBid* pos, const TGenBid* neg, float minPUValue);
};

// Names of transaction curves in auxiliary files.
class TAllBid : public TGenBid {
  KS_CLASS(TAllBid, TGenBid)
};
class TOldExportBid : public TGenBid {
  KS_CLASS(TOldExportBid, TGenBid)
};
class TOldImportBid : public TGenBid {
  KS_CLASS(TOldImportBid, TGenBid)
};

// A curve of one kind of owner, addressable as an object.
class TSpecificObjectBid : public TGenBid {
 public:
  struct TClass : TGenBid::TClass {
    using TGenBid::TClass::TClass;
    // The place in the owner that holds the head of the wrapped curve; none for another
    // owner class (and until the owner classes hold their curves).
    virtual TGenBid** ObjectBidHead(TKsObject* specificObject) const;
  };
  KS_CLASS(TSpecificObjectBid, TGenBid)

 public:
  // The first point of that wrapper class of the object, or none.
  static TGenBid* GetObjectBid(TKsObjectClass cls, TKsObject* object);
  // Finds or adds the point of that MW on the object's curve.
  static TGenBid* SetObjectBid(TKsObjectClass cls, TKsObject* object, float mwPerUnit, bool& newObjectAdded);
  // Removes a point from its owner's curve; false when it is not on one.
  static bool DeleteBid(TKsObjectClass cls, TGenBid* bid);
};

#define KS_SPECIFIC_BID(Cls)          \
  class Cls : public TSpecificObjectBid { \
    KS_CLASS(Cls, TSpecificObjectBid)  \
  };
KS_SPECIFIC_BID(TGeneratorBid)
KS_SPECIFIC_BID(TBusLoadBid)
KS_SPECIFIC_BID(TStudyTransBid)
KS_SPECIFIC_BID(TAreaRegulatingReserveBid)
KS_SPECIFIC_BID(TAreaOperatingReserveBid)
KS_SPECIFIC_BID(TAreaContingencyReserveBid)
KS_SPECIFIC_BID(TSuperAreaRegulatingReserveBid)
KS_SPECIFIC_BID(TSuperAreaOperatingReserveBid)
KS_SPECIFIC_BID(TSuperAreaContingencyReserveBid)
KS_SPECIFIC_BID(TZoneRegulatingReserveBid)
KS_SPECIFIC_BID(TZoneOperatingReserveBid)
KS_SPECIFIC_BID(TZoneContingencyReserveBid)
#undef KS_SPECIFIC_BID
