#include "app/StyleSheet.h"

#include <QFile>

// The resource lives in a static library: nothing references its initialiser,
// so it is registered by hand (outside any namespace, as the macro requires).
static void InitClientResources() { Q_INIT_RESOURCE(app); }

namespace app {

QString ClientStyleSheet() {
  static const QString sheet = [] {
    InitClientResources();
    QFile f(":/betdesk/betdesk.qss");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
  }();
  return sheet;
}

}  // namespace app
