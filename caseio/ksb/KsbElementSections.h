// Section handlers of the binary case file for the network elements and groups that are
// linked into the case after their records are read: branches, multi-section lines,
// three-winding transformers, voltage-control groups and the case's group and device lists.
// The section table of FileIO lists them; each reader raises EKsbFormatError (or the
// stream's read error) on bytes that do not fit, which ends the read with FileIOError 3.
#pragma once

struct TKsbWriteContext;
struct TKsbReadContext;

void KsbWriteBranches(TKsbWriteContext& c);
void KsbReadBranches(TKsbReadContext& c);
void KsbWriteMSLines(TKsbWriteContext& c);
void KsbReadMSLines(TKsbReadContext& c);
void KsbWrite3WXFormers(TKsbWriteContext& c);
void KsbRead3WXFormers(TKsbReadContext& c);
void KsbWriteVoltageControlGroups(TKsbWriteContext& c);
void KsbReadVoltageControlGroups(TKsbReadContext& c);

// Groups, HVDC, correction tables and the other lists the case holds.
void KsbWriteBalancingAuthorities(TKsbWriteContext& c);
void KsbReadBalancingAuthorities(TKsbReadContext& c);
void KsbWriteDCLines(TKsbWriteContext& c);
void KsbReadDCLines(TKsbReadContext& c);
void KsbWriteVSCDCLines(TKsbWriteContext& c);
void KsbReadVSCDCLines(TKsbReadContext& c);
void KsbWriteMultiTerminalDC(TKsbWriteContext& c);
void KsbReadMultiTerminalDC(TKsbReadContext& c);
void KsbWriteXFCorrections(TKsbWriteContext& c);
void KsbReadXFCorrections(TKsbReadContext& c);
void KsbWriteSubstations(TKsbWriteContext& c);
void KsbReadSubstations(TKsbReadContext& c);
void KsbWriteSuperAreas(TKsbWriteContext& c);
void KsbReadSuperAreas(TKsbReadContext& c);
void KsbWriteInjectionGroups(TKsbWriteContext& c);
void KsbReadInjectionGroups(TKsbReadContext& c);
void KsbWriteInterfaces(TKsbWriteContext& c);
void KsbReadInterfaces(TKsbReadContext& c);
void KsbWriteFactsDevices(TKsbWriteContext& c);
void KsbReadFactsDevices(TKsbReadContext& c);
void KsbWriteNomograms(TKsbWriteContext& c);
void KsbReadNomograms(TKsbReadContext& c);
void KsbWriteConnStatuses(TKsbWriteContext& c);
void KsbReadConnStatuses(TKsbReadContext& c);
void KsbWriteBusPairs(TKsbWriteContext& c);
void KsbReadBusPairs(TKsbReadContext& c);
