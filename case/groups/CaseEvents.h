// Case-edit events: a time-ordered list of edits and actions (device changes, solves,
// window actions) that the case records while the user works.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TKsObject;

// The kind of device or action of an event (stored order).
enum TEventType : std::uint8_t {
  evtNotFound, evtBus, evtLoad, evtCap, evtSShunt, evtGen, evtBranch, evtXF, evtArea, evtTrans, evtDynamics, evtSimulation, evtPOUT, evtSolve, evtPTDF, evtWINDOW, evtWRArea, evtWRBranch, evtWRBus, evtWRCap, evtWRSShunt, evtWRCase, evtWRGen, evtWRLoad, evtWRXF,
};
// What an event changed (stored order).
enum TEventField : std::uint8_t {
  evfNotFound, evfACE, evfAGC, evfAMP, evfAnimatedFlows, evfAnnotate, evfAnnotateEnd, evfArea, evfARHCost, evfARR, evfAVR, evfAWR, evfBEEP, evfCancel, evfClose, evfContinue, evfCostModel1, evfDelete, evfEnforceGenRampLimits, evfFaultOff, evfFaultOn, evfFlow, evfGen, evfIEEE, evfIMPEDANCE, evfInsert, evfJoin, evfLoad, evfLosses, evfMaximize, evfMinimize, evfMove, evfMVR, evfMVRBase, evfMVRDelta, evfMVRLimits, evfMVRMax, evfMVRMin, evfMW, evfMWBase, evfMWDelta, evfMWFIRM, evfMWLimits, evfMWMax, evfMWMin, evfMWNonFirm, evfMWRampLimits, evfOneline, evfOnelineDetail, evfOpen, evfOPFEnforce, evfOPFFastStart, evfPan, evfPAUSE, evfPFList, evfPhase, evfPhaseLimits, evfPhaseStep, evfPTI, evfRating, evfRatio, evfRatioLimits, evfRatioStep, evfRegBus, evfReset, evfResize, evfRestore, evfSeriesCapValue, evfSeriesCapStatus, evfSetVolt, evfShunts, evfSolveNewton, evfSolveFDPF, evfSpeed, evfStatus, evfSusceptance, evfTime, evfUnexpectedEvents, evfView, evfVOLTKV, evfVoltLimits, evfVOLTPU, evfVOLTRAD, evfXAXISSCALE, evfYAXISSCALE, evfZoom,
};
// Where a window is placed (the window library's placement kinds).
enum TPosition : std::uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter,
};

class TEvent {
 public:
  // With addToEventLL the event is linked into the time-ordered list at theHead, which then
  // owns it (equal times keep their creation order); otherwise it belongs to the caller.
  static TEvent* Create(TEventType devTyp, std::int32_t devNum, std::int32_t busNum1, std::int32_t busNum2,
                        const std::string& devID, TKsObject* theObject, double time, TEventField field, float par1,
                        float par2, TEvent*& theHead, bool addToEventLL);
  virtual ~TEvent() = default;
  // Frees the list from the head on, without recursion.
  static void FreeList(TEvent*& theHead);

  TEventType DevTyp = evtNotFound;
  TKsObject* TheObject = nullptr;
  std::int32_t busnum1 = 0;
  std::int32_t busnum2 = 0;
  std::string DevID;  // at most 2 characters
  std::int32_t devnum = 0;
  double time = 0;
  TEventField field = evfNotFound;
  float par1 = 0;
  float par2 = 0;
  std::uint8_t ModeType = 0;
  TEvent* next = nullptr;

 protected:
  static void Link(TEvent* event, TEvent*& theHead);
};

class TEvent4 : public TEvent {
 public:
  static TEvent4* Create(TEventType devTyp, std::int32_t devNum, std::int32_t busNum1, std::int32_t busNum2,
                         const std::string& devID, TKsObject* theObject, double time, TEventField field, float par1,
                         float par2, float par3, float par4, TEvent*& theHead, bool addToEventLL);
  float par3 = 0;
  float par4 = 0;
};

class TFormEvent : public TEvent {
 public:
  static TFormEvent* Create(TEventType devTyp, const std::string& formID, double time, TEventField field,
                            const std::string& formType, float perLeft, float perTop, float perWidth, float perHeight,
                            TPosition position, TEvent*& theHead, bool addToEventLL);
  std::string FormType;
  std::string FormID;
  float perLeft = 0, perTop = 0, perWidth = 0, perHeight = 0;
  TPosition position = poDesigned;
  bool AllowDuplicates = false;
};
