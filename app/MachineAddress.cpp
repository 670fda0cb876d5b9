/*
 * Reads the machine's IPv4 and hardware addresses through Qt's network interface classes and
 * writes both into a user record. Nothing is cached, so each call asks the system again.
 */
#include "app/MachineAddress.h"

#include <QNetworkInterface>

#include "app/TUserBaseInfo.h"

namespace app {

QString TMachineAddressProbe::LocalAddress() {
  QString ip;
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) ip = a.toString();
  return ip;
}

QString TMachineAddressProbe::MachineAddress() {
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    const QString mac = i.hardwareAddress().remove(':').toUpper();
    // The loopback adapter reports all zeros: it is no machine address.
    if (mac.size() == 12 && mac != "000000000000") return mac;
  }
  return QString();
}

void TMachineAddressProbe::TakeInto(TUserBaseInfo& user) {
  user.localAddress = LocalAddress();
  const QString mac = MachineAddress();
  // With no adapter address found, the record keeps the one it had; the local address above is
  // overwritten even by an empty one.
  if (!mac.isEmpty()) user.machineAddress = mac;
}

}  // namespace app
