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
