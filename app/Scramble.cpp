/*
 * Turns text into a chain of hexadecimal bytes and back. The first byte written is the seed; each
 * later one is the previous output plus the plain byte, modulo 255, XORed with the repeating key.
 * Unscrambling needs the same key but reads the seed from the text itself. The QString functions
 * convert through GBK and take the key from the client settings.
 */
#include "app/Scramble.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include "app/ClientSettings.h"

namespace app {

namespace {

int KeyByte(const QByteArray& key, int index) {
  // An empty key yields 0, which leaves the XOR without effect.
  return key.isEmpty() ? 0 : static_cast<unsigned char>(key[index % key.size()]);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

QByteArray ScrambleBytes(const QByteArray& plain, const QByteArray& key, int seed) {
  static const char kHex[] = "0123456789abcdef";
  QByteArray out;
  auto put = [&](int v) {
    out += kHex[(v >> 4) & 15];
    out += kHex[v & 15];
  };
  int prev = seed & 255;
  put(prev);
  for (int i = 0; i < plain.size(); ++i) {
    const int b = static_cast<unsigned char>(plain[i]);
    // With prev 200, plain byte 100 and key byte 5: 300 % 255 is 45, and 45 ^ 5 is 40, written as
    // "28" and used as the next prev.
    const int v = ((prev + b) % 255) ^ KeyByte(key, i);
    put(v);
    prev = v;
  }
  return out;
}

bool UnscrambleBytes(const QByteArray& hex, const QByteArray& key, QByteArray* out) {
  if (hex.isEmpty()) {
    out->clear();
    return true;
  }
  if (hex.size() % 2 != 0) return false;
  QByteArray plain;
  int prev = -1;
  for (int i = 0; i < hex.size(); i += 2) {
    const int hi = HexValue(hex[i]);
    const int lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    const int a = hi * 16 + lo;
    if (prev < 0) {
      prev = a;
      continue;
    }
    // The first pair is the seed, so the pair at i = 2 takes key byte 0.
    const int b = a ^ KeyByte(key, i / 2 - 1);
    // Undoes the modulo: with prev 200 and b 45, 45 - 200 + 255 gives back 100.
    const int p = prev < b ? b - prev : b - prev + 255;
    plain += static_cast<char>(p & 255);
    prev = a;
  }
  *out = plain;
  return true;
}

QString Scramble(const QString& text) {
  QStringEncoder toGbk("GBK");
  const QByteArray bytes = toGbk(text);
  const int seed = static_cast<int>(QRandomGenerator::global()->bounded(256));
  return QString::fromLatin1(ScrambleBytes(bytes, ClientSettings().scrambleKey.toLatin1(), seed));
}

QString Unscramble(const QString& text) {
  QByteArray plain;
  if (!UnscrambleBytes(text.toLatin1(), ClientSettings().scrambleKey.toLatin1(), &plain))
    return text;
  QStringDecoder fromGbk("GBK");
  return fromGbk(plain);
}

}  // namespace app
