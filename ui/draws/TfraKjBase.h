// The draw panels' common frame, kept by the main window's layer (which calls
// it without knowing the panels); the panels here derive from it.
#pragma once

#include "app/TfraKjBase.h"

namespace ui {

using app::DrawRecord;
using app::DrawRecordIssue;
using app::TfraKjBase;

}  // namespace ui
