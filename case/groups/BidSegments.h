// One segment of an assembled bid curve and the order of segments by price.
#pragma once

class TMyBid {
 public:
  TMyBid(float mw, float price) : MW(mw), Price(price) {}
  // While assembling, the segment's width in per unit; after finishing, the per-unit MW at
  // which the segment starts.
  float MW = 0;
  float Price = 0;  // per MWh
};

struct TMyBidComparer {
  // 1 when left's price is greater, -1 when smaller, 0 when equal.
  static int Compare(const TMyBid& left, const TMyBid& right) {
    return left.Price > right.Price ? 1 : (left.Price < right.Price ? -1 : 0);
  }
};
