// Static var systems (switched shunts in SVC mode) in the power flow. Every type but the
// second is held during a solution by its fictitious generator, which regulates the shunt's
// regulated bus inside the Newton iteration within the system's voltage-dependent Mvar range;
// afterwards the shunt takes the generator's output back as its susceptance. Second-model
// systems stay shunts and are moved between inner solutions like switched shunts. Between
// inner solutions a system switches its fixed shunts when its output leaves its switching
// band, and slow control moves its voltage target when the output stays outside its slow band.
#pragma once

#include <vector>

class TPowerSystem;
class TSwitchedSHunt;

// The lists of one solution, owned by the solution loop.
struct TStaticVarSystemLists {
  std::vector<TSwitchedSHunt*> fakeGen;  // systems held by their fictitious generators
  std::vector<TSwitchedSHunt*> second;   // second-model systems, moved like switched shunts
  std::vector<TSwitchedSHunt*> wind;     // wind-coordinated shunts set aside for the solution
  bool canSwitch = false;                // a fictitious-generator system was prepared
  bool secondModel = false;              // a second-model system was listed
  // Which lists the builder fills (a model change asks for the first alone).
  bool withSecond = true, withWind = true;
};

// Fills the lists (outerLoop 0 also prepares the systems for the solution: fictitious
// generators, fixed shunts, inverted data put right with a log line). Wind-coordinated Mvar
// shunts with nothing to control are set aside with susceptance 0 and an empty band.
void GetListOfSVDandSVD2ShuntsThatCanSwitchInInnerPFLoop(TPowerSystem& ps, TStaticVarSystemLists& lists,
                                                         int outerLoop);
// Checks the fictitious generators against their voltage-dependent limits. Inner mode hands a
// system fixed strictly inside its continuous range back to its generator; outer mode pins a
// generator beyond its limit onto it. True when a generator changed; changeAVR becomes true
// when a generator's voltage control had to be switched on (never cleared here).
bool SVCCheckforFakeGenVarLimits(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& list, bool innerLoop,
                                 bool& changeAVR);
// After the solution: each fictitious-generator system becomes a shunt again at the output
// reached, its generator goes out of service; wind-coordinated shunts get their band and
// targets back. Answers false.
bool SVCUpdateBlocksAfterSolution(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& list,
                                  const std::vector<TSwitchedSHunt*>* wind);
// After a change of the model: every fictitious generator is created or moved to its system,
// and each system is a shunt again at its generator's output (other shunts are left alone).
void PrepareStaticVarSystemsAfterModelChange(TPowerSystem& ps);
void SVCReturnVDesiredToOriginalValue(const std::vector<TSwitchedSHunt*>& list);
void SVCSetLocalShuntSVCSlowControlCounterToZero(const std::vector<TSwitchedSHunt*>& list);
void SVCMSSSwitchingCounterToZero(const std::vector<TSwitchedSHunt*>& list);

// Fixed-shunt switching of the listed systems whose output left the switching band; true when
// a fixed shunt was switched (at most one per test and system).
bool SVDModificationsForSwitchingSVCControlledShunts(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& list);
// Slow control: the first listed system whose output lies outside its slow band moves its
// voltage target (or becomes a bus shunt); true when one changed.
bool SVDModificationsForInnerPFLoop(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& list);
// The control step of second-model systems; true when one moved. fixedSwitched tells whether
// the last system examined switched a fixed shunt.
bool DoCheckSVSMO2SwitchedShunt(TPowerSystem& ps, const std::vector<TSwitchedSHunt*>& list, bool& fixedSwitched);
// A second-model system's fixed shunts take what they can of the pending change wanted
// (reduced accordingly); true when one was switched.
bool SwitchSVCFixedShunts(TSwitchedSHunt& svs, double& wanted);
