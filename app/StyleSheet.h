// The client's style sheet, kept as one resource (app/betdesk.qss) rather than
// spread over the code that builds the widgets.
#pragma once

#include <QString>

namespace app {

// The text of the style sheet resource; empty only when the resource is not
// linked in, which the window tests catch.
QString ClientStyleSheet();

}  // namespace app
