/*
 * Turns a page number, or a name for the generic pick-number pages, into a newly made entry frame.
 * Both factory functions go through Named, which builds the frame class asked for unless the
 * typed-scope counter is above zero; then a TfraChipText is made instead. The counter is read only
 * at creation, so a TTypedFramesScope must be alive before the frames are made, and frames already
 * built keep their class.
 */
#include "ui/entry/FrameFactory.h"

#include "ui/entry/TfraChipText.h"
#include "ui/entry/digit/TfraChipJxSsc.h"
#include "ui/entry/digit/TfraChipSsc.h"
#include "ui/entry/digit/TfraChipSsl.h"
#include "ui/entry/digit/TfraP3DChip.h"
#include "ui/entry/digit/TfraSzcChip.h"
#include "ui/entry/pick/TfraChipDlc.h"
#include "ui/entry/pick/TfraChipHero.h"
#include "ui/entry/pick/TfraChipJlc.h"
#include "ui/entry/pick/TfraChipKl123.h"
#include "ui/entry/pick/TfraChipNyfc36x7.h"
#include "ui/entry/pick/TfraChipSlt.h"
#include "ui/entry/pick/TfraLtcChip.h"

namespace ui {

namespace {

// A count rather than a flag, so scopes may nest: with two alive it is 2, and the end of the inner
// one leaves 1, still typed.
int typedScopes = 0;

template <typename Frame>
TfraChipBase* Named(const char* name, QWidget* parent) {
  if (typedScopes > 0) {
    auto* typed = new TfraChipText(parent);
    typed->setObjectName(name);
    return typed;
  }
  auto* f = new Frame(parent);
  f->setObjectName(name);
  return f;
}

}  // namespace

// One line per page, so that each frame takes its page where it is made.
TfraChipBase* MakePageFrame(TChipPage page, QWidget* parent) {
  switch (page) {
    case TChipPage::kSzc: return Named<TfraSzcChip>("fraSzcChip", parent);
    case TChipPage::kZc: return Named<TfraChipText>("fraZcChip", parent);
    case TChipPage::kP3D: return Named<TfraP3DChip>("fraP3DChip", parent);
    case TChipPage::kHero: return Named<TfraChipHero>("fraChipHero", parent);
    case TChipPage::kOddZc: return Named<TfraChipText>("fraOddZcChip", parent);
    case TChipPage::kSsl: return Named<TfraChipSsl>("fraChipSsl", parent);
    case TChipPage::kSsc: return Named<TfraChipSsc>("fraChipSsc", parent);
    case TChipPage::kDlc: return Named<TfraChipDlc>("fraChipDlc", parent);
    case TChipPage::kSlt: return Named<TfraChipSlt>("fraChipSlt", parent);
    case TChipPage::kKl123: return Named<TfraChipKl123>("fraChipKl123", parent);
    case TChipPage::kNewDc: return Named<TfraChipText>("fraChipNewDc", parent);
    case TChipPage::kNyfc36: return Named<TfraChipNyfc36x7>("fraChipNyfc36x7", parent);
    case TChipPage::kJlc: return Named<TfraChipJlc>("fraChipJlc", parent);
    case TChipPage::kJxSsc: return Named<TfraChipJxSsc>("fraChipJxSsc", parent);
    // Catches page values that have no case above; the caller gets a typed-text frame, not null.
    default: return Named<TfraChipText>("fraChipText", parent);
  }
}

TfraChipBase* MakeLtcFrame(const char* name, QWidget* parent) {
  return Named<TfraLtcChip>(name, parent);
}

TTypedFramesScope::TTypedFramesScope() { ++typedScopes; }
TTypedFramesScope::~TTypedFramesScope() { --typedScopes; }

}  // namespace ui
