/*
 * Holds the debugger's pointers to the timing-diagram, signature and main windows. A setter stores
 * the link without owning it, and the matching getter falls back to a do-nothing object while none
 * is set, so callers need no null check.
 */
#include "debugger/DebuggerLinks.h"

namespace {

TimingDiagramLink g_noTimingWindow;
SignatureLink g_noSignatureWindow;
TimingDiagramLink* g_timing = nullptr;
SignatureLink* g_signature = nullptr;
DebuggerFrameLink g_noFrame;
DebuggerFrameLink* g_frame = nullptr;

}  // namespace

void SetTimingDiagramLink(TimingDiagramLink* link)
{
  g_timing = link;
}

TimingDiagramLink& TimingDiagram()
{
  return g_timing ? *g_timing : g_noTimingWindow;
}

void SetSignatureLink(SignatureLink* link)
{
  g_signature = link;
}

SignatureLink& Signature()
{
  return g_signature ? *g_signature : g_noSignatureWindow;
}

void SetDebuggerFrameLink(DebuggerFrameLink* link)
{
  g_frame = link;
}

DebuggerFrameLink& DebuggerFrame()
{
  return g_frame ? *g_frame : g_noFrame;
}
